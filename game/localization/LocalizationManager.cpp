/*
 * Sets up the one lasting language keeper and makes sure a language is stored.
 */
#include "game/localization/LocalizationManager.h"

#include "game/core/PreferenceKeys.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"

engine::Ref<LocalizationManager> LocalizationManager::Instance;
LanguageChanged LocalizationManager::onLanguageChange;
std::map<std::string, std::string> LocalizationManager::Fields;

void LocalizationManager::Awake() {
    if (!Instance) {
        Instance = this;
        engine().DontDestroyOnLoad(gameObject());
    } else {
        engine().Destroy(gameObject());
    }
    // A surplus copy gets here too, since Destroy does not end this method; it fills only its own
    // language, and a choice already stored is kept.
    if (!engine::PlayerPrefs::HasKey(PreferenceKeys::Language)) {
        language = "en";
        engine::PlayerPrefs::SetString(PreferenceKeys::Language, "en");
    } else {
        language = engine::PlayerPrefs::GetString(PreferenceKeys::Language);
    }
}
