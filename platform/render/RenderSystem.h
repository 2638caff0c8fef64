#pragma once
#include <vector>

#include "platform/object/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"

namespace engine {

class Overlay;
class Renderer;

// The drawing service. In the visibility step it tells renderers that have left the view
// (OnBecameInvisible on their object's components); in the drawing step it builds the frame's
// draw list and hands it to the installed backend.
class RenderSystem : public EngineService {
public:
    explicit RenderSystem(Engine& engine);

    void OnPhase(FramePhase phase) override;
    void OnComponentDestroyed(Component& component) override;

    // Not owned; null to draw nowhere (the list is still built).
    void SetBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }

    // Overlays draw after the world, in the order they were added. Not owned.
    void AddOverlay(Overlay* overlay);
    void RemoveOverlay(Overlay* overlay);

    // Clears the list, lets every active, enabled renderer and then every overlay submit, and
    // sorts it. The drawing step does the same, leaving out the renderers no camera sees.
    const DrawList& BuildDrawList();
    const DrawList& lastDrawList() const { return list_; }

    // A hit-stop: the next drawing step draws as usual, and the ones after it, for the given real
    // seconds, hand the backend that same list again instead of a new one. Only the picture
    // stands still; the game, the cameras (a shake through Camera::pictureOffset) and every
    // clock go on. The textures of the held list must last through the hold (catalogue pictures
    // and font pages do), so keep it short. A longer hold already running is not shortened.
    void HoldPicture(double realSeconds);
    bool pictureHeld() const;

    // Compares every active renderer's bounds with the enabled cameras' views and tells those
    // that were seen and are no longer. The visibility step calls it. On a frame that is not
    // drawn (Engine::drawEnabled false, as headless) only renderers whose object has a component
    // overriding OnBecameInvisible are looked at; the others keep their last answer until a
    // drawn frame.
    void UpdateVisibility();

    // Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    Camera* mainCamera() const;

private:
    friend class Camera;
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    const DrawList& Build(bool onlySeen);

    Engine& engine_;
    RenderBackend* backend_ = nullptr;
    DrawList list_;
    std::vector<Overlay*> overlays_;
    std::vector<Camera*> cameras_;
    ComponentRegistry& renderers_;
    std::vector<Component*> walk_;
    std::vector<Camera::View> views_;
    // Real time until which the drawn list is kept; the first draw of a hold still builds.
    double holdUntil_ = -1;
    bool holdDrawn_ = false;
};

}  // namespace engine
