#pragma once
#include <memory>
#include <string>

#include "platform/render/Sprite.h"

// Keeps pictures between launches as PNG files in the app's data folder, at
// <data folder>/<name>.png. A name that could reach outside that folder (empty, absolute,
// holding a path separator or "..") is refused with a log line, as is any name while the
// device has no data folder.
class SaveLoadSprites {
public:
    // Writes the PNG of the sprite's whole texture, replacing any file there. False (with a log
    // line) if the name is refused, there is no picture, or the file cannot be written.
    static bool SaveSpriteWithName(const std::string& spriteName, const engine::Sprite& sprite);
    // The picture in the file, as a sprite over the whole image (pivot at the centre, 100
    // pixels per unit); the texture takes the image's own size, whatever height and width say.
    // None if the name is refused, the file is missing or it is not a picture.
    static std::shared_ptr<engine::Sprite> LoadSpriteWithName(const std::string& spriteName, int height, int width);

    // The file for a name, or empty (with a log line) when the name is refused.
    static std::string PathFor(const std::string& spriteName);
};
