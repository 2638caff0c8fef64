/*
 * Fetches the UI skeleton at Start, sets the first listed animation on its track and queues the
 * rest.
 */
#include "game/menus/SkeletalAnimationSequenceManagerUI.h"

#include "platform/core/Log.h"
#include "platform/object/SceneObject.h"

void SkeletalAnimationSequenceManagerUI::Start() {
    skeleton = GetComponent<engine::UISkeleton>();
    playAnimation();
}

void SkeletalAnimationSequenceManagerUI::playAnimation() {
    // Tested before the skeleton, so an empty list gives no warning, and front() below is sure to
    // have an entry.
    if (skeletalTrack.empty()) return;
    if (!skeleton) {
        engine::Log::Warning("SkeletalAnimationSequenceManagerUI on \"" + gameObject()->name() +
                             "\": no UI skeleton on the object; nothing plays");
        return;
    }
    const SkeletalTracks& first = skeletalTrack.front();
    skeleton->SetAnimation(first.trackNumber, first.AnimationName, first.is_loop);
    // Starts at 1 because entry 0 has already been set; queueing it as well would play it twice.
    for (size_t i = 1; i < skeletalTrack.size(); ++i) {
        const SkeletalTracks& entry = skeletalTrack[i];
        skeleton->AddAnimation(entry.trackNumber, entry.AnimationName, entry.is_loop, 0);
    }
}
