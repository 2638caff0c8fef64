/*
 * Queues a finished one-shot animation again on its own track after the pause, listening only
 * while enabled; looping entries are skipped because they repeat by themselves.
 */
#include "content/demo/SkeletonDemoReplay.h"

namespace content {

void SkeletonDemoReplay::OnEnable() {
    if (tracks) tracks->Complete.Subscribe(this, &SkeletonDemoReplay::OnComplete);
}

void SkeletonDemoReplay::OnDisable() {
    if (tracks) tracks->Complete.Unsubscribe(this, &SkeletonDemoReplay::OnComplete);
}

void SkeletonDemoReplay::OnComplete(engine::TrackEntry& entry) {
    if (!entry.loop()) tracks->AddAnimation(entry.trackIndex(), entry.animation(), false, pause);
}

}  // namespace content
