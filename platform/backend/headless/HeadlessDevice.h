/*
 * Stands in for a real device by appending requests to vectors instead of acting on them. A caller
 * can look at the records through the const accessors, move them out with the Take methods, or
 * discard them with ClearRecords.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/device/Device.h"

namespace engine {

// Records vibrations and opened addresses until taken; reports a fixed system language.
class HeadlessDevice : public Device {
public:
    explicit HeadlessDevice(std::string language = "English", std::string persistentDataPath = {})
        : Device(std::move(persistentDataPath)), language_(std::move(language)) {}

    void Vibrate(int milliseconds) override { vibrations_.push_back(milliseconds); }
    std::string SystemLanguage() const override { return language_; }
    void SetSystemLanguage(std::string language) { language_ = std::move(language); }

    std::vector<int> TakeVibrations();
    std::vector<std::string> TakeOpened();
    // Forgets both records, keeping their room.
    void ClearRecords() {
        vibrations_.clear();
        opened_.clear();
    }
    // Refers to the live record, so its contents change with later vibrations, takes and clears.
    const std::vector<int>& vibrations() const { return vibrations_; }
    const std::vector<std::string>& opened() const { return opened_; }

protected:
    // Reports success without launching anything.
    bool OpenAddress(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

private:
    std::string language_;
    std::vector<int> vibrations_;
    std::vector<std::string> opened_;
};

}  // namespace engine
