#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/object/Engine.h"
#include "platform/time/Routine.h"

namespace engine {

// Runs the components' timed routines and delayed calls in the frame's Routines phase.
// Components reach it through StartRoutine / Invoke and friends; tests may use it directly.
class Routines : public EngineService {
public:
    // Stocks the routine frame shelves: routines start all through play.
    explicit Routines(Engine& engine) : engine_(engine) { RoutineFrames::Stock(RoutineFrames::kStockedPerClass); }
    ~Routines() override;

    // Runs the routine at once up to its first wait. A routine of an inactive object or a
    // destroyed component does not start (a warning says so).
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t runningCount() const;

    // Delayed and repeated calls on game time. They keep running while their object is
    // inactive and end with their component.
    void Invoke(Component& owner, Callback<void()> fn, float delay, float period = 0);
    void CancelInvoke(const Component& owner);
    bool IsInvoking(const Component& owner) const;

    void OnPhase(FramePhase phase) override;
    void OnObjectDeactivated(SceneObject& object) override;
    void OnComponentDestroyed(Component& component) override;
    void OnObjectParked(SceneObject& object) override;

private:
    struct Entry {
        Routine::Handle root;
        Component* owner;
        uint32_t id;
        bool running = false;  // inside its resume: a stop waits for the resume to return
        bool stopped = false;
    };
    struct Call {
        Callback<void()> fn;
        Component* owner;
        double due;
        double period;  // 0: once
        int frame;      // frame in which it was scheduled or last ran
        bool dead = false;
    };
    bool Ready(const detail::WaitState& w) const;
    void Resume(size_t index);
    void Finish(size_t index);
    void StopAt(size_t index);

    Engine& engine_;
    std::vector<Entry> entries_;
    // Boxed so that a call may schedule more while it runs. Boxes of finished calls are kept
    // for the next ones, so a delayed call made in play allocates nothing.
    std::vector<std::unique_ptr<Call>> calls_;
    std::vector<std::unique_ptr<Call>> spareCalls_;
    uint32_t nextId_ = 1;
};

}  // namespace engine
