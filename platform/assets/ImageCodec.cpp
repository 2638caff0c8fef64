/*
 * Turns picture files into RGBA8 pixels through stb_image, and textures back into PNG bytes
 * through stb_image_write. DecodeImage and LoadImageFile copy the result into a Texture, while
 * DecodeImageFile leaves it in the decoder's buffer, owned by a DecodedPixels. A texture without
 * pixels gets them back through ReadTexturePixels, which first looks for a result that
 * PrefetchImageFile started for the same path and otherwise decodes sourceFile again. The prefetch
 * map is shared between callers and guarded by prefetchMutex; the decoding threads do not take
 * that lock.
 */
#include "platform/assets/ImageCodec.h"

#include <cstddef>
#include <cstdio>
#include <future>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/core/FileBytes.h"

namespace engine {

std::shared_ptr<Texture> DecodeImage(const uint8_t* data, size_t size, const std::string& name, std::string& error) {
    // stb_image takes the length as an int, so anything above 0x7fffffff bytes has to be refused
    // before the cast below.
    if (!data || size == 0 || size > 0x7fffffffu) {
        error = size == 0 ? "the file is empty" : "the file is too large";
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count
    // and is not used.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!pixels) {
        error = std::string("not a readable picture (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    // The pixels are copied because the texture keeps a vector, and stb's buffer has to go back
    // through stbi_image_free. A 2x3 picture gives 2 * 3 * 4 = 24 bytes; widening to size_t first
    // keeps the product out of int arithmetic.
    std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return Texture::Create(name, w, h, std::move(rgba));
}

std::shared_ptr<Texture> LoadImageFile(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        error = "cannot open the file";
        return nullptr;
    }
    if (bytes.size() > 0x7fffffff) {
        error = "the file is too large";
        return nullptr;
    }
    std::string name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    // "art/penguin/penguin_3.png" becomes "penguin_3". Only the last dot counts, so "a.b.png"
    // gives "a.b", and a leading dot is kept so that ".png" does not become an empty name.
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    auto texture = DecodeImage(bytes.data(), bytes.size(), name, error);
    if (texture) texture->sourceFile = path;
    return texture;
}

DecodedPixels::~DecodedPixels() {
    if (pixels_) stbi_image_free(pixels_);
}

// Both move operations rest on this: the buffer and its size change hands together, so each buffer
// has one owner and is freed once. After a move assignment the source holds the target's old
// buffer and frees it when it is destroyed.
void DecodedPixels::Swap(DecodedPixels& other) noexcept {
    std::swap(pixels_, other.pixels_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
}

// Decodes into a local first, so out is left as it was on failure. On success out's previous
// buffer is swapped into the local and freed on return.
bool DecodeImageFile(const std::string& path, DecodedPixels& out, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        error = path + ": cannot open the file";
        return false;
    }
    if (bytes.empty() || bytes.size() > 0x7fffffffu) {
        error = path + ": " + (bytes.empty() ? "the file is empty" : "the file is too large");
        return false;
    }
    DecodedPixels decoded;
    int n = 0;
    decoded.pixels_ = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &decoded.width_,
                                            &decoded.height_, &n, 4);
    if (!decoded.pixels_) {
        error = path + ": not a readable picture (" + stbi_failure_reason() + ")";
        return false;
    }
    out = std::move(decoded);
    return true;
}

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// Without pthreads in the browser no prefetch is started, the map stays empty, and each read
// decodes its file itself.
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

std::mutex prefetchMutex;
// Keyed by the exact path string, which must equal the texture's sourceFile for the result to be
// found. An entry stays, holding its decoded pixels, until a read takes it.
std::unordered_map<std::string, std::future<DecodedPixels>> prefetched;

// The prefetched pixels of this file, if it was prefetched (taken once); empty if not.
DecodedPixels TakePrefetched(const std::string& path) {
    std::future<DecodedPixels> pending;
    {
        std::lock_guard lock(prefetchMutex);
        auto found = prefetched.find(path);
        if (found == prefetched.end()) return {};
        // The future is moved out and erased under the lock, but waited for after it is released,
        // so a slow decode does not hold up callers asking for other pictures.
        pending = std::move(found->second);
        prefetched.erase(found);
    }
    return pending.get();
}

}  // namespace

void PrefetchImageFile(const std::string& path) {
    if (!kThreads || path.empty()) return;
    std::lock_guard lock(prefetchMutex);
    // A second request for a path still waiting to be taken does nothing; once taken, the path can
    // be prefetched again.
    if (prefetched.contains(path)) return;
    try {
        // launch::async demands a real thread, where the default policy could defer the work until
        // get(). The path is captured by value because the task can outlive this call.
        prefetched.emplace(path, std::async(std::launch::async, [path] {
            // What goes wrong is found again, and said, by the read that takes this.
            DecodedPixels pixels;
            std::string ignored;
            DecodeImageFile(path, pixels, ignored);
            return pixels;
        }));
    } catch (const std::system_error&) {
        // No thread to be had: the picture is read when it is first drawn, as any other.
    }
}

void WaitForPrefetchedImages() {
    std::lock_guard lock(prefetchMutex);
    // wait() leaves each result in its future for TakePrefetched. The lock can be held meanwhile
    // because the decoding tasks do not need it.
    for (auto& [path, pending] : prefetched) pending.wait();
}

bool ReadTexturePixels(const Texture& texture, DecodedPixels& out, std::string& error) {
    if (texture.sourceFile.empty()) {
        error = "the picture has no pixels";
        return false;
    }
    DecodedPixels pixels = TakePrefetched(texture.sourceFile);
    const auto fits = [&] { return pixels.width() == texture.width && pixels.height() == texture.height; };
    // Empty covers both no prefetch and a prefetch that failed; in either case the file is decoded
    // here, which also supplies the error text.
    if (pixels.empty() || !fits()) {
        if (!DecodeImageFile(texture.sourceFile, pixels, error)) return false;
        if (!fits()) {
            error = texture.sourceFile + ": the file is now " + std::to_string(pixels.width()) + "x" +
                    std::to_string(pixels.height()) + ", the picture was " + std::to_string(texture.width) + "x" +
                    std::to_string(texture.height);
            return false;
        }
    }
    out = std::move(pixels);
    return true;
}

bool ReadTexturePixels(const Texture& texture, std::vector<uint8_t>& out, std::string& error) {
    // Negative dimensions count as 0 so that they cannot turn into huge sizes when cast to size_t.
    const size_t size = static_cast<size_t>(texture.width > 0 ? texture.width : 0) *
                        static_cast<size_t>(texture.height > 0 ? texture.height : 0) * 4;
    if (size > 0 && texture.pixels.size() >= size) {
        out.assign(texture.pixels.begin(), texture.pixels.begin() + static_cast<std::ptrdiff_t>(size));
        return true;
    }
    DecodedPixels decoded;
    if (!ReadTexturePixels(texture, decoded, error)) return false;
    // The read above succeeds only when the decoded size equals the texture's, so the buffer holds
    // exactly these size bytes.
    out.assign(decoded.data(), decoded.data() + size);
    return true;
}

// Only the dimensions are asked of stb_image, so no pixel buffer is allocated.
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
    // Declared out here because pixels may point at it until the encoder has finished.
    std::vector<uint8_t> reread;
    const std::vector<uint8_t>* pixels = &texture.pixels;
    if (texture.pixels.size() < static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4) {
        std::string error;
        if (!ReadTexturePixels(texture, reread, error)) return false;
        pixels = &reread;
    }
    // stb_image_write hands over encoded bytes through a plain function pointer, so the lambda
    // captures nothing and reaches out through the context argument. It appends, which is why out
    // is cleared at the top.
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
