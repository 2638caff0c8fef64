/*
 * Looks up the kind of skeleton that isUI selects on its own object, then queues the listed
 * animations on it.
 */
#include "game/menus/SkeletalAnimationManager.h"

#include "platform/core/Log.h"
#include "platform/object/SceneObject.h"

void SkeletalAnimationManager::Start() {
    if (isUI)
        skeletonGra = GetComponent<engine::UISkeleton>();
    else
        skeleton = GetComponent<engine::WorldSkeleton>();
    playAnimation();
}

void SkeletalAnimationManager::playAnimation() {
    // The casts give both arms of the conditional one type, the shared SkeletonControls base; an
    // empty reference stays null and is caught below.
    engine::SkeletonControls* target = isUI ? static_cast<engine::SkeletonControls*>(skeletonGra.Get())
                                            : static_cast<engine::SkeletonControls*>(skeleton.Get());
    if (!target) {
        engine::Log::Warning("SkeletalAnimationManager on \"" + gameObject()->name() + "\": no " +
                             (isUI ? "UI" : "world") + " skeleton on the object; nothing plays");
        return;
    }
    // Entries are added, not set, so calling playAnimation again queues the whole list once more.
    for (const SkeletalTracks& entry : skeletalTrack)
        target->AddAnimation(entry.trackNumber, entry.AnimationName, entry.is_loop, 0);
}
