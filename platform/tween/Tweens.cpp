/*
 * Keeps tweens in a pool of reusable slots and advances them once a frame. Create fills a slot and
 * sets its bit in due_; OnPhase walks those bits and calls Step, which turns elapsed time into
 * progress and has Apply write the value. Callbacks may make or end tweens during the walk, so new
 * ones wait in fresh_ and ended ones in freedInPass_ until it is over. An id pairs a slot with a
 * generation, which Step checks again after running a callback.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/object/RectTransform.h"
#include "platform/object/SceneObject.h"

namespace engine {

namespace {
// Sums of fixed steps miss round durations by a hair; a 1 s tween at 60 fps ends on frame 60.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Tweens::Tweens(Engine& engine) : engine_(engine) {
    slots_.resize(kSlotsReserved);
    // One bit per slot, rounded up to whole 64-bit words: 65 slots would take 2.
    due_.resize((kSlotsReserved + 63) / 64);
    // The lowest first, as a pool grown one slot at a time would hand them out.
    free_.reserve(kSlotsReserved);
    // Counts down because Create takes from the back.
    for (uint32_t i = kSlotsReserved; i-- > 0;) free_.push_back(i);
    freedInPass_.reserve(kSlotsReserved);
    fresh_.reserve(kSlotsReserved);
}

TweenId Tweens::Create(TweenProperty property, SceneObject* object, RectTransform* rect, Vec2 to, float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
        // used_ is one past the highest slot handed out so far and does not shrink; the pass looks
        // no further than this.
        used_ = std::max(used_, index + 1);
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        // Slots are added one at a time here, so one more word is enough: the 65th slot brings the
        // second.
        if (due_.size() * 64 < slots_.size()) due_.push_back(0);
        used_ = index + 1;
    }
    TweenState& s = slots_[index];
    uint32_t generation = s.generation + 1;
    // Skips 0 when the counter wraps, because Find takes generation 0 to mean no tween.
    if (generation == 0) generation = 1;
    // Field by field, so the pooled spline and callbacks keep their storage.
    s.generation = generation;
    s.live = true;
    s.fresh = inPass_;
    s.started = false;
    s.property = property;
    s.ease = Ease::Linear;
    s.loopType = LoopType::Restart;
    s.loops = 1;
    s.loopsDone = 0;
    s.realTime = false;
    s.completeEveryLoop = false;
    s.duration = duration > 0 ? duration : 0;
    s.delay = 0;
    s.elapsed = 0;
    s.from = {};
    s.to = to;
    s.object = object;
    s.rect = rect;
    // Step asks these records whether the targets still live before it follows the raw pointers.
    s.life = object ? object->Life() : nullptr;
    s.rectLife = rect ? rect->Life() : nullptr;
    if (inPass_) fresh_.push_back(index);
    // A tween made during the pass keeps its bit clear, so the walk cannot reach it this frame
    // even if its slot lies ahead. OnPhase sets the bit afterwards.
    SetDue(index, !inPass_);
    ++running_;
    return TweenId{index, generation};
}

TweenState* Tweens::Find(TweenId id) {
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    return Same(id.index, id.generation) ? &slots_[id.index] : nullptr;
}

const TweenState* Tweens::Find(TweenId id) const {
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    return Same(id.index, id.generation) ? &slots_[id.index] : nullptr;
}

// Lets go of captures and targets. The spline stays, so its storage serves the slot's next path.
void Tweens::Release(TweenState& s) {
    s.onUpdate = nullptr;
    s.onComplete = nullptr;
    s.life.reset();
    s.rectLife.reset();
    s.object = nullptr;
    s.rect = nullptr;
}

void Tweens::Free(uint32_t index) {
    TweenState& s = slots_[index];
    // A second call does nothing; otherwise the slot would enter the free list twice and be handed
    // to two tweens.
    if (!s.live) return;
    s.live = false;
    SetDue(index, false);
    --running_;
    if (inPass_) {
        // During a pass the callback to be dropped may be the one now running, and Step may still
        // hold this slot. Releasing and reusing it therefore wait until the walk is done.
        freedInPass_.push_back(index);
    } else {
        Release(s);
        free_.push_back(index);
    }
}

void Tweens::Cancel(TweenId id) {
    if (Find(id)) Free(id.index);
}

void Tweens::Cancel(const SceneObject* object) {
    if (!object) return;
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live && slots_[i].object == object) Free(i);
}

void Tweens::CancelAll() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live) Free(i);
}

// Counts tweens still in their delay and those made during the current pass.
bool Tweens::IsTweening(const SceneObject* object) const {
    if (!object) return false;
    for (const TweenState& s : slots_)
        if (s.live && s.object == object) return true;
    return false;
}

void Tweens::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Tweens || running_ == 0) return;
    const Clock& clock = engine_.clock();
    inPass_ = true;
    // Taken once: slots handed out during the walk are not due before it ends, so a later rise of
    // used_ does not matter.
    const uint32_t count = used_;
    // In slot order, a word of flags at a time; each word is read again after a step, since a
    // step may end other tweens.
    for (uint32_t w = 0; w * 64 < count; ++w) {
        uint64_t bits = due_[w];
        while (bits) {
            const uint32_t b = static_cast<uint32_t>(std::countr_zero(bits));
            const uint32_t i = w * 64 + b;
            if (i >= count) break;
            TweenState& s = slots_[i];
            Step(i, s.realTime ? clock.unscaledDeltaTimeExact() : clock.deltaTimeExact());
            // Keeps only the bits above b: after bit 2, bits 0 to 2 are masked off. Bit 63 is a
            // case of its own, as shifting a 64-bit value by 64 is undefined.
            bits = b == 63 ? 0 : due_[w] & (~uint64_t{0} << (b + 1));
        }
    }
    // Lowered before the lists are emptied: Release may run destructors of captures, and a cancel
    // made from one then frees its slot directly instead of growing the list being walked.
    inPass_ = false;
    for (uint32_t i : fresh_) {
        slots_[i].fresh = false;
        // A tween both made and cancelled during the pass is no longer live, so its bit stays
        // clear.
        SetDue(i, slots_[i].live);
    }
    fresh_.clear();
    for (uint32_t i : freedInPass_) {
        Release(slots_[i]);
        free_.push_back(i);
    }
    freedInPass_.clear();
}

// Single-number properties store their start in from.x, the y ones too, to pair with to.x. Every
// property except Value needs its object or rect here.
void Tweens::ReadStart(TweenState& s) {
    Transform* t = s.object ? &s.object->transform() : nullptr;
    switch (s.property) {
        case TweenProperty::PositionX: s.from.x = t->position().x; break;
        case TweenProperty::PositionY: s.from.x = t->position().y; break;
        case TweenProperty::Position: s.from = t->position(); break;
        case TweenProperty::LocalX: s.from.x = t->localPosition().x; break;
        case TweenProperty::LocalY: s.from.x = t->localPosition().y; break;
        case TweenProperty::LocalPosition: s.from = t->localPosition(); break;
        case TweenProperty::AnchoredX: s.from.x = s.rect->anchoredPosition().x; break;
        case TweenProperty::AnchoredY: s.from.x = s.rect->anchoredPosition().y; break;
        case TweenProperty::Anchored: s.from = s.rect->anchoredPosition(); break;
        case TweenProperty::Rotation: s.from.x = t->localRotation(); break;
        case TweenProperty::Scale: s.from = t->localScale(); break;
        case TweenProperty::ScaleX: s.from.x = t->localScale().x; break;
        case TweenProperty::ScaleY: s.from.x = t->localScale().y; break;
        case TweenProperty::Value:  // its start was given
        case TweenProperty::Spline:
        case TweenProperty::SplineLocal: break;
    }
}

// Single-axis cases read the other axis afresh from the target, so a MoveX and a MoveY can run on
// one object together. The eased value may leave 0..1: with OutBack, a move from 0 to 10 swings to
// about 11 before settling.
void Tweens::Apply(TweenState& s, float progress) {
    float e = Evaluate(s.ease, progress);
    float x = s.from.x + (s.to.x - s.from.x) * e;
    Vec2 v = s.from + (s.to - s.from) * e;
    Transform* t = s.object ? &s.object->transform() : nullptr;
    switch (s.property) {
        case TweenProperty::PositionX: t->SetPosition({x, t->position().y}); break;
        case TweenProperty::PositionY: t->SetPosition({t->position().x, x}); break;
        case TweenProperty::Position: t->SetPosition(v); break;
        case TweenProperty::LocalX: t->SetLocalPosition({x, t->localPosition().y}); break;
        case TweenProperty::LocalY: t->SetLocalPosition({t->localPosition().x, x}); break;
        case TweenProperty::LocalPosition: t->SetLocalPosition(v); break;
        case TweenProperty::AnchoredX: s.rect->SetAnchoredPosition({x, s.rect->anchoredPosition().y}); break;
        case TweenProperty::AnchoredY: s.rect->SetAnchoredPosition({s.rect->anchoredPosition().x, x}); break;
        case TweenProperty::Anchored: s.rect->SetAnchoredPosition(v); break;
        case TweenProperty::Rotation: t->SetLocalRotation(x); break;
        case TweenProperty::Scale: t->SetLocalScale(v); break;
        case TweenProperty::ScaleX: t->SetLocalScale({x, t->localScale().y}); break;
        case TweenProperty::ScaleY: t->SetLocalScale({t->localScale().x, x}); break;
        case TweenProperty::Value:
            if (s.onUpdate) s.onUpdate(x);
            break;
        // The spline clamps its input, so an ease that overshoots holds at the end of the path
        // instead of passing it.
        case TweenProperty::Spline: t->SetPosition(s.path.Evaluate(e)); break;
        case TweenProperty::SplineLocal: t->SetLocalPosition(s.path.Evaluate(e)); break;
    }
}

void Tweens::Step(uint32_t index, double dt) {
    TweenState& s = slots_[index];
    const uint32_t generation = s.generation;
    if ((s.life && !s.life->alive) || (s.rectLife && !s.rectLife->alive)) {
        Free(index);  // its object is gone: the tween ends without a word
        return;
    }
    s.elapsed += dt;
    // Time beyond the delay is not lost: with a delay of 0.1 and steps of 0.06, the second step
    // starts the tween 0.02 s in.
    if (s.elapsed + kTimeSlack < s.delay) return;
    if (!s.started) {
        s.started = true;
        ReadStart(s);
    }
    const bool pingPong = s.loopType == LoopType::PingPong;
    const double leg = s.duration;
    const double cycle = pingPong ? 2 * leg : leg;
    const double t = s.elapsed - s.delay;
    const int loops = s.loops;
    // Whole loops passed so far. With no duration there is nothing to divide by: a counted tween
    // is finished at once, and an endless one stays at 1, so its every-loop action runs once and
    // not on each frame.
    const double passedExact =
        cycle > 0 ? std::floor((t + kTimeSlack) / cycle) : (loops < 0 ? 1.0 : static_cast<double>(loops));
    // The cap keeps the conversion to int in range for endless tweens with very short loops.
    const int passed = passedExact > 1e9 ? 1000000000 : static_cast<int>(passedExact);
    const bool finished = loops >= 0 && passed >= loops;

    float progress;
    if (finished) {
        // A ping-pong ends where it began.
        progress = pingPong ? 0.0f : 1.0f;
    } else if (leg <= 0) {
        progress = pingPong ? 0.0f : 1.0f;
    } else {
        // The slack can count a loop as passed a hair early, which leaves t just below the loop's
        // start; the max stops progress from going negative.
        double within = std::max(0.0, t - passedExact * cycle);
        // With a leg of 1 s, t = 3.25 has passed one cycle of 2 s, so within is 1.25 and the way
        // back stands at 0.75.
        progress = static_cast<float>(pingPong && within >= leg ? 2 - within / leg : within / leg);
    }
    Apply(s, progress);
    if (!Same(index, generation)) return;  // its update callback cancelled it

    if (!finished) {
        // Loops that ended during this step.
        while (s.loopsDone < passed) {
            // A long step runs the action once per loop passed: 0.35 s into loops of 0.1 s, that
            // is three times. Counting first means a loop is not reported again.
            ++s.loopsDone;
            if (s.completeEveryLoop && s.onComplete) {
                s.onComplete();
                if (!Same(index, generation)) return;
            }
        }
        return;
    }
    // Catches up on all loops but the last, whose action runs below whether or not every loop was
    // asked for.
    while (s.loopsDone < loops - 1) {
        ++s.loopsDone;
        if (s.completeEveryLoop && s.onComplete) {
            s.onComplete();
            if (!Same(index, generation)) return;
        }
    }
    // The last one: the tween has ended before its action runs, so the action may start another
    // on the same target or ask whether this one still runs.
    Callback<void()> done = std::move(s.onComplete);
    s.onComplete = nullptr;
    Free(index);
    if (done) done();
}

}  // namespace engine
