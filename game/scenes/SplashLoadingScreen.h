#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"

// The splash scene's loading bar. It fills over 5 seconds of game time while the next scene
// (the story on the first launch, the menu after it) loads behind it; the next scene shows on
// the first frame on which both the bar is full and the load is ready, never earlier. It tells
// the runner the bar's fill (0 to 1).
class SplashLoadingScreen : public engine::Component, public engine::UITextSource {
public:
    // The bar: the image on this component's own object, taken on the first frame.
    engine::Ref<engine::Image> slider;

    static constexpr float kFillSeconds = 5;

    void Start() override;
    engine::Routine LoadScene(int idx);
    std::string UIText() const override;
};
