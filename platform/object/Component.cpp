/*
 * Answers a component's questions about its object by asking that object, and turns a change of
 * the enabled flag into the engine's enable or disable step.
 */
#include "platform/object/Component.h"

#include "platform/object/Engine.h"
#include "platform/object/SceneObject.h"

namespace engine {

Transform* Component::transform() const { return &object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }
bool Component::CompareTag(const std::string& t) const { return object_->tag() == t; }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake only the flag is kept; WakeObjects reads it later.
    if (!awoken_ || destroyed_) return;
    if (value && object_->activeInHierarchy())
        engine().EnableComponent(this);
    else if (!value)
        engine().DisableComponent(this);
}

}  // namespace engine
