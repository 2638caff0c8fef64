#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/time/Routine.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

// Brings a page in with an entrance of its own each time it is shown: after a short wait it
// fades in while its body grows and rises into place, on real time (the game may stand still
// behind it). Until it has finished coming in none of its controls acts on a press, so taps
// meant for the game just before it cannot land on it.
class PageEntrance : public engine::Component {
public:
    // On the page: fades it and holds its controls.
    engine::Ref<engine::CanvasGroup> group;
    // What grows and rises (the card and what is on it); its anchored position is where it ends.
    engine::Ref<engine::RectTransform> body;
    float delay = 0.15f;
    float duration = 0.4f;
    float startScale = 0.85f;
    // Canvas units below its place that the body starts from.
    float rise = 120;

    // Shown, and still coming in: its controls take no press yet.
    bool entering() const { return entering_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Enter();
    void Place(float t);
    engine::Vec2 restAt_{};
    bool restKnown_ = false;
    bool entering_ = false;
};
