#pragma once
#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/RectTransform.h"
#include "platform/render/DrawList.h"

namespace engine {

class Canvas;

// Where a graphic puts its quads while its canvas draws. Points are in canvas units, in the
// same space as the element's rectangle (RectTransform::CanvasRect); the context maps them
// through the element's scale and rotation (about pivots, down the hierarchy) and the canvas
// scale to real screen pixels.
class UIDrawContext {
public:
    // alpha: the element's groups' alpha (CanvasGroup), multiplied into every quad's colour.
    UIDrawContext(DrawList& list, const Affine2& canvasToScreen, Rect rect, Vec2 pivot, int sortingOrder,
                  float pixelScale, float alpha = 1)
        : list_(list), toScreen_(canvasToScreen), rect_(rect), pivot_(pivot), order_(sortingOrder),
          pixelScale_(pixelScale), alpha_(alpha) {}

    // The element's rectangle and its pivot point, canvas units.
    const Rect& rect() const { return rect_; }
    Vec2 pivotPoint() const { return pivot_; }
    // Screen pixels per canvas unit for this element (canvas scale times the element's scale).
    float pixelScale() const { return pixelScale_; }
    const Affine2& canvasToScreen() const { return toScreen_; }

    // corners: bottom-left, bottom-right, top-right, top-left. A null texture is plain colour.
    void AddQuad(const Vec2 corners[4], const Vec2 uv[4], const Texture* texture, Color color);
    // uv: min corner and size in texture coordinates (v down the image as stored).
    void AddRect(const Rect& r, const Rect& uv, const Texture* texture, Color color);
    void AddRect(const Rect& r, Color color) { AddRect(r, {0, 0, 1, 1}, nullptr, color); }

private:
    DrawList& list_;
    Affine2 toScreen_;
    Rect rect_;
    Vec2 pivot_;
    int order_;
    float pixelScale_;
    float alpha_;
};

// Base of everything a canvas draws: a colour, and whether taps can land on it.
//   raycastTarget: taps that hit it stop here (they go to the nearest control at or above it,
//     if any); off lets them through to what is below.
//   blocksWorldTaps: a press that stops here is not a press for the game world either, even
//     without a control (a modal panel). Off by default, so labels and bars over the play field
//     do not swallow the player's taps.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    bool blocksWorldTaps = false;

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    // The nearest canvas at or above this object.
    Canvas* canvas() const;

    // Adds this graphic's quads. Called once per drawn frame while active and enabled.
    virtual void Populate(UIDrawContext& context) = 0;
    // Whether a point (canvas units) hits this graphic; rect is the element's rectangle.
    virtual bool HitTest(Vec2 canvasPoint, const Rect& rect) const { return rect.Contains(canvasPoint); }
};

}  // namespace engine
