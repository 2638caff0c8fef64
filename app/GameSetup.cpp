#include "app/GameSetup.h"

#include "content/Scenes.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"

void PrepareEngine(engine::Engine& engine, const Options& options, const std::string& dataDir) {
    engine.random().Seed(options.seed);
    content::RegisterScenes(engine.Service<engine::SceneManager>());
    auto& prefs = engine.Service<engine::PreferenceStore>();
    prefs.Open(dataDir);
    for (const Options::Pref& p : options.prefs) {
        switch (p.type) {
            case Options::Pref::Type::Int: prefs.SetInt(p.key, p.intValue); break;
            case Options::Pref::Type::Float: prefs.SetFloat(p.key, p.floatValue); break;
            case Options::Pref::Type::String: prefs.SetString(p.key, p.stringValue); break;
        }
    }
}

bool OpenStartScene(engine::Engine& engine, int scene, std::string& error) {
    auto& scenes = engine.Service<engine::SceneManager>();
    if (!scenes.IsRegistered(scene)) {
        std::string known;
        for (int n : scenes.registeredScenes()) known += (known.empty() ? "" : ", ") + std::to_string(n);
        error = "--start-scene " + std::to_string(scene) + ": no scene " + std::to_string(scene) +
                " is registered (registered: " + (known.empty() ? "none" : known) + ")";
        return false;
    }
    scenes.LoadSceneNow(scene);
    return true;
}
