/*
 * Settles the language code at start: uses the stored "lang" preference, or stores and uses "en"
 * when there is none yet.
 */
#include "localization/Localize_Manager.h"

#include "platform/prefs/PreferenceStore.h"

engine::Ref<Localize_Manager> Localize_Manager::ins;
std::string Localize_Manager::lang;

void Localize_Manager::Awake() { ins = this; }

void Localize_Manager::Start() {
    if (engine::PlayerPrefs::HasKey("lang")) {
        lang = engine::PlayerPrefs::GetString("lang");
    } else {
        engine::PlayerPrefs::SetString("lang", "en");
        lang = "en";
    }
}
