#include "platform/object/SceneObject.h"

#include "platform/object/Engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(this, &engine.moved_) {}

SceneObject::~SceneObject() {
    Kill();
    for (Transform* c : transform_.children_) {
        c->parent_ = nullptr;
        c->MarkWorldDirty();
    }
    transform_.DetachFromParent();
}

void SceneObject::SetName(std::string n) {
    std::string from = std::move(name_);
    name_ = std::move(n);
    if (scene_) engine_.OnRenamed(this, from);
}

void SceneObject::SetTag(std::string t) {
    std::string from = std::move(tag_);
    tag_ = std::move(t);
    if (scene_) engine_.OnRetagged(this, from);
}

void SceneObject::SetLayer(int l) {
    // Counted as a move: what collides with the object changes with it.
    if (l != layer_) engine_.moved_ = true;
    layer_ = l;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = this;
    components_.push_back(std::move(component));
    // A canvas keeps each element's parts (its rect, group, grid): a new one means a new list.
    transform_.MarkLayoutStructure();
    engine_.Register(c);
    if (awake_) {
        engine_.WakeComponent(c);
        if (activeInHierarchy_ && c->enabled_) engine_.EnableComponent(c);
    }
}

void SceneObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    transform_.MarkLayoutStructure();
    Transform* p = transform_.parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void SceneObject::OnParentChanged() {
    Transform* p = transform_.parent();
    // A child lives in its parent's scene, so it closes with it and never outlives it.
    if (p && scene_ && p->gameObject()->scene_ && p->gameObject()->scene_ != scene_)
        engine_.MoveToScene(this, *p->gameObject()->scene_);
    RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        engine_.OnObjectActiveChanged(this, now);
    }
    // Walk a copy: a hook may reparent children meanwhile. The copy sits on the engine's stack,
    // read by index, as the walks below push theirs after it.
    std::vector<Transform*>& walk = engine_.activeWalk_;
    const size_t begin = walk.size();
    walk.insert(walk.end(), transform_.children_.begin(), transform_.children_.end());
    const size_t end = walk.size();
    for (size_t i = begin; i < end; ++i) {
        Transform* child = walk[i];
        if (child->parent_ == &transform_) child->owner_->RefreshActive(activeInHierarchy_);
    }
    walk.resize(begin);
}

}  // namespace engine
