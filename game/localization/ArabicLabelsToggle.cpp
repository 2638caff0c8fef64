/*
 * Keeps the settings switch, the stored label language and the live one in step.
 */
#include "game/localization/ArabicLabelsToggle.h"

#include "game/core/PreferenceKeys.h"
#include "game/localization/Localize_Manager.h"
#include "platform/prefs/PreferenceStore.h"

engine::Event<> ArabicLabelsToggle::LABELS_CHANGED;

void ArabicLabelsToggle::Start() {
    if (!toggle) toggle = GetComponent<engine::Toggle>();
    // Set without notifying, so showing the stored choice does not count as a flip.
    if (toggle) toggle->SetIsOnWithoutNotify(engine::PlayerPrefs::GetString(PreferenceKeys::Lang) == "ar");
}

void ArabicLabelsToggle::OnValueChanged(bool arabic) {
    const char* code = arabic ? "ar" : "en";
    engine::PlayerPrefs::SetString(PreferenceKeys::Lang, code);
    // Must precede the event, because labels hearing it choose their text by this value.
    Localize_Manager::lang = code;
    LABELS_CHANGED.Invoke();
}
