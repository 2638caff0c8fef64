#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace engine {

// Pictures in files: PNG (and the other formats stb_image reads) in, PNG out. Decoded pixels
// are RGBA8, rows top to bottom, as Texture keeps them.
// Null, with what is wrong in error, when the bytes are not a picture.
std::shared_ptr<Texture> DecodeImage(const uint8_t* data, size_t size, const std::string& name,
                                     std::string& error);
// The texture keeps the path as its sourceFile.
std::shared_ptr<Texture> LoadImageFile(const std::string& path, std::string& error);
// The pixels of a texture, read again from its sourceFile when they were let go (ReleasePixels).
// False, with what is wrong in error, when it has none and the file cannot give them at its size.
bool ReadTexturePixels(const Texture& texture, std::vector<uint8_t>& out, std::string& error);
// Pixels decoded from a picture file, held in the decoder's own buffer: a picture that goes
// straight to the GPU is not copied into a Texture on its way (one buffer of its size at a
// time, not two).
class DecodedPixels {
public:
    DecodedPixels() = default;
    ~DecodedPixels();
    DecodedPixels(const DecodedPixels&) = delete;
    DecodedPixels& operator=(const DecodedPixels&) = delete;
    DecodedPixels(DecodedPixels&& other) noexcept { Swap(other); }
    DecodedPixels& operator=(DecodedPixels&& other) noexcept {
        Swap(other);
        return *this;
    }
    const uint8_t* data() const { return pixels_; }
    bool empty() const { return pixels_ == nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    friend bool DecodeImageFile(const std::string&, DecodedPixels&, std::string&);
    void Swap(DecodedPixels& other) noexcept;
    uint8_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
};
// Reads and decodes a picture file into the decoder's buffer; false, with what is wrong (the
// path first) in error, when it cannot.
bool DecodeImageFile(const std::string& path, DecodedPixels& out, std::string& error);
// The same as above for a texture whose pixels were let go, into the decoder's buffer.
bool ReadTexturePixels(const Texture& texture, DecodedPixels& out, std::string& error);
// Starts reading and decoding a picture file on a thread of its own, for the picture the first
// frame draws: the thread runs while the window opens (waiting on the display leaves the core
// idle). ReadTexturePixels into DecodedPixels of a texture from that file then takes its result,
// waiting for it if need be, instead of reading the file again; a result that does not fit (the
// file changed) is dropped and the file read as usual. Does nothing where there are no threads.
void PrefetchImageFile(const std::string& path);
// Waits until every prefetch started is decoded (they are still taken by the first read).
void WaitForPrefetchedImages();
// Reads only a picture file's header: a texture of the right size without pixels (see
// Texture::CreateSized). Null, with what is wrong in error, when it is not a picture.
std::shared_ptr<Texture> MeasureImageFile(const std::string& path, std::string& error);
// False when the texture has no pixels (in memory or in its sourceFile) or the encoder fails.
bool EncodePng(const Texture& texture, std::vector<uint8_t>& out);

}  // namespace engine
