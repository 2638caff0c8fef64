#include "content/gameplay/HudTexts.h"

#include "localization/RichText_Localization.h"
#include "platform/object/SceneObject.h"
#include "platform/text/Font.h"
#include "platform/ui/RichText.h"

namespace content::hud {

engine::RichText* LocalLabel(SceneKit& kit, const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                             const menu::Words& words, const TextLook& look) {
    auto* label = kit.Element(name, parent, place)->AddComponent<engine::RichText>();
    label->text = words.en;
    if (look.font) label->font = look.font;
    label->fontSize = look.size;
    label->color = look.color;
    label->alignment = look.alignment;
    label->wrap = look.wrap;
    label->bestFit = true;
    label->minSize = look.size * 0.5f;
    label->raycastTarget = false;
    auto* local = label->gameObject()->AddComponent<RichText_Localization>();
    local->text_EN = words.en, local->text_FR = words.fr, local->text_PT = words.pt, local->text_ES = words.es,
    local->text_DE = words.de;
    local->Localize_Text = label;
    local->OtherLanguageFont = kit.Load<engine::Font>("OtherLanguageFont");
    return label;
}

}  // namespace content::hud
