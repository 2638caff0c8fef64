#pragma once
#include <functional>
#include <string>

namespace engine {

class SceneObject;

// A named factory for an object tree (a prefab). build fills in the root it is handed: its
// components, children and values. Instantiate wakes the whole tree after build returns.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
