#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "game/core/Vector3Extensions.h"

namespace engine {
class Camera;
}

// An axis-aligned box: centre and half sizes.
struct Bounds {
    Vector3 center;
    Vector3 extents;
    Vector3 min() const { return {center.x - extents.x, center.y - extents.y, center.z - extents.z}; }
    Vector3 max() const { return {center.x + extents.x, center.y + extents.y, center.z + extents.z}; }
};

// Knows the size of the visible play area in world units. When created it scales its object so
// its unit box covers exactly what the camera shows (zScale deep) and works out where the
// penguin's left resting line lies. Needs the main camera and the strip tagged "Ice Layer".
class ScreenBounds : public engine::Component {
public:
    static engine::Ref<ScreenBounds> Instance;

    float zScale = 10;
    engine::Ref<engine::Camera> cam;
    // The box volume on this object: a unit box once created.
    Vector3 boxSize{1, 1, 1};
    bool hasBox = true;
    Vector3 cachedCamScale{1, 1, 1};
    float screenMaxEdgePoint = 0;

    // The x of the left resting line (negative; the right one is its negative), as computed
    // when created.
    static float GetScreenMaxEdgePoint();
    // The y of the top screen edge (the bottom is its negative).
    static float GetScreenMaxHeightPoint();
    static Vector3 RANDOM_ON_SCREEN_LOC();
    static Vector3 RANDOM_LESS_SCREEN_LOC();
    static Vector3 RANDOM_OUT_SCREEN_LOC();
    static Bounds BOUNDS();
    static bool OOB(Vector3 worldPos);
    static int OOB_X(Vector3 worldPos);
    static int OOB_Y(Vector3 worldPos);
    static int OOB_Z(Vector3 worldPos);

    // The object's depth scale (the 2D transform has none of its own).
    float scaleZ() const { return scaleZ_; }

    void Awake() override;

private:
    static int OOB_(float num);
    static Vector3 ToLocal(Vector3 worldPos);
    void ScaleSelf();
    Vector3 CalculateScale();
    float scaleZ_ = 1;
};
