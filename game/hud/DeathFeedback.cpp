/*
 * The door event drives this code. OnDoorsMoving holds the picture, stamps shakeStart_ with the
 * real time and places the mark; Update then turns the time since that stamp into a camera offset
 * until shakeSeconds have passed. A negative shakeStart_ means that no shake is running. The
 * subscription follows enabling and disabling.
 */
#include "game/hud/DeathFeedback.h"

#include <cmath>
#include <limits>

#include "game/core/GameManager.h"
#include "game/hazards/DoorController.h"
#include "game/hud/DeathMark.h"
#include "platform/core/Maths.h"
#include "platform/object/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"

namespace {

// How far (world units) a killer may stand from the penguin's box and still be the one that
// hit: the contact was raised this frame, but either may have moved a step since.
constexpr float kReach = 0.25f;

// Zero when the boxes touch or overlap. Boxes 0.3 apart in x and 0.4 in y give 0.5, which is
// beyond kReach.
float Gap(const engine::Rect& a, const engine::Rect& b) {
    const float dx = std::max({0.0f, a.x - b.xMax(), b.x - a.xMax()});
    const float dy = std::max({0.0f, a.y - b.yMax(), b.y - a.yMax()});
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void DeathFeedback::OnEnable() { Subscribe(true); }

// Update no longer runs once disabled, so the offset is cleared here or the view would stay
// shifted.
void DeathFeedback::OnDisable() {
    Subscribe(false);
    shakeStart_ = -1;
    SetShake({});
}

void DeathFeedback::OnDestroy() { Subscribe(false); }

// A repeated call changes nothing, so OnDestroy can follow OnDisable without unsubscribing twice.
void DeathFeedback::Subscribe(bool on) {
    if (on == subscribed_) return;
    subscribed_ = on;
    if (on)
        DoorController::DOOR_EVENT.Subscribe(this, &DeathFeedback::OnDoorsMoving);
    else
        DoorController::DOOR_EVENT.Unsubscribe(this, &DeathFeedback::OnDoorsMoving);
}

// Returns the closest active obstacle within kReach, or null, which the caller shows as a melt. A
// penguin without a collider is measured as a point at its position. On equal gaps the earlier
// obstacle in the list stays chosen.
engine::SceneObject* DeathFeedback::FindKiller(const engine::SceneObject& player) const {
    auto* body = player.GetComponent<engine::Collider>();
    const engine::Rect box = body ? body->bounds() : engine::Rect{player.transform().position().x, player.transform().position().y, 0, 0};
    engine::SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<engine::SceneObject>& ref : GameManager::Obstacles) {
        engine::SceneObject* killer = ref.Get();
        if (!killer || !killer->activeInHierarchy()) continue;
        auto* shape = killer->GetComponent<engine::Collider>();
        if (!shape) continue;
        const float gap = Gap(box, shape->bounds());
        if (gap <= kReach && gap < best) {
            best = gap;
            nearest = killer;
        }
    }
    return nearest;
}

void DeathFeedback::OnDoorsMoving(bool open) {
    // Only the closing at the end of a run: the doors close nowhere else.
    if (open || GameManager::GAME_STATE() != eGameState::preEnd) return;
    GameManager* gm = GameManager::Instance.Get();
    engine::SceneObject* player = gm ? gm->_player.Get() : nullptr;
    if (auto* render = engine().FindService<engine::RenderSystem>()) render->HoldPicture(holdSeconds);
    shakeStart_ = engine::Time::realtimeSinceStartup();
    // The hold and the shake have begun by now, so without a penguin or a template only the mark
    // is left out.
    if (!player || !mark) return;

    engine::SceneObject* killer = FindKiller(*player);
    const engine::Transform& at = killer ? killer->transform() : player->transform();
    engine::SceneObject* copy = engine().Instantiate(mark, at.position(), at.rotation());
    auto* shown = copy ? copy->GetComponent<DeathMark>() : nullptr;
    if (!shown) return;
    const engine::SpriteRenderer* picture = killer ? killer->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (picture) {
        // Must come before ShowKiller, which divides the rim offsets by this scale.
        copy->transform().SetLocalScale(killer->transform().lossyScale());
        shown->ShowKiller(*picture);
    } else {
        // Also reached when a killer was found but has no sprite renderer; the mark then stands at
        // the killer's place.
        shown->ShowMelt();
    }
    lastMark = copy;
}

void DeathFeedback::Update() {
    if (shakeStart_ < 0) return;
    const float t = static_cast<float>(engine::Time::realtimeSinceStartup() - shakeStart_);
    // Leaving here for a zero shakeSeconds also keeps it out of the division below.
    if (t >= shakeSeconds || shakeSeconds <= 0) {
        shakeStart_ = -1;
        SetShake({});
        return;
    }
    // A fixed wobble, not the game's random source, which the run's replay depends on.
    const float left = 1 - t / shakeSeconds;
    // Squaring makes the shake die away quickly: halfway through, an amplitude of 0.05 is down to
    // 0.0125.
    const float a = shakeAmplitude * left * left;
    SetShake({a * engine::Maths::Sin(t * 97.0f), a * 0.8f * engine::Maths::Cos(t * 71.0f)});
}

void DeathFeedback::SetShake(engine::Vec2 offset) {
    if (engine::Camera* camera = engine::Camera::main()) camera->pictureOffset = offset;
}
