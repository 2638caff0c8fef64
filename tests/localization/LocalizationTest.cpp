/*
 * Checks how stored language choices become label text, run on an engine with two empty scenes.
 * Two settings are kept apart: LocalizationManager reads "Language" for itself, while
 * Localize_Manager copies "lang" into a class-wide value that goes with the English and Arabic
 * labels. Keyed labels take their text from the class-wide Fields map instead. The tests store a
 * setting first, then build components, then run a frame, because much of the work happens on a
 * component's first frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/localization/ArabicLabelsToggle.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/Localize_Manager.h"
#include "game/localization/LocalizeText.h"
#include "game/localization/Logo_Localization.h"
#include "game/localization/UI_Localization.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/ArabicShaping.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Toggle.h"
#include "tests/text/TextTestFonts.h"

namespace {

// GoogleTest builds a new fixture, and so a new engine with its own services, for each test.
// Class-wide values are not part of the engine, so SetUp must clear them.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Left uncleared, a language or field set by one test would still be there in the next,
        // and the check for an empty lang before the first frame would depend on test order.
        Localize_Manager::lang.clear();
        LocalizationManager::Fields.clear();
        // The builders add nothing, so a test finds just the objects it makes. The names matter:
        // basic labels act differently in a scene called "Settings", and tests start outside it.
        scenes().Register(3, "Menu", [](engine::Scene&) {});
        scenes().Register(8, "Settings", [](engine::Scene&) {});
        scenes().LoadSceneNow(3);
    }
    engine::SceneManager& scenes() { return engine.Service<engine::SceneManager>(); }
    engine::PreferenceStore& prefs() { return engine.Service<engine::PreferenceStore>(); }
    void Frame() { engine.RunFrame(1.0 / 60); }

    engine::Engine engine;
};

TEST_F(LocalizationTest, TheFirstManagerStaysAndEveryOneSetsTheLanguage) {
    auto* first = engine.CreateObject("Localization")->AddComponent<LocalizationManager>();
    // No frame has run yet: the default is stored while the component is being added.
    EXPECT_EQ(prefs().GetString("Language"), "en");  // none stored: English
    EXPECT_EQ(first->language, "en");
    EXPECT_EQ(LocalizationManager::Instance.Get(), first);
    EXPECT_EQ(first->gameObject()->scene(), &engine.persistentScene());

    prefs().SetString("Language", "pt");
    engine::SceneObject* second = engine.CreateObject("Localization2");
    auto* copy = second->AddComponent<LocalizationManager>();
    // Read before the next frame, which destroys the copy and its object; neither pointer may be
    // used after that.
    EXPECT_EQ(copy->language, "pt");
    Frame();
    EXPECT_EQ(engine.Find("Localization2"), nullptr);  // the copy took its object with it
    EXPECT_EQ(LocalizationManager::Instance.Get(), first);
    EXPECT_EQ(first->language, "en");  // read once, when made
}

TEST_F(LocalizationTest, LocalizeManagerReadsLangOnceOnItsFirstFrame) {
    engine.CreateObject("L")->AddComponent<Localize_Manager>();
    EXPECT_EQ(Localize_Manager::lang, "");
    Frame();
    EXPECT_EQ(Localize_Manager::lang, "en");
    EXPECT_EQ(prefs().GetString("lang"), "en");
    prefs().SetString("lang", "ar");
    Frame();
    EXPECT_EQ(Localize_Manager::lang, "en");
    // A new component reads the store on its own first frame and overwrites the shared value, so
    // "ar" arrives although the first manager still ignores the change.
    engine.CreateObject("L2")->AddComponent<Localize_Manager>();
    Frame();
    EXPECT_EQ(Localize_Manager::lang, "ar");
}

class UILocalizationTest : public LocalizationTest {
protected:
    // Texts and fonts are filled in after the component is added, so call this before the frame
    // that should apply them. The label member then points at the newest label's text.
    UI_Localization* Label() {
        engine::SceneObject* o = engine.CreateObject("Label");
        label = o->AddComponent<engine::Text>();
        auto* l = o->AddComponent<UI_Localization>();
        l->text_EN = "Play";
        l->text_AR = "\u0627\u0644\u0639\u0628";  // "play"
        l->font_EN = englishFont;
        l->font_AR = arabicFont;
        return l;
    }
    // The base SetUp has to be called by hand, since this one replaces it. A skip here also keeps
    // the test body from running, so the font checks never compare null fonts.
    void SetUp() override {
        LocalizationTest::SetUp();
        englishFont = LoadTestFont(kComicNeueBold);
        arabicFont = LoadTestFont(kDejaVuSans);
        if (!englishFont || !arabicFont) GTEST_SKIP() << "the test fonts are not installed";
    }
    engine::Text* label = nullptr;
    std::shared_ptr<engine::Font> englishFont, arabicFont;
};

TEST_F(UILocalizationTest, ArabicShowsShapedTextInItsFontAndIsAppliedOnceOutsideSettings) {
    prefs().SetString("lang", "ar");
    engine.CreateObject("Manager")->AddComponent<Localize_Manager>();
    UI_Localization* l = Label();
    Frame();
    EXPECT_EQ(label->text, engine::ArabicFixer::Fix(l->text_AR));
    // Without this, the check above would also pass if Fix returned its input unchanged.
    EXPECT_NE(label->text, l->text_AR);  // shaped and reordered
    EXPECT_EQ(label->font, arabicFont);
    EXPECT_EQ(prefs().GetString("lang"), "ar");
    // A marker no language would produce: if the label were applied again, the next frame would
    // replace it.
    label->text = "changed";
    Frame();
    EXPECT_EQ(label->text, "changed");  // the menu is not named "Settings"
}

TEST_F(UILocalizationTest, InASceneNamedSettingsItIsAppliedEveryFrame) {
    // Loaded before the label exists, so its first frame already runs in "Settings". With no lang
    // stored, the manager falls back to "en", hence "Play".
    scenes().LoadSceneNow(8);
    engine.CreateObject("Manager")->AddComponent<Localize_Manager>();
    Label();
    Frame();
    EXPECT_EQ(label->text, "Play");
    EXPECT_EQ(label->font, englishFont);
    label->text = "changed";
    Frame();
    EXPECT_EQ(label->text, "Play");
}

TEST_F(UILocalizationTest, AnUnknownLangLeavesTheLabelAndTheStoreAlone) {
    prefs().SetString("lang", "xx");
    engine.CreateObject("Manager")->AddComponent<Localize_Manager>();
    Label();
    // Differs from both the English and the Arabic text, so a fallback to either would show.
    label->text = "as built";
    Frame();
    EXPECT_EQ(label->text, "as built");
    EXPECT_EQ(prefs().GetString("lang"), "xx");
}

TEST_F(LocalizationTest, AKeyedLabelShowsItsFieldAndKeepsItsTextWithoutOne) {
    LocalizationManager::Fields["play"] = "Jouer";
    auto make = [&](const char* key) {
        engine::SceneObject* o = engine.CreateObject(key);
        auto* t = o->AddComponent<engine::Text>();
        t->text = "as built";
        o->AddComponent<LocalizeText>()->Key = key;
        return t;
    };
    engine::Text* known = make("play");
    engine::Text* unknown = make("quit");
    Frame();
    EXPECT_EQ(known->text, "Jouer");
    EXPECT_EQ(unknown->text, "as built");
    LocalizationManager::Fields["play"] = "Jogar";
    // No frame runs between the event and the check: raising it is what brings "Jogar" into a
    // label that showed "Jouer".
    LocalizationManager::onLanguageChange.Raise(true);
    EXPECT_EQ(known->text, "Jogar");
}

}  // namespace

namespace {

// The settings page's switch shows the stored choice, stores the new one, and turns the basic
// labels at once, both ways, outside a scene named "Settings" too.
TEST_F(UILocalizationTest, TheArabicSwitchAppliesAtOnceBothWays) {
    engine.CreateObject("Manager")->AddComponent<Localize_Manager>();
    UI_Localization* l = Label();
    engine::SceneObject* o = engine.CreateObject("ArabicToggle");
    auto* toggle = o->AddComponent<engine::Toggle>();
    auto* arabic = o->AddComponent<ArabicLabelsToggle>();
    toggle->onValueChanged.AddListener(*arabic, [arabic](bool on) { arabic->OnValueChanged(on); });
    Frame();
    // These stop the test at once, because the loop needs to start from off and English for its
    // first step to be a real change.
    ASSERT_FALSE(toggle->isOn());
    ASSERT_EQ(label->text, "Play");
    const std::string shaped = engine::ArabicFixer::Fix(l->text_AR, false, false);
    struct Step {
        bool on;
        const char* lang;
        std::string text;
        std::shared_ptr<engine::Font> font;
    };
    // The steps build on each other: on stores "ar" and shows the shaped text, then off starts
    // from that state and must bring back "en", "Play" and the English font.
    for (const Step& step : {Step{true, "ar", shaped, arabicFont}, Step{false, "en", "Play", englishFont}}) {
        SCOPED_TRACE(step.lang);
        toggle->SetIsOn(step.on);
        EXPECT_EQ(prefs().GetString("lang"), step.lang);
        EXPECT_EQ(Localize_Manager::lang, step.lang);
        EXPECT_EQ(label->text, step.text);  // before any frame runs
        EXPECT_EQ(label->font, step.font);
    }
    // A stored "ar" shows the switch on when the page opens.
    prefs().SetString("lang", "ar");
    // This switch has no listener and is never set by the test. The loop left "en" stored, so
    // being on can come only from the "ar" written just above, picked up by the first frame.
    engine::SceneObject* again = engine.CreateObject("ArabicToggle2");
    auto* shown = again->AddComponent<engine::Toggle>();
    again->AddComponent<ArabicLabelsToggle>();
    Frame();
    EXPECT_TRUE(shown->isOn());
}

}  // namespace
