#pragma once
#include <cstddef>

#include "platform/render/RenderBackend.h"

namespace engine {

// Keeps count of what it was given; for headless runs and tests.
class CountingRenderBackend : public RenderBackend {
public:
    void Present(const DrawList& list, const Camera*) override {
        ++frames;
        lastItemCount = list.size();
        totalItems += list.size();
    }
    long frames = 0;
    size_t lastItemCount = 0;
    size_t totalItems = 0;
};

}  // namespace engine
