#pragma once
#include <memory>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/text/Font.h"
#include "platform/ui/RichText.h"

// A styled label with one text per language, following "Language" every frame: the label on
// this object shows the text of the stored language; English uses the menu's default font,
// the other four this component's OtherLanguageFont. An unknown code changes nothing. Away from
// the menu (no MainUIController), English keeps the label's font and still changes the text.
class RichText_Localization : public engine::Component {
public:
    std::string text_EN, text_FR, text_PT, text_ES, text_DE;
    engine::Ref<engine::RichText> Localize_Text;
    std::shared_ptr<engine::Font> OtherLanguageFont;

    void Localize();
    void Update() override { Localize(); }
};
