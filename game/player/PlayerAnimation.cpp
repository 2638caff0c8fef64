/*
 * Picks and plays the penguin's skeleton animations in answer to input, game events and finished
 * clips. Start asks the catalogue for the equipped skin's clips, and a request made before a clip
 * has arrived does nothing. Clips are played once without looping; each completion starts Idle, so
 * Idle repeats through its own completion event. The ChangeToLava look runs beside this as a
 * routine that swaps the two skin objects and ends itself once the mode has changed.
 */
#include "game/player/PlayerAnimation.h"

#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/StoredCounts.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/WorldSkeleton.h"
#include "platform/time/Time.h"
#include "game/player/PlayerInput.h"

void PlayerAnimation::Awake() {
    playerInput = GetComponent<PlayerInput>();
    if (engine::SceneObject* fire = fireballSkin.Get()) fireballRenderer = fire->GetComponent<engine::SpriteRenderer>();
    GameManager::GAME_POWER_EVENT.Subscribe(this, &PlayerAnimation::OnPowerUp);
    GameManager::PENGUIN_ANIM_EVENT.Subscribe(this, &PlayerAnimation::OnPenguinAnim);
    // One flag stands for both subscriptions above, so they must be made and dropped together.
    powerSubscribed_ = true;
}

void PlayerAnimation::OnPenguinAnim() {
    GameManager* gm = GameManager::Instance.Get();
    // The event does not say which penguin is meant, so a component bumps only when its own object
    // is the manager's current player.
    if (gm && gm->_player.Get() == gameObject()) ChangeAnimation(AnimationType::Bump);
}

void PlayerAnimation::Start() {
    if (engine::WorldSkeleton* s = skeletonAnimation.Get()) {
        s->tracks().Complete.Subscribe(this, &PlayerAnimation::OnSkeletalAnimationComplete);
        // Kept apart from powerSubscribed_, because this subscription is made later and only if
        // there is a skeleton.
        completeSubscribed_ = true;
    }
    GetSkin();
}

void PlayerAnimation::OnDisable() {
    if (powerSubscribed_) {
        GameManager::GAME_POWER_EVENT.Unsubscribe(this, &PlayerAnimation::OnPowerUp);
        GameManager::PENGUIN_ANIM_EVENT.Unsubscribe(this, &PlayerAnimation::OnPenguinAnim);
    }
    // Clearing the flags keeps a second OnDisable from unsubscribing again.
    powerSubscribed_ = false;
    if (completeSubscribed_)
        if (engine::WorldSkeleton* s = skeletonAnimation.Get())
            s->tracks().Complete.Unsubscribe(this, &PlayerAnimation::OnSkeletalAnimationComplete);
    completeSubscribed_ = false;
}

void PlayerAnimation::GetSkin() {
    const int n = StoredCounts::Equipped();
    // The number in decimal is the catalogue key: skin 3 loads under "3".
    auto op = engine().Service<engine::AssetCatalogue>().LoadAssetsAsync<engine::AnimationAsset>(std::to_string(n));
    engine::Ref<PlayerAnimation> me = this;
    // The callback holds its own operation weakly; a shared pointer there could keep the operation
    // alive through itself. The component is held by Ref because it may be gone when the load
    // ends.
    std::weak_ptr<engine::AssetCatalogue::LoadOperation<engine::AnimationAsset>> weak = op;
    op->OnCompleted([me, weak] {
        PlayerAnimation* self = me.Get();
        auto done = weak.lock();
        if (!self || !done) return;
        for (const auto& asset : done->result()) {
            // An entry with no animation is skipped, so its member keeps the value it had.
            if (!asset || !asset->animation) continue;
            const std::string& name = asset->name();
            if (name == "idle") self->idle = asset;
            else if (name == "bump") self->bump = asset;
            else if (name == "feetoutside") self->feetoutside = asset;
            else if (name == "leftdeflection") self->deflectLeft = asset;
            else if (name == "rightdeflection") self->deflectRight = asset;
            else engine::Log::Info("No Animation Found, please check the names for typo!!!");
        }
        // Set even if some names did not match, so loaded() does not promise that all five clips
        // are present.
        self->loaded_ = true;
        // The opening clip; its completion hands over to Idle.
        self->ChangeAnimation(AnimationType::Feetoutside);
    });
}

void PlayerAnimation::Update() {
    if (!playerInput) return;
    // The sides look swapped because dir is where the penguin is heading: going right (1) it
    // pushes off from the left. dir falls back to 0 at the next input step, so the clip is not
    // restarted throughout the crossing.
    if (playerInput->dir() == 1) ChangeAnimation(AnimationType::LeftDeflect);
    else if (playerInput->dir() == -1) ChangeAnimation(AnimationType::RightDeflect);
}

void PlayerAnimation::ChangeAnimation(AnimationType type) {
    const engine::AnimationAsset* asset = nullptr;
    switch (type) {
        case AnimationType::LeftDeflect: asset = deflectLeft.get(); break;
        case AnimationType::RightDeflect: asset = deflectRight.get(); break;
        case AnimationType::Bump: asset = bump.get(); break;
        case AnimationType::Idle: asset = idle.get(); break;
        case AnimationType::Feetoutside: asset = feetoutside.get(); break;
        default: return;
    }
    engine::WorldSkeleton* s = skeletonAnimation.Get();
    if (!asset || !s) return;
    s->SetAnimation(0, asset, false);
    // The time scale stays on the skeleton, so it is set with each clip; otherwise a Bump after
    // Idle would also run four times too fast.
    s->SetTimeScale(type == AnimationType::Idle ? 4.0f : 1.0f);
}

void PlayerAnimation::OnSkeletalAnimationComplete(engine::TrackEntry&) { ChangeAnimation(AnimationType::Idle); }

void PlayerAnimation::OnPowerUp() {
    // The event only says that a power changed, so the mode has to be read here.
    if (GameManager::GAME_POWER_MODE() != eGamePowerMode::ChangeToLava || !gameObject()->activeInHierarchy()) return;
    if (engine::SceneObject* skin = penguinSkin.Get()) skin->SetActive(false);
    if (engine::SceneObject* fire = fireballSkin.Get()) fire->SetActive(true);
    StartRoutine(PlayerFireballAnimation());
}

engine::Routine PlayerAnimation::PlayerFireballAnimation() {
    while (true) {
        // Checked before the flip, so the pass that first sees another mode restores the penguin
        // and leaves the fireball alone.
        if (GameManager::GAME_POWER_MODE() != eGamePowerMode::ChangeToLava) {
            if (engine::SceneObject* skin = penguinSkin.Get()) skin->SetActive(true);
            if (engine::SceneObject* fire = fireballSkin.Get()) fire->SetActive(false);
            co_return;
        }
        // Counts frames rather than time: at 60 frames a second the picture flips 15 times a
        // second.
        if (engine::Time::frameCount() % 4 == 0)
            if (engine::SpriteRenderer* r = fireballRenderer.Get()) r->flipX = !r->flipX;
        co_await engine::NextFrame{};
    }
}
