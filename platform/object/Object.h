#pragma once
#include <memory>

namespace engine {

// Shared by an engine object and the weak handles to it; cleared when the object leaves.
struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref<T> can point at: scene objects and components.
class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    bool IsAlive() const { return life_->alive; }

protected:
    void Kill() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
