#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Overlay.h"
#include "platform/render/Renderer.h"

namespace engine {

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), renderers_(engine.Registry<Renderer>()) {
    // Out of play is not "left the view": it starts unseen when it comes back.
    renderers_.onLeave = [](Component& c) { static_cast<Renderer&>(c).visible_ = false; };
}

void RenderSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Visibility) {
        UpdateVisibility();
    } else if (phase == FramePhase::Draw) {
        if (!pictureHeld() || !holdDrawn_) {
            // What no camera sees this frame (as the visibility step just found) is left out.
            Build(!cameras_.empty());
            holdDrawn_ = pictureHeld();
        }
        if (backend_) backend_->Present(list_, mainCamera());
    }
}

void RenderSystem::HoldPicture(double realSeconds) {
    const double until = engine_.clock().unscaledTime() + realSeconds;
    if (until <= holdUntil_) return;
    if (!pictureHeld()) holdDrawn_ = false;
    holdUntil_ = until;
}

bool RenderSystem::pictureHeld() const { return engine_.clock().unscaledTime() < holdUntil_; }


void RenderSystem::OnComponentDestroyed(Component& component) {
    if (auto* cam = component.As<Camera>()) RemoveCamera(cam);
    auto* overlay = component.As<Overlay>();
    if (overlay) RemoveOverlay(overlay);
}

void RenderSystem::AddOverlay(Overlay* overlay) {
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(overlay);
}

void RenderSystem::RemoveOverlay(Overlay* overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

void RenderSystem::AddCamera(Camera* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}

void RenderSystem::RemoveCamera(Camera* camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
}

Camera* RenderSystem::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->CompareTag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

const DrawList& RenderSystem::BuildDrawList() { return Build(false); }

const DrawList& RenderSystem::Build(bool onlySeen) {
    list_.Clear();
    for (Component* c : renderers_.items()) {
        auto* r = static_cast<Renderer*>(c);
        if (!onlySeen || r->visible_) r->Submit(list_);
    }
    // By index: an overlay may be added while another submits.
    for (size_t i = 0; i < overlays_.size(); ++i) overlays_[i]->SubmitOverlay(list_);
    list_.Sort();
    return list_;
}

void RenderSystem::UpdateVisibility() {
    if (cameras_.empty()) return;
    // Renderers enabled during a callback are looked at next frame.
    // Grown by doubling: assign alone would reallocate to the exact count each time the number
    // of renderers reaches a new high.
    const std::vector<Component*>& items = renderers_.items();
    if (walk_.capacity() < items.size()) walk_.reserve(std::max(items.size(), 2 * walk_.capacity()));
    walk_.assign(items.begin(), items.end());
    views_.clear();
    for (Camera* camera : cameras_) views_.push_back(camera->CurrentView());
    // A frame that is not drawn needs only what tells an object it left the view: renderers
    // whose object has no OnBecameInvisible are looked at when a frame is drawn.
    const bool drawing = engine_.drawEnabled();
    for (Component* c : walk_) {
        if (c->destroyed()) continue;
        auto* r = static_cast<Renderer*>(c);
        if (!r->isActiveAndEnabled()) continue;  // taken out of play by an earlier callback
        if (!drawing && !r->gameObject()->hearsInvisible()) continue;
        bool seen = false;
        for (size_t k = 0; k < views_.size() && !seen; ++k) seen = r->SeenBy(views_[k]);
        bool was = r->visible_;
        r->visible_ = seen;
        if (seen) r->everVisible_ = true;
        if (!was || seen) continue;
        SceneObject* o = r->gameObject();
        const auto& comps = o->components();
        size_t n = comps.size();
        for (size_t k = 0; k < n && k < comps.size(); ++k) {
            if (!o->activeInHierarchy()) break;
            Component* target = comps[k].get();
            if (!target->destroyed()) target->OnBecameInvisible();
        }
    }
}

}  // namespace engine
