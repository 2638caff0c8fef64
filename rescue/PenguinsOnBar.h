#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Template.h"

namespace engine {
class RectTransform;
}

// The small rescued penguins on the HUD's level bar: each rescue adds one; when the level is
// complete they jump into the fish counter, one fish each.
class PenguinsOnBar : public engine::Component {
public:
    static engine::Ref<PenguinsOnBar> Instance;

    std::vector<engine::Template> penguinTemplates;
    engine::Ref<engine::RectTransform> startPoint;
    engine::Ref<engine::RectTransform> endPoint;
    engine::Ref<engine::RectTransform> currencyPoint;
    // Canvas units between two penguins sitting on the bar.
    float spacing = 46;
    std::vector<engine::Ref<engine::RectTransform>> penguins;

    // A new small penguin flies from the world point onto the bar.
    void SpawnSavedPenguin(engine::Vec2 pos);
    void OnLevelEnded();
    void OnPenguinsRevived();
    int count() const;

    void Awake() override;
    void OnDisable() override;

private:
    void KillRemainingPenguins();
    void Jump(engine::Ref<engine::RectTransform> p);
    bool subscribed_ = false;
};
