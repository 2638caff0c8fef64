/*
 * Flies small penguins onto a bar in canvas space and keeps references to them until they leave
 * it. A rescue adds one at the next place. The end of a level slides them to the end point, from
 * where each jumps to the currency point, bumps the HUD counter and is destroyed. The subscribed
 * end event drops them out of view instead, and a revive lifts the same ones back.
 */
#include "rescue/PenguinsOnBar.h"

#include <cmath>

#include "core/GameManager.h"
#include "hud/GameUIController.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"

engine::Ref<PenguinsOnBar> PenguinsOnBar::Instance;

void PenguinsOnBar::Awake() {
    Instance = this;
    GameManager::END_EVENT.Subscribe(this, &PenguinsOnBar::KillRemainingPenguins);
    subscribed_ = true;
}

// Takes the handler off the event so that it is not called on a disabled component; the flag keeps
// this to one removal per Awake.
void PenguinsOnBar::OnDisable() {
    if (subscribed_) GameManager::END_EVENT.Unsubscribe(this, &PenguinsOnBar::KillRemainingPenguins);
    subscribed_ = false;
}

// Skips references whose penguin is gone, so the result can be smaller than penguins.size().
int PenguinsOnBar::count() const {
    int n = 0;
    for (const auto& p : penguins)
        if (p) ++n;
    return n;
}

void PenguinsOnBar::SpawnSavedPenguin(engine::Vec2 pos) {
    if (penguinTemplates.empty()) return;
    auto* bar = GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = engine::Canvas::RootOf(*gameObject());
    engine::Camera* cam = engine::Camera::main();
    engine::Vec2 from{};
    // The world point goes to screen, then to canvas, then to an offset from the bar's centre.
    // Without a bar, canvas or camera the flight starts at offset zero.
    if (bar && canvas && cam) from = canvas->ScreenToCanvas(cam->WorldToScreenPoint(pos)) - bar->CanvasRect().center();
    const engine::Template& t = penguinTemplates[static_cast<size_t>(engine().random().Range(0, static_cast<int>(penguinTemplates.size())))];
    engine::SceneObject* copy = engine().Instantiate(t, {}, 0, transform());
    auto* rect = copy->GetComponent<engine::RectTransform>();
    if (!rect) return;
    rect->anchoredPosition = from;
    engine::Vec2 to = startPoint ? startPoint->anchoredPosition : engine::Vec2{};
    // Counted before the new penguin is added: with two on the bar and spacing 46 it lands 92
    // units right of the start point.
    to.x += spacing * static_cast<float>(count());
    engine::Tween::MoveAnchored(rect, to, 0.7f);
    engine::Tween::Scale(copy, engine::Vec2{1, 1}, 0.7f);
    penguins.push_back(rect);
}

void PenguinsOnBar::OnLevelEnded() {
    const float endX = endPoint ? endPoint->anchoredPosition.x : 0;
    for (const auto& ref : penguins) {
        engine::RectTransform* p = ref.Get();
        if (!p) continue;
        // Grows with the distance left, 300 units giving 0.3, so the penguins nearest the end
        // arrive and jump first.
        const float d = std::fabs(endX - p->anchoredPosition.x) * 0.001f;
        // The callback holds Refs, not raw pointers, as either object may be destroyed before the
        // tween ends.
        engine::Ref<PenguinsOnBar> me = this;
        engine::Ref<engine::RectTransform> keep = ref;
        engine::Tween::MoveAnchoredX(p, endX, d).OnComplete([me, keep] {
            if (PenguinsOnBar* self = me.Get()) self->Jump(keep);
        });
    }
}

void PenguinsOnBar::Jump(engine::Ref<engine::RectTransform> p) {
    engine::RectTransform* rect = p.Get();
    if (!rect) return;
    engine::Vec2 target = rect->anchoredPosition + engine::Vec2{0, 400};
    if (auto* bar = GetComponent<engine::RectTransform>())
        if (engine::RectTransform* c = currencyPoint.Get()) target = c->CanvasRect().center() - bar->CanvasRect().center();
    engine::Ref<PenguinsOnBar> me = this;
    engine::Tween::MoveAnchored(rect, target, 0.5f).OnComplete([me, p] {
        PenguinsOnBar* self = me.Get();
        if (!self) return;
        if (GameUIController* hud = GameUIController::Instance.Get()) hud->BumpCurrency();
        // Searches by reference because indexes shift as other penguins finish their jumps.
        for (size_t i = 0; i < self->penguins.size(); ++i)
            if (self->penguins[i] == p) {
                self->penguins.erase(self->penguins.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        if (engine::RectTransform* r = p.Get()) self->engine().Destroy(r->gameObject());
    });
}

// Only moves them: they stay in penguins, which lets OnPenguinsRevived bring them back.
void PenguinsOnBar::KillRemainingPenguins() {
    for (const auto& ref : penguins)
        if (engine::RectTransform* p = ref.Get())
            engine::Tween::MoveAnchoredY(p, -2500, std::fabs(p->anchoredPosition.x) * 0.02f).SetRealTime();
}

void PenguinsOnBar::OnPenguinsRevived() {
    for (const auto& ref : penguins)
        if (engine::RectTransform* p = ref.Get())
            engine::Tween::MoveAnchoredY(p, -10, std::fabs(p->anchoredPosition.x) * 0.2f).SetRealTime();
}
