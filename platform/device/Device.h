#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/object/Engine.h"
#include "platform/render/Texture.h"

namespace engine {

class HeadlessDevice;

// The phone (or desktop) around the game: vibration, the system language, quitting, opening
// web addresses, the persistent data folder, files and PNG pictures. Front ends install their
// own (the window one in platform/backend/sdl); the headless one records what was asked.
class Device {
public:
    explicit Device(std::string persistentDataPath = {}) : dataPath_(std::move(persistentDataPath)) {}
    virtual ~Device() = default;

    virtual void Vibrate(int milliseconds) = 0;
    // The game's language name: "English", "French", "German", "Portuguese", "Spanish",
    // "Arabic", ..., "Unknown".
    virtual std::string SystemLanguage() const = 0;
    // Ends the app after the current frame.
    virtual void Quit();

    // Only http:// and https:// addresses with a host are opened; anything else is refused
    // with a log line. Returns whether the address was handed on.
    bool OpenURL(const std::string& url);
    // Why an address is refused; empty if it is acceptable.
    static std::string CheckAddress(const std::string& url);

    const std::string& PersistentDataPath() const { return dataPath_; }
    void SetPersistentDataPath(std::string path) { dataPath_ = std::move(path); }

    static bool Exists(const std::string& path);
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path);
    // Creates missing folders; false (with a log line) if the file cannot be written.
    static bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);

    static bool EncodeToPNG(const Texture& texture, std::vector<uint8_t>& out);
    // Null (with a log line) when the bytes are not a picture.
    static std::shared_ptr<Texture> LoadImage(const std::vector<uint8_t>& bytes, const std::string& name = "image");

    // The current engine's device (a headless one until a front end installs another); null
    // when no engine runs.
    static Device* Current();

protected:
    // Hands an address that passed CheckAddress to the system; false if that failed.
    virtual bool OpenAddress(const std::string& url) = 0;

private:
    std::string dataPath_;
};

// Holds the engine's device.
class DeviceService : public EngineService {
public:
    explicit DeviceService(Engine&);
    Device& device() { return *device_; }
    void SetDevice(std::unique_ptr<Device> device);
    // The installed device if it is the headless one, else null.
    HeadlessDevice* headless();

private:
    std::unique_ptr<Device> device_;
};

}  // namespace engine
