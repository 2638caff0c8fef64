#pragma once
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Image.h"

// The logo scene: shows the maker's logo, takes the device language over on the first launch,
// and 0.3 seconds later loads the splash scene in its place.
class LogoScene_Manager : public engine::Component {
public:
    engine::Ref<engine::Image> Vorn_Logo;

    void Start() override;
    void Fade_Vorn_Logo();
    // Stores "Language" from the device language (one of the five codes, "en" for any other)
    // and marks it taken, so a language chosen later in the menu is kept.
    void Get_SystemLanguage();
    void LoadSplash();

    // The stored code for a device language name ("English", "French", ...).
    static std::string LanguageCodeFor(const std::string& deviceLanguage);
};
