/*
 * Loads the label language into a static value that labels read without needing a reference to
 * this component.
 */
#include "game/localization/Localize_Manager.h"

#include "game/core/PreferenceKeys.h"
#include "platform/prefs/PreferenceStore.h"

engine::Ref<Localize_Manager> Localize_Manager::ins;
std::string Localize_Manager::lang;

// The newest component takes over ins, replacing an earlier one.
void Localize_Manager::Awake() { ins = this; }

void Localize_Manager::Start() {
    if (engine::PlayerPrefs::HasKey(PreferenceKeys::Lang)) {
        lang = engine::PlayerPrefs::GetString(PreferenceKeys::Lang);
    } else {
        engine::PlayerPrefs::SetString(PreferenceKeys::Lang, "en");
        lang = "en";
    }
}
