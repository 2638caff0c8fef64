#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/event/Event.h"
#include "platform/object/Engine.h"
#include "platform/object/Scene.h"
#include "platform/time/AsyncOperation.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// Makes a scene's objects and wires them; the scene's objects wake together when it returns.
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager;

// An asynchronous scene load. Progress reaches 0.9 when the scene is ready and stays there
// until allowSceneActivation is true; the scene then opens at the end of that frame and the
// operation completes. A load always spans at least one frame after the one that asked.
class SceneLoadOperation : public AsyncOperation {
public:
    bool allowSceneActivation = true;
    // The opened scene once done; null before, or if the scene was unknown.
    Scene* scene() const { return scene_; }
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    void Step() override;
    SceneManager* manager_ = nullptr;
    int index_ = -1;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    int steps_ = 0;
    bool failed_ = false;
    Scene* scene_ = nullptr;
};

// An asynchronous unload of an open scene: the scene closes at the first end of frame after the
// call.
class SceneUnloadOperation : public AsyncOperation {
public:
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    void Step() override;
    SceneManager* manager_ = nullptr;
    Scene* target_ = nullptr;
    uint64_t targetSerial_ = 0;
    bool failed_ = false;
};

// Scenes by number and name, with the builders that make them. LoadScene takes effect at the
// end of the frame; the Async forms return an operation. Loading Single closes every open scene
// (objects that survive scene loads stay); Additive opens the scene over the others.
// An unknown number or name is one log line and changes nothing.
class SceneManager : public EngineService {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // Registering a number again replaces its name and builder.
    void Register(int buildIndex, const std::string& name, SceneBuilder builder);
    bool IsRegistered(int buildIndex) const { return FindIndex(buildIndex) >= 0; }
    bool IsRegistered(const std::string& name) const { return FindName(name) >= 0; }
    // The registered numbers, in increasing order.
    std::vector<int> registeredScenes() const;
    // The name of a registered number; empty if none.
    std::string NameOf(int buildIndex) const;

    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Closes an open scene (the first open one with that number or name) at the first end of
    // frame after the call. The last open scene cannot be unloaded.
    std::shared_ptr<SceneUnloadOperation> UnloadSceneAsync(int buildIndex);
    std::shared_ptr<SceneUnloadOperation> UnloadSceneAsync(const std::string& name);

    // Opens a scene now, outside a frame (front ends opening the first scene, tests). Returns
    // null, with a log line, if the number is unknown.
    Scene* LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    // The engine whose scenes these are (scene registrations that set up its services use it).
    Engine& engine() const { return engine_; }
    // The main scene (the first open one); null if none is open.
    Scene* GetActiveScene() const { return engine_.mainScene(); }
    int sceneCount() const { return static_cast<int>(engine_.openScenes().size()); }
    // Open scenes in order, main first; null out of range.
    Scene* GetSceneAt(int i) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    Scene* GetSceneByName(const std::string& name) const;

    // Before a scene is built (after a single load has closed the open ones): its number.
    Event<int, LoadSceneMode> sceneOpening;
    // After a scene's objects have woken.
    Event<Scene&, LoadSceneMode> sceneLoaded;
    // After a scene has closed: its number and name.
    Event<int, std::string> sceneUnloaded;

    int Order() const override { return PhaseOrder::SceneLoads; }
    void OnPhase(FramePhase phase) override;

    static SceneManager* Current();

private:
    friend class SceneLoadOperation;
    friend class SceneUnloadOperation;
    struct Entry {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
    };
    struct Pending {
        int buildIndex;
        LoadSceneMode mode;
    };
    int FindIndex(int buildIndex) const;
    int FindName(const std::string& name) const;
    // The registered number for a name, logging when unknown; -1 then.
    int Resolve(const std::string& name, const char* what) const;
    bool Check(int buildIndex, const char* what) const;
    Scene* Open(int buildIndex, LoadSceneMode mode);
    void Close(Scene& scene);
    bool IsOpen(const Scene* scene, uint64_t serial) const;
    std::shared_ptr<SceneLoadOperation> NewLoad(int buildIndex, LoadSceneMode mode, bool known);
    std::shared_ptr<SceneUnloadOperation> NewUnload(Scene* scene);

    Engine& engine_;
    std::vector<Entry> entries_;
    std::vector<Pending> pending_;
};

}  // namespace engine
