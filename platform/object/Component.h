#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Callback.h"
#include "platform/object/ComponentType.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace engine {

class SceneObject;
class Transform;
class Engine;
class Collider;
struct Collision;
class Routine;
struct RoutineHandle;

// A behaviour on a scene object. The engine calls the hooks at fixed moments of its life
// (see Engine for the frame order).
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnBecameInvisible() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    SceneObject* gameObject() const { return object_; }
    Transform* transform() const;
    Engine& engine() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and woken.
    bool isActiveAndEnabled() const { return enabledState_; }

    // This component as a T (a class it derives from), or null: a dynamic_cast whose answer is
    // remembered for the component's class.
    template <class T>
    T* As() {
        return type().Cast<T>(this);
    }
    template <class T>
    const T* As() const {
        return type().Cast<T>(const_cast<Component*>(this));
    }
    const ComponentType& type() const {
        if (!type_) type_ = &ComponentType::Of(*this);
        return *type_;
    }

    // The object's own lookups (SceneObject), defined after it in SceneObject.h, which the end of
    // this file includes.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Order of creation among the engine's components (earlier is smaller).
    uint64_t creationSerial() const { return serial_; }

    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }

    // Timed routines and delayed calls (platform/time/Routines.h). Routines stop when the object
    // becomes inactive; both end with the component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    void Invoke(Callback<void()> fn, float delay);
    void InvokeRepeating(Callback<void()> fn, float delay, float period);
    void CancelInvoke();
    bool IsInvoking() const;

private:
    friend class SceneObject;
    friend class Engine;
    // What the frame driver reads of every component every frame comes first.
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool hearsInvisible_ = false;  // its class overrides OnBecameInvisible
    // Its class overrides Update / LateUpdate: the frame calls only those that do.
    bool updates_ = true;
    bool lateUpdates_ = true;
    mutable const ComponentType* type_ = nullptr;
    uint64_t serial_ = 0;
};

}  // namespace engine

// The lookups above need SceneObject whole, so they are defined after it, in its header. It is
// included here, once Component is whole, so that including this header gives the templates with
// their definitions: a file that saw only the declarations would compile and then link only where
// another file happened to leave the same instance behind (an optimised build keeps none).
#include "platform/object/SceneObject.h"
