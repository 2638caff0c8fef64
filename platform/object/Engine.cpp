/*
 * Runs the life of scenes, objects and components and drives each frame. Objects made during a
 * build collect in building_ and are woken together when the outermost build ends; enabling a
 * component then puts it in the sorted update lists, the matching registries and the queue for
 * Start, from which RunFrame calls its hooks. Destroy only marks and queues, and FlushDestroyed
 * tears down late in the frame, whereas closing a scene tears down at once. Hooks can call back
 * into much of this, so loops go by index or over lists the call has taken for itself.
 */
#include "platform/object/Engine.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

namespace {
Engine*& CurrentEngine() {
    static Engine* current = nullptr;
    return current;
}

// A parent is listed before its children, so MoveToScene numbers a tree from the top down and
// DestroyNow runs its hooks in that order.
void CollectSubtree(SceneObject* o, std::vector<SceneObject*>& out) {
    out.push_back(o);
    for (Transform* c : o->transform().children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

// The newest engine becomes the current one and remembers the one before it: with A made first and
// then B, Current() gives B, and A again once B is gone.
Engine::Engine() : persistent_(std::make_unique<Scene>(-1, "DontDestroyOnLoad")) {
    persistent_->engine_ = this;
    previous_ = CurrentEngine();
    CurrentEngine() = this;
}

Engine::~Engine() {
    // Scenes first: their components' OnDisable / OnDestroy may still use services.
    while (!scenes_.empty()) CloseScene(*scenes_.back());
    // What survived scene changes goes after the scenes but before services_ is cleared, because
    // DestroyNow still reports each component to the services.
    std::vector<SceneObject*> roots;
    persistent_->GetRootObjects(roots);
    DestroyNow(roots);
    services_.clear();
    if (CurrentEngine() == this) CurrentEngine() = previous_;
}

Engine* Engine::Current() { return CurrentEngine(); }

void Engine::AddService(const void* id, std::unique_ptr<EngineService> service, bool hearsPhases) {
    int order = service->Order();
    // The new service goes before the first one with a larger order, so equal orders keep the
    // order they were added in: a 20 added to 10, 20, 30 lands just before the 30.
    auto at = std::find_if(services_.begin(), services_.end(),
                           [&](const ServiceEntry& e) { return e.service->Order() > order; });
    services_.insert(at, ServiceEntry{id, std::move(service), hearsPhases});
}

ComponentRegistry& Engine::AddRegistry(const void* id, ComponentRegistry::Match match) {
    registries_.push_back(RegistryEntry{id, std::unique_ptr<ComponentRegistry>(new ComponentRegistry(match))});
    ComponentRegistry& registry = *registries_.back().registry;
    // A registry made late starts with what is already enabled. components_ is in creation order,
    // which is the sorting Join and Leave search by, and may hold nulls until FlushDestroyed
    // compacts it. The items go in directly, so onJoin is not called for them.
    for (Component* c : components_)
        if (c && c->enabledState_ && match(*c)) registry.items_.push_back(c);
    return registry;
}

void Engine::RunPhase(FramePhase phase) {
    // A service may create another while it runs; one placed before the current service waits
    // for the next frame, and none runs twice.
    for (size_t i = 0; i < services_.size(); ++i) {
        if (!services_[i].hearsPhases) continue;
        EngineService* current = services_[i].service.get();
        size_t before = services_.size();
        current->OnPhase(phase);
        // A service inserted ahead pushes the current one along: if it ran at index 1 and now sits
        // at 2, i moves to 2 and the loop goes on from 3. Without this the current service would
        // run again.
        if (services_.size() != before)
            while (services_[i].service.get() != current) ++i;
    }
}

// --- scenes -------------------------------------------------------------------------------

Scene& Engine::OpenScene(int buildIndex, const std::string& name, bool additive) {
    // The last opened scene closes first. The persistent scene is not in scenes_, so its objects
    // stay.
    if (!additive)
        while (!scenes_.empty()) CloseScene(*scenes_.back());
    scenes_.push_back(std::make_unique<Scene>(buildIndex, name));
    scenes_.back()->serial_ = ++sceneSerial_;
    scenes_.back()->engine_ = this;
    return *scenes_.back();
}

void Engine::CloseScene(Scene& scene) {
    std::vector<SceneObject*> roots;
    scene.GetRootObjects(roots);
    DestroyNow(roots);
    scene.loaded_ = false;
    // The scene is found by address, since the hooks run by DestroyNow may have opened or closed
    // others and moved it within the list.
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                                 [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; }),
                  scenes_.end());
}

// Builds nest, and each BeginBuild needs its EndBuild. A null scene means no choice of its own; it
// is pushed all the same so that the stack stays level with buildDepth_.
void Engine::BeginBuild(Scene* scene) {
    ++buildDepth_;
    buildScenes_.push_back(scene);
}

void Engine::EndBuild() {
    if (buildDepth_ == 0) return;
    buildScenes_.pop_back();
    // Only the outermost EndBuild wakes anything, so a template that builds others inside itself
    // is complete before the first Awake runs.
    if (--buildDepth_ > 0) return;
    // An Awake may build more: the objects made so far are taken out of building_ first.
    auto objects = objectLists_.Take();
    objects->swap(building_);
    WakeObjects(*objects);
}

// The innermost build that named a scene decides: with A, then null on the stack, new objects go
// to A. Outside such a build they go to the first open scene, which is opened here if there is
// none.
Scene& Engine::TargetScene() {
    for (auto it = buildScenes_.rbegin(); it != buildScenes_.rend(); ++it)
        if (*it) return **it;
    if (scenes_.empty()) OpenScene(-1, "Untitled", false);
    return *scenes_.front();
}

// --- objects ------------------------------------------------------------------------------

SceneObject* Engine::CreateObject(const std::string& name, SceneObject* parent) {
    return CreateObjectIn(parent ? *parent->scene() : TargetScene(), name, parent);
}

SceneObject* Engine::CreateObjectIn(Scene& scene, const std::string& name, SceneObject* parent) {
    scene.objects_.push_back(std::make_unique<SceneObject>(*this, name));
    SceneObject* o = scene.objects_.back().get();
    o->scene_ = &scene;
    o->sceneOrder_ = ++scene.nextOrder_;
    Index(byName_, o->name_, o);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    // While a build is open awake_ stays false, so OnObjectActiveChanged ignores the object until
    // WakeObjects has set the flag.
    if (buildDepth_ > 0)
        building_.push_back(o);
    else
        o->awake_ = true;  // an empty object: its components wake as they are added
    return o;
}

// A template with keep above 0 has a shelf of copies, which is tried first. When ReuseKept returns
// null a new copy is built and given the same shelf.
SceneObject* Engine::Instantiate(const Template& tmpl, Vec2 position, float rotation, Transform* parent) {
    KeptCopies* shelf = tmpl.keep > 0 ? Shelf(tmpl) : nullptr;
    if (shelf)
        if (SceneObject* again = ReuseKept(*shelf, position, rotation, parent)) return again;
    return Build(tmpl, shelf, position, rotation, parent);
}

SceneObject* Engine::Build(const Template& tmpl, KeptCopies* shelf, Vec2 position, float rotation, Transform* parent) {
    BeginBuild(parent ? parent->gameObject()->scene() : nullptr);
    SceneObject* root = CreateObject(tmpl.name, parent ? parent->gameObject() : nullptr);
    if (tmpl.build) tmpl.build(*root);
    if (shelf) KeepPlace(*root, *shelf);
    // The placement comes after the template's own build, so it wins over a position set there,
    // and before EndBuild, so that Awake already sees it.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    EndBuild();
    return root;
}

void Engine::WakeObjects(const std::vector<SceneObject*>& objects) {
    // All objects count as awake before the first hook runs, so a change of active state made from
    // an Awake reaches the components already woken on the other objects of the batch.
    for (SceneObject* o : objects) o->awake_ = true;
    // Awake for every component first, then OnEnable: a component may reach another in Awake.
    auto woken = componentLists_.Take();
    for (SceneObject* o : objects)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // A component added to one of these objects by an Awake may have been woken on the
            // spot; the flag keeps it from being woken a second time here.
            if (!c->awoken_) {
                WakeComponent(c);
                woken->push_back(c);
            }
        }
    // The state is read again at this point, because an Awake may have disabled or destroyed a
    // component or switched off its object.
    for (Component* c : *woken)
        if (!c->destroyed_ && c->enabled_ && c->object_->activeInHierarchy()) EnableComponent(c);
}

// Serials only go up, so adding at the end keeps components_ in creation order. The counts rise
// inside the tests below, and room doubles when it runs out: the first updater reserves 2, the
// third finds 2 < 3 and reserves 6. DestroyNow and FlushDestroyed lower the counts again.
void Engine::Register(Component* c) {
    c->serial_ = ++componentSerial_;
    components_.push_back(c);
    // Room for every one of them to be enabled at once, made as components are made, so
    // enabling a kept copy in play allocates nothing.
    if (c->updates_ && updaters_.capacity() < ++updaterCount_) updaters_.reserve(updaterCount_ * 2);
    if (c->lateUpdates_ && lateUpdaters_.capacity() < ++lateUpdaterCount_) lateUpdaters_.reserve(lateUpdaterCount_ * 2);
}

void Engine::WakeComponent(Component* c) {
    // Set before the hook, so that a WakeObjects call made from within Awake does not wake this
    // component again.
    c->awoken_ = true;
    c->Awake();
}

// The state, the lists and the registries are settled before OnEnable, so the hook finds the
// component fully joined and may disable it again at once. Calling this for an enabled or
// destroyed component does nothing.
void Engine::EnableComponent(Component* c) {
    if (c->enabledState_ || c->destroyed_) return;
    c->enabledState_ = true;
    if (c->updates_) JoinUpdates(updaters_, c);
    if (c->lateUpdates_) JoinUpdates(lateUpdaters_, c);
    for (size_t i = 0; i < registries_.size(); ++i)
        if (registries_[i].registry->match_(*c)) registries_[i].registry->Join(c);
    // A component switched off and on again before its Start keeps its one place in the queue, and
    // one that has started is not queued again.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(c);
    }
    c->OnEnable();
}

void Engine::JoinUpdates(std::vector<Component*>& list, Component* c) {
    auto before = [](const Component* x, uint64_t serial) { return x->serial_ < serial; };
    // The place is found by serial, which keeps the list in creation order: 7 joining 3, 5, 9 goes
    // in before 9. RunUpdates depends on this order to stop early and to find its place again.
    list.insert(std::lower_bound(list.begin(), list.end(), c->serial_, before), c);
    ++updateListChanges_;
}

void Engine::LeaveUpdates(std::vector<Component*>& list, Component* c) {
    auto before = [](const Component* x, uint64_t serial) { return x->serial_ < serial; };
    auto at = std::lower_bound(list.begin(), list.end(), c->serial_, before);
    if (at != list.end() && *at == c) list.erase(at);
    // The counter tells a RunUpdates pass that its index may no longer point where it did.
    ++updateListChanges_;
}

void Engine::RunUpdates(std::vector<Component*>& list, bool late) {
    // In creation order, as a walk over every component would call them: one enabled during the
    // pass after the current one is called too, one disabled is not, and one made during the
    // pass waits for the next frame.
    const uint64_t lastMade = componentSerial_;
    uint64_t changes = updateListChanges_;
    for (size_t i = 0; i < list.size();) {
        Component* c = list[i];
        // Copied before the hook runs, because the hook may close the scene that owns the
        // component, and the serial is still needed afterwards to find the place in the list.
        const uint64_t serial = c->serial_;
        if (serial > lastMade) break;
        // A component enabled after this frame's Start pass is in the list but has not started; it
        // is passed over until its Start has run.
        if (c->started_) {
            if (late)
                c->LateUpdate();
            else
                c->Update();
        }
        // The lists changed, so the walk resumes at the first serial above the current one. With
        // 2, 4, 6 and 4 running, enabling 3 gives 2, 3, 4, 6; the search returns index 3, so 6 is
        // next, 4 is not repeated and 3 waits for the next pass.
        if (updateListChanges_ != changes) {
            changes = updateListChanges_;
            i = static_cast<size_t>(std::upper_bound(list.begin(), list.end(), serial,
                                                     [](uint64_t s, const Component* x) { return s < x->serial_; }) -
                                    list.begin());
        } else {
            ++i;
        }
    }
}

void Engine::DisableComponent(Component* c) {
    // This check pairs each OnDisable with one OnEnable, so the teardown code can call this for
    // every component without looking at its state.
    if (!c->enabledState_) return;
    c->enabledState_ = false;
    if (c->updates_) LeaveUpdates(updaters_, c);
    if (c->lateUpdates_) LeaveUpdates(lateUpdaters_, c);
    for (size_t i = 0; i < registries_.size(); ++i)
        if (registries_[i].registry->match_(*c)) registries_[i].registry->Leave(c);
    c->OnDisable();
}

// Only woken components follow the object, and the enabled_ flag itself is left alone: a component
// switched off by hand stays off when its object becomes active again.
void Engine::OnObjectActiveChanged(SceneObject* o, bool nowActive) {
    if (!o->awake_) return;
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c->awoken_) continue;
        if (nowActive && c->enabled_)
            EnableComponent(c);
        else if (!nowActive)
            DisableComponent(c);
    }
    // Services hear of it after the object's components have had their OnDisable.
    if (!nowActive)
        for (size_t i = 0; i < services_.size(); ++i) services_[i].service->OnObjectDeactivated(*o);
}

// A released mark is used again before a new one is made. Either way it is reset, so nothing from
// its last holder carries over.
LayoutMark* Engine::AcquireLayoutMark() {
    LayoutMark* mark = nullptr;
    if (!freeLayoutMarks_.empty()) {
        mark = freeLayoutMarks_.back();
        freeLayoutMarks_.pop_back();
    } else {
        mark = &layoutMarks_.emplace_back();
    }
    *mark = LayoutMark{};
    return mark;
}

void Engine::ReleaseLayoutMark(LayoutMark* mark) {
    if (mark) freeLayoutMarks_.push_back(mark);
}

void Engine::Destroy(SceneObject* object) {
    if (!object || object->destroyMarked_) return;
    object->transform().MarkLayoutStructure();
    // The whole subtree is marked at once, which hides it from the searches by name and tag right
    // away. Its components stay enabled and keep getting their updates until FlushDestroyed.
    MarkSubtreeDestroyed(object);
    pendingDestroy_.push_back(object);
}

void Engine::MarkSubtreeDestroyed(SceneObject* o) {
    o->destroyMarked_ = true;
    for (Transform* c : o->transform().children()) MarkSubtreeDestroyed(c->gameObject());
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    // From here on the component can't be enabled or started, and a second Destroy does nothing.
    // OnDisable and OnDestroy wait for FlushDestroyed.
    component->destroyed_ = true;
    if (SceneObject* o = component->gameObject()) o->transform().MarkLayoutStructure();
    pendingComponentDestroy_.push_back(component);
}

// Whole trees move: asking for a child takes its topmost ancestor and everything below it along.
void Engine::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    SceneObject* root = object;
    while (root->transform().parent()) root = root->transform().parent()->gameObject();
    if (root->scene_ != persistent_.get()) MoveToScene(root, *persistent_);
}

void Engine::MoveToScene(SceneObject* root, Scene& to) {
    std::vector<SceneObject*> tree;
    CollectSubtree(root, tree);
    // Held before the loop, which changes scene_ on the root first.
    Scene& from = *root->scene_;
    for (SceneObject* o : tree) {
        auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                               [&](const std::unique_ptr<SceneObject>& p) { return p.get() == o; });
        if (it == from.objects_.end()) continue;
        // Only the owning pointer moves, so pointers to the object stay good. The new sceneOrder_
        // comes from the target scene's counter and places the object after those numbered there
        // before it.
        to.objects_.push_back(std::move(*it));
        from.objects_.erase(it);
        o->scene_ = &to;
        o->sceneOrder_ = ++to.nextOrder_;
    }
}

void Engine::DestroyNow(std::vector<SceneObject*>& roots) {
    // The hooks below may destroy, build or close scenes: every list here is this call's own.
    auto dyingLease = objectLists_.Take();
    std::vector<SceneObject*>& dying = *dyingLease;
    for (SceneObject* r : roots) CollectSubtree(r, dying);
    // FlushDestroyed comes here even when only single components were queued, so an empty list is
    // an ordinary case.
    if (dying.empty()) return;
    for (SceneObject* o : dying) o->destroyMarked_ = true;
    // Each step covers all the dying objects before the next begins. Every OnDisable thus runs
    // before this call's first OnDestroy, and the hooks can still reach the other objects, as none
    // is freed until the end.
    for (SceneObject* o : dying)
        for (auto& c : o->components_) DisableComponent(c.get());
    for (SceneObject* o : dying)
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            // A component that was never woken gets no OnDestroy.
            if (c->awoken_) c->OnDestroy();
        }
    for (SceneObject* o : dying)
        for (auto& c : o->components_)
            for (size_t i = 0; i < services_.size(); ++i) services_[i].service->OnComponentDestroyed(*c);
    for (SceneObject* o : dying)
        for (auto& c : o->components_) {
            Component* raw = c.get();
            // The entry becomes null instead of being erased, so walks by index, such as the Start
            // pass or BroadcastApplicationPause, do not skip a neighbour when a hook closes a
            // scene.
            std::replace(components_.begin(), components_.end(), raw, static_cast<Component*>(nullptr));
            if (raw->updates_) --updaterCount_;
            if (raw->lateUpdates_) --lateUpdaterCount_;
            std::replace(pendingStart_.begin(), pendingStart_.end(), raw, static_cast<Component*>(nullptr));
        }
    compactComponents_ = true;
    // Marks made earlier in the frame (or by the hooks above) must not outlive what they name.
    auto isDying = [&](const SceneObject* o) { return std::find(dying.begin(), dying.end(), o) != dying.end(); };
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(), isDying), pendingDestroy_.end());
    // This reads object_ of each queued component, so it has to come before the objects are freed.
    pendingComponentDestroy_.erase(std::remove_if(pendingComponentDestroy_.begin(), pendingComponentDestroy_.end(),
                                                  [&](const Component* c) { return isDying(c->object_); }),
                                   pendingComponentDestroy_.end());
    for (SceneObject* r : roots) r->transform().DetachFromParent();
    // Collect the owning pointers, then let them go together.
    auto doomedLease = ownedLists_.Take();
    std::vector<std::unique_ptr<SceneObject>>& doomed = *doomedLease;
    for (SceneObject* o : dying) {
        if (!o->scene_) continue;
        auto& objs = o->scene_->objects_;
        auto it = std::find_if(objs.begin(), objs.end(), [&](const std::unique_ptr<SceneObject>& p) { return p.get() == o; });
        if (it == objs.end()) continue;
        doomed.push_back(std::move(*it));
        objs.erase(it);
    }
    // The index keys are the objects' own names and tags, so the entries go while those strings
    // still exist.
    for (auto& o : doomed) {
        Unindex(byName_, o->name_, o.get());
        Unindex(byTag_, o->tag_, o.get());
    }
    // Every component gets its Kill while all the doomed objects still stand; clear() then frees
    // them.
    for (auto& o : doomed)
        for (auto& c : o->components_) c->Kill();
    doomed.clear();
}

void Engine::FlushDestroyed() {
    // A component's OnDestroy may destroy more; keep going until nothing is left.
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        auto compsLease = componentLists_.Take();
        std::vector<Component*>& comps = *compsLease;
        // The swap leaves the pending list empty, so whatever a hook destroys now is queued for
        // the next round of the outer loop and does not disturb this walk.
        comps.swap(pendingComponentDestroy_);
        for (Component* c : comps) {
            SceneObject* o = c->object_;
            if (o->destroyMarked_) continue;  // leaves with its object below
            DisableComponent(c);
            if (c->awoken_) c->OnDestroy();
            for (size_t i = 0; i < services_.size(); ++i) services_[i].service->OnComponentDestroyed(*c);
            std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
            if (c->updates_) --updaterCount_;
            if (c->lateUpdates_) --lateUpdaterCount_;
            std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
            compactComponents_ = true;
            auto& list = o->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
            if (it != list.end()) {
                // The component is taken out of its object's list first and is freed at the end of
                // this block, after Kill.
                std::unique_ptr<Component> doomed = std::move(*it);
                list.erase(it);
                doomed->Kill();
            }
        }
        auto rootsLease = objectLists_.Take();
        std::vector<SceneObject*>& roots = *rootsLease;
        roots.swap(pendingDestroy_);
        // A root whose ancestor is also leaving goes with that ancestor.
        auto topLease = objectLists_.Take();
        std::vector<SceneObject*>& top = *topLease;
        // Destroying a child and then its parent queues both. The child is covered by the parent,
        // so only the parent goes into top and the child is not torn down twice.
        for (SceneObject* r : roots) {
            bool covered = false;
            for (Transform* p = r->transform().parent(); p && !covered; p = p->parent())
                covered = std::find(roots.begin(), roots.end(), p->gameObject()) != roots.end();
            if (!covered && std::find(top.begin(), top.end(), r) == top.end()) top.push_back(r);
        }
        ParkKept(top);
        DestroyNow(top);
    }
    // The nulls are dropped only once the rounds are over. The removal keeps the order of the
    // rest, which AddRegistry relies on.
    if (compactComponents_) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
        compactComponents_ = false;
    }
}

// --- finding objects by name and tag -----------------------------------------------------

void Engine::Index(NameIndex& index, const std::string& key, SceneObject* o) {
    if (&index == &byTag_ && key == kUntagged) return;  // most objects: found by a walk instead
    index[key].push_back(o);
}

// The last entry fills the gap, so removal moves no others but loses the list's order; Candidates
// and FindFirst therefore order by SearchOrder. An untagged object has no entry, and the search
// for its key simply ends here.
void Engine::Unindex(NameIndex& index, const std::string& key, SceneObject* o) {
    auto it = index.find(key);
    if (it == index.end()) return;
    auto& list = it->second;
    auto at = std::find(list.begin(), list.end(), o);
    if (at == list.end()) return;
    *at = list.back();
    list.pop_back();
    if (list.empty()) index.erase(it);
}

// Call it after name_ has changed: the old key comes in as an argument and the new one is read
// from the object.
void Engine::OnRenamed(SceneObject* o, const std::string& from) {
    Unindex(byName_, from, o);
    Index(byName_, o->name_, o);
}

void Engine::OnRetagged(SceneObject* o, const std::string& from) {
    Unindex(byTag_, from, o);
    Index(byTag_, o->tag_, o);
}

std::pair<size_t, uint64_t> Engine::SearchOrder(const SceneObject* o) const {
    // With two scenes open their ranks are 0 and 1, and an object in the persistent scene keeps 2.
    // Pairs compare by rank first, then by sceneOrder_.
    size_t rank = scenes_.size();  // the survivors' scene comes last
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].get() == o->scene_) rank = i;
    return {rank, o->sceneOrder_};
}

// Adds to out without clearing it; inactive objects and those marked for destruction are left out.
// Untagged objects are not indexed, so they are found by walking the scenes in order.
void Engine::Candidates(const std::string& key, bool byTag, std::vector<SceneObject*>& out) const {
    auto usable = [](const SceneObject* o) { return o->activeInHierarchy() && !o->destroyMarked_; };
    if (byTag && key == kUntagged) {
        auto collect = [&](const Scene& s) {
            for (auto& o : s.objects_)
                if (usable(o.get()) && o->tag_ == key) out.push_back(o.get());
        };
        for (auto& s : scenes_) collect(*s);
        collect(*persistent_);
        return;
    }
    const NameIndex& index = byTag ? byTag_ : byName_;
    auto it = index.find(key);
    if (it == index.end()) return;
    size_t first = out.size();
    for (SceneObject* o : it->second)
        if (usable(o)) out.push_back(o);
    // Only the part added by this call is sorted; what the caller already had in out stays in
    // place.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [&](const SceneObject* a, const SceneObject* b) { return SearchOrder(a) < SearchOrder(b); });
}

SceneObject* Engine::FindFirst(const std::string& key, bool byTag) const {
    if (byTag && key == kUntagged) {
        std::vector<SceneObject*> all;
        Candidates(key, true, all);
        return all.empty() ? nullptr : all.front();
    }
    const NameIndex& index = byTag ? byTag_ : byName_;
    auto it = index.find(key);
    if (it == index.end()) return nullptr;
    // One pass for the smallest SearchOrder gives the object Candidates would list first, without
    // building or sorting a list.
    SceneObject* best = nullptr;
    std::pair<size_t, uint64_t> bestOrder{};
    for (SceneObject* o : it->second) {
        if (!o->activeInHierarchy() || o->destroyMarked_) continue;
        auto order = SearchOrder(o);
        if (!best || order < bestOrder) {
            best = o;
            bestOrder = order;
        }
    }
    return best;
}

SceneObject* Engine::FindWithTag(const std::string& tag) const { return FindFirst(tag, true); }

void Engine::FindGameObjectsWithTag(const std::string& tag, std::vector<SceneObject*>& out) const {
    Candidates(tag, true, out);
}

SceneObject* Engine::Find(const std::string& name) const { return FindFirst(name, false); }

// --- the frame ----------------------------------------------------------------------------

void Engine::BroadcastApplicationPause(bool paused) {
    // By index with the size read anew each time, as a hook may make components and grow the list.
    // Nulls stand for components destroyed since the last compaction.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->enabledState_) c->OnApplicationPause(paused);
    }
}

void Engine::RunFrame(double unscaledStep) {
    // Input comes before the clock moves, so services in this phase still read the previous
    // frame's time and delta.
    RunPhase(FramePhase::Input);
    clock_.Advance(unscaledStep);

    // Start: by index, a Start may enable more components, which start in this pass too.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        // Cleared even if the component turns out to be disabled: its Start is skipped now, and
        // the next EnableComponent can queue it again.
        c->startQueued_ = false;
        if (c->enabledState_ && !c->started_ && !c->destroyed_) {
            c->started_ = true;
            c->Start();
        }
    }
    pendingStart_.clear();
    RunPhase(FramePhase::InputDelivery);

    // Components added during the pass wait for the next frame (and their Start).
    // Only the enabled components whose class has an Update.
    RunUpdates(updaters_, false);

    RunPhase(FramePhase::Routines);
    RunPhase(FramePhase::Tweens);
    // At a time scale of 0 the scaled step is 0 and collisions are skipped, while Update, routines
    // and tweens still get their turn.
    if (clock_.deltaTimeExact() > 0) RunPhase(FramePhase::Collisions);

    RunUpdates(lateUpdaters_, true);

    RunPhase(FramePhase::Visibility);
    if (drawEnabled_) RunPhase(FramePhase::Draw);

    // Objects destroyed during the frame are still there for Draw and gone before the services'
    // EndOfFrame work.
    FlushDestroyed();
    RunPhase(FramePhase::EndOfFrame);
    // Services may have destroyed objects (a scene unload, a completion callback).
    FlushDestroyed();
}

}  // namespace engine
