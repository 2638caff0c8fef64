/*
 * Hands one scene manager to each scene's register function in turn: demos first, then gameplay
 * and tutorial, start-up, menu, leaderboard and shop. A new scene needs its own call here before
 * the manager can know it.
 */
#include "content/Scenes.h"

#include "content/demo/RunnerDemo.h"
#include "content/demo/SkeletonDemo.h"
#include "content/demo/Showcase.h"
#include "content/gameplay/GameplayScene.h"
#include "content/gameplay/TutorialScene.h"
#include "content/menu/MenuScenes.h"
#include "platform/scene/SceneManager.h"

namespace content {

void RegisterScenes(engine::SceneManager& scenes) {
    RegisterRunnerDemo(scenes);
    RegisterSkeletonDemo(scenes);
    RegisterShowcase(scenes);
    RegisterGameplay(scenes);
    RegisterTutorial(scenes);
    RegisterLogoScene(scenes);
    RegisterSplashScene(scenes);
    RegisterStoryScene(scenes);
    RegisterMainMenu(scenes);
    RegisterLeaderboard(scenes);
    RegisterSkinShop(scenes);
}

}  // namespace content
