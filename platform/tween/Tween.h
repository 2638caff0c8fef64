#pragma once
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace engine {

class SceneObject;
class RectTransform;

// A tween on the current engine, and the handle that tunes it:
//
//     Tween::Scale(button, 1.2f, 1).SetEase(Ease::Punch).SetLoops(5).SetRealTime()
//         .OnComplete([this] { Tick(); }, /*everyLoop=*/true);
//     Tween::MoveX(door, 0, 0.75f).SetRealTime().OnComplete([this] { Closed(); });
//     Tween::Cancel(button);
//
// The start value is read when the tween starts, after its delay; the tween then moves it to the
// target over the duration. Positions are world positions unless named Local; rotation and
// scale are local. A tween whose object is destroyed ends silently; so does a cancelled one.
// Settings made on the frame the tween is made apply from its first step. A tween made before
// the frame's Tweens phase takes its first step in that phase; one made by a tween's action (or
// later in the frame) takes it on the next frame.
class Tween {
public:
    Tween() = default;
    explicit Tween(TweenId id) : id_(id) {}

    static Tween MoveX(SceneObject* object, float x, float duration);
    static Tween MoveY(SceneObject* object, float y, float duration);
    static Tween Move(SceneObject* object, Vec2 to, float duration);
    static Tween MoveLocalX(SceneObject* object, float x, float duration);
    static Tween MoveLocalY(SceneObject* object, float y, float duration);
    static Tween MoveLocal(SceneObject* object, Vec2 to, float duration);
    static Tween MoveAnchoredX(RectTransform* rect, float x, float duration);
    static Tween MoveAnchoredY(RectTransform* rect, float y, float duration);
    static Tween MoveAnchored(RectTransform* rect, Vec2 to, float duration);
    // Degrees about the view axis, taken literally: 0 to 350 turns almost a whole circle.
    static Tween RotateZ(SceneObject* object, float degrees, float duration);
    static Tween Scale(SceneObject* object, Vec2 to, float duration);
    static Tween Scale(SceneObject* object, float uniform, float duration);
    static Tween ScaleX(SceneObject* object, float x, float duration);
    static Tween ScaleY(SceneObject* object, float y, float duration);
    // Calls onUpdate with the value on every step; cancelled with the object (which may be null).
    static Tween Value(SceneObject* object, float from, float to, float duration,
                       Callback<void(float)> onUpdate);
    // Along a Catmull-Rom path (at least four points; the first and last are end controls that
    // the object does not pass through), in world or local coordinates, at an even speed.
    static Tween MoveSpline(SceneObject* object, const std::vector<Vec2>& path, float duration);
    static Tween MoveSplineLocal(SceneObject* object, const std::vector<Vec2>& path, float duration);

    // Every tween on the object (or all), silently.
    static void Cancel(const SceneObject* object);
    static void CancelAll();
    static bool IsTweening(const SceneObject* object);

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // count runs, starting over each time; -1 for ever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // count trips out and back (1: out and back once); -1 for ever.
    Tween& SetPingPong(int count = -1) { return SetLoops(count, LoopType::PingPong); }
    // Unscaled time: runs while the time scale is 0.
    Tween& SetRealTime(bool on = true);
    // Runs when the tween ends, or also at the end of every loop (a ping-pong loop is one trip
    // out and back).
    Tween& OnComplete(Callback<void()> action, bool everyLoop = false);

    bool IsRunning() const;
    void Cancel();
    TweenId id() const { return id_; }

private:
    static Tween Make(TweenProperty property, SceneObject* object, RectTransform* rect, Vec2 to, float duration);
    TweenState* State() const;

    TweenId id_;
};

}  // namespace engine
