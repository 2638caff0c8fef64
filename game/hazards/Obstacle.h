#pragma once
#include "platform/object/Component.h"
#include "platform/object/Template.h"
#include "platform/physics/Collider.h"
#include "platform/time/Routine.h"

// A killer obstacle: it slides into place, falls at the shared speed and follows every change
// of it. Touching the penguin ends the run, except in JumpUpwards, where it breaks instead.
class Obstacle : public engine::Component {
public:
    float Speed = 10;
    float endPos = 0;
    engine::Template destroyEffect;

    void ChangeSpeed();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnBecameInvisible() override;

private:
    engine::Routine AnimateAppearance();
    bool subscribed_ = false;
};
