/*
 * Saves and loads named PNG files through the device layer. Both directions take their path from
 * PathFor, which checks the name before it builds anything, and both stop when that path is empty.
 * Failures come back as false or a null pointer.
 */
#include "game/menus/SaveLoadSprites.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace {
// Why a name may not be used as a file name in the data folder; empty if it may.
std::string Refusal(const std::string& name) {
    // The first check that matches gives the reason: "../a" is refused for its separator, "a..b"
    // for its dots.
    if (name.empty()) return "it is empty";
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return "it holds a path separator";
    if (name.find("..") != std::string::npos) return "it holds \"..\"";
    // A std::string can hold a NUL in its middle, where a C file call would end the path and lose
    // the ".png".
    if (name.find('\0') != std::string::npos) return "it holds a NUL character";
    // Catches drive forms such as "C:pic", which hold no separator.
    if (name.size() >= 2 && name[1] == ':') return "it is an absolute path";
    return {};
}
}  // namespace

std::string SaveLoadSprites::PathFor(const std::string& spriteName) {
    std::string why = Refusal(spriteName);
    if (!why.empty()) {
        engine::Log::Error("SaveLoadSprites: picture name \"" + spriteName + "\" refused: " + why);
        return {};
    }
    engine::Device* device = engine::Device::Current();
    if (!device || device->PersistentDataPath().empty()) {
        engine::Log::Error("SaveLoadSprites: no data folder to keep picture \"" + spriteName + "\" in");
        return {};
    }
    return device->PersistentDataPath() + "/" + spriteName + ".png";
}

bool SaveLoadSprites::SaveSpriteWithName(const std::string& spriteName, const engine::Sprite& sprite) {
    std::string path = PathFor(spriteName);
    if (path.empty()) return false;
    std::vector<uint8_t> png;
    // The texture is tested before it is dereferenced. Encoding is finished before the write is
    // called, so a failed encode leaves an earlier file as it was.
    if (!sprite.texture || !engine::Device::EncodeToPNG(*sprite.texture, png)) {
        engine::Log::Error("SaveLoadSprites: picture \"" + spriteName + "\" has no pixels to save");
        return false;
    }
    return engine::Device::WriteAllBytes(path, png);
}

std::shared_ptr<engine::Sprite> SaveLoadSprites::LoadSpriteWithName(const std::string& spriteName, int /*height*/,
                                                                    int /*width*/) {
    std::string path = PathFor(spriteName);
    // A missing, unreadable or undecodable file gives null without a log line from this method; a
    // refused name has already been logged by PathFor.
    if (path.empty() || !engine::Device::Exists(path)) return nullptr;
    auto bytes = engine::Device::ReadAllBytes(path);
    if (!bytes) return nullptr;
    auto texture = engine::Device::LoadImage(*bytes, spriteName);
    if (!texture) return nullptr;
    return engine::Sprite::Create(texture, 100, {0.5f, 0.5f});
}
