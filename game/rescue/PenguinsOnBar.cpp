#include "game/rescue/PenguinsOnBar.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/core/GameManager.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/tween/Spline.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"

engine::Ref<PenguinsOnBar> PenguinsOnBar::Instance;
engine::Event<> PenguinsOnBar::PENGUIN_LANDED_EVENT;

namespace {

// Moves an element so its pivot sits on a canvas point, whatever its anchors and parent.
void PlaceAt(engine::RectTransform& rect, engine::Vec2 canvasPoint) {
    rect.SetAnchoredPosition(rect.anchoredPosition() + (canvasPoint - rect.PivotPoint()));
}

// The anchored position that puts an element's pivot on a canvas point.
engine::Vec2 AnchoredFor(const engine::RectTransform& rect, engine::Vec2 canvasPoint) {
    return rect.anchoredPosition() + (canvasPoint - rect.PivotPoint());
}

}  // namespace

void PenguinsOnBar::Awake() {
    Instance = this;
    if (!subscribed_) {
        GameManager::END_EVENT.Subscribe(this, &PenguinsOnBar::KillRemainingPenguins);
        subscribed_ = true;
    }
    if (!toldSubscribed_) {
        GameManager::SAVED_PENGUIN_EVENT.Subscribe(this, &PenguinsOnBar::OnPenguinSaved);
        GameManager::PENGUINS_REVIVED_EVENT.Subscribe(this, &PenguinsOnBar::OnRevived);
        toldSubscribed_ = true;
    }
}

void PenguinsOnBar::OnDisable() {
    if (subscribed_) GameManager::END_EVENT.Unsubscribe(this, &PenguinsOnBar::KillRemainingPenguins);
    subscribed_ = false;
}

void PenguinsOnBar::OnDestroy() {
    // Their jumps will not land now; the fish of a completed level still reaches the store.
    GameManager* gm = GameManager::Instance.Get();
    for (; owed_ > 0; --owed_)
        if (gm) gm->AddCurrency(-50);
    penguins.clear();
    landings_.clear();
    if (!toldSubscribed_) return;
    GameManager::SAVED_PENGUIN_EVENT.Unsubscribe(this, &PenguinsOnBar::OnPenguinSaved);
    GameManager::PENGUINS_REVIVED_EVENT.Unsubscribe(this, &PenguinsOnBar::OnRevived);
    toldSubscribed_ = false;
}

void PenguinsOnBar::OnPenguinSaved(engine::Vec2 pos) {
    if (Instance.Get() == this) SpawnSavedPenguin(pos);
}

void PenguinsOnBar::OnRevived() {
    if (Instance.Get() == this) OnPenguinsRevived();
}

void PenguinsOnBar::Start() {
    for (const engine::Template& t : penguinTemplates) engine().Stock(t, readyPerLook, transform());
    BuildJumpPoints();
    // The jump's path storage is made now; each jump sets the same points again.
    if (jumpPoints.size() >= 4) jumpPath_.Set(jumpPoints);
    cam = engine::Camera::main();
    // A level's worth of rescues without growing in play: the lists, and the bar's end, which
    // takes every penguin as the level ends.
    penguins.reserve(kPenguinsReserved);
    landings_.reserve(kPenguinsReserved);
    transform()->ReserveChildren(kPenguinsReserved + 8);  // with the bar's own marks
    if (engine::RectTransform* end = endPoint.Get()) end->transform()->ReserveChildren(kPenguinsReserved);
}

void PenguinsOnBar::BuildJumpPoints() {
    engine::RectTransform* end = endPoint.Get();
    engine::RectTransform* coin = currencyPoint.Get();
    if (!end || !coin) return;
    const engine::Vec2 e = end->PivotPoint();
    const engine::Vec2 c = coin->PivotPoint();
    // Up and over: the raised point sits above the counter, just past the bar's end.
    jumpPoints = {e, e, {e.x + 50, c.y + 50}, c, c};
}

int PenguinsOnBar::count() const {
    int n = 0;
    for (const auto& p : penguins)
        if (p) ++n;
    return n;
}

int PenguinsOnBar::Sitting() const {
    int n = 0;
    for (const auto& ref : penguins)
        if (engine::RectTransform* p = ref.Get())
            if (p->transform()->parent() == transform()) ++n;
    return n;
}

void PenguinsOnBar::SpawnSavedPenguin(engine::Vec2 pos) {
    if (penguinTemplates.empty()) return;
    const int slot = Sitting();
    const auto pick = static_cast<size_t>(engine().random().Range(0, static_cast<int>(penguinTemplates.size())));
    engine::SceneObject* copy = engine().Instantiate(penguinTemplates[pick], {}, 0, transform());
    auto* rect = copy ? copy->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;

    // It starts where the rescue happened on the screen.
    engine::Canvas* canvas = engine::Canvas::RootOf(*gameObject());
    engine::Camera* view = cam.Get() ? cam.Get() : engine::Camera::main();
    if (canvas && view) PlaceAt(*rect, canvas->ScreenToCanvas(view->WorldToScreenPoint(pos)));

    engine::Vec2 to{0, kRestY};
    if (engine::RectTransform* start = startPoint.Get()) to = AnchoredFor(*rect, start->PivotPoint());
    // Later penguins queue up behind the first ones, but never past the end of the bar.
    float offset = spacing * static_cast<float>(slot);
    if (engine::RectTransform* end = endPoint.Get())
        offset = std::min(offset, std::max(0.0f, AnchoredFor(*rect, end->PivotPoint()).x - to.x - spacing));
    to.x += offset;
    engine::Tween::MoveAnchored(rect, to, kFlySeconds);
    engine::Tween::Scale(copy, engine::Vec2{1, 1}, kFlySeconds);
    penguins.push_back(rect);
    landings_.emplace_back(rect, to);
}

engine::Vec2 PenguinsOnBar::LandingOf(const engine::Ref<engine::RectTransform>& p) const {
    for (const auto& [penguin, at] : landings_)
        if (penguin == p) return at;
    const engine::RectTransform* r = p.Get();
    return r ? r->anchoredPosition() : engine::Vec2{};
}

void PenguinsOnBar::OnLevelEnded() {
    engine::RectTransform* end = endPoint.Get();
    if (!end) return;
    for (const auto& ref : penguins) {
        engine::RectTransform* p = ref.Get();
        if (!p || p->transform()->parent() == end->transform()) continue;  // already on its way
        // A penguin still flying in goes on from where it is.
        engine::Tween::Cancel(p->gameObject());
        p->transform()->SetLocalScale({1, 1});
        p->transform()->SetParent(end->transform(), true);
        p->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // The layout reads the new place from the Transform, so the slide starts from it.
        if (engine::Canvas* canvas = engine::Canvas::RootOf(*gameObject())) canvas->UpdateLayout();
        const float d = std::fabs(p->anchoredPosition().x) * kSlideSecondsPerUnit;
        ++owed_;
        engine::Ref<PenguinsOnBar> me = this;
        engine::Tween::MoveAnchoredX(p, 0, d).OnComplete([me, ref] {
            if (PenguinsOnBar* self = me.Get()) self->Jump(ref);
        });
    }
}

void PenguinsOnBar::Jump(engine::Ref<engine::RectTransform> p) {
    engine::RectTransform* rect = p.Get();
    if (!rect) return;
    if (jumpPoints.size() < 4) BuildJumpPoints();
    // One path serves every jump in flight: they all follow the same points, and setting it
    // again reuses its storage.
    jumpPath_.Set(jumpPoints);
    engine::Ref<PenguinsOnBar> me = this;
    engine::Tween::Value(rect->gameObject(), 0, 1, kJumpSeconds, [p, me](float u) {
        engine::RectTransform* r = p.Get();
        PenguinsOnBar* self = me.Get();
        if (r && self && self->jumpPath_.valid()) PlaceAt(*r, self->jumpPath_.Evaluate(u));
    }).OnComplete([me, p] {
        if (PenguinsOnBar* self = me.Get()) self->Landed(p);
    });
}

void PenguinsOnBar::Landed(const engine::Ref<engine::RectTransform>& p) {
    auto it = std::find(penguins.begin(), penguins.end(), p);
    if (it == penguins.end()) return;  // paid already
    penguins.erase(it);
    if (owed_ > 0) --owed_;
    landings_.erase(std::remove_if(landings_.begin(), landings_.end(), [&](const auto& l) { return l.first == p; }),
                    landings_.end());
    PENGUIN_LANDED_EVENT.Raise();
    if (engine::RectTransform* r = p.Get()) engine().Destroy(r->gameObject());
}

void PenguinsOnBar::KillRemainingPenguins() {
    for (const auto& ref : penguins)
        if (engine::RectTransform* p = ref.Get())
            engine::Tween::MoveAnchoredY(p, kDropY, std::fabs(p->anchoredPosition().x) * kDropSecondsPerUnit).SetRealTime();
}

void PenguinsOnBar::OnPenguinsRevived() {
    engine::RectTransform* end = endPoint.Get();
    for (const auto& ref : penguins)
        if (engine::RectTransform* p = ref.Get()) {
            // Still dropping, perhaps: the climb back replaces the fall.
            engine::Tween::Cancel(p->gameObject());
            if (end && p->transform()->parent() == end->transform()) {
                // It was on its way to the counter when the run ended: it goes on and pays.
                Jump(ref);
                continue;
            }
            // One rescued just before the end may still have been flying in, part grown: it
            // is put where it was going, at full size, before it climbs back.
            p->transform()->SetLocalScale({1, 1});
            p->SetAnchoredPosition({LandingOf(ref).x, p->anchoredPosition().y});
            engine::Tween::MoveAnchoredY(p, kRestY, std::fabs(p->anchoredPosition().x) * kReturnSecondsPerUnit).SetRealTime();
        }
}

