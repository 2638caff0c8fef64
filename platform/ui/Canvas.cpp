#include "platform/ui/Canvas.h"

#include <algorithm>

#include <cmath>

#include "platform/core/Maths.h"
#include "platform/input/Screen.h"
#include "platform/object/SceneObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/UISystem.h"

namespace engine {

namespace {

Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }

float GroupAlpha(const SceneObject& object, float parentAlpha) {
    auto* group = object.GetComponent<CanvasGroup>();
    return group && group->enabled() ? parentAlpha * Mathf::Clamp01(group->alpha) : parentAlpha;
}

// The same placement RectTransform::CanvasRect computes, from an already known parent rect.
Rect ChildRect(const Rect& p, const RectTransform& rt, Vec2& anchorRef) {
    Vec2 aMin{p.x + rt.anchorMin.x * p.width, p.y + rt.anchorMin.y * p.height};
    Vec2 aMax{p.x + rt.anchorMax.x * p.width, p.y + rt.anchorMax.y * p.height};
    anchorRef = {aMin.x + (aMax.x - aMin.x) * rt.pivot.x, aMin.y + (aMax.y - aMin.y) * rt.pivot.y};
    Vec2 size{aMax.x - aMin.x + rt.sizeDelta.x, aMax.y - aMin.y + rt.sizeDelta.y};
    Vec2 pivotPoint = anchorRef + rt.anchoredPosition;
    return {pivotPoint.x - rt.pivot.x * size.x, pivotPoint.y - rt.pivot.y * size.y, size.x, size.y};
}

}  // namespace

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    float w = Maths::Log2(screen.x / referenceResolution.x);
    float h = Maths::Log2(screen.y / referenceResolution.y);
    return Maths::Exp2(Mathf::LerpUnclamped(w, h, Mathf::Clamp01(matchWidthOrHeight)));
}

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

const CanvasNode* Canvas::FindNode(const SceneObject& object) const {
    for (const CanvasNode& node : nodes_)
        if (node.object == &object) return &node;
    return nullptr;
}

void Canvas::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    engine().Service<UISystem>().Register(this);
    engine().Service<RenderSystem>().AddOverlay(this);
    registered_ = true;
}

void Canvas::OnDisable() {
    if (auto* ui = engine().FindService<UISystem>()) ui->Unregister(this);
    if (auto* render = engine().FindService<RenderSystem>()) render->RemoveOverlay(this);
    registered_ = false;
}

void Canvas::OnDestroy() {
    if (registered_) OnDisable();
}

void Canvas::UpdateLayout() {
    nodes_.clear();
    RectTransform* rt = rectTransform();
    if (!rt || !gameObject()->activeInHierarchy()) return;
    Screen& screen = engine().Service<Screen>();
    Vec2 screenSize{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    auto* scaler = GetComponent<CanvasScaler>();
    scale_ = scaler && scaler->enabled() ? scaler->ScaleFor(screenSize) : 1.0f;
    if (!(scale_ > 0)) scale_ = 1;

    Rect root{0, 0, screenSize.x / scale_, screenSize.y / scale_};
    rt->SetRootRect(root);
    Vec2 pivot{root.width * rt->pivot.x, root.height * rt->pivot.y};
    // World positions of UI objects are screen pixels.
    transform()->SetLocalScale({scale_, scale_});
    transform()->SetLocalRotation(0);
    transform()->SetPosition(pivot * scale_);

    const float alpha = GroupAlpha(*gameObject(), 1);
    nodes_.push_back({gameObject(), rt, root, Affine2{}, alpha});
    if (auto* grid = GetComponent<GridLayout>(); grid && grid->enabled()) grid->Apply({root.width, root.height});
    for (Transform* child : transform()->children()) Visit(child->gameObject(), root, pivot, Affine2{}, rt, alpha);
    // Headroom for elements that join in play (a row of rescued penguins): the list then grows
    // here, at the load's first pass, and not on the pass after a rescue.
    constexpr size_t kNodeHeadroom = 64;
    if (nodes_.capacity() < nodes_.size() + kNodeHeadroom) nodes_.reserve(nodes_.size() * 2 + kNodeHeadroom);
}

void Canvas::Visit(SceneObject* object, const Rect& parentRect, Vec2 parentPivot, const Affine2& parentMatrix,
                   RectTransform* parentRt, float parentAlpha) {
    if (!object->activeSelf() || object->markedForDestroy()) return;
    Transform& t = object->transform();
    RectTransform* rt = object->GetComponent<RectTransform>();
    Rect rect = parentRect;
    Vec2 pivot = parentPivot;
    if (rt) {
        Vec2 anchorRef;
        ChildRect(parentRect, *rt, anchorRef);
        Vec2 local = t.localPosition();
        bool fromTransform = rt->hasSynced_ ? (local != rt->synced_.local || t.parent() != rt->synced_.parent)
                                            : (local != Vec2{} && rt->anchoredPosition == Vec2{});
        if (fromTransform) rt->anchoredPosition = parentPivot + local - anchorRef;
        Vec2 expected = anchorRef + rt->anchoredPosition - parentPivot;
        t.SetLocalPosition(expected);
        rt->synced_ = {expected, t.parent()};
        rt->hasSynced_ = true;
        rect = ChildRect(parentRect, *rt, anchorRef);
        pivot = {rect.x + rect.width * rt->pivot.x, rect.y + rect.height * rt->pivot.y};
    }
    Affine2 local = Translation(pivot) * Affine2::TRS({}, t.localRotation(), t.localScale()) * Translation(-pivot);
    Affine2 matrix = parentMatrix * local;
    const float alpha = GroupAlpha(*object, parentAlpha);
    nodes_.push_back({object, rt, rect, matrix, alpha});
    if (auto* grid = object->GetComponent<GridLayout>(); grid && grid->enabled()) grid->Apply({rect.width, rect.height});
    for (Transform* child : t.children()) Visit(child->gameObject(), rect, pivot, matrix, rt ? rt : parentRt, alpha);
}

Affine2 Canvas::NodeToScreen(const CanvasNode& node) const {
    Affine2 s{scale_, 0, 0, scale_, 0, 0};
    return s * node.matrix;
}

void Canvas::SubmitOverlay(DrawList& list) {
    // A nested canvas is drawn by its root.
    if (!isRootCanvas()) return;
    if (freshLayout_)
        freshLayout_ = false;
    else
        UpdateLayout();
    for (const CanvasNode& node : nodes_) {
        Affine2 toScreen = NodeToScreen(node);
        // Text is rasterised at the size it is seen: canvas scale times the element's scale.
        float pixelScale = std::sqrt(std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c));
        for (auto& c : node.object->components()) {
            auto* g = c->As<Graphic>();
            if (!g || !g->isActiveAndEnabled()) continue;
            Vec2 pivot = node.rect ? Vec2{node.canvasRect.x + node.canvasRect.width * node.rect->pivot.x,
                                          node.canvasRect.y + node.canvasRect.height * node.rect->pivot.y}
                                   : node.canvasRect.center();
            UIDrawContext context(list, toScreen, node.canvasRect, pivot, sortingOrder, pixelScale, node.alpha);
            g->Populate(context);
        }
    }
}

// --- drawing ----------------------------------------------------------------------------------

void UIDrawContext::AddQuad(const Vec2 corners[4], const Vec2 uv[4], const Texture* texture, Color color) {
    color.a *= alpha_;
    if (color.a <= 0) return;
    DrawItem item;
    item.space = DrawItem::Space::Screen;
    item.texture = texture;
    for (int i = 0; i < 4; ++i) {
        item.corners[i] = toScreen_.Apply(corners[i]);
        item.uv[i] = uv[i];
    }
    item.color = color;
    item.order = order_;
    list_.Add(item);
}

void UIDrawContext::AddRect(const Rect& r, const Rect& uv, const Texture* texture, Color color) {
    if (r.width <= 0 || r.height <= 0) return;
    const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    // v runs down the stored image, so the rectangle's bottom takes the region's bottom row.
    const Vec2 uvs[4] = {{uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}, {uv.x, uv.y}};
    AddQuad(corners, uvs, texture, color);
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

}  // namespace engine
