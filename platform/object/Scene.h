#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/SceneObject.h"

namespace engine {

// An open scene: the objects it owns, in creation order. buildIndex is -1 for the scene that
// holds the survivors of scene loads, and for scenes made by hand in tests.
class Engine;

class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    // Owned objects (roots and children), in creation order.
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    void GetRootObjects(std::vector<SceneObject*>& out) const;
    bool isLoaded() const { return loaded_; }
    // Unique for every scene an engine opens, so a scene opened where a closed one lived is not
    // taken for it.
    uint64_t serial() const { return serial_; }
    // The engine that opened it.
    Engine& engine() const { return *engine_; }

private:
    friend class Engine;
    int buildIndex_;
    std::string name_;
    bool loaded_ = true;
    uint64_t serial_ = 0;
    Engine* engine_ = nullptr;
    uint64_t nextOrder_ = 0;
    std::vector<std::unique_ptr<SceneObject>> objects_;
};

}  // namespace engine
