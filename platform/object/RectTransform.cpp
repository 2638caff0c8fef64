/*
 * Works out a UI element's rectangle in canvas space by recursing up through its ancestors, afresh
 * on every call since no result is cached.
 */
#include "platform/object/RectTransform.h"

#include "platform/object/SceneObject.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* r = p->gameObject()->GetComponent<RectTransform>()) return r;
    return nullptr;
}

void RectTransform::MarkLayout() {
    // With no object attached, a setter's new value is still stored but nothing is marked.
    if (SceneObject* o = gameObject()) o->transform().MarkLayout();
}

Rect RectTransform::CanvasRect() const {
    if (isRoot_) return root_;
    RectTransform* parent = parentRect();
    Rect p = parent ? parent->CanvasRect() : Rect{0, 0, 1080, 1920};
    Vec2 aMin{p.x + anchorMin_.x * p.width, p.y + anchorMin_.y * p.height};
    Vec2 aMax{p.x + anchorMax_.x * p.width, p.y + anchorMax_.y * p.height};
    Vec2 size{aMax.x - aMin.x + sizeDelta_.x, aMax.y - aMin.y + sizeDelta_.y};
    Vec2 pivotPoint{aMin.x + (aMax.x - aMin.x) * pivot_.x + anchoredPosition_.x,
                    aMin.y + (aMax.y - aMin.y) * pivot_.y + anchoredPosition_.y};
    // Size spreads around the pivot: with the default fields in a 1080 by 1920 parent at 0,0, the
    // pivot lands on 540,960 and the 100 by 100 rectangle starts at 490,910.
    return {pivotPoint.x - pivot_.x * size.x, pivotPoint.y - pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::PivotPoint() const {
    Rect r = CanvasRect();
    return {r.x + pivot_.x * r.width, r.y + pivot_.y * r.height};
}

}  // namespace engine
