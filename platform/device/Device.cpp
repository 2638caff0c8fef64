/*
 * Implements the parts of a device that are the same on every front end, leaving the
 * system-specific steps to virtual methods. An address is checked here and only then passed to the
 * installed device's OpenAddress. The file and picture helpers keep no state and turn failures
 * into a log line plus a false or empty result. Quit and Current go through the running engine,
 * whose DeviceService owns the one installed device.
 */
#include "platform/device/Device.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/assets/ImageCodec.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"
#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/device/DataFolder.h"

namespace engine {

void Device::Quit() {
    if (Engine* e = Engine::Current()) e->RequestQuit();
}

std::string Device::CheckAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t schemeEnd = 0;
    if (lower.rfind("https://", 0) == 0)
        schemeEnd = 8;
    else if (lower.rfind("http://", 0) == 0)
        schemeEnd = 7;
    else
        return "only http:// and https:// addresses are opened";
    // Unsigned, because a signed char would make UTF-8 bytes negative and refuse them as control
    // characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "the address contains a space or a control character";
    size_t hostEnd = url.find_first_of("/?#", schemeEnd);
    if (hostEnd == std::string::npos) hostEnd = url.size();
    if (hostEnd == schemeEnd) return "the address has no host";
    return {};
}

bool Device::OpenURL(const std::string& url) {
    std::string reason = CheckAddress(url);
    if (!reason.empty()) {
        Log::Warning("OpenURL refused \"" + url + "\": " + reason);
        return false;
    }
    return OpenAddress(url);
}

bool Device::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::optional<std::vector<uint8_t>> Device::ReadAllBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        Log::Warning("ReadAllBytes: cannot open " + path);
        return std::nullopt;
    }
    return bytes;
}

bool Device::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error code only stops a throw; if the folder is still missing, opening the stream fails
    // below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushed before the last check, since an error while the destructor writes out the buffer
    // would go unnoticed.
    if (out) out.flush();
    if (!out) {
        Log::Error("WriteAllBytes: cannot write " + path);
        return false;
    }
    return true;
}

bool Device::EncodeToPNG(const Texture& texture, std::vector<uint8_t>& out) {
    if (EncodePng(texture, out)) return true;
    Log::Error("EncodeToPNG: the picture \"" + texture.name + "\" has no pixels to encode");
    return false;
}

std::shared_ptr<Texture> Device::LoadImage(const std::vector<uint8_t>& bytes, const std::string& name) {
    std::string error;
    auto t = DecodeImage(bytes.data(), bytes.size(), name, error);
    if (!t) Log::Error("LoadImage \"" + name + "\": " + error);
    return t;
}

Device* Device::Current() {
    Engine* e = Engine::Current();
    return e ? &e->Service<DeviceService>().device() : nullptr;
}

DeviceService::DeviceService(Engine&) : device_(std::make_unique<HeadlessDevice>("English", DefaultDataFolder())) {}

HeadlessDevice* DeviceService::headless() { return dynamic_cast<HeadlessDevice*>(device_.get()); }

void DeviceService::SetDevice(std::unique_ptr<Device> device) {
    // Null is ignored so device() can always dereference; a replacement destroys the old device,
    // so pointers to it must not be kept.
    if (device) device_ = std::move(device);
}

}  // namespace engine
