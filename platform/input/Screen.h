#pragma once
#include "platform/object/Engine.h"

namespace engine {

// The size of the drawable screen in pixels. Screen points have their origin at the bottom-left
// corner, y up. Headless runs use the 1080x1920 reference screen.
class Screen : public EngineService {
public:
    explicit Screen(Engine&) {}
    int width() const { return width_; }
    int height() const { return height_; }
    float aspect() const { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f; }
    void SetSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }

private:
    int width_ = 1080;
    int height_ = 1920;
};

}  // namespace engine
