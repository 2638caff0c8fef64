/*
 * Builds the opening logo scene, a backdrop in one colour with the studio picture on it, and
 * leaves the running of it to LogoScene_Manager.
 */
#include "content/kit/SceneKit.h"
#include "content/menu/MenuLook.h"
#include "content/menu/MenuScenes.h"
#include "platform/object/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "game/scenes/LogoScene_Manager.h"
#include "game/core/SceneIndexes.h"

namespace content {

namespace {

void Build(engine::Scene& scene) {
    SceneKit kit(scene);
    menu::AddSurvivors(kit);
    kit.MainCamera(5, menu::kDeepSea);
    engine::SceneObject* canvas = menu::FittedCanvas(kit, "LogoCanvas");
    kit.Panel("Backdrop", canvas, UIPlace::Fill(), {.color = menu::kDeepSea});
    engine::Image* logo = kit.Panel("Vorn_Logo", canvas, {.position = {0, 60}, .size = {760, 760}}, {.sprite = "logo/studio"});
    logo->preserveAspect = true;
    // The logo starts inactive, so only the backdrop shows at first. The manager still reaches it
    // through the pointer set on the next line.
    logo->gameObject()->SetActive(false);
    kit.Object("LogoScene")->AddComponent<LogoScene_Manager>()->Vorn_Logo = logo;
}

}  // namespace

void RegisterLogoScene(engine::SceneManager& scenes) { scenes.Register(kLogoScene, "Logo", Build); }

}  // namespace content
