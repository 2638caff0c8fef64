/*
 * Builds the whole main menu on one canvas: home layout, settings, about, tutorial and rewards
 * pages, and the quit pop-up. Pages are not separate scenes; their parts are created up front,
 * parked off screen or scaled to zero, and listed in AnimateMenuUI, which brings them in and out.
 * MainUIController receives the labels, sliders and toggles that carry values, and the clicks that
 * start runs or open other scenes. Both components are created before the widgets, because each
 * button is bound to one of them as it is made. A widget that is built but not handed over stays
 * where it was parked.
 */
#include <string>
#include <vector>

#include "content/kit/SceneKit.h"
#include "content/menu/JoinAsk.h"
#include "content/menu/MenuLook.h"
#include "content/menu/MenuScenes.h"
#include "content/menu/MenuTexts.h"
#include "content/menu/WorldBoard.h"
#include "game/localization/ArabicLabelsToggle.h"
#include "game/localization/Localize_Manager.h"
#include "game/menus/AnimateMenuUI.h"
#include "game/menus/MainUIController.h"
#include "game/menus/OpenHyperLinks.h"
#include "game/menus/SkeletalAnimationManager.h"
#include "game/menus/SkeletalAnimationSequenceManagerUI.h"
#include "platform/object/RectTransform.h"
#include "platform/object/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/skeleton/UISkeleton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "game/core/SceneIndexes.h"

namespace content {

namespace {

using engine::Vec2;
using menu::Words;
namespace texts = menu::texts;

// The licences the about page links to.
const char* kCreditsList =
    "\n\n<link=\"https://github.com/crozynski/comicneue/blob/master/OFL.txt\"><color=#ffd84d>Comic Neue</color></link>"
    "  ·  <link=\"https://dejavu-fonts.github.io/License.html\"><color=#ffd84d>DejaVu Sans</color></link>"
    "\n<link=\"https://github.com/notofonts/arabic/blob/main/OFL.txt\"><color=#ffd84d>Noto Sans Arabic</color></link>"
    "  ·  <link=\"https://www.libsdl.org/license.php\"><color=#ffd84d>SDL2</color></link>"
    "\n<link=\"https://github.com/erincatto/box2d/blob/main/LICENSE\"><color=#ffd84d>Box2D</color></link>"
    "  ·  <link=\"https://github.com/fribidi/fribidi/blob/master/COPYING\"><color=#ffd84d>FriBidi</color></link>"
    "\n<link=\"https://github.com/nothings/stb/blob/master/LICENSE\"><color=#ffd84d>stb</color></link>"
    "  ·  <link=\"https://github.com/nlohmann/json/blob/develop/LICENSE.MIT\"><color=#ffd84d>JSON for Modern C++</color></link>";

// Joins the two translated paragraphs with the shared list of links, once per language. The result
// is filled by position, so the order en, fr, pt, es, de must follow the members of Words; a swap
// would compile and show the wrong language.
Words Credits() {
    auto line = [](const std::string& made, const std::string& parts) { return made + "\n\n" + parts + kCreditsList; };
    const Words& m = texts::kMadeBy;
    const Words& p = texts::kFreeParts;
    return {line(m.en, p.en), line(m.fr, p.fr), line(m.pt, p.pt), line(m.es, p.es), line(m.de, p.de)};
}

// The animation works on rectangles while the builders return objects or components. The second
// overload goes through the component's object, so both kinds can be passed the same way.
engine::RectTransform* RectOf(engine::SceneObject* o) { return o->GetComponent<engine::RectTransform>(); }
engine::RectTransform* RectOf(engine::Component* c) { return RectOf(c->gameObject()); }

// A round button with a white icon on it.
engine::Button* IconButton(SceneKit& kit, const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                           const std::string& face, const std::string& icon, float iconScale = 0.55f) {
    // The icon is a child of the button, so it moves and scales with it. Its size follows the
    // button's: 180 units at the default 0.55 gives an icon of 99.
    engine::Button* button = kit.Button(name, parent, place, {.sprite = face});
    kit.Panel(name + "Icon", button->gameObject(), {.size = place.size * iconScale}, {.sprite = icon})->preserveAspect = true;
    return button;
}

// One row of a page: a dim band that the page slides in and out.
engine::SceneObject* Row(SceneKit& kit, const std::string& name, engine::SceneObject* parent, float y, float height = 160) {
    // The band is 920 wide and centred at x -2000, so its right edge waits at -1540, well left of
    // the screen's middle. Callers choose only the height and the y, and x is left to the page's
    // animation.
    engine::Image* band = kit.Panel(name, parent, {.position = {-2000, y}, .size = {920, height}}, {.sprite = "ui/panel_dim"});
    return band->gameObject();
}

// A close button at the screen's right edge, parked off screen until its page opens.
engine::Button* CloseButton(SceneKit& kit, const std::string& name, engine::SceneObject* canvas, float y = -140) {
    // The x is AnimateMenuUI's own constant for the hidden state, so the button starts exactly
    // where the animation expects it. The anchor is the parent's top right corner, which makes y a
    // distance down from the top edge.
    return IconButton(kit, name, canvas, {.position = {AnimateMenuUI::kCloseHiddenX, y}, .size = {150, 150}, .anchor = {1, 1}},
                      "ui/button_red", "ui/icon_close");
}

void Build(engine::Scene& scene) {
    SceneKit kit(scene);
    menu::AddSurvivors(kit);
    menu::Fonts fonts(kit);
    kit.MainCamera(5, menu::kDeepSea);
    kit.Object("LocalizeManager")->AddComponent<Localize_Manager>();  // before the labels it serves

    engine::SceneObject* canvas = menu::FittedCanvas(kit, "MenuCanvas");
    menu::Backdrop(kit, canvas, "backgrounds/bg2");
    // Both components sit on one object of their own, apart from the canvas. They have to exist
    // from here on, because the rest of the function binds listeners to them and fills their
    // fields piece by piece.
    auto* ui = kit.Object("MainMenu")->AddComponent<MainUIController>();
    auto* animate = ui->gameObject()->AddComponent<AnimateMenuUI>();
    ui->Default_Font = fonts.latin;
    ui->OtherLanguageFont = fonts.other;

    // --- home layout -----------------------------------------------------------------------
    engine::SceneObject* logo = kit.Panel("Logo", canvas, {.position = {0, 400}, .size = {1200, 693}}, {.sprite = "logo/logo"})
                                    ->gameObject();
    logo->GetComponent<engine::Image>()->preserveAspect = true;
    // The scale comes from AnimateMenuUI, so the logo starts at the size the animation works with.
    // Children such as the tagline are laid out in unscaled units and shrink or grow along with
    // it.
    logo->transform().SetLocalScale({AnimateMenuUI::kLogoScale, AnimateMenuUI::kLogoScale});
    animate->Logo = RectOf(logo);
    // Under the logo and scaled with it, so it leaves with the home layout.
    menu::EnglishArabicLabel(kit, fonts, "Tagline", logo, {.position = {0, -430}, .size = {1400, 150}}, texts::kTaglineEN,
                             texts::kTaglineAR, 95, menu::kGold);

    // Hung from its top edge, so at its place 200 below the screen's top it clears the fish
    // counter in the corner and the logo below.
    engine::SceneObject* best = kit.Panel("TopHighScoreText", canvas,
                                          {.position = {0, AnimateMenuUI::kHighScoreHiddenY}, .size = {420, 150}, .anchor = {0.5f, 1}, .pivot = {0.5f, 1}},
                                          {.sprite = "ui/panel_dim"})
                                    ->gameObject();
    // The caption is translated and never changes with the score, so it is separate from the
    // number, which the controller holds as highscoreText. They stack without touching: 15 to 65
    // for the caption, -66 to 10 for the number.
    menu::LocalLabel(kit, fonts, "BestLabel", best, {.position = {0, 40}, .size = {380, 50}}, texts::kBest, 44, menu::kIce);
    ui->highscoreText = menu::NumberLabel(kit, fonts, "highscoreText", best, {.position = {0, -28}, .size = {380, 76}}, 70,
                                          menu::kGold);
    // The plate was created at its hidden height, so it is out of view until the animation brings
    // it down.
    animate->TopHighScoreText = RectOf(best);

    engine::Button* play = kit.Button("PlayButton", canvas, {.position = {0, -120}, .size = {400, 400}}, {.sprite = "ui/button_play"});
    SceneKit::Listen(play->onClick, *ui, &MainUIController::StartGame);
    animate->playButton = play->gameObject();

    // Two penguins on either side of the play button, waving and sliding.
    if (auto data = kit.Load<engine::SkeletonData>("skeletons/menu_wave_penguin"))
        if (engine::UISkeleton* wave = kit.UISkeleton("WavingPenguin", canvas, {.position = {-360, -420}, .pivot = {0.5f, 0}}, data, "2")) {
            // Reached only when the skeleton data loaded and the object could be made. Otherwise
            // the menu carries on without this penguin and topPlayers has one entry fewer, so
            // nothing may count on a fixed number or position in that list.
            wave->scale = 1.1f;
            auto* list = wave->gameObject()->AddComponent<SkeletalAnimationManager>();
            list->isUI = true;
            list->skeletalTrack = {{"wave", 0, true}, {"blink", 1, true}};
            animate->topPlayers.push_back(wave->gameObject());
        }
    if (auto data = kit.Load<engine::SkeletonData>("skeletons/menu_slide_penguin"))
        if (engine::UISkeleton* slide = kit.UISkeleton("SlidingPenguin", canvas, {.position = {360, -420}, .pivot = {0.5f, 0}}, data, "4")) {
            // Placed as the mirror of the waving penguin: x 360 against -360, with the same y and
            // a pivot at the bottom edge, so both stand on one line at -420 whatever their
            // heights.
            slide->scale = 1.1f;
            slide->flipX = true;
            auto* sequence = slide->gameObject()->AddComponent<SkeletalAnimationSequenceManagerUI>();
            sequence->skeletalTrack = {{"slide", 0, true}, {"blink", 1, true}};
            animate->topPlayers.push_back(slide->gameObject());
        }

    // The day's run, under the play button and between the two penguins; it grows in and out
    // with them.
    engine::Button* daily = kit.Button("DailyButton", canvas, {.position = {0, -450}, .size = {360, 130}},
                                       {.sprite = "ui/button_wide_orange"});
    // The button spans -515 to -385, which leaves 65 units below the play button, whose lower edge
    // is at -320.
    menu::LocalLabel(kit, fonts, "DailyButtonText", daily->gameObject(), {.position = {0, -6}, .size = {310, 70}}, texts::kDaily, 48);
    SceneKit::Listen(daily->onClick, *ui, &MainUIController::StartDailyRun);
    // Being in topPlayers is what makes the button grow in and out with the penguins. Unlike them
    // it is added without a condition, so the list is never empty.
    animate->topPlayers.push_back(daily->gameObject());

    struct HomeButton {
        const char* name;
        const char* face;
        const char* icon;
        const Words* caption;
        float x;
    };
    // The x of an entry does double duty: it places the button, and its sign selects the action in
    // the loop below. The captions are pointers into the shared texts, so nothing is copied here.
    const HomeButton row[] = {{"SettingsButton", "ui/button_blue", "ui/icon_settings", &texts::kSettings, -320},
                              {"LeaderboardButton", "ui/button_orange", "ui/icon_trophy", &texts::kRecords, 0},
                              {"ShopButton", "ui/button_green", "ui/icon_shop", &texts::kShop, 320}};
    // The row stands on a strip lifted clear of a phone's home indicator (the buttons' own
    // heights are what the menu's animation moves).
    engine::SceneObject* rowStrip = kit.Element("HomeButtons", canvas, {.position = {0, 110}, .size = {1080, 0}, .anchor = {0.5f, 0}, .pivot = {0.5f, 0}});
    // Buttons start at the hidden height and go into bounceButtons in the order of the table, left
    // to right.
    for (const HomeButton& b : row) {
        engine::Button* button = IconButton(kit, b.name, rowStrip,
                                            {.position = {b.x, AnimateMenuUI::kButtonsHiddenY}, .size = {180, 180}, .anchor = {0.5f, 0}},
                                            b.face, b.icon);
        // The caption hangs below the button's face, centred 112 units down where the face ends at
        // 90. As a child of the button it rises and falls with it.
        menu::LocalLabel(kit, fonts, std::string(b.name) + "Caption", button->gameObject(),
                         {.position = {0, -112}, .size = {300, 48}}, *b.caption, 38);
        animate->bounceButtons.push_back(RectOf(button));
        // The sign of x decides the action: -320 opens the settings page inside this scene, 0
        // opens the records, 320 the shop. A fourth button left of the middle would also open the
        // settings, so adding one means choosing the action some other way.
        if (b.x < 0) SceneKit::Listen(button->onClick, *animate, &AnimateMenuUI::OpenSettingsPage);
        if (b.x == 0) SceneKit::Listen(button->onClick, *ui, &MainUIController::OpenLeaderboard);
        if (b.x > 0) SceneKit::Listen(button->onClick, *ui, &MainUIController::OpenSkinsShop);
    }

    // Anchored to the top left corner with its pivot in the middle of its top edge, the counter
    // spans 40 to 340 units from the screen's left side. It starts at its home height, so it is in
    // view from the beginning.
    engine::SceneObject* fish = kit.Panel("CurrencyIcon", canvas,
                                          {.position = {190, AnimateMenuUI::kCurrencyIconHomeY}, .size = {300, 110}, .anchor = {0, 1}, .pivot = {0.5f, 1}},
                                          {.sprite = "ui/panel_dim"})
                                    ->gameObject();
    kit.Panel("FishIcon", fish, {.position = {-100, 0}, .size = {90, 90}}, {.sprite = "pickups/fish"})->preserveAspect = true;
    // The number takes -50 to 130 inside the plate, just right of the fish, which ends at -55. The
    // controller keeps the label to write the amount into.
    ui->currencyText = menu::NumberLabel(kit, fonts, "currencyText", fish, {.position = {40, 0}, .size = {180, 90}}, 60,
                                         menu::kGold);
    animate->currencyIcon = RectOf(fish);

    engine::Button* rewards = IconButton(kit, "RewardsButton", canvas,
                                         {.position = {-130, AnimateMenuUI::kRewardIconHomeY}, .size = {150, 150}, .anchor = {1, 1}, .pivot = {0.5f, 1}},
                                         "ui/button_orange", "ui/icon_gift");
    SceneKit::Listen(rewards->onClick, *animate, &AnimateMenuUI::OpenRewards);
    // Kept as a rectangle, like the fish counter, so the animation can move both off and back when
    // a page opens or closes.
    animate->rewardIcon = RectOf(rewards);

    // --- settings page ---------------------------------------------------------------------
    engine::SceneObject* title = Row(kit, "SettingsTitle", canvas, 640, 150);
    menu::LocalLabel(kit, fonts, "SettingsTitleText", title, UIPlace::Fill(), texts::kSettings, 76, menu::kGold);
    // Builds one volume row and returns both halves, because they go different ways: the band
    // joins the list of elements that slide, and the slider goes to the controller. It captures by
    // reference, which is fine as long as it is called only inside this function.
    auto sliderRow = [&](const char* rowName, float y, const char* icon, const Words& words, const char* sliderName, float stored) {
        engine::SceneObject* r = Row(kit, rowName, canvas, y);
        kit.Panel(std::string(rowName) + "Icon", r, {.position = {-390, 0}, .size = {90, 90}}, {.sprite = icon});
        // The label's left edge is at -200 - 130 = -330. The vibration label (-80 - 250) and the
        // Arabic one (-50 - 280) reach the same edge with other widths, so changing a width means
        // shifting the centre by half as much.
        menu::LocalLabel(kit, fonts, std::string(rowName) + "Text", r, {.position = {-200, 0}, .size = {260, 80}}, words, 46,
                         menu::kSnow, engine::TextAnchor::MiddleLeft);
        engine::Slider* s = menu::VolumeSlider(kit, sliderName, r, {.position = {190, 0}, .size = {440, 56}}, stored);
        return std::make_pair(r, s);
    };
    // Both sliders are built at 1, and no stored volume is read here. The controller gets them
    // below and can set them from what it knows.
    auto [musicRow, music] = sliderRow("MusicRow", 440, "ui/icon_music", texts::kMusic, "musicSlider", 1);
    auto [soundRow, sound] = sliderRow("SoundRow", 250, "ui/icon_sound", texts::kSound, "sfxSlider", 1);
    SceneKit::Listen(music->onValueChanged, *ui, &MainUIController::OnChangeMusicVolume);
    SceneKit::Listen(sound->onValueChanged, *ui, &MainUIController::OnChangeSFXVolume);
    ui->musicSlider = music;
    ui->sfxSlider = sound;

    engine::SceneObject* vibrationRow = Row(kit, "VibrationRow", canvas, 60);
    kit.Panel("VibrationIcon", vibrationRow, {.position = {-390, 0}, .size = {90, 90}}, {.sprite = "ui/icon_vibrate"});
    menu::LocalLabel(kit, fonts, "VibrationText", vibrationRow, {.position = {-80, 0}, .size = {500, 80}}, texts::kVibration,
                     46, menu::kSnow, engine::TextAnchor::MiddleLeft);
    engine::Toggle* vibrate = menu::Switch(kit, "vibrateToggle", vibrationRow, {.position = {330, 0}, .size = {160, 90}});
    // The label says "Vibration", so the switch shows on while vibration is on; the toggle's
    // own value keeps meaning "vibration off".
    vibrate->showInverted = true;
    SceneKit::Listen(vibrate->onValueChanged, *ui, &MainUIController::OnToggleVibration);
    ui->vibrateToggle = vibrate;

    engine::SceneObject* languageRow = Row(kit, "LanguageRow", canvas, -130);
    kit.Panel("LanguageIcon", languageRow, {.position = {-390, 0}, .size = {90, 90}}, {.sprite = "ui/icon_language"});
    // The arrows leave room for the language name between them: the left one ends at -160, the
    // text runs from -150 to 270, and the right one starts at 280.
    engine::Button* left = IconButton(kit, "LangLeft", languageRow, {.position = {-220, 0}, .size = {120, 120}}, "ui/button_blue",
                                      "ui/icon_arrow_left");
    engine::Button* right = IconButton(kit, "LangRight", languageRow, {.position = {340, 0}, .size = {120, 120}}, "ui/button_blue",
                                       "ui/icon_arrow_right");
    SceneKit::Listen(left->onClick, *ui, &MainUIController::ChangeLang_Left);
    SceneKit::Listen(right->onClick, *ui, &MainUIController::ChangeLang_Right);
    // This is a plain label, not a translated one, because it names the current language itself.
    // "English" is the starting text; the controller holds the label and can replace it when an
    // arrow is tapped.
    engine::Text* language = kit.Label("languageText", languageRow, {.position = {60, 0}, .size = {420, 90}}, "English",
                                       {.size = 54, .color = menu::kGold, .font = fonts.latin});
    ui->languageText = language;

    engine::SceneObject* arabicRow = Row(kit, "ArabicRow", canvas, -320);
    // Lined up with the other rows' labels.
    menu::EnglishArabicLabel(kit, fonts, "ArabicText", arabicRow, {.position = {-50, 0}, .size = {560, 80}}, texts::kArabicEN,
                             texts::kArabicAR, 46)
        ->alignment = engine::TextAnchor::MiddleLeft;
    engine::Toggle* arabic = menu::Switch(kit, "ArabicToggle", arabicRow, {.position = {330, 0}, .size = {160, 90}});
    // This switch has a component of its own on the same object and does not go through the
    // controller. The component needs the toggle pointer as well as the listener: one to reach the
    // switch, the other to hear about changes.
    auto* arabicSwitch = arabic->gameObject()->AddComponent<ArabicLabelsToggle>();
    arabicSwitch->toggle = arabic;
    SceneKit::Listen(arabic->onValueChanged, *arabicSwitch, &ArabicLabelsToggle::OnValueChanged);

    engine::SceneObject* pagesRow = Row(kit, "PagesRow", canvas, -540, 200);
    // Two buttons of 400 share the 920 band at -225 and 225, which leaves 50 units between them
    // and 35 at each end.
    engine::Button* about = kit.Button("AboutButton", pagesRow, {.position = {-225, 0}, .size = {400, 150}},
                                       {.sprite = "ui/button_wide_blue"});
    // One line, clear of the button's shine: a long name shrinks rather than wraps into it.
    menu::LocalLabel(kit, fonts, "AboutButtonText", about->gameObject(), {.position = {0, -6}, .size = {350, 76}}, texts::kAbout, 50);
    engine::Button* tutorial = kit.Button("TutorialButton", pagesRow, {.position = {225, 0}, .size = {400, 150}},
                                          {.sprite = "ui/button_wide_green"});
    menu::LocalLabel(kit, fonts, "TutorialButtonText", tutorial->gameObject(), {.position = {0, -6}, .size = {350, 76}}, texts::kHowToPlay, 46);
    SceneKit::Listen(about->onClick, *animate, &AnimateMenuUI::OpenAboutPage);
    SceneKit::Listen(tutorial->onClick, *animate, &AnimateMenuUI::OpenTutorialPage);
    // Every band of the settings page has to be in this list, from the title down. A new row that
    // is left out would stay parked at x -2000 when the page opens.
    for (engine::SceneObject* item : {title, musicRow, soundRow, vibrationRow, languageRow, arabicRow, pagesRow})
        animate->settingsElements.push_back(RectOf(item));
    engine::Button* settingsClose = CloseButton(kit, "SettingsClose", canvas);
    // A lambda is used here because CloseSettingsPage takes an argument, while the other close
    // buttons bind a method directly. It holds a Ref and tests it, so a click that comes after the
    // component is gone does nothing.
    settingsClose->onClick.AddListener(*animate, [a = engine::Ref<AnimateMenuUI>(animate)] {
        if (a) a->CloseSettingsPage(true);
    });
    animate->settingsCloseBTN = RectOf(settingsClose);

    // --- about and tutorial pages ----------------------------------------------------------
    engine::SceneObject* aboutTitle = Row(kit, "AboutTitle", canvas, 640, 150);
    menu::LocalLabel(kit, fonts, "AboutTitleText", aboutTitle, UIPlace::Fill(), texts::kCredits, 76, menu::kGold);
    engine::SceneObject* aboutBody = Row(kit, "AboutBody", canvas, -60, 1150);
    // The text is put together once, with all the languages in it, so the label can follow a
    // language change without this function running again.
    engine::RichText* credits = menu::LocalLabel(kit, fonts, "Credits", aboutBody, {.size = {840, 1060}}, Credits(), 44);
    credits->raycastTarget = true;  // taps reach the links
    credits->lineSpacing = 1.15f;
    // Sits on the text's own object, since that is the object that receives the taps now that the
    // label is a raycast target.
    credits->gameObject()->AddComponent<OpenHyperLinks>();
    // The page's list is replaced whole, title first. The close button is kept apart from it
    // because it enters from the right edge, not with the bands.
    animate->aboutElements = {RectOf(aboutTitle), RectOf(aboutBody)};
    engine::Button* aboutClose = CloseButton(kit, "AboutClose", canvas);
    SceneKit::Listen(aboutClose->onClick, *animate, &AnimateMenuUI::CloseAboutPage);
    animate->aboutCloseBTN = RectOf(aboutClose);

    engine::SceneObject* tutTitle = Row(kit, "TutorialTitle", canvas, 640, 150);
    menu::LocalLabel(kit, fonts, "TutorialTitleText", tutTitle, UIPlace::Fill(), texts::kHowToPlay, 76, menu::kGold);
    engine::SceneObject* tutPictures = Row(kit, "TutorialPictures", canvas, 380, 300);
    // Each path serves twice, as the sprite to draw and as the object's name. Centres are at -330,
    // -110, 110 and 330, so pictures 180 wide stand 40 apart; a fifth would need a new spacing to
    // fit the band.
    const char* pictures[] = {"penguin/penguin_0", "obstacles/killer2_0", "rescue/trapped_penguin", "pickups/powerup"};
    for (int i = 0; i < 4; ++i)
        kit.Panel(pictures[i], tutPictures, {.position = {-330.0f + 220 * static_cast<float>(i), 0}, .size = {180, 220}},
                  {.sprite = pictures[i]})
            ->preserveAspect = true;
    // The three bands stack without overlapping: the title ends at 565, the pictures run from 530
    // to 230, and this body from 190 down to -690.
    engine::SceneObject* tutBody = Row(kit, "TutorialBody", canvas, -250, 880);
    menu::LocalLabel(kit, fonts, "TutorialText", tutBody, {.size = {820, 800}}, texts::kHowToPlayBody, 50);
    animate->tutElements = {RectOf(tutTitle), RectOf(tutPictures), RectOf(tutBody)};
    engine::Button* tutClose = CloseButton(kit, "TutorialClose", canvas);
    SceneKit::Listen(tutClose->onClick, *animate, &AnimateMenuUI::CloseTutorialPage);
    animate->tutCloseBTN = RectOf(tutClose);

    // --- rewards page ----------------------------------------------------------------------
    engine::SceneObject* page = menu::Layer(
        kit.Panel("RewardPage", canvas, {.position = {0, -40}, .size = {900, 1180}}, {.sprite = "ui/panel"})->gameObject());
    page->GetComponent<engine::Image>()->raycastTarget = true;  // the home buttons beneath wait
    menu::LocalLabel(kit, fonts, "RewardTitle", page, {.position = {0, 480}, .size = {440, 110}}, texts::kRewards, 76, menu::kGold);
    kit.Panel("RewardGift", page, {.position = {0, 300}, .size = {200, 200}}, {.color = menu::kGold, .sprite = "ui/icon_gift"});
    kit.Panel("RewardFish", page, {.position = {-250, 300}, .size = {130, 130}}, {.sprite = "pickups/fish"})->preserveAspect = true;
    kit.Panel("RewardPenguin", page, {.position = {250, 300}, .size = {130, 130}}, {.sprite = "rescue/mini_penguin"})->preserveAspect =
        true;
    menu::LocalLabel(kit, fonts, "RewardText", page, {.position = {0, -180}, .size = {780, 700}}, texts::kRewardsBody, 48);
    // Zero scale hides the page while its object stays active, so opening it needs only a change
    // of scale. Everything parented to the page, the close button included, shrinks with it.
    page->transform().SetLocalScale({0, 0});
    animate->rewardPage = page;
    // On the page's corner, and scaled with it.
    engine::Button* rewardsClose = CloseButton(kit, "RewardsClose", page, -90);
    // This close button hangs from the page and not from the canvas, so its anchor is the page's
    // corner and its hidden x is measured from there. It is still handed to the animation, which
    // has to bring it in.
    SceneKit::Listen(rewardsClose->onClick, *animate, &AnimateMenuUI::CloseRewards);
    animate->dailyrewardCloseBTN = RectOf(rewardsClose);

    // --- quit pop-up -----------------------------------------------------------------------
    engine::Image* ground = menu::TapShield(kit, "Quit_Ground", canvas);
    // The shield is switched off, not shrunk, because an active one would take the taps meant for
    // the menu. The controller holds it separately from the pop-up, so both have to be changed
    // together when the question is shown or dismissed.
    ground->gameObject()->SetActive(false);
    ui->Quit_Ground = ground->gameObject();
    engine::SceneObject* popup = menu::Layer(kit.Panel("Quit_Popup", canvas, {.size = {560, 360}}, {.sprite = "ui/panel"})->gameObject());
    menu::LocalLabel(kit, fonts, "QuitText", popup, {.position = {0, 70}, .size = {480, 120}}, texts::kQuit, 44);
    // Yes and no are 210 wide at -120 and 120, so 30 units separate them and a tap meant for one
    // is unlikely to land on the other.
    engine::Button* yes = kit.Button("QuitConfirm", popup, {.position = {-120, -90}, .size = {210, 110}}, {.sprite = "ui/button_red"});
    menu::LocalLabel(kit, fonts, "QuitConfirmText", yes->gameObject(), UIPlace::Fill(), texts::kYes, 44);
    engine::Button* no = kit.Button("QuitCancel", popup, {.position = {120, -90}, .size = {210, 110}}, {.sprite = "ui/button_green"});
    menu::LocalLabel(kit, fonts, "QuitCancelText", no->gameObject(), UIPlace::Fill(), texts::kNo, 44);
    SceneKit::Listen(yes->onClick, *ui, &MainUIController::Quit_Game);
    SceneKit::Listen(no->onClick, *ui, &MainUIController::Hide_QuitPopup);
    // Scaled to nothing like the rewards page: the pop-up exists and is wired from the start, and
    // showing it is a matter of scale.
    popup->transform().SetLocalScale({0, 0});
    ui->Quit_Popup = popup;

    // The click sound is added in one place, after the buttons exist. A new button has to be put
    // in this list to get it; the play and daily buttons are not in it.
    for (engine::Button* b : {rewards, settingsClose, left, right, about, tutorial, aboutClose, tutClose, rewardsClose, yes, no})
        menu::ClickSound(b);
    // Of the three home buttons only the settings one gets the sound here, and it is found by its
    // object name. Renaming it in the table above without changing this test would silently drop
    // the sound. The list holds rectangles, so the button has to be fetched from the object again.
    for (const auto& b : animate->bounceButtons)
        if (b->gameObject()->name() == "SettingsButton") menu::ClickSound(b->GetComponent<engine::Button>());

    // --- asked once, after the first finished run, when there is a world leaderboard ---------
    if (const WorldBoard* world = scene.engine().FindService<WorldBoard>(); world && (world->enabled || world->pending))
        menu::BuildJoinPopup(kit, fonts, canvas, false);

    // Stays the last addition to the canvas, after the pages and pop-ups, so that a fade can cover
    // all of them.
    menu::AddFader(kit, canvas);
}

}  // namespace

void RegisterMainMenu(engine::SceneManager& scenes) { scenes.Register(ToIndex(SceneIndexes::MAIN_MENU), "MainMenu", Build); }

}  // namespace content
