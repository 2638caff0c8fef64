#include "platform/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_image_write.h>

#include "platform/assets/ImageCodec.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace engine {

namespace {

// Textures not drawn for this many frames are released (a closed scene's pictures).
constexpr uint64_t kEvictAfterFrames = 600;
// Pictures that are only on the GPU come back from their files, which takes long enough to show
// in a frame: they stay for ten minutes unused (a menu visited again after a run is instant).
constexpr uint64_t kEvictOnlyCopyAfterFrames = 60 * 60 * 10;
// How long ReleaseLeftBehind waits at most for the next scene's list.
constexpr uint64_t kLeftBehindWaitFrames = 60;
// A picture from a file out of view this many pictures after it was first named, and never
// uploaded, goes back to its file (a closed menu page); what scrolls into view sooner (a hazard
// coming down) keeps its pixels and shows without a read.
constexpr uint64_t kSetAsideAfterFrames = 120;
// A repeating quad is split into at most this many pieces per axis.
constexpr int kMaxRepeatSplits = 32;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    vertices_.reserve(4096);
    indices_.reserve(6144);
    setAside_.reserve(64);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, e] : textures_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

void SdlRenderer::Present(const DrawList& list, const Camera* camera) {
    const Affine2 worldToScreen = camera ? camera->WorldToScreenMatrix(area_.width, area_.height) : Affine2{};
    Color background = camera ? camera->backgroundColor : Color::Black();
    const size_t first = LeadingCovers(list, worldToScreen, background);
    BeginFrame(area_, background);
    Draw(list, worldToScreen, first);
    EndFrame();
}

void SdlRenderer::ToPixels(const DrawItem& item, const Affine2& worldToScreen, Vec2 (&pixels)[4]) const {
    const float top = static_cast<float>(area_.y + area_.height), left = static_cast<float>(area_.x);
    for (int i = 0; i < 4; ++i) {
        const Vec2 s = item.space == DrawItem::Space::World ? worldToScreen.Apply(item.corners[i]) : item.corners[i];
        pixels[i] = {left + s.x, top - s.y};
    }
}

size_t SdlRenderer::LeadingCovers(const DrawList& list, const Affine2& worldToScreen, Color& background) const {
    const PlayArea::Box shown = area_.Bleed();
    const float x0 = static_cast<float>(shown.x), x1 = static_cast<float>(shown.x + shown.width);
    const float y0 = static_cast<float>(shown.y), y1 = static_cast<float>(shown.y + shown.height);
    constexpr float eps = 1e-3f;
    size_t n = 0;
    for (const DrawItem& item : list.items()) {
        if (item.texture || ToByte(item.color.a) != 255) break;
        Vec2 p[4];
        ToPixels(item, worldToScreen, p);
        // Upright (corners bottom-left, bottom-right, top-right, top-left) and over all of it.
        const bool upright = std::fabs(p[0].y - p[1].y) < eps && std::fabs(p[2].y - p[3].y) < eps &&
                             std::fabs(p[0].x - p[3].x) < eps && std::fabs(p[1].x - p[2].x) < eps;
        const float minX = std::min(p[0].x, p[1].x), maxX = std::max(p[0].x, p[1].x);
        const float minY = std::min(p[0].y, p[3].y), maxY = std::max(p[0].y, p[3].y);
        if (!upright || minX > x0 + eps || maxX < x1 - eps || minY > y0 + eps || maxY < y1 - eps) break;
        background = item.color;
        ++n;
    }
    return n;
}

void SdlRenderer::BeginFrame(const PlayArea& area, Color background) {
    ++frame_;
    area_ = area;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const PlayArea::Box shown = area.Bleed();
    SDL_Rect clip{shown.x, shown.y, shown.width, shown.height};
    // Where the play area fills the whole output (a phone's shape) one clear does it; with bars
    // beside or above it, the bars are cleared to their colour and the play area filled.
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer_, &viewport);
    int outW = 0, outH = 0;
    const bool whole = SDL_GetRendererOutputSize(renderer_, &outW, &outH) == 0 && viewport.x == 0 &&
                       viewport.y == 0 && viewport.w == outW && viewport.h == outH && shown.x == 0 &&
                       shown.y == 0 && shown.width >= outW && shown.height >= outH;
    if (!whole) {
        SDL_SetRenderDrawColor(renderer_, ToByte(kBarColor.r), ToByte(kBarColor.g), ToByte(kBarColor.b), 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawColor(renderer_, ToByte(background.r), ToByte(background.g), ToByte(background.b), 255);
    if (whole) SDL_RenderClear(renderer_);
    else SDL_RenderFillRect(renderer_, &clip);
    SDL_RenderSetClipRect(renderer_, &clip);
}

SDL_Texture* SdlRenderer::Upload(const Texture& texture) {
    if (texture.width <= 0 || texture.height <= 0) return nullptr;
    const size_t size = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
    auto found = textures_.find(texture.id);
    if (found != textures_.end() && found->second.texture && found->second.version == texture.version) {
        found->second.lastUsed = frame_;
        return found->second.texture;
    }
    // A picture from a file whose pixels were let go after an earlier upload (the GPU copy was
    // released since, or the picture changed size) is read from its file again.
    DecodedPixels reread;
    const uint8_t* pixels = texture.pixels.size() >= size ? texture.pixels.data() : nullptr;
    if (!pixels && !texture.sourceFile.empty()) {
        std::string error;
        if (!ReadTexturePixels(texture, reread, error)) {
            if (failedReads_.insert(texture.id).second)
                Log::Error("Cannot draw \"" + texture.name + "\": " + error);
            return nullptr;
        }
        pixels = reread.data();
    }
    if (!pixels) return nullptr;
    if (!outOfView_.empty()) outOfView_.erase(texture.id);
    Entry& e = textures_[texture.id];
    e.lastUsed = frame_;
    if (e.texture && (e.width != texture.width || e.height != texture.height)) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    if (!e.texture) {
        e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width,
                                      texture.height);
        if (!e.texture) {
            Log::Error("Cannot make a texture for \"" + texture.name + "\": " + SDL_GetError());
            textures_.erase(texture.id);
            return nullptr;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        e.width = texture.width;
        e.height = texture.height;
    }
    SDL_UpdateTexture(e.texture, nullptr, pixels, texture.width * 4);
    e.version = texture.version;
    // The GPU texture holds the picture now; the file can give it again (SaveScreenshot and
    // the rest read the window, not the textures). A picture made in memory keeps its pixels.
    e.onlyCopy = releasePixels_ && const_cast<Texture&>(texture).ReleasePixels();
    if (!reread.empty()) e.onlyCopy = true;
    return e.texture;
}

void SdlRenderer::Flush() {
    if (indices_.empty()) return;
    if (SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size())) != 0 &&
        !warnedGeometry_) {
        warnedGeometry_ = true;
        Log::Warning(std::string("Drawing failed: ") + SDL_GetError());
    }
    ++batches_;
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::AddQuad(const Vec2 (&p)[4], const Vec2 (&uv)[4], SDL_Color color) {
    // SDL refuses a whole batch if any texture coordinate leaves 0..1; outside it means the
    // edge texel (clamping), and repeating textures were split into 0..1 pieces already.
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(SDL_Vertex{SDL_FPoint{p[i].x, p[i].y}, color,
                                       SDL_FPoint{Mathf::Clamp01(uv[i].x), Mathf::Clamp01(uv[i].y)}});
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i : quad) indices_.push_back(base + i);
}

void SdlRenderer::AddRepeatingQuad(const Vec2 (&p)[4], const Vec2 (&uv)[4], SDL_Color color) {
    // Parameters s (bottom-left -> bottom-right) and t (bottom-left -> top-left); the quad and
    // its texture coordinates are taken as affine in them.
    const Vec2 us = uv[1] - uv[0], ut = uv[3] - uv[0];
    const float eps = 1e-6f;
    const bool uOnS = std::fabs(ut.x) < eps && std::fabs(us.y) < eps;  // u follows s, v follows t
    const bool uOnT = std::fabs(us.x) < eps && std::fabs(ut.y) < eps;  // u follows t, v follows s
    float lo[2] = {std::min({uv[0].x, uv[1].x, uv[2].x, uv[3].x}), std::min({uv[0].y, uv[1].y, uv[2].y, uv[3].y})};
    float hi[2] = {std::max({uv[0].x, uv[1].x, uv[2].x, uv[3].x}), std::max({uv[0].y, uv[1].y, uv[2].y, uv[3].y})};
    if ((!uOnS && !uOnT) || (lo[0] >= 0 && hi[0] <= 1 && lo[1] >= 0 && hi[1] <= 1)) {
        AddQuad(p, uv, color);
        return;
    }
    // Break points along one parameter where the coordinate it drives crosses a whole number.
    auto breaks = [&](float start, float delta, std::vector<float>& out) {
        out.assign({0.0f, 1.0f});
        if (std::fabs(delta) < eps) return;
        const float a = std::min(start, start + delta), b = std::max(start, start + delta);
        for (float k = std::floor(a) + 1; k < b && static_cast<int>(out.size()) < kMaxRepeatSplits + 1; k += 1)
            out.push_back((k - start) / delta);
        std::sort(out.begin(), out.end());
    };
    std::vector<float> sCuts, tCuts;
    if (uOnS) {
        breaks(uv[0].x, us.x, sCuts);
        breaks(uv[0].y, ut.y, tCuts);
    } else {
        breaks(uv[0].y, us.y, sCuts);
        breaks(uv[0].x, ut.x, tCuts);
    }
    auto at = [&](float s, float t) { return p[0] + (p[1] - p[0]) * s + (p[3] - p[0]) * t; };
    auto uvAt = [&](float s, float t) { return uv[0] + us * s + ut * t; };
    for (size_t i = 0; i + 1 < sCuts.size(); ++i) {
        for (size_t j = 0; j + 1 < tCuts.size(); ++j) {
            const float s0 = sCuts[i], s1 = sCuts[i + 1], t0 = tCuts[j], t1 = tCuts[j + 1];
            const Vec2 mid = uvAt((s0 + s1) / 2, (t0 + t1) / 2);
            const Vec2 shift{std::floor(mid.x), std::floor(mid.y)};
            const Vec2 cp[4] = {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)};
            const Vec2 cu[4] = {uvAt(s0, t0) - shift, uvAt(s1, t0) - shift, uvAt(s1, t1) - shift, uvAt(s0, t1) - shift};
            AddQuad(cp, cu, color);  // AddQuad clamps the rounding left at the cell's edges
        }
    }
}

void SdlRenderer::Draw(const DrawList& list, const Affine2& worldToScreen, size_t firstItem) {
    batches_ = 0;
    batchTexture_ = nullptr;
    if (sweepPending_) {
        // The list drawn just after the change may still be the closed scene's; the next
        // scene's is the first that brings a texture not uploaded yet (or a second later, the
        // next scene's own list in any case).
        bool fresh = frame_ - leftBehindBefore_ > kLeftBehindWaitFrames;
        for (const DrawItem& item : list.items())
            if (!fresh && item.texture && !textures_.contains(item.texture->id)) fresh = true;
        if (fresh) ReleaseLeftBehindNotIn(list);
    }
    // Untextured geometry blends with the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const PlayArea::Box shown = area_.Bleed();
    const float clipLeft = static_cast<float>(shown.x), clipRight = static_cast<float>(shown.x + shown.width);
    const float clipTop = static_cast<float>(shown.y), clipBottom = static_cast<float>(shown.y + shown.height);
    for (size_t k = firstItem; k < list.items().size(); ++k) {
        const DrawItem& item = list.items()[k];
        if (item.color.a <= 0) continue;
        Vec2 pixels[4];
        ToPixels(item, worldToScreen, pixels);
        // A quad wholly outside what is shown (a menu page waiting off to the side) or with no
        // area (a page scaled to nothing while closed) is not drawn. Its picture is uploaded
        // when it first shows; until then a picture from a file waits in its file, not here.
        const float minX = std::min({pixels[0].x, pixels[1].x, pixels[2].x, pixels[3].x});
        const float maxX = std::max({pixels[0].x, pixels[1].x, pixels[2].x, pixels[3].x});
        const float minY = std::min({pixels[0].y, pixels[1].y, pixels[2].y, pixels[3].y});
        const float maxY = std::max({pixels[0].y, pixels[1].y, pixels[2].y, pixels[3].y});
        const Vec2 d0 = pixels[2] - pixels[0], d1 = pixels[3] - pixels[1];
        if (maxX <= clipLeft || minX >= clipRight || maxY <= clipTop || minY >= clipBottom ||
            std::fabs(d0.x * d1.y - d0.y * d1.x) < 1e-6f) {
            if (item.texture && releasePixels_ && !item.texture->sourceFile.empty() && !item.texture->pixels.empty()) {
                const uint64_t since = outOfView_.try_emplace(item.texture->id, frame_).first->second;
                if (frame_ - since >= kSetAsideAfterFrames) setAside_.push_back(item.texture);
            }
            continue;
        }
        SDL_Texture* tex = nullptr;
        if (item.texture) {
            tex = Upload(*item.texture);
            if (!tex) continue;
        }
        if (tex != batchTexture_) {
            Flush();
            batchTexture_ = tex;
        }
        const SDL_Color color{ToByte(item.color.r), ToByte(item.color.g), ToByte(item.color.b), ToByte(item.color.a)};
        if (item.texture && item.texture->repeat) AddRepeatingQuad(pixels, item.uv, color);
        else AddQuad(pixels, item.uv, color);
    }
    Flush();
    // Out of view all frame long (not drawn by another quad either): back to its file.
    for (const Texture* t : setAside_) {
        if (!textures_.contains(t->id)) const_cast<Texture*>(t)->ReleasePixels();
        outOfView_.erase(t->id);
    }
    setAside_.clear();
}

void SdlRenderer::ReleaseLeftBehind() {
    leftBehindBefore_ = frame_;
    sweepPending_ = true;
}

void SdlRenderer::ReleaseLeftBehindNotIn(const DrawList& list) {
    sweepPending_ = false;
    for (const DrawItem& item : list.items()) {
        if (!item.texture) continue;
        auto found = textures_.find(item.texture->id);
        if (found != textures_.end()) found->second.lastUsed = frame_;
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.lastUsed < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::EndFrame() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > (it->second.onlyCopy ? kEvictOnlyCopyAfterFrames : kEvictAfterFrames)) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SdlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    const PlayArea::Box shown = area_.Bleed();
    width = shown.width;
    height = shown.height;
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // SDL takes the rectangle in the whole output, not in the viewport the window may have set.
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_Rect r{viewport.x + shown.x, viewport.y + shown.y, shown.width, shown.height};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        Log::Error(std::string("Cannot read the window's pixels: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlRenderer::SaveScreenshot(const std::string& path) const {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) return false;
    // The play area is opaque; drop whatever alpha the back buffer holds.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Log::Error("Cannot write the screenshot " + path);
        return false;
    }
    Log::Info("Screenshot saved to " + path);
    return true;
}

}  // namespace engine
