#include "platform/assets/ImageCodec.h"

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

std::shared_ptr<Texture> DecodeImage(const uint8_t* data, size_t size, const std::string& name, std::string& error) {
    if (!data || size == 0 || size > 0x7fffffffu) {
        error = size == 0 ? "the file is empty" : "the file is too large";
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!pixels) {
        error = std::string("not a readable picture (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return Texture::Create(name, w, h, std::move(rgba));
}

std::shared_ptr<Texture> LoadImageFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    // Read in one block of the file's size; a stream that cannot tell its size is read on.
    std::vector<uint8_t> bytes;
    const std::streamoff size = in.tellg();
    if (size > 0x7fffffff) {
        error = "the file is too large";
        return nullptr;
    }
    if (size >= 0 && in.seekg(0)) {
        bytes.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        bytes.resize(static_cast<size_t>(in.gcount()));
    } else {
        in.clear();
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    auto texture = DecodeImage(bytes.data(), bytes.size(), name, error);
    if (texture) texture->sourceFile = path;
    return texture;
}

bool ReadTexturePixels(const Texture& texture, std::vector<uint8_t>& out, std::string& error) {
    const size_t size = static_cast<size_t>(texture.width > 0 ? texture.width : 0) *
                        static_cast<size_t>(texture.height > 0 ? texture.height : 0) * 4;
    if (size > 0 && texture.pixels.size() >= size) {
        out.assign(texture.pixels.begin(), texture.pixels.begin() + static_cast<std::ptrdiff_t>(size));
        return true;
    }
    if (texture.sourceFile.empty()) {
        error = "the picture has no pixels";
        return false;
    }
    auto again = LoadImageFile(texture.sourceFile, error);
    if (!again) {
        error = texture.sourceFile + ": " + error;
        return false;
    }
    if (again->width != texture.width || again->height != texture.height) {
        error = texture.sourceFile + ": the file is now " + std::to_string(again->width) + "x" +
                std::to_string(again->height) + ", the picture was " + std::to_string(texture.width) + "x" +
                std::to_string(texture.height);
        return false;
    }
    out = std::move(again->pixels);
    return true;
}

std::shared_ptr<Texture> MeasureImageFile(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open the file";
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    const int ok = stbi_info_from_file(f, &w, &h, &n);
    std::fclose(f);
    if (!ok || w <= 0 || h <= 0) {
        error = std::string("not a readable picture (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    return Texture::CreateSized(path, w, h);
}

bool EncodePng(const Texture& texture, std::vector<uint8_t>& out) {
    out.clear();
    if (texture.width <= 0 || texture.height <= 0) return false;
    std::vector<uint8_t> reread;
    const std::vector<uint8_t>* pixels = &texture.pixels;
    if (texture.pixels.size() < static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4) {
        std::string error;
        if (!ReadTexturePixels(texture, reread, error)) return false;
        pixels = &reread;
    }
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        auto* p = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    int ok = stbi_write_png_to_func(sink, &out, texture.width, texture.height, 4, pixels->data(),
                                    texture.width * 4);
    return ok != 0 && !out.empty();
}

}  // namespace engine
