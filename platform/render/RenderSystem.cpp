#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Overlay.h"
#include "platform/render/Renderer.h"

namespace engine {

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}

void RenderSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Visibility) {
        UpdateVisibility();
    } else if (phase == FramePhase::Draw) {
        BuildDrawList();
        if (backend_) backend_->Present(list_, mainCamera());
    }
}


void RenderSystem::OnComponentDestroyed(Component& component) {
    if (auto* cam = dynamic_cast<Camera*>(&component)) RemoveCamera(cam);
    auto* overlay = dynamic_cast<Overlay*>(&component);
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

void RenderSystem::CollectRenderers() {
    renderers_.clear();
    const auto& all = engine_.allComponents();
    for (Component* c : all)
        if (c && c->isActiveAndEnabled())
            if (auto* r = dynamic_cast<Renderer*>(c)) renderers_.push_back(r);
}

const DrawList& RenderSystem::BuildDrawList() {
    list_.Clear();
    CollectRenderers();
    for (Renderer* r : renderers_) r->Submit(list_);
    // By index: an overlay may be added while another submits.
    for (size_t i = 0; i < overlays_.size(); ++i) overlays_[i]->SubmitOverlay(list_);
    list_.Sort();
    return list_;
}

void RenderSystem::UpdateVisibility() {
    if (cameras_.empty()) return;
    const auto& all = engine_.allComponents();
    // Renderers made during a callback are looked at next frame.
    size_t count = all.size();
    for (size_t i = 0; i < count && i < all.size(); ++i) {
        Component* c = all[i];
        if (!c || c->destroyed()) continue;
        auto* r = dynamic_cast<Renderer*>(c);
        if (!r) continue;
        if (!r->isActiveAndEnabled()) {
            // Out of play is not "left the view": it starts unseen when it comes back.
            r->visible_ = false;
            continue;
        }
        Rect bounds = r->WorldBounds();
        bool seen = false;
        for (size_t k = 0; k < cameras_.size() && !seen; ++k) seen = cameras_[k]->Sees(bounds);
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
