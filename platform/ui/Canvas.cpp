/*
 * Lays out a canvas as a flat list of nodes, parents before children, and draws from that list.
 * UpdateLayout returns early when nothing changed, hands moved subtrees to PlaceMoved, or rebuilds
 * the list; both kinds of work go through Visit, which derives an element's placement and alpha
 * from its parent's node. The layout mark is state shared with the transforms, which raise its
 * flags on a change. SubmitOverlay gives each active graphic a UIDrawContext built from its node,
 * which turns canvas units into screen quads.
 */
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

// A missing or disabled group passes the parent's alpha on; clamping keeps a group at 1.5 from
// raising it.
float GroupAlpha(const CanvasGroup* group, float parentAlpha) {
    return group && group->enabled() ? parentAlpha * Mathf::Clamp01(group->alpha()) : parentAlpha;
}

// The same placement RectTransform::CanvasRect computes, from an already known parent rect.
Rect ChildRect(const Rect& p, const RectTransform& rt, Vec2& anchorRef) {
    // For a 100 x 200 parent at the origin, anchors and pivot at 0.5, sizeDelta 40 x 20 and
    // anchoredPosition (10, 0): anchorRef is (50, 100), the pivot point (60, 100) and the result
    // 40 x 20 at (40, 90).
    Vec2 aMin{p.x + rt.anchorMin().x * p.width, p.y + rt.anchorMin().y * p.height};
    Vec2 aMax{p.x + rt.anchorMax().x * p.width, p.y + rt.anchorMax().y * p.height};
    anchorRef = {aMin.x + (aMax.x - aMin.x) * rt.pivot().x, aMin.y + (aMax.y - aMin.y) * rt.pivot().y};
    Vec2 size{aMax.x - aMin.x + rt.sizeDelta().x, aMax.y - aMin.y + rt.sizeDelta().y};
    Vec2 pivotPoint = anchorRef + rt.anchoredPosition();
    return {pivotPoint.x - rt.pivot().x * size.x, pivotPoint.y - rt.pivot().y * size.y, size.x, size.y};
}

}  // namespace

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel: with match 0.5, ratios of 2 and 0.5 become
    // 1 and -1, which blend to 0 and a scale of 1, where a plain average would give 1.25.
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
    // UpdateLayout also calls this while no mark is held, so a later Awake must not acquire a
    // second one.
    if (!layoutMark_) {
        layoutMark_ = engine().AcquireLayoutMark();
        ownsMark_ = true;
    }
}

void Canvas::OnEnable() {
    MarkLayoutDirty();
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
    if (ownsMark_) engine().ReleaseLayoutMark(layoutMark_);
    layoutMark_ = nullptr;
    ownsMark_ = false;
}

void Canvas::UpdateLayout() {
    if (!layoutMark_) Awake();
    Screen& screen = engine().Service<Screen>();
    Vec2 screenSize{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    Transform* parent = transform()->parent();
    // A nested canvas is laid out by its root, whose mark its transforms carry: asked directly,
    // it always does the whole work.
    const bool root = !parent || isRootCanvas();
    auto* scaler = GetComponent<CanvasScaler>();
    float scale = scaler && scaler->enabled() ? scaler->ScaleFor(screenSize) : 1.0f;
    // Written as a negation so that a NaN scale falls back to 1 too.
    if (!(scale > 0)) scale = 1;
    if (root && !layoutMark_->structure && !transform()->placeDirty_ && screenSize == laidOutScreen_ &&
        parent == laidOutParent_ && scale == scale_) {
        // A grid's settings are plain fields: one changed since it was applied places its cells
        // again. (With the list unchanged, every grid listed is still there.)
        for (GridLayout* grid : grids_)
            if (grid->enabled() && grid->SettingsChanged()) grid->transform()->MarkLayout();
        // Tested after the grids, since marking one can raise this flag.
        if (!layoutMark_->moved) return;
        ++layoutPasses_;
        if (PlaceMoved()) {
            layoutMark_->moved = false;
            return;
        }
    }
    nodes_.clear();
    grids_.clear();
    RectTransform* rt = rectTransform();
    if (!rt || !gameObject()->activeInHierarchy()) {
        // No screen has this size, so the next call cannot take the short path above.
        laidOutScreen_ = {-1, -1};
        return;
    }
    ++layoutPasses_;
    visitMark_ = layoutMark_;
    if (!root)
        if (Canvas* top = RootOf(*gameObject())) visitMark_ = top->layoutMark_;
    transform()->layoutMark_ = visitMark_;
    scale_ = scale;

    // A 1080 x 2340 screen at scale 1.5 gives a root of 720 x 1560 units; a centred pivot is then
    // (360, 780) and its world position (540, 1170), the middle of the screen.
    Rect rootRect{0, 0, screenSize.x / scale_, screenSize.y / scale_};
    rt->SetRootRect(rootRect);
    Vec2 pivot{rootRect.width * rt->pivot().x, rootRect.height * rt->pivot().y};
    // World positions of UI objects are screen pixels.
    transform()->SetLocalScale({scale_, scale_});
    transform()->SetLocalRotation(0);
    transform()->SetPosition(pivot * scale_);

    // Node 0 is built by hand because Visit needs a parent node. Its matrix stays at the default:
    // NodeToScreen applies the canvas scale later.
    CanvasNode top;
    top.object = gameObject();
    top.rect = rt;
    top.canvasRect = rootRect;
    top.group = GetComponent<CanvasGroup>();
    top.grid = GetComponent<GridLayout>();
    top.alpha = GroupAlpha(top.group, 1);
    top.pivot = pivot;
    nodes_.push_back(top);
    ++nodesPlaced_;
    if (top.grid) grids_.push_back(top.grid);
    // The grid places its cells before the children are visited, because Visit reads their
    // placement.
    if (top.grid && top.grid->enabled()) top.grid->Apply({rootRect.width, rootRect.height});
    for (Transform* child : transform()->children()) Visit(child->gameObject(), 0);
    nodes_[0].end = static_cast<uint32_t>(nodes_.size());
    // Moves made by the pass itself are its own result.
    transform()->placeDirty_ = false;
    *layoutMark_ = LayoutMark{false, false};
    // A nested canvas placed its elements behind its root's back: the root's list needs a pass.
    if (!root) visitMark_->structure = true;
    laidOutScreen_ = screenSize;
    laidOutParent_ = parent;
    // Headroom for elements that join in play (a row of rescued penguins): the list then grows
    // here, at the load's first pass, and not on the pass after a rescue.
    constexpr size_t kNodeHeadroom = 64;
    if (nodes_.capacity() < nodes_.size() + kNodeHeadroom) nodes_.reserve(nodes_.size() * 2 + kNodeHeadroom);
}

bool Canvas::PlaceMoved() {
    visitMark_ = layoutMark_;
    // Node 0 is left out: a moved root fails UpdateLayout's test for the short path. If node 3
    // moved and its end is 7, Visit writes nodes 3 to 6 and the scan goes on at 7.
    for (size_t i = 1; i < nodes_.size();) {
        CanvasNode& node = nodes_[i];
        const size_t end = node.end;
        // A clean element moves the scan on by one, not to its end, because something below it may
        // have moved.
        if (!node.object->transform().placeDirty_) {
            ++i;
            continue;
        }
        rewriting_ = true;
        rewriteFailed_ = false;
        writeAt_ = i;
        rewriteEnd_ = end;
        Visit(node.object, node.parent);
        rewriting_ = false;
        if (rewriteFailed_ || writeAt_ != end) return false;
        i = end;
    }
    return true;
}

void Canvas::Visit(SceneObject* object, uint32_t parentIndex) {
    if (rewriteFailed_) return;
    Transform& t = object->transform();
    // Set before the activity test, so an inactive child that comes alive marks this canvas.
    t.layoutMark_ = visitMark_;
    // An inactive object gets no node and its descendants are not reached. During a rewrite this
    // leaves writeAt_ short of the old end, which PlaceMoved checks.
    if (!object->activeSelf() || object->markedForDestroy()) return;
    const CanvasNode& up = nodes_[parentIndex];
    // Copies, because a push_back here or in a deeper call can move nodes_ and leave the reference
    // dangling.
    const Rect parentRect = up.canvasRect;
    const Vec2 parentPivot = up.pivot;
    const Affine2 parentMatrix = up.matrix;
    const float parentAlpha = up.alpha;

    CanvasNode node;
    node.object = object;
    node.parent = parentIndex;
    if (rewriting_) {
        // The same elements in the same order: their parts are known.
        if (writeAt_ >= rewriteEnd_ || nodes_[writeAt_].object != object) {
            rewriteFailed_ = true;
            return;
        }
        const CanvasNode& known = nodes_[writeAt_];
        node.rect = known.rect;
        node.group = known.group;
        node.grid = known.grid;
    } else {
        node.rect = object->GetComponent<RectTransform>();
        node.group = object->GetComponent<CanvasGroup>();
        node.grid = object->GetComponent<GridLayout>();
        if (node.grid) grids_.push_back(node.grid);
    }
    RectTransform* rt = node.rect;
    Rect rect = parentRect;
    Vec2 pivot = parentPivot;
    if (rt) {
        Vec2 anchorRef;
        // Called just for anchorRef, which does not depend on anchoredPosition; the rectangle
        // follows once the position is settled.
        ChildRect(parentRect, *rt, anchorRef);
        Vec2 local = t.localPosition();
        // After a first sync, a local position or parent other than the recorded one means the
        // Transform changed. Before it there is no record, so a non-zero local position counts
        // only if anchoredPosition is still zero.
        bool fromTransform = rt->hasSynced_ ? (local != rt->synced_.local || t.parent() != rt->synced_.parent)
                                            : (local != Vec2{} && rt->anchoredPosition() == Vec2{});
        // The inverse of the formula for expected: with parentPivot (50, 100), anchorRef (50, 0)
        // and local (10, -80), anchoredPosition becomes (10, 20), and expected comes back as (10,
        // -80).
        if (fromTransform) rt->SetAnchoredPosition(parentPivot + local - anchorRef);
        Vec2 expected = anchorRef + rt->anchoredPosition() - parentPivot;
        t.SetLocalPosition(expected);
        rt->synced_ = {expected, t.parent()};
        rt->hasSynced_ = true;
        rect = ChildRect(parentRect, *rt, anchorRef);
        pivot = {rect.x + rect.width * rt->pivot().x, rect.y + rect.height * rt->pivot().y};
    }
    t.placeDirty_ = false;
    // Scale and rotation leave the pivot where it is: with pivot (60, 100) and scale 2, the point
    // (70, 100) goes to (80, 100). A RectTransform's position is left out, as its rectangle
    // already contains it.
    Affine2 local = Translation(pivot) * Affine2::TRS({}, t.localRotation(), t.localScale()) * Translation(-pivot);
    node.canvasRect = rect;
    node.matrix = parentMatrix * local;
    node.alpha = GroupAlpha(node.group, parentAlpha);
    node.pivot = pivot;
    uint32_t index;
    if (rewriting_) {
        index = static_cast<uint32_t>(writeAt_++);
        // The new node's end is still 0, so the old one is carried over before the overwrite.
        node.end = nodes_[index].end;
        nodes_[index] = node;
    } else {
        index = static_cast<uint32_t>(nodes_.size());
        nodes_.push_back(node);
    }
    ++nodesPlaced_;
    if (node.grid && node.grid->enabled()) node.grid->Apply({rect.width, rect.height});
    for (Transform* child : t.children()) Visit(child->gameObject(), index);
    if (!rewriting_) nodes_[index].end = static_cast<uint32_t>(nodes_.size());
}

Affine2 Canvas::NodeToScreen(const CanvasNode& node) const {
    Affine2 s{scale_, 0, 0, scale_, 0, 0};
    return s * node.matrix;
}

void Canvas::SubmitOverlay(DrawList& list) {
    // A nested canvas is drawn by its root.
    if (!isRootCanvas()) return;
    // The flag covers one draw: a layout already done for this frame is used once, and a draw
    // without one lays out first.
    if (freshLayout_)
        freshLayout_ = false;
    else
        UpdateLayout();
    for (const CanvasNode& node : nodes_) {
        // Canvas scale 1.5 over an element scaled by 2 gives a determinant of 9 and so a
        // pixelScale of 3; the absolute value keeps a mirrored element from a negative root.
        Affine2 toScreen = NodeToScreen(node);
        // Text is rasterised at the size it is seen: canvas scale times the element's scale.
        float pixelScale = std::sqrt(std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c));
        for (auto& c : node.object->components()) {
            auto* g = c->As<Graphic>();
            if (!g || !g->isActiveAndEnabled()) continue;
            Vec2 pivot = node.rect ? Vec2{node.canvasRect.x + node.canvasRect.width * node.rect->pivot().x,
                                          node.canvasRect.y + node.canvasRect.height * node.rect->pivot().y}
                                   : node.canvasRect.center();
            UIDrawContext context(list, toScreen, node.canvasRect, pivot, sortingOrder, pixelScale, node.alpha);
            g->Populate(context);
        }
    }
}

// --- drawing ----------------------------------------------------------------------------------

void UIDrawContext::AddQuad(const Vec2 corners[4], const Vec2 uv[4], const Texture* texture, Color color) {
    // Group fading goes into the colour's alpha, and a quad left fully transparent never reaches
    // the list.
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

// Under nested canvases this can differ from RootOf, which takes the outermost one.
Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

}  // namespace engine
