#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class SceneObject;

// What changed in a canvas since it last laid itself out. Engine-owned, so a transform that
// outlives its canvas still points at a valid one (a mark handed out again costs at most a
// needless layout).
struct LayoutMark {
    bool moved = false;     // an element's placement, rectangle or group alpha
    bool structure = true;  // elements came or went, changed parent, order or activity
};

// Placement of a scene object: local position, rotation about the view axis (degrees) and scale,
// relative to its parent.
class Transform {
public:
    // moved is the engine's flag that some placement changed (see Engine::moves), so a service
    // can tell at a glance that nothing has moved since it last looked.
    Transform(SceneObject* owner, bool* moved) : owner_(owner), moved_(moved) {}

    SceneObject* gameObject() const { return owner_; }

    Vec2 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 p) {
        if (p != localPosition_) Moved();
        localPosition_ = p;
    }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        if (degrees != localRotation_) Moved();
        localRotation_ = degrees;
    }
    Vec2 localScale() const { return localScale_; }
    void SetLocalScale(Vec2 s) {
        if (s != localScale_) Moved();
        localScale_ = s;
    }

    Vec2 position() const;
    void SetPosition(Vec2 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec2 lossyScale() const;

    Affine2 LocalMatrix() const { return Affine2::TRS(localPosition_, localRotation_, localScale_); }
    // Kept from the last call and worked out again only after this transform or one above it
    // moved, so reading it each frame costs a flag test.
    Affine2 WorldMatrix() const;
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
    void Translate(Vec2 delta) { SetPosition(position() + delta); }

    Transform* parent() const { return parent_; }
    // Keeps the world placement when keepWorld is true, else keeps the local values.
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Room for n children, for a parent that takes many in play (a bar's row of icons).
    void ReserveChildren(size_t n) { children_.reserve(n); }
    // Tells the canvas this transform was last laid out by (if any) that this element and the
    // ones below it must be placed again. A move does it by itself, as do a rect's setters.
    void MarkLayout() const {
        if (!layoutMark_) return;
        layoutMark_->moved = true;
        placeDirty_ = true;
    }
    // Tells that canvas its list of elements changed: it lays out whole. A change of parent or
    // sibling order does it by itself.
    void MarkLayoutStructure() const {
        if (layoutMark_) layoutMark_->structure = true;
    }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    Transform* Find(const std::string& childName) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();

private:
    friend class SceneObject;
    friend class Engine;
    friend class Canvas;
    void DetachFromParent();
    void Moved() {
        *moved_ = true;  // a plain store: cheap on the hot path of every move
        MarkLayout();
        MarkWorldDirty();
    }
    // A stale matrix means every one below it is stale too, so the walk stops at the first
    // transform already marked.
    void MarkWorldDirty() {
        if (worldDirty_) return;
        worldDirty_ = true;
        for (Transform* c : children_) c->MarkWorldDirty();
    }

    SceneObject* owner_;
    bool* moved_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec2 localPosition_{};
    float localRotation_ = 0;
    Vec2 localScale_{1, 1};
    mutable Affine2 world_{};
    mutable bool worldDirty_ = true;
    // The mark of the canvas that last laid this transform out; null outside a canvas.
    LayoutMark* layoutMark_ = nullptr;
    mutable bool placeDirty_ = false;  // moved since the canvas last placed it
    // Hands a subtree the layout mark of its new parent.
    void SetLayoutMark(LayoutMark* mark);
};

}  // namespace engine
