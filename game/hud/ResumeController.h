#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/time/Routine.h"

namespace engine {
class Text;
}

// The 3-2-1 countdown back into play, on real time (the game stands still meanwhile). Making
// its object active starts it over from 3; at 0 it sets the game playing and hides itself.
class ResumeController : public engine::Component {
public:
    engine::Ref<engine::Text> resumeTimeText;

    static constexpr int kCountFrom = 3;

    void OnEnable() override;
    engine::Routine ResumeIn(int t);

private:
    engine::RoutineHandle countdown_;
};
