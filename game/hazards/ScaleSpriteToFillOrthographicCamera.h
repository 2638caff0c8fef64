#pragma once
#include <cstdint>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/Camera.h"

enum class ScaleToScreen : int32_t { FullScreen = 0, LeftSide = 1, RightSide = 2 };

// Stretches its object's sprite once, when made, to fill a camera's whole view or its left or
// right half (and moves it onto that half). Does nothing without an orthographic camera.
class ScaleSpriteToFillOrthographicCamera : public engine::Component {
public:
    engine::Ref<engine::Camera> camToMatch;
    ScaleToScreen scaleType = ScaleToScreen::FullScreen;

    void Awake() override;
};
