// The engine's side of kept copies (Template::Keep): parking a destroyed copy and handing it out.
#include <algorithm>

#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/object/SceneObject.h"

namespace engine {

namespace {

// Calls fn on the object and everything under it, without a list.
template <class Fn>
void ForTree(SceneObject& o, Fn&& fn) {
    fn(o);
    for (Transform* child : o.transform().children()) ForTree(*child->gameObject(), fn);
}

size_t ComponentsInTree(SceneObject& root) {
    size_t n = 0;
    ForTree(root, [&](SceneObject& o) { n += o.components().size(); });
    return n;
}

// Copies that left (with their scene, or destroyed while parked) take no room.
void DropGone(KeptCopies& shelf) {
    shelf.parked.erase(std::remove_if(shelf.parked.begin(), shelf.parked.end(), [](const Ref<SceneObject>& r) { return !r; }),
                       shelf.parked.end());
}

}  // namespace

KeptCopies* Engine::Shelf(const Template& tmpl) {
    auto it = shelves_.find(tmpl.name);
    if (it == shelves_.end()) it = shelves_.emplace(tmpl.name, KeptCopies(tmpl.keep)).first;
    return &it->second;
}

void Engine::KeepPlace(SceneObject& root, KeptCopies& shelf) {
    root.kept_ = &shelf;
    KeptCopies::RootPlace& place = shelf.root;
    if (!place.taken) {
        place.taken = true;
        place.components = ComponentsInTree(root);
        place.localScale = root.transform().localScale();
        if (auto* rect = root.GetComponent<RectTransform>()) {
            place.hasRect = true;
            place.rect = {rect->anchorMin(), rect->anchorMax(), rect->pivot(), rect->sizeDelta(), rect->anchoredPosition()};
        }
    }
}

SceneObject* Engine::ReuseKept(KeptCopies& shelf, Vec2 position, float rotation, Transform* parent) {
    // Inside a build a fresh copy wakes with the rest of the tree; a parked one would wake at
    // once, ahead of it. So builds always build.
    if (buildDepth_ > 0) return nullptr;
    Scene& scene = parent ? *parent->gameObject()->scene() : TargetScene();
    while (!shelf.parked.empty()) {
        SceneObject* o = shelf.parked.back().Get();
        shelf.parked.pop_back();
        if (!o) continue;  // it left with its scene
        if (o->scene_ != &scene) {
            // Parked in another open scene: let it go rather than move it across.
            o->kept_ = nullptr;
            Destroy(o);
            continue;
        }
        o->parked_ = false;
        const KeptCopies::RootPlace& place = shelf.root;
        o->transform().SetParent(parent, false);
        o->transform().SetLocalScale(place.localScale);
        if (place.hasRect)
            if (auto* rect = o->GetComponent<RectTransform>()) {
                const KeptCopies::RootPlace::Rect& r = place.rect;
                rect->SetAnchorMin(r.anchorMin);
                rect->SetAnchorMax(r.anchorMax);
                rect->SetPivot(r.pivot);
                rect->SetSizeDelta(r.sizeDelta);
                rect->SetAnchoredPosition(r.anchoredPosition);
            }
        o->transform().SetPosition(position);
        o->transform().SetRotation(rotation);
        o->SetActive(true);
        return o;
    }
    return nullptr;
}

void Engine::Stock(const Template& tmpl, int copies, Transform* parent) {
    if (tmpl.keep <= 0) return;
    KeptCopies& shelf = *Shelf(tmpl);
    DropGone(shelf);
    const size_t want = static_cast<size_t>(std::min(copies, shelf.capacity));
    while (shelf.parked.size() < want) {
        SceneObject* o = Build(tmpl, &shelf, {}, 0, parent);
        if (!Park(o)) {
            Destroy(o);
            return;
        }
    }
}

void Engine::ParkKept(std::vector<SceneObject*>& roots) {
    roots.erase(std::remove_if(roots.begin(), roots.end(), [this](SceneObject* root) { return Park(root); }), roots.end());
}

bool Engine::Park(SceneObject* root) {
    KeptCopies* shelf = root->kept_;
    if (!shelf) return false;
    DropGone(*shelf);
    if (shelf->parked.size() >= static_cast<size_t>(shelf->capacity)) return false;
    if (root->parked_) return false;  // destroyed while parked: it leaves for good
    if (!root->awake_ || root->scene_ == persistent_.get()) return false;
    // A copy that lost or gained a component on the way is not the template's any more.
    bool whole = ComponentsInTree(*root) == shelf->root.components;
    ForTree(*root, [&](SceneObject& o) {
        for (const auto& c : o.components_) whole = whole && !c->destroyed_;
    });
    if (!whole) return false;
    ForTree(*root, [&](SceneObject& o) { o.destroyMarked_ = false; });
    root->SetActive(false);
    ForTree(*root, [&](SceneObject& o) {
        for (size_t i = 0; i < services_.size(); ++i) services_[i].service->OnObjectParked(o);
    });
    root->transform().SetParent(nullptr, false);
    root->parked_ = true;
    shelf->parked.push_back(root);
    return true;
}

}  // namespace engine
