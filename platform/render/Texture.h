#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Pixels in memory, RGBA8, rows top to bottom. Backends upload it by id and upload again when
// version changes (a glyph atlas grows, a picture is replaced).
struct Texture {
    uint32_t id = 0;
    uint32_t version = 1;
    int width = 0;
    int height = 0;
    std::string name;
    std::vector<uint8_t> pixels;
    // Repeat instead of clamp: scrolling materials wrap their texture.
    bool repeat = false;
    // The picture file the pixels were read from, or empty. A texture with one is that file's
    // picture: a backend that keeps its own copy may let `pixels` go after the upload
    // (ReleasePixels) and read the file again should it need them once more. Whoever changes
    // the pixels in memory clears it.
    std::string sourceFile;

    // Lets the pixels go when they can be read again from sourceFile; true when it did.
    bool ReleasePixels();

    static std::shared_ptr<Texture> Create(std::string name, int width, int height, std::vector<uint8_t> pixels);
    // A texture whose size is known but whose pixels were never read, for a front end that
    // draws nothing (pixels stays empty; a backend must not be given it).
    static std::shared_ptr<Texture> CreateSized(std::string name, int width, int height);
    // A 1x1 white texture: plain coloured quads tint it.
    static const std::shared_ptr<Texture>& White();
};

}  // namespace engine
