/*
 * Registers the splash scene with a builder that lays out a backdrop, logo, loading bar and
 * localized label on one fitted canvas, and leaves the loading bar's fill to a SplashLoadingScreen
 * component.
 */
#include "content/kit/SceneKit.h"
#include "content/menu/MenuLook.h"
#include "content/menu/MenuScenes.h"
#include "content/menu/MenuTexts.h"
#include "platform/object/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "game/core/SceneIndexes.h"
#include "game/scenes/SplashLoadingScreen.h"

namespace content {

namespace {

void Build(engine::Scene& scene) {
    SceneKit kit(scene);
    menu::AddSurvivors(kit);
    menu::Fonts fonts(kit);
    kit.MainCamera(5, menu::kDeepSea);
    engine::SceneObject* canvas = menu::FittedCanvas(kit, "SplashCanvas");
    menu::Backdrop(kit, canvas, "backgrounds/bg1");
    kit.Panel("Logo", canvas, {.position = {0, 380}, .size = {1000, 578}}, {.sprite = "logo/logo"})->preserveAspect = true;
    // The fill sits centred in the back picture, leaving a rim of (820 - 780) / 2 = 20 at the
    // sides and (96 - 60) / 2 = 18 above and below; the last 0 starts it empty.
    auto bar = kit.FillBar("LoadingBar", canvas, {.position = {0, -560}, .size = {820, 96}}, {.sprite = "ui/bar_back"},
                           {.sprite = "ui/bar_fill"}, {780, 60}, 0);
    bar.fill->gameObject()->AddComponent<SplashLoadingScreen>();
    // Spans -495 to -405, so it clears the bar's top edge at -512 by 17.
    menu::LocalLabel(kit, fonts, "LoadingText", canvas, {.position = {0, -450}, .size = {800, 90}}, menu::texts::kLoading,
                     56);
    menu::AddFader(kit, canvas);
}

}  // namespace

void RegisterSplashScene(engine::SceneManager& scenes) {
    scenes.Register(ToIndex(SceneIndexes::SPLASH), kSplashSceneName, Build);
}

}  // namespace content
