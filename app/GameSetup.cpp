#include "app/GameSetup.h"

#include <filesystem>
#include <system_error>

#include "content/Scenes.h"
#include "content/gameplay/Autoplay.h"
#include "game/core/DailySession.h"
#include "game/core/SceneIndexes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/core/Quoted.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UISystem.h"

namespace {

// The leaderboard and the shop open over the main menu in play and close by unloading
// themselves, which the engine refuses for the only open scene: started alone, neither could be
// closed. As start scenes they open over the menu, as a player meets them.
constexpr SceneIndexes kOverTheMenu[] = {SceneIndexes::LEADERBOARD, SceneIndexes::SKINS};

// The scene a start scene opens over, or -1 for a main scene.
int SceneUnder(int scene) {
    for (SceneIndexes s : kOverTheMenu)
        if (ToIndex(s) == scene) return ToIndex(SceneIndexes::MAIN_MENU);
    return -1;
}

bool CheckStartScene(engine::SceneManager& scenes, int scene, std::string& error) {
    // The tutorial belongs to a run that has just opened its doors with time stopped; opened
    // with the gameplay scene at once, it would show over a run already going on.
    if (scene == ToIndex(SceneIndexes::TUTORIAL) && scenes.IsRegistered(scene)) {
        error = "--start-scene " + std::to_string(scene) +
                ": the tutorial is not a start scene; a first run opens it by itself (--start-scene 5 "
                "with no FirstGame preference stored shows it)";
        return false;
    }
    if (scenes.IsRegistered(scene)) return true;
    std::string known;
    for (int n : scenes.registeredScenes()) known += (known.empty() ? "" : ", ") + std::to_string(n);
    error = "--start-scene " + std::to_string(scene) + ": no scene " + std::to_string(scene) +
            " is registered (registered: " + (known.empty() ? "none" : known) + ")";
    return false;
}
}  // namespace

void CreateServices(engine::Engine& engine) {
    engine.Service<engine::Screen>();
    engine.Service<engine::Input>();
    engine.Service<engine::UISystem>();
    engine.Service<engine::AudioSystem>();
    engine.Service<engine::DeviceService>();
}

bool EnsureDataFolder(const std::string& folder, bool named, std::string& error) {
    const std::string what = named ? "--data-dir " + engine::Quoted(folder) + ":" : "the data folder " + engine::Quoted(folder);
    std::error_code ec;
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) {
        error = what + " is not a folder";
        return false;
    }
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = what + " cannot be created (" + ec.message() + ")";
        return false;
    }
    return true;
}

bool PrepareEngine(engine::Engine& engine, const Options& options, const std::string& dataDir, std::string& error) {
    engine.random().Seed(options.seed);
    if (options.randomState) engine.random().SetState(*options.randomState);
    // --daily fixes the day the daily run is of (a replay plays the recorded day); a run opened
    // as the start scene is then that daily run.
    DailySession::End();
    DailySession::FixDay(std::nullopt);
    if (game::CivilDate day; !options.daily.empty() && game::ParseDate(options.daily, day)) {
        DailySession::FixDay(day);
        if (options.startScene == ToIndex(SceneIndexes::GAMEPLAY)) DailySession::Begin();
    }
    auto& scenes = engine.Service<engine::SceneManager>();
    content::RegisterScenes(scenes);
    if (!CheckStartScene(scenes, options.startScene, error)) return false;
    if (options.autoplayDieAfter > 0)
        engine.Service<engine::RunnerReport>().SetAutoplayBot(
            content::MakeAutoplayBot({.dieAfter = static_cast<double>(options.autoplayDieAfter)}));
    auto& prefs = engine.Service<engine::PreferenceStore>();
    prefs.Open(dataDir);
    for (const Options::Pref& p : options.prefs) {
        switch (p.type) {
            case Options::Pref::Type::Int: prefs.SetInt(p.key, p.intValue); break;
            case Options::Pref::Type::Float: prefs.SetFloat(p.key, p.floatValue); break;
            case Options::Pref::Type::String: prefs.SetString(p.key, p.stringValue); break;
        }
    }
    return true;
}

bool StartSceneIsRegistered(int scene, std::string& error) {
    // The logo scene, where a player's start begins, is always there; only another scene named
    // on the command line is looked up, in an engine of its own (which reads the manifests).
    if (scene == kLogoScene) return true;
    engine::Engine probe;
    auto& scenes = probe.Service<engine::SceneManager>();
    content::RegisterScenes(scenes);
    return CheckStartScene(scenes, scene, error);
}

bool OpenStartScene(engine::Engine& engine, int scene, std::string& error) {
    auto& scenes = engine.Service<engine::SceneManager>();
    if (!CheckStartScene(scenes, scene, error)) return false;
    if (const int under = SceneUnder(scene); under >= 0) {
        scenes.LoadSceneNow(under);
        scenes.LoadSceneNow(scene, engine::LoadSceneMode::Additive);
    } else {
        scenes.LoadSceneNow(scene);
    }
    return true;
}
