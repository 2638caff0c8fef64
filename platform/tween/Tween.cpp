/*
 * Makes tweens in the current engine's Tweens service and tunes them through a small handle. A
 * factory checks its target, has the service fill a slot and keeps only the returned id. Each
 * setter and query looks the state up again by that id, so a handle whose tween has ended changes
 * nothing. Setting values after creation is in time because creating a tween never steps it;
 * stepping is left to the frame's Tweens phase.
 */
#include "platform/tween/Tween.h"

#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"

namespace engine {

namespace {
// Making a tween asks for the service outright; queries and cancels only look for it and treat its
// absence as no tweens.
Tweens* CurrentTweens(bool create) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    return create ? &e->Service<Tweens>() : e->FindService<Tweens>();
}
}  // namespace

// A property with a single number passes it in to.x whichever axis it drives: MoveY to 3 sends {3,
// 0}, and the service later writes the 3 to y.
Tween Tween::Make(TweenProperty property, SceneObject* object, RectTransform* rect, Vec2 to, float duration) {
    Tweens* tweens = CurrentTweens(true);
    if (!tweens) {
        Log::Error("Tween: no engine is running; the tween does not start");
        return {};
    }
    return Tween(tweens->Create(property, object, rect, to, duration));
}

namespace {
// Keeps a null target out of the service, whose steps go through the object's transform or the
// rect without testing them. Value skips this check because its steps touch neither.
bool Check(const void* target, const char* what) {
    if (target) return true;
    Log::Error(std::string("Tween::") + what + ": no target; the tween does not start");
    return false;
}
}  // namespace

Tween Tween::MoveX(SceneObject* o, float x, float d) {
    return Check(o, "MoveX") ? Make(TweenProperty::PositionX, o, nullptr, {x, 0}, d) : Tween{};
}
Tween Tween::MoveY(SceneObject* o, float y, float d) {
    return Check(o, "MoveY") ? Make(TweenProperty::PositionY, o, nullptr, {y, 0}, d) : Tween{};
}
Tween Tween::Move(SceneObject* o, Vec2 to, float d) {
    return Check(o, "Move") ? Make(TweenProperty::Position, o, nullptr, to, d) : Tween{};
}
Tween Tween::MoveLocalX(SceneObject* o, float x, float d) {
    return Check(o, "MoveLocalX") ? Make(TweenProperty::LocalX, o, nullptr, {x, 0}, d) : Tween{};
}
Tween Tween::MoveLocalY(SceneObject* o, float y, float d) {
    return Check(o, "MoveLocalY") ? Make(TweenProperty::LocalY, o, nullptr, {y, 0}, d) : Tween{};
}
Tween Tween::MoveLocal(SceneObject* o, Vec2 to, float d) {
    return Check(o, "MoveLocal") ? Make(TweenProperty::LocalPosition, o, nullptr, to, d) : Tween{};
}
// The rect's object goes along as well, so cancelling or asking by object also finds anchored
// tweens.
Tween Tween::MoveAnchoredX(RectTransform* r, float x, float d) {
    return Check(r, "MoveAnchoredX") ? Make(TweenProperty::AnchoredX, r->gameObject(), r, {x, 0}, d) : Tween{};
}
Tween Tween::MoveAnchoredY(RectTransform* r, float y, float d) {
    return Check(r, "MoveAnchoredY") ? Make(TweenProperty::AnchoredY, r->gameObject(), r, {y, 0}, d) : Tween{};
}
Tween Tween::MoveAnchored(RectTransform* r, Vec2 to, float d) {
    return Check(r, "MoveAnchored") ? Make(TweenProperty::Anchored, r->gameObject(), r, to, d) : Tween{};
}
Tween Tween::RotateZ(SceneObject* o, float degrees, float d) {
    return Check(o, "RotateZ") ? Make(TweenProperty::Rotation, o, nullptr, {degrees, 0}, d) : Tween{};
}
Tween Tween::Scale(SceneObject* o, Vec2 to, float d) {
    return Check(o, "Scale") ? Make(TweenProperty::Scale, o, nullptr, to, d) : Tween{};
}
Tween Tween::Scale(SceneObject* o, float uniform, float d) { return Scale(o, Vec2{uniform, uniform}, d); }
Tween Tween::ScaleX(SceneObject* o, float x, float d) {
    return Check(o, "ScaleX") ? Make(TweenProperty::ScaleX, o, nullptr, {x, 0}, d) : Tween{};
}
Tween Tween::ScaleY(SceneObject* o, float y, float d) {
    return Check(o, "ScaleY") ? Make(TweenProperty::ScaleY, o, nullptr, {y, 0}, d) : Tween{};
}

Tween Tween::Value(SceneObject* o, float from, float to, float d, Callback<void(float)> onUpdate) {
    Tween t = Make(TweenProperty::Value, o, nullptr, {to, 0}, d);
    // Without an engine there is no state to fill in. The start is stored now because ReadStart
    // leaves Value tweens alone.
    if (TweenState* s = t.State()) {
        s->from = {from, 0};
        s->onUpdate = std::move(onUpdate);
    }
    return t;
}

namespace {
// The path is written into the slot after the tween is made, so it reuses the storage of the
// slot's earlier path.
Tween SplineTween(Tween t, const std::vector<Vec2>& path, const char* what) {
    TweenState* s = nullptr;
    if (Tweens* tweens = CurrentTweens(false)) s = tweens->Find(t.id());
    if (s && !s->path.Set(path)) {
        Log::Error(std::string("Tween::") + what + ": a path needs at least 4 points (got " +
                   std::to_string(path.size()) + "); the tween does not start");
        // The refused path has left the slot's spline empty; if the tween ran on, it would move
        // the object to the default point that an invalid spline returns.
        t.Cancel();
        return {};
    }
    return t;
}
}  // namespace

Tween Tween::MoveSpline(SceneObject* o, const std::vector<Vec2>& path, float d) {
    if (!Check(o, "MoveSpline")) return {};
    return SplineTween(Make(TweenProperty::Spline, o, nullptr, {}, d), path, "MoveSpline");
}
Tween Tween::MoveSplineLocal(SceneObject* o, const std::vector<Vec2>& path, float d) {
    if (!Check(o, "MoveSplineLocal")) return {};
    return SplineTween(Make(TweenProperty::SplineLocal, o, nullptr, {}, d), path, "MoveSplineLocal");
}

// Null cancels nothing here, so a Value tween made without an object is cancelled through its
// handle or by CancelAll.
void Tween::Cancel(const SceneObject* object) {
    if (Tweens* t = CurrentTweens(false)) t->Cancel(object);
}
void Tween::CancelAll() {
    if (Tweens* t = CurrentTweens(false)) t->CancelAll();
}
bool Tween::IsTweening(const SceneObject* object) {
    Tweens* t = CurrentTweens(false);
    return t && t->IsTweening(object);
}

TweenState* Tween::State() const {
    Tweens* t = CurrentTweens(false);
    return t ? t->Find(id_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenState* s = State()) s->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Elapsed time includes the delay, so changing it later shifts the progress: 0.5 s into a
    // tween, raising the delay from 0 to 0.2 puts it back at 0.3 s. Negative values count as no
    // delay.
    if (TweenState* s = State()) s->delay = seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenState* s = State()) {
        // Every negative count is stored as -1, for ever. A count of 0 becomes one run; kept as 0,
        // it would count as finished on the first step and jump to the target.
        s->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        s->loopType = type;
    }
    return *this;
}
Tween& Tween::SetRealTime(bool on) {
    if (TweenState* s = State()) s->realTime = on;
    return *this;
}
Tween& Tween::OnComplete(Callback<void()> action, bool everyLoop) {
    if (TweenState* s = State()) {
        // Replaces an earlier action; a tween holds one, and the flag decides whether it also runs
        // between loops.
        s->onComplete = std::move(action);
        s->completeEveryLoop = everyLoop;
    }
    return *this;
}

// True during the delay too, but already false inside the final completion action, since the slot
// is freed before that runs.
bool Tween::IsRunning() const { return State() != nullptr; }
void Tween::Cancel() {
    // No completion action runs. A handle from an earlier use of the slot does not match its new
    // generation, so it cannot cancel the tween that lives there now.
    if (Tweens* t = CurrentTweens(false)) t->Cancel(id_);
}

}  // namespace engine
