#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/SpriteRenderer.h"

// Scrolls the texture inside its object's sprite (a surface that must look as if it moves while
// the object stays), at the world speed over 15.8 texture units per second, following each
// change of the speed. On game time.
class SpriteScroll : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    float Speed = 0;

    static constexpr float kSpeedDivisor = 15.8f;

    void ChangeSpeed();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
