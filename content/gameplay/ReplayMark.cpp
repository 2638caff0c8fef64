/*
 * Lays out the strip that marks a replay, on a canvas of its own so that it can draw above the
 * HUD. The dot and the word are children of the badge, while the close control sits beside it on
 * the canvas. The word is picked once from the language passed in, unlike the labels LocalLabel
 * makes, which follow the menu's switching.
 */
#include "content/gameplay/ReplayMark.h"

#include "content/gameplay/HudTexts.h"
#include "content/gameplay/HudValues.h"
#include "content/kit/SceneKit.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/text/Font.h"
#include "platform/ui/RichText.h"

namespace content {

using namespace hud;

void BuildReplayMark(engine::Scene& scene, const std::string& language) {
    SceneKit kit(scene);
    engine::SceneObject* canvas = kit.Canvas("ReplayCanvas", 0.5f);
    canvas->GetComponent<engine::Canvas>()->sortingOrder = 30;  // over the HUD and its pages
    // Between the pause button and the fish counter, where nothing of the run is shown.
    engine::Image* badge = kit.Panel("ReplayBadge", canvas, {.position = {-80, -130}, .size = {400, 120}, .anchor = {0.5f, 1}},
                                     {.sprite = "ui/panel_dim"});
    kit.Panel("ReplayDot", badge->gameObject(), {.position = {-172, 0}, .size = {44, 44}},
              {.color = kReplayRed, .sprite = "ui/icon_play"});
    // An unknown language code falls through to English.
    const std::string& word = language == "fr"   ? kReplay.fr
                              : language == "pt" ? kReplay.pt
                              : language == "es" ? kReplay.es
                              : language == "de" ? kReplay.de
                                                 : kReplay.en;
    // The dot spans x -194 to -150 and this box -137 to 193, inside the badge's half width of 200.
    auto* label = kit.Element("ReplayMark", badge->gameObject(), {.position = {28, 2}, .size = {330, 96}})
                      ->AddComponent<engine::RichText>();
    // The font is swapped only when the word differs from the English one; if it fails to load,
    // the label keeps its own.
    if (word != kReplay.en)
        if (auto font = kit.Load<engine::Font>("OtherLanguageFont")) label->font = font;
    label->text = word;
    label->fontSize = 56;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = kSnow;
    label->wrap = false;
    label->bestFit = true;
    label->minSize = 56 * 0.55f;  // "WIEDERHOLUNG" fits beside the dot
    label->outlineWidth = kLabelRim;
    label->outlineColor = kTextRim;
    label->raycastTarget = false;
    // Starts at x 140, clear of the badge's right edge at 120.
    engine::Button* close = kit.Button("ReplayClose", canvas, {.position = {200, -130}, .size = {120, 120}, .anchor = {0.5f, 1}},
                                       {.sprite = "ui/button_red"});
    kit.Panel("ReplayCloseIcon", close->gameObject(), {.size = {64, 64}}, {.sprite = "ui/icon_close"});
}

}  // namespace content
