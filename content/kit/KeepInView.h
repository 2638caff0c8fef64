#pragma once
#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace content {

// Keeps the drawn part of an object whole inside the main camera's view from side to side. Only
// the drawing moves: the object itself, its contact area and whatever placed it stay put, so a
// thing that comes down on an edge line is seen whole and still met where the rules put it.
class KeepInView : public engine::Component {
public:
    // The drawn child and how far its drawing reaches either side of that child's origin, in
    // world units; set by the builder.
    engine::Ref<engine::SceneObject> art;
    float halfWidth = 0.5f;

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Vec2 restAt_;  // the child's own place, inside the object
};

}  // namespace content
