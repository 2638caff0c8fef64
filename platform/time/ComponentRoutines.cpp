// Component's routine and delayed-call members, kept with the service that runs them.
#include <string>

#include "platform/core/Log.h"
#include "platform/object/Component.h"
#include "platform/time/Routines.h"

namespace engine {

// The component is passed along as the owner, which is how StopAllRoutines can later name its
// routines without handles.
RoutineHandle Component::StartRoutine(Routine routine) {
    return engine().Service<Routines>().Start(*this, std::move(routine));
}

// With no Routines service there is nothing to stop, so a null result makes this a no-op.
void Component::StopRoutine(RoutineHandle handle) {
    if (auto* r = engine().FindService<Routines>()) r->Stop(handle);
}

void Component::StopAllRoutines() {
    if (auto* r = engine().FindService<Routines>()) r->StopAll(*this);
}

void Component::Invoke(Callback<void()> fn, float delay) {
    engine().Service<Routines>().Invoke(*this, std::move(fn), delay);
}

void Component::InvokeRepeating(Callback<void()> fn, float delay, float period) {
    // Written as a negation so that NaN is refused along with zero and negative periods: every
    // comparison with NaN is false.
    if (!(period > 0)) {
        Log::Error("InvokeRepeating on '" + name() + "': the period must be above 0 (got " +
                   std::to_string(period) + "); nothing is scheduled");
        return;
    }
    engine().Service<Routines>().Invoke(*this, std::move(fn), delay, period);
}

void Component::CancelInvoke() {
    if (auto* r = engine().FindService<Routines>()) r->CancelInvoke(*this);
}

bool Component::IsInvoking() const {
    auto* r = engine().FindService<Routines>();
    // The null test comes first, so a missing service reads as nothing pending.
    return r && r->IsInvoking(*this);
}

}  // namespace engine
