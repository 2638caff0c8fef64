#pragma once
#include <memory>
#include <string>

#include "platform/object/Component.h"
#include "platform/text/Font.h"

// A basic label with an English and an Arabic text and font, chosen by Localize_Manager::lang
// ("en" or "ar"; anything else leaves the label as it is). The Arabic text is shaped and put in
// display order. Applied on the first frame, and again every frame while the main scene is
// named "Settings", and whenever the settings page's Arabic switch is flipped
// (ArabicLabelsToggle::LABELS_CHANGED, heard while enabled). Applying stores "lang" with the
// language applied.
class UI_Localization : public engine::Component {
public:
    std::string text_AR;
    std::string text_EN;
    std::shared_ptr<engine::Font> font_AR;
    std::shared_ptr<engine::Font> font_EN;

    void Localize();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
};
