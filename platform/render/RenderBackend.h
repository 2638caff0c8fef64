#pragma once
#include "platform/render/DrawList.h"

namespace engine {

class Camera;

// Where a frame's draw list goes: the window draws it, the headless front end counts it.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // camera is the main camera, or null when there is none (world items then have no view).
    virtual void Present(const DrawList& list, const Camera* camera) = 0;
};

}  // namespace engine
