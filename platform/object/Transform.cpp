/*
 * Turns local placement into world placement and back, and keeps the parent and child links. World
 * matrices are cached and rebuilt on demand through the parents; the local setters mark them stale
 * through Moved(). SetParent ties it together: it relinks, restores the world placement if asked,
 * then lets the owning object settle its scene and activity.
 */
#include "platform/object/Transform.h"

#include <algorithm>

#include "platform/object/SceneObject.h"

namespace engine {

Affine2 Transform::WorldMatrix() const {
    // Asking the parent first cleans the whole chain above, so a clean transform has no stale one
    // over it; MarkWorldDirty relies on that to stop early.
    if (worldDirty_) {
        world_ = parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
        worldDirty_ = false;
    }
    return world_;
}

Vec2 Transform::position() const { return parent_ ? parent_->WorldMatrix().Apply(localPosition_) : localPosition_; }

void Transform::SetPosition(Vec2 world) {
    SetLocalPosition(parent_ ? parent_->WorldMatrix().Inverse().Apply(world) : world);
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

// A world angle of 30 under a parent turned by 90 is stored as -60; angles are not wrapped.
void Transform::SetRotation(float worldDegrees) {
    SetLocalRotation(worldDegrees - (parent_ ? parent_->rotation() : 0.0f));
}

Vec2 Transform::lossyScale() const {
    Vec2 s = localScale_;
    // Scales multiply per axis and ignore rotation, so a turned child of an unevenly scaled parent
    // gets only an approximation.
    for (const Transform* p = parent_; p; p = p->parent_) s = {s.x * p->localScale_.x, s.y * p->localScale_.y};
    return s;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    MarkLayoutStructure();
    Moved();
}

void Transform::SetLayoutMark(LayoutMark* mark) {
    layoutMark_ = mark;
    for (Transform* c : children_) c->SetLayoutMark(mark);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // a loop would orphan the subtree
    // Read before the detach, while the old parent still determines them.
    Vec2 worldPos = position();
    float worldRot = rotation();
    Vec2 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
        // World scale 6 under a parent scale of 2 becomes local 3; a zero parent scale cannot be
        // divided out, so the world value is stored as it is.
        SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y});
    }
    // Needed even when the local values stay the same, since the new parent changes the world
    // matrix.
    Moved();
    // The canvas it left was marked by the detach; the one it joins lays out from now on.
    if (parent_) parent_->MarkLayoutStructure();
    SetLayoutMark(parent_ ? parent_->layoutMark_ : nullptr);
    // Comes last because it can run activity hooks, which must find the links and marks complete.
    owner_->OnParentChanged();
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : children_)
        if (c->owner_->name() == childName) return c;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    s.push_back(this);
    MarkLayoutStructure();
}

}  // namespace engine
