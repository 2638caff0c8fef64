#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Random.h"
#include "platform/object/ComponentRegistry.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Template.h"
#include "platform/time/Clock.h"

namespace engine {

// The steps of a frame where engine services do their work (see Engine::RunFrame).
enum class FramePhase { Input, Routines, Tweens, Collisions, Visibility, Draw, EndOfFrame };

// Where services sit inside a phase; lower runs first.
namespace PhaseOrder {
inline constexpr int SceneLoads = 100;
inline constexpr int AsyncOperations = 200;
inline constexpr int Preferences = 300;
}  // namespace PhaseOrder

// A subsystem of the engine (routines, tweens, collisions, scenes, ...). Created on first use by
// Engine::Service<T>(), owned by the engine, called at its phases of every frame.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void OnPhase(FramePhase) {}
    virtual int Order() const { return 0; }
    // An awake object has just become inactive in the hierarchy (itself or an ancestor).
    virtual void OnObjectDeactivated(SceneObject&) {}
    // A component is about to leave (after its OnDestroy).
    virtual void OnComponentDestroyed(Component&) {}
};

// The engine: open scenes and their objects, the clock, the random source, the services, and
// the frame driver. One per running game; Engine::Current() reaches it from anywhere.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    Clock& clock() { return clock_; }
    Random& random() { return random_; }

    template <class T>
    T& Service() {
        const void* id = TypeId<T>();
        for (auto& entry : services_)
            if (entry.id == id) return static_cast<T&>(*entry.service);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        AddService(id, std::move(owned));
        return ref;
    }
    template <class T>
    T* FindService() {
        const void* id = TypeId<T>();
        for (auto& entry : services_)
            if (entry.id == id) return static_cast<T*>(entry.service.get());
        return nullptr;
    }

    // --- scenes ---------------------------------------------------------------------------
    // Open scenes, main scene first, then added ones in load order.
    const std::vector<std::unique_ptr<Scene>>& openScenes() const { return scenes_; }
    Scene* mainScene() const { return scenes_.empty() ? nullptr : scenes_.front().get(); }
    Scene& persistentScene() { return *persistent_; }
    // Opens an empty scene; a non-additive open first closes every open scene. Immediate.
    Scene& OpenScene(int buildIndex, const std::string& name, bool additive);
    // Destroys the scene's objects at once (OnDisable, OnDestroy) and closes it.
    void CloseScene(Scene& scene);
    // Objects made between BeginBuild and the matching EndBuild go into scene and wake together
    // when the outermost build ends: Awake for all of them, then OnEnable.
    void BeginBuild(Scene* scene = nullptr);
    void EndBuild();

    // --- objects --------------------------------------------------------------------------
    // A new empty object, in the parent's scene, else the scene being built, else the main scene.
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // A new empty object in the given scene (under parent, which must then be in that scene).
    SceneObject* CreateObjectIn(Scene& scene, const std::string& name, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const Template& tmpl, Vec2 position = {}, float rotation = 0,
                             Transform* parent = nullptr);
    // Deferred: the object (and its children) leaves at the end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(SceneObject* object);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c && !c->destroyed_ && (includeInactive || c->object_->activeInHierarchy()))
                if (auto* t = c->template As<T>()) return t;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : components_)
            if (c && !c->destroyed_ && (includeInactive || c->object_->activeInHierarchy()))
                if (auto* t = c->template As<T>()) out.push_back(t);
    }
    // The enabled components that are a T, in creation order (see ComponentRegistry).
    template <class T>
    ComponentRegistry& Registry() {
        static_assert(std::is_base_of_v<Component, T>, "a registry holds components");
        const void* id = TypeId<T>();
        for (auto& entry : registries_)
            if (entry.id == id) return *entry.registry;
        return AddRegistry(id, [](Component& c) { return c.As<T>() != nullptr; });
    }

    // Active objects only, in scene and creation order.
    SceneObject* FindWithTag(const std::string& tag) const;
    void FindGameObjectsWithTag(const std::string& tag, std::vector<SceneObject*>& out) const;
    SceneObject* Find(const std::string& name) const;
    // Goes up whenever a transform's placement or parent, or an object's layer, changes.
    uint64_t moves() const { return moves_; }
    // Every live component, in creation order (entries may be null until the end of the frame).
    const std::vector<Component*>& allComponents() const { return components_; }

    // --- the frame ------------------------------------------------------------------------
    // Runs one frame:
    //  1 input (services), 2 clock, 3 Start, 4 Update, 5 routines, 6 tweens,
    //  7 collisions (scaled step > 0), 8 LateUpdate, 9 visibility, 10 drawing (when enabled),
    //  11 end of frame: destroyed objects leave, then services (scene loads, async operations,
    //  preference writes).
    void RunFrame(double unscaledStep);
    void SetDrawEnabled(bool on) { drawEnabled_ = on; }
    bool drawEnabled() const { return drawEnabled_; }
    // Calls OnApplicationPause on every active, enabled component.
    void BroadcastApplicationPause(bool paused);
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Leaves destroyed objects now; the frame driver calls it at the end of every frame.
    void FlushDestroyed();

private:
    friend class SceneObject;
    friend class Component;
    struct ServiceEntry {
        const void* id;
        std::unique_ptr<EngineService> service;
    };
    template <class T>
    static const void* TypeId() {
        static const char id = 0;
        return &id;
    }
    void AddService(const void* id, std::unique_ptr<EngineService> service);
    struct RegistryEntry {
        const void* id;
        std::unique_ptr<ComponentRegistry> registry;
    };
    ComponentRegistry& AddRegistry(const void* id, ComponentRegistry::Match match);
    void RunPhase(FramePhase phase);
    void Register(Component* c);
    void WakeComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void WakeObjects(const std::vector<SceneObject*>& objects);
    void OnObjectActiveChanged(SceneObject* o, bool nowActive);
    void DestroyNow(std::vector<SceneObject*>& roots);
    Scene& TargetScene();
    void MoveToScene(SceneObject* root, Scene& to);

    Clock clock_;
    Random random_;
    std::vector<ServiceEntry> services_;
    std::vector<RegistryEntry> registries_;
    uint64_t componentSerial_ = 0;
    uint64_t moves_ = 0;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Component*> components_;
    std::vector<Component*> pendingStart_;
    std::vector<SceneObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<SceneObject*> building_;
    std::vector<Scene*> buildScenes_;
    int buildDepth_ = 0;
    bool drawEnabled_ = false;
    bool quitRequested_ = false;
    bool compactComponents_ = false;
    uint64_t sceneSerial_ = 0;
    Engine* previous_ = nullptr;
};

}  // namespace engine
