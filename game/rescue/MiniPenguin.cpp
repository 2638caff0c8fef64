/*
 * Chains a rescued penguin's two clips: a short delay after enabling, one hop, then the looping
 * walk started by the hop's completion.
 */
#include "game/rescue/MiniPenguin.h"

#include "platform/object/SceneObject.h"
#include "platform/skeleton/AnimationTracks.h"
#include "platform/skeleton/UISkeleton.h"

void MiniPenguin::Awake() { anim = GetComponent<engine::UISkeleton>(); }

void MiniPenguin::OnEnable() {
    // On game time: a penguin rescued just before the run froze hops when play goes on.
    engine::Ref<MiniPenguin> me = this;
    // The penguin may be gone before the delay ends, hence the Ref.
    Invoke([me] {
        if (MiniPenguin* self = me.Get()) self->Jump();
    }, 0.25f);
}

void MiniPenguin::Jump() {
    engine::UISkeleton* skeleton = anim.Get();
    if (!skeleton) return;
    engine::TrackEntry* entry = skeleton->SetAnimation(0, jumpAnim, false);
    // Without an entry no completion would come, so the walk starts at once.
    if (!entry) {
        Walk();
        return;
    }
    engine::Ref<MiniPenguin> me = this;
    entry->onComplete = [me](engine::TrackEntry&) {
        if (MiniPenguin* self = me.Get()) self->Walk();
    };
}

void MiniPenguin::Walk() {
    if (engine::UISkeleton* skeleton = anim.Get()) skeleton->SetAnimation(0, walkAnim, true);
}
