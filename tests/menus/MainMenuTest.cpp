/*
 * Runs the menu scene one 1/60 s frame at a time and checks what each page change, control or
 * language arrow leaves behind: page flags, stored preferences, sounds, scales and positions.
 * Preferences meant for the menu's start are written before OpenMenu, because the controls are
 * filled from them as the menu opens. Results that take time are read at counted frames, so a
 * changed tween length or delay shows up here as a wrong frame number. The language tests load two
 * real fonts before the scene is built and tell them apart by pointer.
 */
#include <string>
#include <vector>

#include "game/localization/ChangeNumFont.h"
#include "game/localization/RichText_Localization.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "tests/menus/MenuFixture.h"
#include "tests/text/TextTestFonts.h"

namespace {

using Sounds_ = std::vector<std::string>;

class MainMenuTest : public MenuFixture {
protected:
    // QueueBack only queues the key, so a frame has to run before the menu reacts to it. Each call
    // stands for one press.
    void Back() {
        engine.Service<engine::Input>().QueueBack();
        Frame();
    }
    float X(const char* name) { return engine.Find(name)->GetComponent<engine::RectTransform>()->anchoredPosition().x; }
    float ScaleOf(const char* name) { return engine.Find(name)->transform().localScale().x; }
    // Where the menu stands: which page flags are up.
    std::string Page() {
        // The words come in this fixed order, whatever order the pages were opened in, so
        // "settings store" says only that both flags are up. The last space is cut off.
        std::string s;
        if (MainUIController::settings_opened) s += "settings ";
        if (MainUIController::About_opened) s += "about ";
        if (MainUIController::Tutorial_opened) s += "tutorial ";
        if (MainUIController::store_opened) s += "store ";
        return s.empty() ? "home" : s.substr(0, s.size() - 1);
    }
};

TEST_F(MainMenuTest, AFirstStartShowsFullVolumesVibrationOnAndNoScoresWithoutWritingOrClicking) {
    OpenMenu();
    EXPECT_FLOAT_EQ(menu->musicSlider->value(), 1);
    EXPECT_FLOAT_EQ(menu->sfxSlider->value(), 1);
    // The toggle works the other way round from the setting: off means vibration is on, and a
    // stored 0 shows as a toggle that is on.
    EXPECT_FALSE(menu->vibrateToggle->isOn());
    EXPECT_TRUE(GameManager::canVibrate);
    EXPECT_EQ(menu->highscoreText->text, "0");
    EXPECT_EQ(menu->currencyText->text, "0");
    EXPECT_TRUE(Sounds().empty());
    // Filling the controls from the defaults must not count as a change by the player, or a first
    // start would store values nobody chose.
    EXPECT_FALSE(prefs().HasKey("MusicVolume"));
    EXPECT_FALSE(prefs().HasKey("Vibration"));
}

TEST_F(MainMenuTest, TheStoredSettingsAreShownAndAChangeIsStoredAndApplied) {
    prefs().SetInt("Vibration", 0);
    prefs().SetFloat("MusicVolume", 0.5f);
    prefs().SetInt("HighScore", 1234);
    prefs().SetInt("Coins", 56);
    OpenMenu();
    EXPECT_TRUE(menu->vibrateToggle->isOn());
    EXPECT_FALSE(GameManager::canVibrate);
    EXPECT_FLOAT_EQ(menu->musicSlider->value(), 0.5f);
    EXPECT_EQ(menu->highscoreText->text, "1234");
    EXPECT_EQ(menu->currencyText->text, "56");

    // The toggle starts on because 0 is stored, so this flips it off, which stores 1 and turns
    // vibration on.
    EXPECT_TRUE(Toggle("vibrateToggle"));
    EXPECT_EQ(prefs().GetInt("Vibration"), 1);
    EXPECT_TRUE(GameManager::canVibrate);
    EXPECT_EQ(Sounds(), Sounds_{"UIclick"});

    EXPECT_TRUE(Slide("musicSlider", 0.25f));
    EXPECT_TRUE(Slide("sfxSlider", 0.75f));
    EXPECT_FLOAT_EQ(prefs().GetFloat("MusicVolume"), 0.25f);
    EXPECT_FLOAT_EQ(prefs().GetFloat("SFXVolume"), 0.75f);
    // The volumes reach the audio sources within the slider's own call; no frame has run since.
    EXPECT_FLOAT_EQ(AudioManager::Instance->backgroundSource->volume(), 0.25f);
    EXPECT_FLOAT_EQ(AudioManager::Instance->sfxSource->volume(), 0.75f);
}

TEST_F(MainMenuTest, TheBackKeyClosesOnePageAtATimeAndThenOffersToQuit) {
    OpenMenu();
    animate->OpenSettingsPage();
    animate->OpenAboutPage();
    // Opening the about page lowers the settings flag and closing it raises the flag again, so one
    // Back press leads to settings and not home.
    EXPECT_EQ(Page(), "about");
    Back();
    EXPECT_EQ(Page(), "settings");
    Back();
    EXPECT_EQ(Page(), "home");
    // Taking the sounds here empties the record, so the next check hears only the press that
    // offers to quit.
    Sounds();
    Back();
    EXPECT_EQ(Sounds(), Sounds_{"UIclick"});
    EXPECT_TRUE(engine.Find("Quit_Ground"));
    // With the frame inside Back this makes 16 frames, about 0.27 s, by which time the popup has
    // its full scale.
    Frames(15);
    EXPECT_FLOAT_EQ(ScaleOf("Quit_Popup"), MainUIController::kQuitPopupScale);
    Frames(30);
    EXPECT_FLOAT_EQ(X("Setting4"), AnimateMenuUI::kPageHiddenX);  // the settings stay away
    menu->Hide_QuitPopup();
    // The ground behind the popup is switched off at once, while the popup itself needs some
    // frames to shrink to 0.
    EXPECT_FALSE(engine.Find("Quit_Ground"));
    Frames(30);
    EXPECT_FLOAT_EQ(ScaleOf("Quit_Popup"), 0);
}

TEST_F(MainMenuTest, TheTutorialPageReturnsToSettingsAndSettingsComeBeforeTheShop) {
    OpenMenu();
    animate->OpenSettingsPage();
    animate->OpenTutorialPage();
    Back();
    EXPECT_EQ(Page(), "settings");
    OpenShop();
    // The shop does not lower the settings flag. Both are up, and the first Back takes settings
    // away while scene 7 stays loaded.
    EXPECT_EQ(Page(), "settings store");
    Back();
    EXPECT_EQ(Page(), "store");
    EXPECT_EQ(Open(), (std::vector<int>{3, 7}));
    Back();
    EXPECT_EQ(Page(), "home");
    // The store flag falls at the key press, but the scene is unloaded later, so frames must pass
    // before the list of open scenes is read.
    Frames(20);
    EXPECT_EQ(Open(), (std::vector<int>{3}));
}

TEST_F(MainMenuTest, SettingsItemsSlideInOneAfterAnotherAndThePlayButtonRestsWhileThePageShows) {
    OpenMenu();
    engine::SceneObject* play = engine.Find("PlayButton");
    EXPECT_TRUE(engine::Tween::IsTweening(play));  // breathing
    animate->OpenSettingsPage();
    // Holds the first frame at which each item stands at exactly 0, with -1 for not yet. The exact
    // comparison relies on a tween ending on its target value itself.
    std::vector<int> arrived(5, -1);
    for (int frame = 1; frame <= 40; ++frame) {
        Frame();
        for (int i = 0; i < 5; ++i)
            if (arrived[static_cast<size_t>(i)] < 0 && X(("Setting" + std::to_string(i)).c_str()) == 0)
                arrived[static_cast<size_t>(i)] = frame;
    }
    // 0.2 + 0.1 i seconds: the fifth item arrives 0.6 s after the page opens.
    EXPECT_EQ(arrived, (std::vector<int>{12, 18, 24, 30, 36}));
    EXPECT_FLOAT_EQ(ScaleOf("PlayButton"), 0);
    EXPECT_FALSE(engine::Tween::IsTweening(play));
    EXPECT_FLOAT_EQ(X("SettingsClose"), AnimateMenuUI::kCloseShownX);

    animate->CloseSettingsPage(true);
    // 29 frames are just short of half a second and the button is still growing; the 30th ends it.
    Frames(29);
    EXPECT_LT(ScaleOf("PlayButton"), 1);
    Frame();
    EXPECT_FLOAT_EQ(ScaleOf("PlayButton"), 1);  // grown back after 0.5 s, then it breathes again
    Frames(27);
    EXPECT_LT(ScaleOf("PlayButton"), 0.95f);
    EXPECT_TRUE(engine::Tween::IsTweening(play));
}

TEST_F(MainMenuTest, PlayFadesIntoTheGameAndTheLeaderboardOpensOverTheMenu) {
    OpenMenu();
    menu->OpenLeaderboard();
    Frames(3);
    EXPECT_EQ(Open(), (std::vector<int>{3, 4}));
    menu->StartGame();
    // One click belongs to the leaderboard and one to the start of the game, as no sounds were
    // taken in between.
    EXPECT_EQ(Sounds(), (Sounds_{"UIclick", "UIclick"}));
    // Just under a second after StartGame both old scenes are still open. Three frames later the
    // game scene has replaced the two of them.
    Frames(59);
    EXPECT_EQ(Open(), (std::vector<int>{3, 4}));
    Frames(3);
    EXPECT_EQ(Open(), (std::vector<int>{5}));
}

class LanguageChooserTest : public MainMenuTest {
protected:
    void SetUp() override {
        // The base goes first to register the scenes. The fonts must be loaded before OpenMenu,
        // since BuildMenu copies them into the controller. A skip in SetUp also keeps the test
        // body from running.
        MainMenuTest::SetUp();
        defaultFont = LoadTestFont(kComicNeueBold);
        otherFont = LoadTestFont(kDejaVuSans);
        if (!defaultFont || !otherFont) GTEST_SKIP() << "the test fonts are not installed";
    }
};

TEST_F(LanguageChooserTest, TheArrowsCycleThroughTheFiveLanguagesBothWays) {
    prefs().SetString("Language", "en");
    OpenMenu();
    EXPECT_EQ(menu->languageText->text, "English");
    std::vector<std::string> stored;
    for (int i = 0; i < 5; ++i) {
        menu->ChangeLang_Right();
        // Each entry joins stored code, shown name and font, so one comparison proves that the
        // three change together. Five steps lead back to English, the only one with the default
        // font.
        stored.push_back(prefs().GetString("Language") + ":" + menu->languageText->text +
                         (menu->languageText->font == otherFont ? ":other" : ":default"));
    }
    EXPECT_EQ(stored, (std::vector<std::string>{"fr:French:other", "pt:Portuguese:other", "es:Spanish:other",
                                                "de:German:other", "en:English:default"}));
    stored.clear();
    for (int i = 0; i < 5; ++i) {
        menu->ChangeLang_Left();
        stored.push_back(prefs().GetString("Language"));
    }
    EXPECT_EQ(stored, (std::vector<std::string>{"de", "es", "pt", "fr", "en"}));
}

TEST_F(LanguageChooserTest, TheLabelStartsFromTheStoreAndTheArrowsNeedANameTheyKnow) {
    prefs().SetString("Language", "de");
    OpenMenu();
    EXPECT_EQ(menu->languageText->text, "German");
    EXPECT_EQ(menu->languageText->font, otherFont);
    menu->ChangeLanguage("Deutsch");  // text only
    EXPECT_EQ(prefs().GetString("Language"), "de");
    // The arrow looks for the current language by the name on the label. "Deutsch" is not one of
    // its names, so neither the label nor the stored code moves.
    menu->ChangeLang_Right();
    EXPECT_EQ(menu->languageText->text, "Deutsch");
    EXPECT_EQ(prefs().GetString("Language"), "de");

    prefs().SetString("Language", "it");
    // Loading the scene again runs BuildMenu anew and points menu at the new controller. The code
    // "it" is unknown to it, so the label keeps its built text.
    scenes().LoadSceneNow(3);
    Frame();
    EXPECT_EQ(menu->languageText->text, "as built");
}

TEST_F(LanguageChooserTest, StyledLabelsAndNumbersTakeTheMenusFontsForTheStoredLanguage) {
    OpenMenu();
    engine::SceneObject* o = Rect("Title", engine.Find("MenuCanvas"));
    auto* label = o->AddComponent<engine::RichText>();
    auto* rich = o->AddComponent<RichText_Localization>();
    rich->Localize_Text = label;
    rich->text_EN = "Play", rich->text_FR = "Jouer";
    auto frenchFont = LoadTestFont(kDejaVuSans);
    rich->OtherLanguageFont = frenchFont;
    engine::SceneObject* n = Rect("Best", engine.Find("MenuCanvas"));
    auto* number = n->AddComponent<engine::RichText>();
    n->AddComponent<ChangeNumFont>()->Localize_Num = number;

    prefs().SetString("Language", "fr");
    // Only the store has changed and nobody tells the labels, yet one frame is enough for both
    // components to follow.
    Frame();
    EXPECT_EQ(label->text, "Jouer");
    EXPECT_EQ(label->font, frenchFont);  // its own other font
    EXPECT_EQ(number->font, otherFont);  // the menu's
    prefs().SetString("Language", "en");
    Frame();
    EXPECT_EQ(label->text, "Play");
    EXPECT_EQ(label->font, defaultFont);
    EXPECT_EQ(number->font, defaultFont);

    // Without a menu the text still follows; the fonts stay as they are.
    engine.Destroy(menu->gameObject());
    Frame();
    prefs().SetString("Language", "fr");
    Frame();
    EXPECT_EQ(label->text, "Jouer");
    // French would call for the other font, but that font came from the menu, so the number keeps
    // the one it got under English.
    EXPECT_EQ(number->font, defaultFont);
}

}  // namespace
