/*
 * Localize does all the work here: it chooses text, font and code together from the shared
 * language, then fills the label. The first frame, the switch event and the Settings scene's
 * updates all lead to it, and repeating it is harmless because the result depends only on that
 * language.
 */
#include "game/localization/UI_Localization.h"

#include "game/core/PreferenceKeys.h"
#include "game/localization/ArabicLabelsToggle.h"
#include "game/localization/Localize_Manager.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/text/ArabicShaping.h"
#include "platform/ui/Text.h"

void UI_Localization::OnEnable() { ArabicLabelsToggle::LABELS_CHANGED.Subscribe(this, &UI_Localization::Localize); }

void UI_Localization::OnDisable() { ArabicLabelsToggle::LABELS_CHANGED.Unsubscribe(this, &UI_Localization::Localize); }

void UI_Localization::Start() { Localize(); }

void UI_Localization::Update() {
    engine::Scene* active = engine().mainScene();
    if (active && active->name() == "Settings") Localize();
}

void UI_Localization::Localize() {
    const std::string* text = nullptr;
    const std::shared_ptr<engine::Font>* font = nullptr;
    const char* code = nullptr;
    if (Localize_Manager::lang == "en") {
        text = &text_EN, font = &font_EN, code = "en";
    } else if (Localize_Manager::lang == "ar") {
        text = &text_AR, font = &font_AR, code = "ar";
    } else {
        // Leaves before the store is written, so an unset or unknown language never replaces the
        // stored code.
        return;
    }
    if (auto* label = GetComponent<engine::Text>()) {
        label->text = engine::ArabicFixer::Fix(*text, false, false);
        label->font = *font;
    }
    // Written even when this object has no Text to fill.
    engine::PlayerPrefs::SetString(PreferenceKeys::Lang, code);
}
