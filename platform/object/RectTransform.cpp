#include "platform/object/RectTransform.h"

#include "platform/object/SceneObject.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* r = p->gameObject()->GetComponent<RectTransform>()) return r;
    return nullptr;
}

Rect RectTransform::CanvasRect() const {
    if (isRoot_) return root_;
    RectTransform* parent = parentRect();
    Rect p = parent ? parent->CanvasRect() : Rect{0, 0, 1080, 1920};
    Vec2 aMin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    Vec2 aMax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    Vec2 pivotPoint{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                    aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
    return {pivotPoint.x - pivot.x * size.x, pivotPoint.y - pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::PivotPoint() const {
    Rect r = CanvasRect();
    return {r.x + pivot.x * r.width, r.y + pivot.y * r.height};
}

}  // namespace engine
