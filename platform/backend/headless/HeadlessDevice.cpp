/*
 * Hands each record over by swapping it with an empty vector, so an immediate second take returns
 * nothing.
 */
#include "platform/backend/headless/HeadlessDevice.h"

namespace engine {

std::vector<int> HeadlessDevice::TakeVibrations() {
    std::vector<int> out;
    out.swap(vibrations_);
    return out;
}

std::vector<std::string> HeadlessDevice::TakeOpened() {
    std::vector<std::string> out;
    out.swap(opened_);
    return out;
}

}  // namespace engine
