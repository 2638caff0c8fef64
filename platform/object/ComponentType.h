#pragma once
#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Component;

// The class of a live component, for lookups that run every frame (GetComponent, the engine's
// registries, the UI's and the renderer's walks). "Is this component a T, and where is its T
// part" is answered once per (class, T) pair by a dynamic_cast and remembered, so later asks
// cost a short scan of pointers instead of a walk of the class tree with name compares.
// Classes here use no virtual bases, so the offset of a T part is fixed for a class.
class ComponentType {
public:
    // The record of a component's own class; one per class for the whole program.
    static const ComponentType& Of(const Component& component);

    template <class T>
    T* Cast(Component* component) const {
        const void* key = Key<T>();
        for (const Entry& e : casts_)
            if (e.key == key) return e.offset == kNone ? nullptr : Shift<T>(component, e.offset);
        T* t = dynamic_cast<T*>(component);
        casts_.push_back({key, t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(component) : kNone});
        return t;
    }

    const std::type_info& info() const { return *info_; }

private:
    explicit ComponentType(const std::type_info& info) : info_(&info) {}
    static constexpr std::ptrdiff_t kNone = static_cast<std::ptrdiff_t>(-0x7fffffff);
    template <class T>
    static const void* Key() {
        static const char key = 0;
        return &key;
    }
    template <class T>
    static T* Shift(Component* component, std::ptrdiff_t offset) {
        return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
    }
    struct Entry {
        const void* key;
        std::ptrdiff_t offset;
    };
    const std::type_info* info_;
    mutable std::vector<Entry> casts_;
};

}  // namespace engine
