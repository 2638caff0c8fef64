#pragma once
#include "platform/core/Math.h"
#include "platform/object/Component.h"

namespace engine {

// An orthographic view of the world. Its position and its rotation about the view axis come
// from its transform (the transform's scale does not zoom the view). Screen points are pixels
// of the Screen service, origin bottom-left, y up; viewport points run 0..1 across the view.
class Camera : public Component {
public:
    // Half the view height in world units.
    float orthographicSize = 5;
    // Only orthographic views are drawn; the flag exists so code that needs one can check.
    bool orthographic = true;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // Among several cameras the backend draws with the main one.
    int depth = 0;
    // Moves the picture drawn through this camera by this much (world units) without moving the
    // camera: a shake that is only seen. Views, visibility and screen points ignore it, so what
    // the game finds on screen does not change; only WorldToScreenMatrix, which backends draw
    // with, takes it in.
    Vec2 pictureOffset{};

    // Width over height: the screen's unless SetAspect fixed it.
    float aspect() const;
    void SetAspect(float widthOverHeight);
    void ResetAspect() { aspectOverride_ = 0; }
    int pixelWidth() const;
    int pixelHeight() const;

    Vec2 position() const;
    // Degrees about the view axis, counter-clockwise.
    float rotation() const;

    // World to view space: origin at the camera, axes turned with it, world units.
    Affine2 WorldToCameraMatrix() const;
    Affine2 CameraToWorldMatrix() const;

    // World units to the pixels of a screen of the given size (what WorldToScreenPoint does for
    // the Screen service's size), for a backend drawing a whole list through the view.
    Affine2 WorldToScreenMatrix(int width, int height) const;
    Vec2 WorldToViewportPoint(Vec2 world) const;
    Vec2 ViewportToWorldPoint(Vec2 viewport) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    // The world-space box the view covers (for a turned camera, the box around the turned view).
    Rect ViewBounds() const;
    // Whether a world box touches the view (exact for a turned camera too).
    bool Sees(const Rect& worldBox) const;
    // The view as it stands, for testing many boxes against it.
    struct View {
        Affine2 toView;
        float halfWidth = 0, halfHeight = 0;
        Vec2 worldMin, worldMax;  // the box around the view in the world
        bool Sees(const Rect& worldBox) const;
    };
    View CurrentView() const;

    // The enabled camera tagged "MainCamera" that was enabled first, else the first enabled
    // camera, else null. Reads the current engine.
    static Camera* main();

    void OnEnable() final;
    void OnDisable() final;

private:
    float aspectOverride_ = 0;
};

}  // namespace engine
