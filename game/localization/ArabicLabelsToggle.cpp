#include "game/localization/ArabicLabelsToggle.h"

#include "game/core/PreferenceKeys.h"
#include "platform/prefs/PreferenceStore.h"

void ArabicLabelsToggle::Start() {
    if (!toggle) toggle = GetComponent<engine::Toggle>();
    if (toggle) toggle->SetIsOnWithoutNotify(engine::PlayerPrefs::GetString(PreferenceKeys::Lang) == "ar");
}

void ArabicLabelsToggle::OnValueChanged(bool arabic) {
    engine::PlayerPrefs::SetString(PreferenceKeys::Lang, arabic ? "ar" : "en");
}
