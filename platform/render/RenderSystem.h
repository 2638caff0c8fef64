#pragma once
#include <vector>

#include "platform/object/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"

namespace engine {

class Overlay;
class Renderer;

// Drawing between steps. With it on, the drawing step only keeps the step's list and the main
// camera's pose; the front end presents when the display is ready, with PresentBetweenSteps.
struct InterpolationSettings {
    bool enabled = false;
    // A quad (or the camera) that moved further than this in one step jumped there (a pooled
    // object placed anew, a one-step crossing): it is drawn where it is now, not smeared along
    // the way. A fraction of the view's height: the camera's for world quads, the screen's for
    // screen quads.
    float jumpFraction = 0.125f;
    // A quad turned by more than this many degrees in one step (a flip) is not swept round.
    float jumpDegrees = 90;
};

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

    void SetInterpolation(const InterpolationSettings& settings);
    const InterpolationSettings& interpolation() const { return interpolation_; }
    // Hands the backend the picture alpha (0..1) of the way from the step before the last to the
    // last: each quad's corners are blended with the same quad's one step earlier (its place,
    // its turn and its size), as is the main camera's place, turn and shake. A quad new in the
    // last step, one whose renderer submitted a different number of quads or another texture,
    // and one that jumped (see InterpolationSettings) is drawn as it is now. Nothing is handed
    // over, and false returned, when the picture would be the one presented last (same quads,
    // places, colours and camera, same screen size and scene) unless force is set: a still
    // screen is not drawn again. Without a backend, or before any step was drawn, false.
    bool PresentBetweenSteps(float alpha, bool force = false);
    // The list PresentBetweenSteps blended last (or handed over last), for tests.
    const DrawList& blendedDrawList() const { return blended_; }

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
    void KeepStep();
    // Where the main camera stood at a step, and which it was.
    struct CameraPose {
        uint64_t serial = 0;  // 0: no camera
        Vec2 position{}, offset{};
        float rotation = 0, halfHeight = 0;
    };
    CameraPose PoseNow() const;
    bool SamePicture(const DrawList& list, const Camera* camera) const;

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

    InterpolationSettings interpolation_;
    // The step before the last: its list, and its quads' keys in key order for finding them.
    DrawList previous_;
    struct Key {
        uint64_t source;
        uint32_t part, parts;
        uint32_t index;
    };
    std::vector<Key> previousKeys_;
    CameraPose pose_, previousPose_;
    bool stepKept_ = false;
    DrawList blended_;
    // What was handed over last, to know a still screen: its quads (texture pointers are only
    // compared, never read; the versions are kept beside them), camera, screen and scene.
    DrawList presented_;
    std::vector<uint32_t> presentedVersions_;
    Affine2 presentedView_{};
    Color presentedBackground_{};
    int presentedWidth_ = -1, presentedHeight_ = -1;
    uint64_t presentedScene_ = 0;
    bool presentedAny_ = false;
};

}  // namespace engine
