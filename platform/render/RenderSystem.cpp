/*
 * Turns the registered renderers and overlays into one sorted draw list and hands it to the
 * backend. The visibility phase marks what the cameras see and the draw phase submits by those
 * marks, so visibility has to run first. Without interpolation the list is presented at once; with
 * it, the draw phase keeps the last two lists and camera poses, and PresentBetweenSteps draws
 * blends of them. Cameras and overlays are held as raw pointers and must be removed before they
 * die.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Screen.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Scene.h"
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
        // A held picture is still built once, at the first draw of the hold; after that holdDrawn_
        // keeps list_ as it is until the hold runs out.
        const bool build = !pictureHeld() || !holdDrawn_;
        if (interpolation_.enabled) {
            // The last step becomes the one before; a held picture is the same at both ends.
            if (build) previous_.Swap(list_);
            else previous_.items() = list_.items();
        }
        // Without a camera UpdateVisibility returns early and its marks may be old, so then every
        // renderer submits.
        if (build) {
            // What no camera sees this frame (as the visibility step just found) is left out.
            Build(!cameras_.empty());
            holdDrawn_ = pictureHeld();
        }
        if (interpolation_.enabled)
            KeepStep();
        else if (backend_)
            backend_->Present(list_, mainCamera());
    }
}

void RenderSystem::SetInterpolation(const InterpolationSettings& settings) {
    interpolation_ = settings;
    // Nothing kept from before counts: the next step starts afresh.
    stepKept_ = false;
    previous_.Clear();
    previousKeys_.clear();
    presentedAny_ = false;
}

// The serial tells cameras apart, so that a change of main camera is not blended as a movement.
// Without a camera the pose keeps its defaults.
RenderSystem::CameraPose RenderSystem::PoseNow() const {
    CameraPose pose;
    if (const Camera* cam = mainCamera()) {
        pose.serial = cam->creationSerial();
        pose.position = cam->position();
        pose.rotation = cam->rotation();
        pose.offset = cam->pictureOffset;
        pose.halfHeight = cam->orthographicSize;
    }
    return pose;
}

void RenderSystem::KeepStep() {
    // On the first step after a reset both poses are the present one, so the camera has nothing to
    // blend from.
    previousPose_ = stepKept_ ? pose_ : PoseNow();
    pose_ = PoseNow();
    stepKept_ = true;
    previousKeys_.clear();
    const std::vector<DrawItem>& items = previous_.items();
    // The index points into previous_ as it is sorted now, so the keys have to be rebuilt whenever
    // that list changes. Quads without a source cannot be matched and are left out.
    for (uint32_t i = 0; i < items.size(); ++i)
        if (items[i].source != 0) previousKeys_.push_back({items[i].source, items[i].part, items[i].parts, i});
    // PresentBetweenSteps searches with this same ordering; the two must change together.
    std::sort(previousKeys_.begin(), previousKeys_.end(), [](const Key& a, const Key& b) {
        return a.source != b.source ? a.source < b.source : a.part < b.part;
    });
}

namespace {

Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Positive angles turn counter-clockwise: (1, 0) turned by 90 degrees becomes (0, 1).
Vec2 Turned(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
// Signed degrees from a to b, the short way round.
float DegreesBetween(float a, float b) {
    // From 350 to 10 the remainder is -340, which becomes 20, so a blend goes forward through 0
    // instead of back through 180.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
Vec2 Centre(const DrawItem& item) {
    return {(item.corners[0].x + item.corners[1].x + item.corners[2].x + item.corners[3].x) / 4,
            (item.corners[0].y + item.corners[1].y + item.corners[2].y + item.corners[3].y) / 4};
}
float Distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Blends a quad's corners from `from` to `to`: the centre along the line, the corners about it
// turned through the quad's own turn, so a spinning quad keeps its size on the way round.
void Blend(const DrawItem& from, DrawItem& to, float t, float turnRadians) {
    const Vec2 c0 = Centre(from), c1 = Centre(to), c = Lerp(c0, c1, t);
    for (int k = 0; k < 4; ++k) {
        // Both shapes are turned to the same in-between angle before they are mixed. For a 90
        // degree turn at t 0.5, the old corners turn 45 forward and the new ones 45 back, so only
        // a change of size or shape is left to the Lerp.
        const Vec2 a = Turned({from.corners[k].x - c0.x, from.corners[k].y - c0.y}, turnRadians * t);
        const Vec2 b = Turned({to.corners[k].x - c1.x, to.corners[k].y - c1.y}, -turnRadians * (1 - t));
        const Vec2 o = Lerp(a, b, t);
        to.corners[k] = {c.x + o.x, c.y + o.y};
    }
    // Texture, texture coordinates and sorting stay those of the newer quad.
    to.color = {Lerp(from.color.r, to.color.r, t), Lerp(from.color.g, to.color.g, t), Lerp(from.color.b, to.color.b, t),
                Lerp(from.color.a, to.color.a, t)};
}

// The camera's world-to-view matrix with its shake, as the backend draws through it.
Affine2 ViewOf(Vec2 position, float rotation, Vec2 offset) {
    // The right-hand matrix applies first: the offset is added in world units, then the camera's
    // placement is undone. For an unturned camera at x 2 with offset 1, world x 5 lands at view x
    // 4.
    return Affine2::TRS(position, rotation, {1, 1}).Inverse() * Affine2{1, 0, 0, 1, offset.x, offset.y};
}

// Compares exactly, and only what shows in the picture: sequence, source and part numbers are
// ignored.
bool SameItem(const DrawItem& a, const DrawItem& b) {
    if (a.space != b.space || a.texture != b.texture || a.sortingLayer != b.sortingLayer || a.order != b.order)
        return false;
    if (a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b || a.color.a != b.color.a)
        return false;
    for (int k = 0; k < 4; ++k)
        if (a.corners[k].x != b.corners[k].x || a.corners[k].y != b.corners[k].y || a.uv[k].x != b.uv[k].x ||
            a.uv[k].y != b.uv[k].y)
            return false;
    return true;
}

}  // namespace

bool RenderSystem::PresentBetweenSteps(float alpha, bool force) {
    // After SetInterpolation nothing can be shown until the next draw phase has kept a step.
    if (!backend_ || !stepKept_) return false;
    // An alpha that is not finite shows the latest step, as 1 does; at 1 neither the camera nor
    // the quads are blended.
    const float t = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
    Camera* cam = mainCamera();
    const Screen& screen = engine_.Service<Screen>();
    // Works on a copy, since list_ has to stay unblended for further calls and as the next step's
    // starting point.
    blended_.items() = list_.items();

    // The camera: where it stood a step ago to where it stands, unless it is another camera
    // or it jumped (a scene's start, a cut).
    Affine2 fix{};
    bool fixed = false;
    // The limit is a share of the view's full height: a half height of 5 and a jumpFraction of 0.5
    // allow 5 world units.
    const float worldJump = interpolation_.jumpFraction * 2 * pose_.halfHeight;
    const bool cameraMoved = previousPose_.position.x != pose_.position.x || previousPose_.position.y != pose_.position.y ||
                             previousPose_.rotation != pose_.rotation || previousPose_.offset.x != pose_.offset.x ||
                             previousPose_.offset.y != pose_.offset.y;
    // The same camera must have been main at both steps and still be main now; a longer move or a
    // wider turn counts as a cut and is shown at its end point.
    if (cam && t < 1 && cameraMoved && pose_.serial == cam->creationSerial() && previousPose_.serial == pose_.serial &&
        Distance(previousPose_.position, pose_.position) <= worldJump &&
        std::fabs(DegreesBetween(previousPose_.rotation, pose_.rotation)) <= interpolation_.jumpDegrees) {
        const Vec2 position = Lerp(previousPose_.position, pose_.position, t);
        const float rotation = previousPose_.rotation + DegreesBetween(previousPose_.rotation, pose_.rotation) * t;
        const Vec2 offset = Lerp(previousPose_.offset, pose_.offset, t);
        // The backend draws through the camera as it is now; world quads are moved so that
        // drawing them through it puts them where the blended camera would.
        fix = ViewOf(cam->position(), cam->rotation(), cam->pictureOffset).Inverse() * ViewOf(position, rotation, offset);
        fixed = true;
    }

    // Screen quads are measured in pixels, so their jump limit comes from the screen's height
    // instead of the camera's view.
    const float screenJump = interpolation_.jumpFraction * static_cast<float>(screen.height());
    const float turnLimit = interpolation_.jumpDegrees * Mathf::Deg2Rad;
    const std::vector<DrawItem>& before = previous_.items();
    for (DrawItem& item : blended_.items()) {
        if (item.source != 0 && t < 1) {
            auto at = std::lower_bound(previousKeys_.begin(), previousKeys_.end(), item, [](const Key& k, const DrawItem& i) {
                return k.source != i.source ? k.source < i.source : k.part < i.part;
            });
            // lower_bound gives only the first key not before this one, so equality still has to
            // be tested. A source that submitted a different number of quads is not matched, since
            // its part numbers may then mean other quads.
            if (at != previousKeys_.end() && at->source == item.source && at->part == item.part && at->parts == item.parts) {
                const DrawItem& from = before[at->index];
                const float jump = item.space == DrawItem::Space::World ? worldJump : screenJump;
                // A quad that has not changed needs no blending, and one that changed texture or
                // space, or went too far, stays at its newest place.
                if (!SameItem(from, item) && from.texture == item.texture && from.space == item.space && Distance(Centre(from), Centre(item)) <= jump) {
                    const Vec2 a{from.corners[1].x - from.corners[0].x, from.corners[1].y - from.corners[0].y};
                    const Vec2 b{item.corners[1].x - item.corners[0].x, item.corners[1].y - item.corners[0].y};
                    // The signed angle between the two bottom edges, from their cross and dot
                    // products: from (1, 0) to (0, 1) these are 1 and 0, giving 90 degrees. An
                    // edge of no length has no direction and counts as unturned.
                    const float turn = (a.x == 0 && a.y == 0) || (b.x == 0 && b.y == 0)
                                           ? 0.0f
                                           : std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
                    if (std::fabs(turn) <= turnLimit) Blend(from, item, t, turn);
                }
            }
        }
        // Comes after the quad's own blend and also covers unmatched world quads, or those would
        // slide against the rest while the camera moves. Screen quads do not go through the
        // camera.
        if (fixed && item.space == DrawItem::Space::World)
            for (Vec2& corner : item.corners) corner = fix.Apply(corner);
    }

    // Skips the backend when nothing visible has changed; force presents regardless.
    if (!force && SamePicture(blended_, cam)) return false;
    backend_->Present(blended_, cam);
    presented_.items() = blended_.items();
    presentedVersions_.clear();
    // Versions are copied because the texture pointer stays the same when a texture's version
    // changes, and by the next comparison the old number would be gone.
    for (const DrawItem& item : presented_.items()) presentedVersions_.push_back(item.texture ? item.texture->version : 0);
    presentedView_ = cam ? cam->WorldToScreenMatrix(screen.width(), screen.height()) : Affine2{};
    presentedBackground_ = cam ? cam->backgroundColor : Color::Black();
    presentedWidth_ = screen.width();
    presentedHeight_ = screen.height();
    presentedScene_ = engine_.mainScene() ? engine_.mainScene()->serial() : 0;
    presentedAny_ = true;
    return true;
}

bool RenderSystem::SamePicture(const DrawList& list, const Camera* cam) const {
    const Screen& screen = engine_.Service<Screen>();
    if (!presentedAny_ || screen.width() != presentedWidth_ || screen.height() != presentedHeight_) return false;
    // A change of main scene counts as a new picture even if the quads happen to match.
    if ((engine_.mainScene() ? engine_.mainScene()->serial() : 0) != presentedScene_) return false;
    const Affine2 view = cam ? cam->WorldToScreenMatrix(screen.width(), screen.height()) : Affine2{};
    if (view.a != presentedView_.a || view.b != presentedView_.b || view.c != presentedView_.c ||
        view.d != presentedView_.d || view.tx != presentedView_.tx || view.ty != presentedView_.ty)
        return false;
    const Color bg = cam ? cam->backgroundColor : Color::Black();
    if (bg.r != presentedBackground_.r || bg.g != presentedBackground_.g || bg.b != presentedBackground_.b ||
        bg.a != presentedBackground_.a)
        return false;
    const std::vector<DrawItem>& now = list.items();
    const std::vector<DrawItem>& then = presented_.items();
    if (now.size() != then.size()) return false;
    // Both lists are in drawing order, so comparing index by index also notices quads that changed
    // places.
    for (size_t i = 0; i < now.size(); ++i) {
        if (!SameItem(now[i], then[i])) return false;
        if ((now[i].texture ? now[i].texture->version : 0) != presentedVersions_[i]) return false;
    }
    return true;
}

void RenderSystem::HoldPicture(double realSeconds) {
    const double until = engine_.clock().unscaledTime() + realSeconds;
    // Holds do not add up: one that would end before the current hold is ignored, and a later end
    // extends it.
    if (until <= holdUntil_) return;
    // Only a fresh hold asks for a new picture; extending a running one keeps the picture already
    // built.
    if (!pictureHeld()) holdDrawn_ = false;
    holdUntil_ = until;
}

bool RenderSystem::pictureHeld() const { return engine_.clock().unscaledTime() < holdUntil_; }


void RenderSystem::OnComponentDestroyed(Component& component) {
    // Both casts are tried, because an overlay is an interface that a component may also
    // implement.
    if (auto* cam = component.As<Camera>()) RemoveCamera(cam);
    auto* overlay = component.As<Overlay>();
    if (overlay) RemoveOverlay(overlay);
}

void RenderSystem::AddOverlay(Overlay* overlay) {
    // Adding twice has no effect, so an overlay submits once per list. Registration order decides
    // between overlay quads of equal space, layer and order.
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

// cameras_ keeps the order of adding, so the earliest tagged camera wins, and the earliest of all
// when none is tagged.
Camera* RenderSystem::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->CompareTag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

// Takes every registered renderer, seen or not, and replaces the current list.
const DrawList& RenderSystem::BuildDrawList() { return Build(false); }

const DrawList& RenderSystem::Build(bool onlySeen) {
    list_.Clear();
    // Each quad is marked with who submitted it and its place among theirs (see DrawItem).
    auto mark = [this](size_t from, uint64_t source) {
        std::vector<DrawItem>& items = list_.items();
        // All quads from this index on came from the one submitter: if the list grew from 10 to
        // 13, parts is 3 and part runs 0 to 2. This must happen before Sort mixes them with
        // others.
        const auto parts = static_cast<uint32_t>(items.size() - from);
        for (size_t i = from; i < items.size(); ++i) {
            items[i].source = source;
            items[i].part = static_cast<uint32_t>(i - from);
            items[i].parts = parts;
        }
    };
    for (Component* c : renderers_.items()) {
        auto* r = static_cast<Renderer*>(c);
        if (!onlySeen || r->visible_) {
            const size_t from = list_.size();
            r->Submit(list_);
            mark(from, r->creationSerial());
        }
    }
    // By index: an overlay may be added while another submits.
    for (size_t i = 0; i < overlays_.size(); ++i) {
        const size_t from = list_.size();
        overlays_[i]->SubmitOverlay(list_);
        // An overlay that is not a component has no serial; its source stays 0 and its quads are
        // never blended.
        const auto* owner = dynamic_cast<const Component*>(overlays_[i]);
        mark(from, owner ? owner->creationSerial() : 0);
    }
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
    // Callbacks below may enable or disable renderers and so change the registry, which is why the
    // loop walks a copy.
    walk_.assign(items.begin(), items.end());
    views_.clear();
    // Views are taken once, before any callback runs, so all renderers are tested against the same
    // cameras.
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
        // Stops at the first camera that sees the renderer.
        for (size_t k = 0; k < views_.size() && !seen; ++k) seen = r->SeenBy(views_[k]);
        bool was = r->visible_;
        // Stored before the callbacks run, so they already find the renderer unseen.
        r->visible_ = seen;
        if (seen) r->everVisible_ = true;
        // Only the change from seen to unseen is reported; a renderer that was never seen stays
        // silent.
        if (!was || seen) continue;
        SceneObject* o = r->gameObject();
        const auto& comps = o->components();
        size_t n = comps.size();
        // n keeps components added by a callback from being called in this pass, and the second
        // test guards against the list getting shorter. A callback that deactivates the object
        // ends the round.
        for (size_t k = 0; k < n && k < comps.size(); ++k) {
            if (!o->activeInHierarchy()) break;
            Component* target = comps[k].get();
            if (!target->destroyed()) target->OnBecameInvisible();
        }
    }
}

}  // namespace engine
