/*
 * Scrolls two tiles, a transition piece and a column of decorations by the same step each frame.
 * The difficulty event only records the wanted art and raises a flag; the visible change happens
 * in Update, when a tile wraps. Three flags carry the change from one wrap to the next, so the
 * order in which Update tests them matters. The decorations wrap one by one, independently of the
 * tiles.
 */
#include "game/hazards/BackgroundScrollSwitching.h"

#include <algorithm>
#include <utility>

#include "game/core/DifficultyManager.h"
#include "game/core/ScreenBounds.h"
#include "platform/object/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"

void BackgroundScrollSwitching::Awake() {
    DifficultyManager::DIFFICULTY_CHANGE_EVENT.Subscribe(this, &BackgroundScrollSwitching::OnDifficultyChange);
}

void BackgroundScrollSwitching::OnDestroy() {
    DifficultyManager::DIFFICULTY_CHANGE_EVENT.Unsubscribe(this, &BackgroundScrollSwitching::OnDifficultyChange);
}

// Draws from scenery_ and not from the engine's shared random source, which would shift the draws
// of the run.
float BackgroundScrollSwitching::RandomX() {
    float e = ScreenBounds::GetScreenMaxEdgePoint();
    return scenery_.Range(e, -e);
}

// Without a camera the size counts as 5. That gives a tile step of 10, so tiles wrap at y -10, and
// decorations start at y 7, 10, 13 and so on.
void BackgroundScrollSwitching::Start() {
    engine::Camera* camera = engine::Camera::main();
    float size = camera ? camera->orthographicSize : 5;
    topBorderPos = 2 * size;
    ObjectsPos = size + kObjectsStartAbove;
    if (transition && background_1) transition->transform().SetLocalScale(background_1->transform().localScale());
    if (!objectsParent) return;
    const auto& children = objectsParent->transform().children();
    objectsLoop = static_cast<int32_t>(children.size());
    for (engine::Transform* child : children) {
        child->SetPosition({RandomX(), ObjectsPos});
        ObjectsPos += kObjectSpacing;
    }
    // The loop above places the children in rising order, so the last child is the highest and the
    // next one to wrap goes above it.
    if (!children.empty()) m_lastObj = children.back()->gameObject();
}

void BackgroundScrollSwitching::Update() {
    const engine::Vec2 step{0, engine::Time::deltaTime() * static_cast<float>(speed)};
    for (const auto* piece : {&background_1, &background_2, &transition})
        if (*piece) (*piece)->transform().Translate(step);
    if (objectsParent)
        for (engine::Transform* child : objectsParent->transform().children()) {
            child->Translate(step);
            // A decoration that has sunk a full tile step goes above the highest one and becomes
            // the highest itself, so several can wrap in one frame without landing on each other.
            if (child->position().y <= -topBorderPos) {
                float top = m_lastObj ? m_lastObj->transform().position().y : topBorderPos;
                child->SetPosition({RandomX(), top + kObjectSpacing});
                m_lastObj = child->gameObject();
            }
        }
    // Without both tiles there is no wrap, and a pending art change waits.
    if (!background_1 || !background_2 || background_1->transform().position().y > -topBorderPos) return;
    // A wrap: the lower tile goes back on top.
    background_1->transform().SetPosition({0, topBorderPos});
    // Both tiles get fixed places instead of an added step, so the overshoot of a long frame can't
    // open a gap between them.
    background_2->transform().SetPosition({0, 0});
    // This test comes before the ShouldChange test, because ChangeBackground sets the flag again
    // for the following wrap. In the other order both steps would fall on one tile in the same
    // wrap, and the second tile would keep its old art.
    if (IsBackgroundChanged) {
        ShowCurrentArt(background_1.Get());
        IsBackgroundChanged = false;
    }
    if (ShouldChange) ChangeBackground();
    Switch();
}

void BackgroundScrollSwitching::ShowCurrentArt(engine::SceneObject* tile) {
    // Without art for the level (an empty list) the tile keeps what it shows.
    if (!tile || backgroundIDX < 1 || static_cast<size_t>(backgroundIDX) > bgs.size()) return;
    if (auto* renderer = tile->GetComponent<engine::SpriteRenderer>())
        renderer->sprite = bgs[static_cast<size_t>(backgroundIDX - 1)];
}

void BackgroundScrollSwitching::ChangeBackground() {
    ShowCurrentArt(background_1.Get());
    ShouldChange = false;
    IsBackgroundChanged = true;
}

// Runs last in a wrap, so the ShouldChange it sets is acted on one wrap later. With topBorderPos
// 10 the transition is put at 15, the upper edge of the tile at 10. One wrap later it has sunk to
// about 5, the seam between the old art below and the new art above.
void BackgroundScrollSwitching::Switch() {
    if (IsDifficultyChanged) {
        IsDifficultyChanged = false;
        if (transition) transition->transform().SetPosition({0, 1.5f * topBorderPos});
        ShouldChange = true;
    }
    std::swap(background_1, background_2);
}

void BackgroundScrollSwitching::OnDifficultyChange() {
    if (DifficultyManager::difficultyScale == backgroundIDX + 1) return;
    IsDifficultyChanged = true;
    // The index stays within 0 and bgs.size(). With three entries, level 2 gives 1 (the first
    // entry), level 4 gives 3, and level 9 also gives 3.
    backgroundIDX = std::clamp(DifficultyManager::difficultyScale - 1, 0, static_cast<int32_t>(bgs.size()));
}
