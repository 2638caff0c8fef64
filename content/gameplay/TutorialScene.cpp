#include "content/gameplay/TutorialScene.h"

#include <string>

#include "content/gameplay/HudTexts.h"
#include "content/gameplay/HudValues.h"
#include "content/kit/SceneKit.h"
#include "game/hud/TutorialPopUp.h"
#include "platform/object/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content {

namespace {

using engine::Vec2;
using namespace hud;

// A pop-up card with a title ribbon; hidden until its tutorial shows it.
engine::SceneObject* Card(SceneKit& kit, const std::string& name, engine::SceneObject* canvas, Vec2 at, Vec2 size,
                          const menu::Words& title) {
    engine::SceneObject* card = kit.Panel(name, canvas, {.position = at, .size = size}, {.sprite = "ui/panel"})->gameObject();
    engine::Image* ribbon = kit.Panel(name + "Ribbon", card, {.position = {0, size.y / 2 - 10}, .size = {680, 160}},
                                      {.sprite = "ui/ribbon"});
    LocalLabel(kit, name + "Title", ribbon->gameObject(), {.position = {0, 12}, .size = {540, 100}}, title,
               {.size = 66, .color = kSnow, .wrap = false});
    card->SetActive(false);
    return card;
}

void Line(SceneKit& kit, engine::SceneObject* card, const std::string& name, Vec2 at, Vec2 size, const menu::Words& text,
          engine::Color color, float textSize = 50) {
    LocalLabel(kit, name, card, {.position = at, .size = size}, text, {.size = textSize, .color = color});
}

void Build(engine::Scene& scene) {
    SceneKit kit(scene);
    engine::SceneObject* canvas = kit.Canvas("TutorialCanvas", 0.5f);
    canvas->GetComponent<engine::Canvas>()->sortingOrder = kTutorialCanvasOrder;
    auto* popUp = canvas->AddComponent<TutorialPopUp>();

    // The first game: how to move and what to keep away from.
    engine::SceneObject* gate = Card(kit, "BeforeGateTutorial", canvas, {0, 60}, {860, 980}, kHowToPlay);
    kit.Panel("GateTap", gate, {.position = {0, 210}, .size = {230, 230}}, {.sprite = "ui/tutorial_tap"});
    Line(kit, gate, "GateTapText", {0, 30}, {760, 120}, kTapToJump, kSnow, 58);
    kit.Panel("GateIce", gate, {.position = {-300, -110}, .size = {70, 110}}, {.sprite = "walls/ice_layer"});
    Line(kit, gate, "GateIceText", {50, -110}, {560, 110}, kIceGrows, kIce);
    kit.Panel("GateLava", gate, {.position = {-300, -250}, .size = {70, 110}}, {.sprite = "walls/heat_layer"});
    Line(kit, gate, "GateLavaText", {50, -250}, {560, 110}, kLavaMelts, kOrange);
    Line(kit, gate, "GateSpikesText", {0, -380}, {760, 100}, kDodge, kGold, 54);
    popUp->BeforeGateTutorial = gate;

    // The first trapped penguin: low on the screen, clear of the penguin it points at.
    engine::SceneObject* rescue = Card(kit, "TrappedPenguin", canvas, {0, -470}, {860, 620}, kRescueTitle);
    kit.Panel("RescuePenguin", rescue, {.position = {-270, -20}, .size = {170, 210}}, {.sprite = "rescue/trapped_penguin"});
    Line(kit, rescue, "RescueText", {90, 40}, {560, 180}, kTouchToSave, kSnow, 52);
    Line(kit, rescue, "RescueFishText", {90, -140}, {600, 140}, kBarToFish, kGold, 46);
    popUp->TrappedPenguin = rescue;

    // Placed on the penguin's middle, its tip stops just above the penguin's head.
    engine::Image* pointer = kit.Panel("TutorialPointer", canvas, {.size = {100, 138}, .pivot = {0.5f, -0.6f}},
                                       {.sprite = "ui/tutorial_pointer"});
    pointer->gameObject()->SetActive(false);
    popUp->pointer = pointer->rectTransform();
}

}  // namespace

void RegisterTutorial(engine::SceneManager& scenes) { scenes.Register(kTutorialScene, "Tutorial", Build); }

}  // namespace content
