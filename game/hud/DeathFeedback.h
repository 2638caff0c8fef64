#pragma once
#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Template.h"

// Lets the player see a death before the end page comes: the picture holds for a moment (a
// hit-stop), a mark (DeathMark) shows what hit the penguin, or where it melted, and the view
// shakes a few pixels. All of it is drawing on real time: no game time passes or stops for it,
// and it changes nothing that the run reads.
//
// It listens to the doors: at the end of a run they start to close before the killers are
// cleared, so the one that hit can still be found next to the penguin (Die destroys the penguin
// only at the end of the frame).
class DeathFeedback : public engine::Component {
public:
    // A template with a DeathMark, set in the scene.
    engine::Template mark;
    float holdSeconds = 0.1f;
    float shakeSeconds = 0.25f;
    // World units the view moves at the start of the shake; it dies away from there.
    float shakeAmplitude = 0.05f;

    // The mark of the last death, while it shows.
    engine::Ref<engine::SceneObject> lastMark;

    void OnDoorsMoving(bool open);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    // The killer the penguin touches now, if any.
    engine::SceneObject* FindKiller(const engine::SceneObject& player) const;
    void Subscribe(bool on);
    void SetShake(engine::Vec2 offset);
    double shakeStart_ = -1;
    bool subscribed_ = false;
};
