#pragma once
#include "platform/object/Component.h"
#include "platform/object/Template.h"

// A mid-shaft wall segment: it stops a crossing (the penguin finds it with rays) but never ends
// the run. It falls a little faster than the killers, at a speed fixed when it is placed.
class WallObstacle : public engine::Component {
public:
    float Speed = 10;
    engine::Template destroyEffect;

    void OnEnable() override;
    void Update() override;
    void OnBecameInvisible() override;
    void OnDisable() override;
};
