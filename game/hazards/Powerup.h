#pragma once
#include "platform/object/Component.h"
#include "platform/object/Template.h"

// The power-up: a copy every 17 to 24 seconds; touching it starts a random power mode.
class Powerup : public engine::Component {
public:
    float Speed = 10;
    engine::Template destroyEffect;

    // Live copies in play.
    static int LiveCount();

    // Every life starts here: the copy is kept and handed out again for later spawns.
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnBecameInvisible() override;

private:
    bool taken_ = false;
};
