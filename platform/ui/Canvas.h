#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/RectTransform.h"
#include "platform/render/Overlay.h"

namespace engine {

class CanvasGroup;
class Graphic;
class GridLayout;
class UISystem;
class SceneObject;

// Scales a canvas from a reference screen, as phones of every size need.
//   ScaleWithScreenSize: scale = width ratio ^ (1 - match) x height ratio ^ match (a
//     logarithmic blend), where match 0 fits the reference width and 1 its height.
//     Under Expand, scale = the smaller ratio instead, so the whole reference screen fits on
//     any shape and the longer side gains room (what a layout drawn for one shape needs).
//   ConstantPixelSize: scale = scaleFactor.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;

    float ScaleFor(Vec2 screenSize) const;
};

// One element of a canvas as it stands this frame: its rectangle and its placement.
struct CanvasNode {
    SceneObject* object = nullptr;
    RectTransform* rect = nullptr;  // null for a plain object inside the canvas
    Rect canvasRect;
    // Canvas units to canvas units: the local scales and rotations of the element and its
    // ancestors, each about its own pivot.
    Affine2 matrix;
    // The product of the CanvasGroup alphas at and above the element.
    float alpha = 1;
    // Kept for placing the element again without looking its parts up.
    CanvasGroup* group = nullptr;
    GridLayout* grid = nullptr;
    Vec2 pivot;              // the element's pivot in canvas units (its parent's for a plain object)
    uint32_t parent = 0;     // the parent's node
    uint32_t end = 0;        // one past the last node below this one
};

// A screen-space UI root. Its RectTransform covers the screen in canvas units (screen pixels =
// canvas units x scaleFactor()); its children are laid out from it. While enabled it is an
// overlay of the render service and a canvas of the UI service. Canvases draw over the world
// in sortingOrder (higher on top; equal orders in the order they were enabled); elements draw
// in hierarchy order, later siblings and children on top. A canvas placed under another canvas
// is drawn as part of that one.
//
// UI objects keep their Transform in step with their RectTransform, so world positions of UI
// objects are screen pixels: a change to the Transform (a position tween, a re-parent keeping
// the world position) moves the anchored position, and a change to the anchored position,
// anchors or size moves the Transform. If both change between two updates, the Transform wins.
class Canvas : public Component, public Overlay {
public:
    int sortingOrder = 0;

    float scaleFactor() const { return scale_; }
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    // Root canvases draw and take taps; nested ones are part of their root.
    bool isRootCanvas() const;
    // The root canvas an object is drawn by, or null.
    static Canvas* RootOf(const SceneObject& object);
    // The object's node as of the last UpdateLayout, or null.
    const CanvasNode* FindNode(const SceneObject& object) const;

    // Sizes the root to the screen, runs layout groups, brings Transforms and RectTransforms
    // into step and lists the elements. The UI service does it once a frame after LateUpdate
    // (and for a press); call it after moving things to read the result at once. A root canvas
    // does only the work its changes need: none when nothing in it changed; the elements that
    // moved (and those below them) when only placements, rects or group alphas changed; the
    // whole canvas when elements came or went, changed parent, order or activity, or the screen
    // changed size.
    void UpdateLayout();
    // Tells the canvas to lay out whole at its next UpdateLayout.
    void MarkLayoutDirty() {
        if (layoutMark_) layoutMark_->structure = true;
    }
    // How many times the canvas has done layout work, and how many elements it placed in all.
    uint64_t layoutPasses() const { return layoutPasses_; }
    uint64_t nodesPlaced() const { return nodesPlaced_; }
    // Active elements in drawing order, as of the last UpdateLayout.
    const std::vector<CanvasNode>& nodes() const { return nodes_; }
    // Canvas units to screen pixels for a node's local space.
    Affine2 NodeToScreen(const CanvasNode& node) const;
    // Screen pixels of a point in canvas units (no element scale).
    Vec2 CanvasToScreen(Vec2 p) const { return p * scale_; }
    Vec2 ScreenToCanvas(Vec2 p) const { return scale_ > 0 ? p / scale_ : p; }

    void SubmitOverlay(DrawList& list) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Places an object below the node parentIndex and lists it (with its subtree). While
    // rewriting_, it writes over the nodes of the same subtree from writeAt_ instead.
    void Visit(SceneObject* object, uint32_t parentIndex);
    // Places again the subtrees of the elements that moved; false if the list no longer fits
    // the hierarchy (a full pass is needed).
    bool PlaceMoved();

    friend class UISystem;
    // Laid out by the UI service after LateUpdate for this frame's drawing.
    bool freshLayout_ = false;
    float scale_ = 1;
    std::vector<CanvasNode> nodes_;
    bool registered_ = false;
    // Set by the transforms this canvas laid out when they change (see Transform::MarkLayout).
    LayoutMark* layoutMark_ = nullptr;
    LayoutMark* visitMark_ = nullptr;  // the mark the current pass hands out (its root's)
    bool rewriting_ = false;
    bool rewriteFailed_ = false;
    size_t writeAt_ = 0;
    size_t rewriteEnd_ = 0;
    uint64_t nodesPlaced_ = 0;
    std::vector<GridLayout*> grids_;  // the grids of the last whole pass
    bool ownsMark_ = false;
    // What the last pass was laid out for: a change of either means a new pass.
    Vec2 laidOutScreen_{-1, -1};
    Transform* laidOutParent_ = nullptr;
    uint64_t layoutPasses_ = 0;
};

}  // namespace engine
