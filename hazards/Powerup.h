#pragma once
#include "platform/object/Component.h"
#include "platform/object/Template.h"

// The power-up: a fresh copy every 17 to 24 seconds; touching it starts a random power mode.
class Powerup : public engine::Component {
public:
    float Speed = 10;
    engine::Template destroyEffect;

    // Live copies in play.
    static int LiveCount();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnBecameInvisible() override;

private:
    bool taken_ = false;
};
