/*
 * Shows the logo, queues the splash scene and settles the game's language. Start does all three,
 * and the language is stored within Start itself, before the delayed load fires.
 */
#include "game/scenes/LogoScene_Manager.h"

#include "game/core/PreferenceKeys.h"
#include "platform/device/Device.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "game/core/SceneIndexes.h"

void LogoScene_Manager::Start() {
    Fade_Vorn_Logo();
    Invoke([this] { LoadSplash(); }, 0.3f);
    // Any stored value other than "yes", including none, makes the language be read from the
    // device.
    if (engine::PlayerPrefs::GetString(PreferenceKeys::SystemLangTaken) != "yes") Get_SystemLanguage();
}

void LogoScene_Manager::Fade_Vorn_Logo() {
    if (Vorn_Logo) Vorn_Logo->gameObject()->SetActive(true);
}

// Matching is exact, case included: "German" gives "de", while "Italian" or "german" gives "en".
std::string LogoScene_Manager::LanguageCodeFor(const std::string& deviceLanguage) {
    if (deviceLanguage == "French") return "fr";
    if (deviceLanguage == "Portuguese") return "pt";
    if (deviceLanguage == "Spanish") return "es";
    if (deviceLanguage == "German") return "de";
    return "en";
}

void LogoScene_Manager::Get_SystemLanguage() {
    engine::Device* device = engine::Device::Current();
    std::string language = device ? device->SystemLanguage() : "English";
    // The language is written before its marker, so the marker never stands without a language.
    engine::PlayerPrefs::SetString(PreferenceKeys::Language, LanguageCodeFor(language));
    engine::PlayerPrefs::SetString(PreferenceKeys::SystemLangTaken, "yes");
}

void LogoScene_Manager::LoadSplash() {
    engine().Service<engine::SceneManager>().LoadScene(kSplashSceneName, engine::LoadSceneMode::Single);
}
