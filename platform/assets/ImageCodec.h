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
// Reads only a picture file's header: a texture of the right size without pixels (see
// Texture::CreateSized). Null, with what is wrong in error, when it is not a picture.
std::shared_ptr<Texture> MeasureImageFile(const std::string& path, std::string& error);
// False when the texture has no pixels (in memory or in its sourceFile) or the encoder fails.
bool EncodePng(const Texture& texture, std::vector<uint8_t>& out);

}  // namespace engine
