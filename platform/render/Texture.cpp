/*
 * Creates textures, each with an id of its own, and drops pixel memory that can be read again from
 * a file.
 */
#include "platform/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
uint32_t NextTextureId() {
    // Starts at 1, so 0 stays the mark of a Texture not made by the Create functions; atomic, so
    // threads never draw the same id.
    static std::atomic<uint32_t> next{1};
    return next++;
}
}  // namespace

std::shared_ptr<Texture> Texture::CreateSized(std::string name, int width, int height) {
    auto t = std::make_shared<Texture>();
    t->id = NextTextureId();
    t->name = std::move(name);
    t->width = width;
    t->height = height;
    return t;
}

std::shared_ptr<Texture> Texture::Create(std::string name, int width, int height, std::vector<uint8_t> pixels) {
    auto t = std::make_shared<Texture>();
    t->id = NextTextureId();
    t->name = std::move(name);
    t->width = width;
    t->height = height;
    t->pixels = std::move(pixels);
    // Pads short data with zeros and cuts long data: a 2x2 texture always holds 16 bytes. Widening
    // before multiplying avoids int overflow.
    t->pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return t;
}

bool Texture::ReleasePixels() {
    if (sourceFile.empty() || pixels.empty()) return false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels);
    return true;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = Create("white", 1, 1, {255, 255, 255, 255});
    return white;
}

}  // namespace engine
