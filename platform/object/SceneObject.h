#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/KeptCopies.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace engine {

class Scene;
class Engine;

// A node of a scene: name, tag, layer, active flag, a Transform and an ordered list of owned
// components. Created through Engine (CreateObject, Instantiate or a scene builder), never by hand.
class SceneObject : public Object {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t);
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Takes effect at once: OnEnable / OnDisable run down the hierarchy before it returns.
    void SetActive(bool value);

    // Adds a component. On an object that is already awake the component wakes at once
    // (Awake, then OnEnable if active and enabled).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        // A class that overrides the hook names it as its own (or a base's below Component).
        raw->hearsInvisible_ = !std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>;
        raw->updates_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        raw->lateUpdates_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = c->template As<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = c->template As<T>()) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* child : transform_.children())
            child->gameObject()->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->transform_.parent() ? o->transform_.parent()->gameObject() : nullptr)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether a live component here is of a class that overrides OnBecameInvisible.
    bool hearsInvisible() const {
        for (auto& c : components_)
            if (c->hearsInvisible_ && !c->destroyed_) return true;
        return false;
    }
    Scene* scene() const { return scene_; }
    Engine& engine() const { return engine_; }
    bool awake() const { return awake_; }
    bool markedForDestroy() const { return destroyMarked_; }

private:
    friend class Engine;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActive(bool parentActive);

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool awake_ = false;
    bool destroyMarked_ = false;
    Scene* scene_ = nullptr;
    uint64_t sceneOrder_ = 0;  // creation order within its scene
    KeptCopies* kept_ = nullptr;  // the root of a kept template's copy: its shelf
    bool parked_ = false;         // on that shelf now
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Component's lookups, declared in Component.h (which includes this header at its end).
template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return object_->GetComponentInParent<T>(); }

}  // namespace engine
