#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace engine {
class Text;
}

class GameUIController;

// The revive, paid with fish. When a run ends and the player's stored fish cover the price, it
// raises the revive offer (once per run: a revived run cannot revive again). Taking the offer
// pays at once, closes the end page and counts 3-2-1 back into the same run.
class ReviveOffer : public engine::Component {
public:
    int price = 20;
    engine::Ref<GameUIController> hud;
    engine::Ref<engine::SceneObject> resumeCountdown;
    // Shows the price on the offer's button.
    engine::Ref<engine::Text> priceText;

    // Whether a run that ends now may be offered the revive.
    bool CanOffer() const;
    // The offer's button: pays and revives, if the offer is still up and still paid for.
    void Take();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void RunEnded();
    bool offered_ = false;
    bool subscribed_ = false;
};
