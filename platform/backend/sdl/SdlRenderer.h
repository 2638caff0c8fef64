#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL.h>

#include "platform/backend/sdl/PlayArea.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Texture.h"

namespace engine {

// Draws the engine's draw lists with SDL_RenderGeometry: one batch per run of quads that share
// a texture. Engine textures are uploaded by id on first use and again when their version
// changes; textures not drawn for a while are released. A picture read from a file gives up its
// pixels once uploaded (the GPU copy is the only one; see Texture::sourceFile): it is released
// only after a long while unused, since drawing it again means reading its file again. A quad
// out of view or with no area is not drawn: its picture is uploaded when it first shows, and a
// picture from a file that no quad shows for a while (two seconds of pictures) lets its pixels
// go until then. Repeat-wrapped textures
// (scrolling materials) are drawn by splitting a quad where its texture coordinates cross a
// whole number.
class SdlRenderer : public RenderBackend {
public:
    // Does not own the SDL renderer.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Where the play area is in the output; the engine's Screen has its size.
    void SetPlayArea(const PlayArea& area) { area_ = area; }
    // The frame's drawing, from the render service: clears to the camera's background, draws
    // the list through the camera and releases stale textures. Presenting is the window's.
    // Opaque plain-colour quads at the start of the list that cover all that is shown (a
    // page's backdrop) only change the colour the frame is cleared to: a software rasteriser
    // does not fill the screen twice for them.
    void Present(const DrawList& list, const Camera* camera) override;

    // Clears the output to the bar colour and the play area (with the insets the world is
    // drawn under) to `background`.
    void BeginFrame(const PlayArea& area, Color background);
    // Draws the list in its order from `firstItem`. World items go through worldToScreen (world
    // units to engine screen points: play-area pixels, origin bottom-left, y up); screen items
    // are screen points.
    void Draw(const DrawList& list, const Affine2& worldToScreen, size_t firstItem = 0);
    // Releases textures unused for a while; call once per frame after drawing.
    void EndFrame();

    // A scene shown once (the logo, the splash) has closed: once the next scene's list comes
    // (the first that brings a texture not uploaded yet, or a second later), every texture that
    // list does not name, seen or not, is released before it is drawn, whatever its usual wait:
    // the next scene's uploads do not pile onto the closed scene's pictures.
    void ReleaseLeftBehind();

    // What is shown of the game as it is now (before present): the play area and the world
    // drawn on under a phone's insets, RGBA rows top to bottom.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // Writes ReadPixels to a PNG file; false with a message on the log on failure.
    bool SaveScreenshot(const std::string& path) const;

    // Number of SDL_RenderGeometry calls in the last Draw (batches), for tests and stats.
    int lastBatchCount() const { return batches_; }
    int uploadedTextureCount() const { return static_cast<int>(textures_.size()); }
    // Whether the texture with this id is uploaded now.
    bool holds(uint32_t textureId) const { return textures_.contains(textureId); }
    // Whether a picture from a file lets its pixels go once uploaded (the default).
    void SetReleasePixelsAfterUpload(bool release) { releasePixels_ = release; }
    static constexpr Color kBarColor{0.03f, 0.05f, 0.09f, 1};

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
        bool onlyCopy = false;  // the texture's pixels were let go: this is the only copy
    };
    SDL_Texture* Upload(const Texture& texture);
    // The item's corners in output pixels (y down).
    void ToPixels(const DrawItem& item, const Affine2& worldToScreen, Vec2 (&pixels)[4]) const;
    // How many items from the start are opaque plain colour over all that is shown; the last
    // one's colour goes to `background`.
    size_t LeadingCovers(const DrawList& list, const Affine2& worldToScreen, Color& background) const;
    void AddQuad(const Vec2 (&pixels)[4], const Vec2 (&uv)[4], SDL_Color color);
    void AddRepeatingQuad(const Vec2 (&pixels)[4], const Vec2 (&uv)[4], SDL_Color color);
    void Flush();
    void ReleaseLeftBehindNotIn(const DrawList& list);

    SDL_Renderer* renderer_;
    PlayArea area_;
    std::unordered_map<uint32_t, Entry> textures_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<const Texture*> setAside_;  // this Draw's pictures out of view long enough
    std::unordered_map<uint32_t, uint64_t> outOfView_;  // pictures never uploaded: first frame out of view
    SDL_Texture* batchTexture_ = nullptr;
    uint64_t frame_ = 0;
    uint64_t leftBehindBefore_ = 0;  // the last frame drawn before ReleaseLeftBehind
    bool sweepPending_ = false;
    int batches_ = 0;
    bool warnedGeometry_ = false;
    bool releasePixels_ = true;
    std::unordered_set<uint32_t> failedReads_;  // pictures whose file could not be read again, said once
};

}  // namespace engine
