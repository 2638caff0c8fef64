#include "content/gameplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/gameplay/GameplayScene.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/hazards/Powerup.h"
#include "game/hazards/WallObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "game/core/ScreenBounds.h"

namespace content {

namespace {

// Half the height of a killer and of the penguin, plus a margin, in world units.
constexpr float kKillerHalf = 0.55f;
constexpr float kMargin = 0.25f;
// Seconds of game time a crossing takes, about.
constexpr float kCrossing = 0.26f;
// Real seconds between the end of a run and the next one.
constexpr double kRestartDelay = 1.5;

// Half the penguin's width, and how far apart a killer and the penguin must stand not to touch.
constexpr float kPenguinHalfWidth = 0.4f;
constexpr float kLaneReach = 0.95f;

struct BotState {
    AutoplaySettings settings;
    double endedAt = -1;
    // Game time the current run was first seen playing (-1: not yet), and runs seen so far.
    double runFrom = -1;
    long long runs = 0;
};

// Seconds until a killer on the side first reaches the penguin's height; a large number if none.
float KillerArrival(int side, float py, float halfHeight) {
    float first = 1e9f;
    for (const auto& ref : GameManager::Obstacles) {
        engine::SceneObject* o = ref.Get();
        if (!o || !o->activeInHierarchy()) continue;
        const engine::Vec2 p = o->transform().position();
        if ((p.x < 0 ? -1 : 1) != side) continue;
        const float v = GameManager::DIFFICULTY_SPEED();
        const float bottom = p.y - kKillerHalf, top = p.y + kKillerHalf;
        if (top < py - halfHeight - kMargin) continue;  // gone by
        const float t = bottom > py + halfHeight + kMargin ? (bottom - py - halfHeight - kMargin) / v : 0;
        first = std::min(first, t);
    }
    return first;
}

// Whether a mid-wall will hold a crossing from this side so close to the lane that a killer
// arriving at killerAt still hits the penguin, and the wall is not in the way yet: then the
// only way out is to leave now.
bool WallTrap(engine::Engine& e, int side, float px, float py, float halfHeight, float killerAt) {
    // The engine's list of enabled walls: what is in play, without a walk over the scene.
    for (engine::Component* c : e.Registry<WallObstacle>().items()) {
        auto* wall = static_cast<WallObstacle*>(c);
        auto* box = wall->GetComponent<engine::BoxCollider>();
        if (!box || wall->Speed <= 0) continue;
        const engine::Vec2 at = wall->transform()->position();
        const engine::Vec2 scale = wall->transform()->localScale();
        const float halfW = box->size.x * scale.x * 0.5f, halfH = box->size.y * scale.y * 0.5f;
        const float nearEdge = side < 0 ? at.x - halfW : at.x + halfW;
        const float heldX = nearEdge + static_cast<float>(side) * kPenguinHalfWidth;
        if (std::fabs(heldX - px) >= kLaneReach) continue;  // held clear of the lane: safe there
        const float bottom = at.y - halfH, top = at.y + halfH;
        if (bottom <= py + halfHeight) continue;  // already level with the penguin (or past)
        const float from = (bottom - py - halfHeight) / wall->Speed;
        const float to = (top - py + halfHeight) / wall->Speed;
        if (from < killerAt + kCrossing && to > killerAt) return true;
    }
    return false;
}

// Whether a killer on the side (-1 left, +1 right) will overlap the penguin's height at any
// moment between t0 and t1 seconds from now.
bool Danger(int side, float py, float halfHeight, float t0, float t1) {
    for (const auto& ref : GameManager::Obstacles) {
        engine::SceneObject* o = ref.Get();
        if (!o || !o->activeInHierarchy()) continue;
        const engine::Vec2 p = o->transform().position();
        if ((p.x < 0 ? -1 : 1) != side) continue;
        const float v = GameManager::DIFFICULTY_SPEED();
        const float top = p.y + kKillerHalf - v * t0;     // its top at the start of the window
        const float bottom = p.y - kKillerHalf - v * t1;  // its bottom at the end
        if (bottom < py + halfHeight + kMargin && top > py - halfHeight - kMargin) return true;
    }
    return false;
}

void Tap(engine::Engine& e) {
    auto& input = e.Service<engine::Input>();
    auto& screen = e.Service<engine::Screen>();
    // Low in the middle of the screen, away from the HUD's controls.
    const engine::Vec2 at{screen.width() * 0.5f, screen.height() * 0.3f};
    input.SetPointerPosition(at);
    input.QueuePress(at);
}

// "frame F, S s": where a run's start or end fell, for a soak's log.
std::string Stamp(engine::Engine& e) {
    return "frame " + std::to_string(e.clock().frameCount()) + ", " + std::to_string(e.clock().unscaledTime()) + " s";
}

void Step(BotState& state, engine::Engine& e) {
    GameManager* gm = GameManager::Instance.Get();
    auto* scenes = engine::SceneManager::Current();
    if (!gm || !scenes || !scenes->GetSceneByBuildIndex(kGameplayScene)) return;
    const eGameState s = GameManager::GAME_STATE();
    const bool logs = state.settings.dieAfter > 0;
    if (s == eGameState::gameOver) {
        const double now = e.clock().unscaledTime();
        if (state.endedAt < 0) {
            state.endedAt = now;
            if (logs && state.runFrom >= 0)
                engine::Log::Info("autoplay: run " + std::to_string(state.runs) + " ended at " + Stamp(e) + " after " +
                                  std::to_string(e.clock().time() - state.runFrom) + " s of game time");
            state.runFrom = -1;
        }
        if (now - state.endedAt >= kRestartDelay) {
            state.endedAt = -1;
            // The end page's restart button, pressed as a player would: a press is input, so a
            // recorded bot run replays its restarts without the bot.
            std::string failure;
            if (!e.Service<engine::UISystem>().Click("EndRestart", failure)) scenes->LoadScene(kGameplayScene);
        }
        return;
    }
    state.endedAt = -1;
    if (s != eGameState::playing || engine::Time::timeScale() == 0) return;
    if (state.runFrom < 0) {
        state.runFrom = e.clock().time();
        ++state.runs;
        if (logs) engine::Log::Info("autoplay: run " + std::to_string(state.runs) + " started at " + Stamp(e));
    }
    // Past its time the run is left to end by itself: a killer or the lava comes for the penguin.
    if (logs && e.clock().time() - state.runFrom >= state.settings.dieAfter) return;
    if (GameManager::GAME_POWER_MODE() == eGamePowerMode::JumpUpwards) return;
    engine::SceneObject* player = gm->_player.Get();
    if (!player || player->markedForDestroy()) return;
    auto* input = player->GetComponent<PlayerInput>();
    auto* movement = player->GetComponent<PlayerMovement>();
    if (!input || !movement || !movement->isEndOfMovement()) return;

    const float py = player->transform().position().y;
    const float half = movement->Height() * 0.5f;
    const int side = input->preDir();
    const int other = -side;
    const float scale = player->transform().localScale().x;
    const float full = movement->originalSize;

    if (movement->isOnWall) {
        // Held by a wall mid-shaft: safe from the killers; turn back only if the way on leads
        // into one and the way back does not.
        if (Danger(side, py, half, 0, kCrossing + 0.3f) && !Danger(other, py, half, 0, kCrossing + 0.3f)) Tap(e);
        return;
    }
    if (!movement->canMove) return;

    // Where the penguin rests, a killer about to arrive sends it across; a lava rest ends as
    // soon as the ice side is clear for the arrival, and sooner when it has melted a lot.
    const bool onLava = side == 1;
    const bool meltsHere = GameManager::GAME_POWER_MODE() == eGamePowerMode::ChangeToLava ? !onLava
                           : GameManager::GAME_POWER_MODE() == eGamePowerMode::IceCavePortal ? false
                                                                                             : onLava;
    const bool threatened = Danger(side, py, half, 0, 0.12f);
    const bool otherClear = !Danger(other, py, half, kCrossing * 0.6f, kCrossing + 0.35f);
    if (threatened) {
        if (otherClear || !Danger(other, py, half, 0, kCrossing)) Tap(e);
        return;
    }
    // A killer on the way down here and a wall about to close the way across before it comes.
    const float killerAt = KillerArrival(side, py, half);
    if (killerAt < 1.5f && otherClear && WallTrap(e, side, player->transform().position().x, py, half, killerAt)) {
        Tap(e);
        return;
    }
    // A power-up about to cross the penguin's height in the middle of the shaft: go and meet it.
    for (engine::Component* c : e.Registry<Powerup>().items()) {
        auto* p = static_cast<Powerup*>(c);
        const float dy = p->transform()->position().y - py;
        const float reach = p->Speed > 0 ? dy / p->Speed : 1;
        if (reach > 0.09f && reach < 0.16f && otherClear) {
            Tap(e);
            return;
        }
    }
    if (meltsHere) {
        // The smaller the penguin, the narrower the gap it takes on the ice side; with a moment
        // of melting left it goes whatever comes.
        const bool gap = scale < full * 0.45f && !Danger(other, py, half, kCrossing * 0.8f, kCrossing + 0.1f);
        const bool desperate = scale < full * 0.12f;
        if (otherClear || gap || desperate) Tap(e);
    }
}

}  // namespace

engine::RunnerReport::AutoplayBot MakeAutoplayBot(AutoplaySettings settings) {
    auto state = std::make_shared<BotState>();
    state->settings = settings;
    return [state](engine::Engine& e) { Step(*state, e); };
}

}  // namespace content
