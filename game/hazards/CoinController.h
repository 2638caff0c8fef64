#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

// The fish pickup of the Reverse power: touching it adds one fish to the run and the store.
// Its speed is fixed once, when its pool is made.
class CoinController : public engine::Component {
public:
    float Speed = 10;
    engine::Ref<engine::SceneObject> fishObj;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // Its picture has left the view (told by the picture's CoinPicture): back to the pool.
    void LeftView();
};
