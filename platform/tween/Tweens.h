#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Math.h"
#include "platform/object/Engine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Spline.h"

namespace engine {

class RectTransform;

enum class TweenProperty : uint8_t {
    PositionX, PositionY, Position,        // world
    LocalX, LocalY, LocalPosition,
    AnchoredX, AnchoredY, Anchored,        // RectTransform::anchoredPosition
    Rotation,                              // local, degrees about the view axis
    Scale, ScaleX, ScaleY,                 // local
    Value,                                 // a float handed to a callback
    Spline, SplineLocal,
};

enum class LoopType : uint8_t { Restart, PingPong };

// Names one tween: a slot of the pool and the generation it had when the tween began.
struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no tween
    bool operator==(const TweenId&) const = default;
};

// One running tween. Game code goes through Tween (platform/tween/Tween.h); these fields are its
// settings and state.
struct TweenState {
    uint32_t generation = 0;
    bool live = false;
    bool fresh = false;    // made during this frame's pass: first step next frame
    bool started = false;  // delay over and start value read
    TweenProperty property = TweenProperty::Value;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // runs (restart) or out-and-back trips (ping-pong); -1 for ever
    int loopsDone = 0;
    bool realTime = false;
    bool completeEveryLoop = false;
    float duration = 0;
    float delay = 0;
    double elapsed = 0;  // since the tween was made, delay included
    Vec2 from{}, to{};
    SceneObject* object = nullptr;
    RectTransform* rect = nullptr;
    std::shared_ptr<LifeToken> life;      // the object's
    std::shared_ptr<LifeToken> rectLife;  // the RectTransform's
    Callback<void(float)> onUpdate;
    Callback<void()> onComplete;
    engine::Spline path;
};

// Moves values over time in the frame's Tweens phase. Storage is pooled: once the pool has
// grown to the number of tweens in flight, running tweens allocate nothing.
class Tweens : public EngineService {
public:
    explicit Tweens(Engine& engine);

    // Slots made up front: a run's tweens (every HUD refresh starts one) never grow the pool.
    static constexpr uint32_t kSlotsReserved = 256;

    // A new tween with linear easing, one run, game time. The object may be null for a value
    // tween that belongs to nothing.
    TweenId Create(TweenProperty property, SceneObject* object, RectTransform* rect, Vec2 to, float duration);
    TweenState* Find(TweenId id);
    const TweenState* Find(TweenId id) const;
    bool IsRunning(TweenId id) const { return Find(id) != nullptr; }

    // Cancelling is silent: no completion action runs.
    void Cancel(TweenId id);
    void Cancel(const SceneObject* object);
    // A parked copy starts its next life with no tween of the last one.
    void OnObjectParked(SceneObject& object) override { Cancel(&object); }
    void CancelAll();
    bool IsTweening(const SceneObject* object) const;
    size_t runningCount() const { return running_; }

    void OnPhase(FramePhase phase) override;

private:
    void Step(uint32_t index, double dt);
    void ReadStart(TweenState& s);
    void Apply(TweenState& s, float progress);
    void Free(uint32_t index);
    void Release(TweenState& s);
    bool Same(uint32_t index, uint32_t generation) const {
        return slots_[index].live && slots_[index].generation == generation;
    }

    Engine& engine_;
    std::deque<TweenState> slots_;  // a deque: slots never move, so callbacks may run in place
    std::vector<uint32_t> free_;
    std::vector<uint32_t> freedInPass_;  // reusable only after the pass: their callbacks may be running
    std::vector<uint32_t> fresh_;
    // One bit a slot, live and not fresh: the pass reads these instead of every slot's state.
    std::vector<uint64_t> due_;
    void SetDue(uint32_t index, bool due) {
        const uint64_t bit = uint64_t{1} << (index % 64);
        if (due)
            due_[index / 64] |= bit;
        else
            due_[index / 64] &= ~bit;
    }
    // Slots below this have been handed out at least once; the ones above are still untouched,
    // so a pass need not look at them.
    uint32_t used_ = 0;
    size_t running_ = 0;
    bool inPass_ = false;
};

}  // namespace engine
