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
#include "platform/ui/LayoutLayer.h"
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
               {.size = 66, .color = kSnow, .wrap = false, .bestFit = true});
    card->AddComponent<engine::LayoutLayer>();  // a pop-up over the run
    card->SetActive(false);
    return card;
}

// Each card is up for 2.5 seconds: one short line under a picture that says the rest.
const menu::Words kTapAcross{"Tap to jump across!", "Touche pour sauter !", "Toca para saltar!", "¡Toca para saltar!",
                             "Tippe zum Springen!"};
const menu::Words kTouchToFree{"Touch them to save them!", "Touche-les pour les sauver !", "Toca-lhes para os salvar!",
                               "¡Tócalos para salvarlos!", "Berühre sie zum Retten!"};

// The card's picture (480x360 art) with its line under it.
void Picture(SceneKit& kit, engine::SceneObject* card, const std::string& name, const std::string& sprite, float y,
             Vec2 size, const menu::Words& line, float lineY) {
    kit.Panel(name + "Picture", card, {.position = {0, y}, .size = size}, {.sprite = sprite})->preserveAspect = true;
    LocalLabel(kit, name + "Text", card, {.position = {0, lineY}, .size = {760, 100}}, line,
               {.size = 62, .color = kSnow, .bestFit = true});
}

void Build(engine::Scene& scene) {
    SceneKit kit(scene);
    engine::SceneObject* canvas = kit.Canvas("TutorialCanvas", 0.5f);
    canvas->GetComponent<engine::Canvas>()->sortingOrder = kTutorialCanvasOrder;
    auto* popUp = canvas->AddComponent<TutorialPopUp>();

    // The first game: a tap between the walls sends the penguin across.
    // Below the score and the level bar at every shape down to 3:4, its ribbon cutting neither.
    engine::SceneObject* gate = Card(kit, "BeforeGateTutorial", canvas, {0, -190}, {860, 800}, kHowToPlay);
    Picture(kit, gate, "Gate", "ui/tutorial_card_tap", 40, {600, 450}, kTapAcross, -290);
    popUp->BeforeGateTutorial = gate;

    // The first trapped penguin: low on the screen, clear of the penguin it points at.
    engine::SceneObject* rescue = Card(kit, "TrappedPenguin", canvas, {0, -470}, {860, 620}, kRescueTitle);
    Picture(kit, rescue, "Rescue", "ui/tutorial_card_rescue", 25, {480, 360}, kTouchToFree, -220);
    popUp->TrappedPenguin = rescue;

    // Placed on the penguin's middle, its tip stops just above the penguin's head; it points
    // into the game, over whatever is there.
    engine::Image* pointer = kit.Panel("TutorialPointer", canvas, {.size = {100, 138}, .pivot = {0.5f, -0.6f}},
                                       {.sprite = "ui/tutorial_pointer"});
    pointer->gameObject()->AddComponent<engine::LayoutLayer>();
    pointer->gameObject()->SetActive(false);
    popUp->pointer = pointer->rectTransform();
}

}  // namespace

void RegisterTutorial(engine::SceneManager& scenes) { scenes.Register(kTutorialScene, "Tutorial", Build); }

}  // namespace content
