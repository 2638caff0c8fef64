/*
 * Keeps the table of scene builders and opens and closes the engine's scenes from it. LoadScene
 * only queues a request, which OnPhase carries out at the end of the frame; the asynchronous forms
 * start operations whose Step calls back into the manager. These loads, like LoadSceneNow, end in
 * Open, which closes old scenes, runs the builder and raises the events in a fixed order. The open
 * scenes themselves belong to the engine, so lookups read its list each time.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

void SceneLoadOperation::Step() {
    if (!manager_) return;
    ++steps_;
    // A load of an unknown scene completes on its first step with scene() still null, so whoever
    // waits on it is not left hanging.
    if (failed_) {
        Complete();
        return;
    }
    // The first end of frame is the load; activation waits at least until the next one.
    SetProgress(0.9f);
    // Step 1 only reports progress and step 2 is the earliest that opens. Steps go on counting
    // while activation is held back, so the scene opens on the first step after it is allowed.
    if (steps_ < 2 || !allowSceneActivation) return;
    scene_ = manager_->Open(index_, mode_);
    Complete();
}

void SceneUnloadOperation::Step() {
    // If something else closed the scene meanwhile, such as a Single load, there is nothing left
    // to do and the operation completes without failing. With two scenes open and both asked to
    // unload in one frame, the first closes and the second fails the count below.
    if (manager_ && !failed_ && manager_->IsOpen(target_, targetSerial_)) {
        // Checked again: another unload since the call may have left this the last scene.
        if (manager_->sceneCount() < 2) {
            Log::Error("UnloadSceneAsync: \"" + target_->name() +
                       "\" became the only open scene before its unload and cannot be unloaded; it stays open");
            failed_ = true;
        } else {
            manager_->Close(*target_);
        }
    }
    Complete();
}

void SceneManager::Register(int buildIndex, const std::string& name, SceneBuilder builder) {
    int at = FindIndex(buildIndex);
    if (at >= 0) {
        // Replaced in place, so positions in entries_ never shift; Open relies on that.
        entries_[static_cast<size_t>(at)] = Entry{buildIndex, name, std::move(builder)};
        return;
    }
    entries_.push_back(Entry{buildIndex, name, std::move(builder)});
}

std::vector<int> SceneManager::registeredScenes() const {
    std::vector<int> out;
    for (const Entry& e : entries_) out.push_back(e.buildIndex);
    std::sort(out.begin(), out.end());
    return out;
}

std::string SceneManager::NameOf(int buildIndex) const {
    int at = FindIndex(buildIndex);
    return at >= 0 ? entries_[static_cast<size_t>(at)].name : std::string();
}

// Returns a position in entries_, not a build number; -1 if there is none.
int SceneManager::FindIndex(int buildIndex) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].buildIndex == buildIndex) return static_cast<int>(i);
    return -1;
}

// Names are not required to be unique; the entry standing first in the table wins.
int SceneManager::FindName(const std::string& name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::Check(int buildIndex, const char* what) const {
    if (FindIndex(buildIndex) >= 0) return true;
    Log::Error(std::string(what) + ": no scene number " + std::to_string(buildIndex) + " is registered; nothing changes");
    return false;
}

int SceneManager::Resolve(const std::string& name, const char* what) const {
    int at = FindName(name);
    if (at >= 0) return entries_[static_cast<size_t>(at)].buildIndex;
    Log::Error(std::string(what) + ": no scene named \"" + name + "\" is registered; nothing changes");
    return -1;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (Check(buildIndex, "LoadScene")) pending_.push_back(Pending{buildIndex, mode});
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    int index = Resolve(name, "LoadScene");  // logs an unknown name
    // Asks FindName instead of testing index for -1, since Register accepts any number, -1
    // included.
    if (FindName(name) >= 0) pending_.push_back(Pending{index, mode});
}

// Starts an operation even for an unknown scene, so callers always get one to wait on and read
// failed() from.
std::shared_ptr<SceneLoadOperation> SceneManager::NewLoad(int buildIndex, LoadSceneMode mode, bool known) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->manager_ = this;
    op->index_ = buildIndex;
    op->mode_ = mode;
    op->failed_ = !known;
    return AsyncOperations::Start(op);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return NewLoad(buildIndex, mode, Check(buildIndex, "LoadSceneAsync"));
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    bool known = FindName(name) >= 0;
    int index = Resolve(name, "LoadSceneAsync");
    return NewLoad(index, mode, known);
}

std::shared_ptr<SceneUnloadOperation> SceneManager::NewUnload(Scene* scene) {
    auto op = std::make_shared<SceneUnloadOperation>();
    op->manager_ = this;
    op->target_ = scene;
    // The serial is taken now, while the scene is known to be open, so that Step can later tell it
    // from a new scene at the same address.
    op->targetSerial_ = scene ? scene->serial() : 0;
    op->failed_ = scene == nullptr;
    return AsyncOperations::Start(op);
}

std::shared_ptr<SceneUnloadOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    Scene* scene = GetSceneByBuildIndex(buildIndex);
    if (!scene)
        Log::Error("UnloadSceneAsync: scene number " + std::to_string(buildIndex) + " is not open; nothing changes");
    else if (sceneCount() < 2) {
        Log::Error("UnloadSceneAsync: scene number " + std::to_string(buildIndex) +
                   " is the only open scene and cannot be unloaded; nothing changes");
        // A null target is how NewUnload learns that the request was refused; the operation then
        // completes as failed.
        scene = nullptr;
    }
    return NewUnload(scene);
}

std::shared_ptr<SceneUnloadOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    Scene* scene = GetSceneByName(name);
    if (!scene)
        Log::Error("UnloadSceneAsync: no open scene is named \"" + name + "\"; nothing changes");
    else if (sceneCount() < 2) {
        Log::Error("UnloadSceneAsync: \"" + name + "\" is the only open scene and cannot be unloaded; nothing changes");
        scene = nullptr;
    }
    return NewUnload(scene);
}

Scene* SceneManager::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
    // Checked before Open so that an unknown number is logged; Open itself returns null silently.
    if (!Check(buildIndex, "LoadScene")) return nullptr;
    return Open(buildIndex, mode);
}

Scene* SceneManager::GetSceneAt(int i) const {
    const auto& scenes = engine_.openScenes();
    if (i < 0 || i >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<size_t>(i)].get();
}

// The same number can be open more than once through Additive loads; the first in the engine's
// order is returned.
Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& s : engine_.openScenes())
        if (s->buildIndex() == buildIndex) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : engine_.openScenes())
        if (s->name() == name) return s.get();
    return nullptr;
}

// Compares the pointer without reading through it, as the scene it named may already be gone.
bool SceneManager::IsOpen(const Scene* scene, uint64_t serial) const {
    for (const auto& s : engine_.openScenes())
        if (s.get() == scene && s->serial() == serial) return true;
    return false;
}

void SceneManager::Close(Scene& scene) {
    // Number and name are copied first, because the scene must not be read once CloseScene has run
    // and the event still needs them.
    int index = scene.buildIndex();
    std::string name = scene.name();
    engine_.CloseScene(scene);
    sceneUnloaded.Raise(index, name);
}

Scene* SceneManager::Open(int buildIndex, LoadSceneMode mode) {
    int at = FindIndex(buildIndex);
    if (at < 0) return nullptr;
    // Closes from the back, so the main scene goes last; each one raises sceneUnloaded before the
    // next is closed. An unknown number has returned above, before anything is closed.
    if (mode == LoadSceneMode::Single)
        while (!engine_.openScenes().empty()) Close(*engine_.openScenes().back());
    sceneOpening.Raise(buildIndex, mode);
    // Copied: a builder may register scenes.
    Entry entry = entries_[static_cast<size_t>(at)];
    Scene& scene = engine_.OpenScene(entry.buildIndex, entry.name, true);
    // Objects made between BeginBuild and EndBuild wake together at the end, so sceneLoaded has to
    // come after EndBuild for its listeners to find them awake.
    engine_.BeginBuild(&scene);
    if (entry.builder) entry.builder(scene);
    engine_.EndBuild();
    sceneLoaded.Raise(scene, mode);
    return &scene;
}

void SceneManager::OnPhase(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame || pending_.empty()) return;
    std::vector<Pending> loads;
    // Taken out first, so a LoadScene made by a builder or listener during this loop waits for the
    // next end of frame instead of changing the vector being walked. Requests run in call order:
    // of two Single loads, the second closes the scene the first opened.
    loads.swap(pending_);
    for (const Pending& p : loads) Open(p.buildIndex, p.mode);
}

SceneManager* SceneManager::Current() {
    Engine* e = Engine::Current();
    return e ? &e->Service<SceneManager>() : nullptr;
}

}  // namespace engine
