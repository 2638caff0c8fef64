#pragma once
#include "platform/render/DrawList.h"

namespace engine {

// Something that draws over the world in screen space (the UI canvases). The render service
// calls every registered overlay after the world's renderers, each frame it builds a draw list.
class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void SubmitOverlay(DrawList& list) = 0;
};

}  // namespace engine
