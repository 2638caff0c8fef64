#include "content/gameplay/ReplayMark.h"

#include "content/gameplay/HudTexts.h"
#include "content/gameplay/HudValues.h"
#include "content/kit/SceneKit.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"

namespace content {

using namespace hud;

void BuildReplayMark(engine::Scene& scene) {
    SceneKit kit(scene);
    engine::SceneObject* canvas = kit.Canvas("ReplayCanvas", 0.5f);
    canvas->GetComponent<engine::Canvas>()->sortingOrder = 30;  // over the HUD and its pages
    // Between the pause button and the fish counter, where nothing of the run is shown.
    engine::Image* badge = kit.Panel("ReplayBadge", canvas, {.position = {-60, -130}, .size = {420, 130}, .anchor = {0.5f, 1}},
                                     {.sprite = "ui/panel_dim"});
    kit.Panel("ReplayDot", badge->gameObject(), {.position = {-150, 0}, .size = {56, 56}},
              {.color = kReplayRed, .sprite = "ui/icon_play"});
    LocalLabel(kit, "ReplayMark", badge->gameObject(), {.position = {40, 2}, .size = {300, 100}}, kReplay,
               {.size = 64, .color = kSnow, .wrap = false, .bestFit = true, .outlineWidth = kLabelRim, .outlineColor = kTextRim});
    engine::Button* close = kit.Button("ReplayClose", canvas, {.position = {230, -130}, .size = {130, 130}, .anchor = {0.5f, 1}},
                                       {.sprite = "ui/button_red"});
    kit.Panel("ReplayCloseIcon", close->gameObject(), {.size = {70, 70}}, {.sprite = "ui/icon_close"});
}

}  // namespace content
