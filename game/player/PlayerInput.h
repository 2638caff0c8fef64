#pragma once
#include <cstdint>

#include "platform/object/Component.h"

class PlayerMovement;

// Turns taps into the penguin's direction. A tap counts only while the penguin is at rest; in
// the JumpUpwards power the penguin switches by itself each time it comes to rest.
class PlayerInput : public engine::Component {
public:
    // The switch signal: the new direction in the step that orders a crossing, else 0.
    int32_t dir() const { return dir_; }
    // -1 toward the left (ice) wall, +1 toward the right (lava) wall; never 0.
    int32_t preDir() const { return preDir_; }
    PlayerMovement* playerMovement = nullptr;

    void Awake() override;
    void Update() override;

private:
    void SwitchDirection();
    int32_t dir_ = 0;
    int32_t preDir_ = -1;
};
