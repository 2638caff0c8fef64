#pragma once
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/ScratchVectors.h"
#include "platform/object/Clock.h"
#include "platform/object/ComponentRegistry.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/KeptCopies.h"
#include "platform/object/Template.h"

namespace engine {

// The steps of a frame where engine services do their work (see Engine::RunFrame). Input takes
// in what happened; InputDelivery, after Start, hands it to components (taps to UI controls,
// OnApplicationPause), so nothing reaches a component before its Start.
enum class FramePhase { Input, InputDelivery, Routines, Tweens, Collisions, Visibility, Draw, EndOfFrame };

// Where services sit inside a phase, lower first: the one table of the order, so no service
// writes its own number. Services not named here run at Default, in the order they were made.
namespace PhaseOrder {
inline constexpr int Replay = -1;    // a replay's recorded input is queued before it is taken in
inline constexpr int Input = 0;      // takes in the frame's input, then tells of app pauses
inline constexpr int Default = 0;    // routines, tweens, collisions, drawing, audio, ...
inline constexpr int UI = 10;        // routes the press the Input service has just taken in
inline constexpr int SceneLoads = 100;       // end of frame: scenes open and close first,
inline constexpr int AsyncOperations = 200;  // then operations advance and complete,
inline constexpr int Preferences = 300;      // and the store is written last, with all of it
}  // namespace PhaseOrder

// A subsystem of the engine (routines, tweens, collisions, scenes, ...). Created on first use by
// Engine::Service<T>(), owned by the engine, called at its phases of every frame.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void OnPhase(FramePhase) {}
    virtual int Order() const { return PhaseOrder::Default; }
    // An awake object has just become inactive in the hierarchy (itself or an ancestor).
    virtual void OnObjectDeactivated(SceneObject&) {}
    // A component is about to leave (after its OnDestroy).
    virtual void OnComponentDestroyed(Component&) {}
    // A kept copy's object has just been parked (inactive, to be handed out again later):
    // forget what is held for it (tweens, delayed calls) as if it had left.
    virtual void OnObjectParked(SceneObject&) {}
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
        // A service whose class has no OnPhase of its own is not called in the frame's phases.
        AddService(id, std::move(owned), !std::is_same_v<decltype(&T::OnPhase), void (EngineService::*)(FramePhase)>);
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
    // Builds copies of a kept template (Template::Keep) now and parks them until `copies` are
    // parked (at most the shelf's room), as a pool is filled in advance, so that the first ones
    // handed out in play cost no build. Call it outside a scene's build (from Start, say): a
    // copy made inside one wakes with the scene, too late to park. Does nothing for a template
    // that keeps no copies.
    void Stock(const Template& tmpl, int copies, Transform* parent = nullptr);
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

    // Active objects only, in scene and creation order. Objects are kept by name and tag, so a
    // search costs the objects of that name or tag, not the scene (the default tag "Untagged"
    // is the exception: it is found by a walk).
    SceneObject* FindWithTag(const std::string& tag) const;
    void FindGameObjectsWithTag(const std::string& tag, std::vector<SceneObject*>& out) const;
    SceneObject* Find(const std::string& name) const;
    // Differs from what it last answered whenever a transform's placement or parent, or an
    // object's layer, has changed since.
    uint64_t moves() {
        if (moved_) {
            moved_ = false;
            ++moves_;
        }
        return moves_;
    }
    // A canvas's record of changes, which its transforms set (see LayoutMark).
    LayoutMark* AcquireLayoutMark();
    void ReleaseLayoutMark(LayoutMark* mark);
    // Every live component, in creation order (entries may be null until the end of the frame).
    const std::vector<Component*>& allComponents() const { return components_; }

    // --- the frame ------------------------------------------------------------------------
    // Runs one frame:
    //  1 input taken in (services), 2 clock, 3 Start, then input delivered (services),
    //  4 Update, 5 routines, 6 tweens,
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
        bool hearsPhases = true;
    };
    template <class T>
    static const void* TypeId() {
        static const char id = 0;
        return &id;
    }
    void AddService(const void* id, std::unique_ptr<EngineService> service, bool hearsPhases);
    using NameIndex = std::unordered_map<std::string, std::vector<SceneObject*>>;
    static constexpr const char* kUntagged = "Untagged";
    void Index(NameIndex& index, const std::string& key, SceneObject* o);
    void Unindex(NameIndex& index, const std::string& key, SceneObject* o);
    void OnRenamed(SceneObject* o, const std::string& from);
    void OnRetagged(SceneObject* o, const std::string& from);
    // Scene (open scenes in order, then the survivors'), then creation within the scene.
    std::pair<size_t, uint64_t> SearchOrder(const SceneObject* o) const;
    void Candidates(const std::string& key, bool byTag, std::vector<SceneObject*>& out) const;
    SceneObject* FindFirst(const std::string& key, bool byTag) const;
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
    // Kept copies (Template::Keep): a parked copy handed out again, or null when none fits;
    // and the roots that go onto their shelves instead of leaving (taken out of `roots`).
    SceneObject* ReuseKept(KeptCopies& shelf, Vec2 position, float rotation, Transform* parent);
    void ParkKept(std::vector<SceneObject*>& roots);
    bool Park(SceneObject* root);
    // Makes a new copy; a kept template's shelf (null for others) records its first one.
    SceneObject* Build(const Template& tmpl, KeptCopies* shelf, Vec2 position, float rotation, Transform* parent);
    KeptCopies* Shelf(const Template& tmpl);
    void KeepPlace(SceneObject& root, KeptCopies& shelf);
    static void MarkSubtreeDestroyed(SceneObject* o);
    Scene& TargetScene();
    void MoveToScene(SceneObject* root, Scene& to);

    Clock clock_;
    Random random_;
    std::vector<ServiceEntry> services_;
    std::vector<RegistryEntry> registries_;
    NameIndex byName_;
    NameIndex byTag_;
    uint64_t componentSerial_ = 0;
    uint64_t moves_ = 0;
    bool moved_ = false;
    // The enabled components whose class overrides Update / LateUpdate, in creation order, and
    // how many live ones have such a class.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    size_t updaterCount_ = 0;
    size_t lateUpdaterCount_ = 0;
    uint64_t updateListChanges_ = 0;
    void JoinUpdates(std::vector<Component*>& list, Component* c);
    void LeaveUpdates(std::vector<Component*>& list, Component* c);
    void RunUpdates(std::vector<Component*>& list, bool late);
    std::deque<LayoutMark> layoutMarks_;  // a deque: growing keeps the marks where they are
    std::vector<LayoutMark*> freeLayoutMarks_;
    // Children met while an activity change walks down a tree: a stack shared by the nested
    // walks, so a routine SetActive allocates nothing.
    std::vector<Transform*> activeWalk_;
    // Working lists of building, waking and destroying: hooks may build or destroy inside them.
    ScratchVectors<SceneObject*> objectLists_;
    ScratchVectors<Component*> componentLists_;
    ScratchVectors<std::unique_ptr<SceneObject>> ownedLists_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Component*> components_;
    std::vector<Component*> pendingStart_;
    std::vector<SceneObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<SceneObject*> building_;
    std::unordered_map<std::string, KeptCopies> shelves_;  // by template name
    std::vector<Scene*> buildScenes_;
    int buildDepth_ = 0;
    bool drawEnabled_ = false;
    bool quitRequested_ = false;
    bool compactComponents_ = false;
    uint64_t sceneSerial_ = 0;
    Engine* previous_ = nullptr;
};

}  // namespace engine
