#pragma once
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Template.h"
#include "platform/tween/Spline.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

// The small rescued penguins on the HUD's level bar. Each rescue adds one, flying from where
// it was rescued onto the bar; when the level is complete they slide to the bar's end and jump
// into the fish counter, one fish each; at the end of a run they drop out of sight, and a
// revived run brings them back.
//
// Everything here is in canvas units: the penguins are UI elements, children of this object,
// each sitting with its feet (pivot) at its anchored position.
class PenguinsOnBar : public engine::Component {
public:
    static engine::Ref<PenguinsOnBar> Instance;
    // A penguin's jump has landed in the fish counter (the HUD counts the fish).
    static engine::Event<> PENGUIN_LANDED_EVENT;

    std::vector<engine::Template> penguinTemplates;
    engine::Ref<engine::RectTransform> startPoint;
    engine::Ref<engine::RectTransform> endPoint;
    engine::Ref<engine::RectTransform> currencyPoint;
    // Canvas points of the jump into the fish counter; the first and last steer its ends.
    std::vector<engine::Vec2> jumpPoints;
    // In the order they were rescued; a penguin leaves the list when its jump lands.
    std::vector<engine::Ref<engine::RectTransform>> penguins;
    engine::Ref<engine::Camera> cam;

    // Canvas units between two penguins sitting on the bar, so a row of them stays readable.
    float spacing = 46;
    // Copies of each look built when the bar starts (for kept templates), so that a rescue in
    // play does not build one.
    int readyPerLook = 0;
    // Where a penguin's feet rest, in this object's units (it sits a little into the bar).
    static constexpr float kRestY = -10;
    static constexpr float kFlySeconds = 0.7f;
    static constexpr float kSlideSecondsPerUnit = 0.001f;
    static constexpr float kJumpSeconds = 0.5f;
    static constexpr float kDropY = -2500;
    static constexpr float kDropSecondsPerUnit = 0.02f;
    // Back on the bar within about half a second of the doors opening, the farthest last.
    static constexpr float kReturnSecondsPerUnit = 0.002f;
    static constexpr size_t kPenguinsReserved = 32;

    // A new small penguin flies from the world point onto the bar.
    void SpawnSavedPenguin(engine::Vec2 pos);
    // The level is complete: every penguin slides to the end and jumps into the fish counter.
    void OnLevelEnded();
    // A revived run goes on: the penguins that dropped at its end come back up.
    void OnPenguinsRevived();
    // Small penguins still on (or leaving) the bar.
    int count() const;

    // Hears the controller's rescues and revives (GameManager's SAVED_PENGUIN_EVENT and
    // PENGUINS_REVIVED_EVENT) from when it is created until it is destroyed; only the live bar
    // acts on them.
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    // The run is being left (home, restart, quit): the fish of penguins still on their way to
    // the counter are paid now.
    void OnDestroy() override;

private:
    void OnPenguinSaved(engine::Vec2 pos);
    void OnRevived();
    void KillRemainingPenguins();
    void Jump(engine::Ref<engine::RectTransform> p);
    void Landed(const engine::Ref<engine::RectTransform>& p);
    void BuildJumpPoints();
    int Sitting() const;
    // Where a penguin's flight onto the bar ends, in its parent's units.
    engine::Vec2 LandingOf(const engine::Ref<engine::RectTransform>& p) const;
    bool subscribed_ = false;
    bool toldSubscribed_ = false;
    // Penguins sent to the counter whose fish has not been paid yet.
    int owed_ = 0;
    // Each penguin's landing place on the bar, as the flight that brought it was told.
    std::vector<std::pair<engine::Ref<engine::RectTransform>, engine::Vec2>> landings_;
    engine::Spline jumpPath_;
};
