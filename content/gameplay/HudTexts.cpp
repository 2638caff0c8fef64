/*
 * Builds a HUD text element by setting its look first and then handing it, with the words and
 * OtherLanguageFont, to the menu's language code.
 */
#include "content/gameplay/HudTexts.h"

#include "platform/object/SceneObject.h"
#include "platform/text/Font.h"
#include "platform/ui/RichText.h"

namespace content::hud {

engine::RichText* LocalLabel(SceneKit& kit, const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                             const menu::Words& words, const TextLook& look) {
    auto* label = kit.Element(name, parent, place)->AddComponent<engine::RichText>();
    if (look.font) label->font = look.font;
    label->fontSize = look.size;
    label->color = look.color;
    label->alignment = look.alignment;
    label->wrap = look.wrap;
    label->bestFit = true;
    // The floor is a share of the look's size, so large and small labels may shrink in the same
    // proportion.
    label->minSize = look.size * kSmallestFit;
    label->outlineWidth = look.outlineWidth;
    label->outlineColor = look.outlineColor;
    label->raycastTarget = false;
    menu::FollowLanguage(label, words, kit.Load<engine::Font>("OtherLanguageFont"));
    return label;
}

}  // namespace content::hud
