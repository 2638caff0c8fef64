/*
 * Supplies one small skeleton, written as JSON, and a function that parses it for the tests. The
 * tests address bones and slots by number, so list order matters: bone 1 and slot 1 are the arm,
 * slot 2 is the eyes, and blue is worn by default because it is the first skin. Lengths are in
 * skeleton units, ten to a world unit, so the arm's x of 10 becomes 1. Changing a number here
 * changes expected values in several tests.
 */
#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/skeleton/SkeletonData.h"

namespace skeleton_test {

// A small arm on a body, two skins, and one animation per kind of key.
inline const char* kArmSkeleton = R"({
  "name": "arm",
  "pixelsPerUnit": 10,
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 0},
    {"name": "hand", "parent": "arm", "x": 5}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "arm", "color": "#ff000080"},
    {"name": "eyes", "bone": "root", "attachment": "eyesOpen"}
  ],
  "attachments": {
    "body": {"image": "body_{palette}", "width": 20, "height": 40},
    "arm": {"image": "arm_{palette}", "x": 2.5, "width": 5, "height": 2},
    "eyesOpen": {"image": "eyes_open", "y": 10, "width": 8, "height": 4},
    "eyesClosed": {"image": "eyes_closed", "y": 10, "width": 8, "height": 1}
  },
  "skins": [
    {"name": "blue", "palette": "blue"},
    {"name": "red", "palette": "red", "slots": {"eyes": "eyesClosed"},
     "attachments": {"arm": {"image": "claw", "x": 3, "width": 6, "height": 3}}}
  ],
  "animations": {
    "wave": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}}},
    "step": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0, "curve": "stepped"}, {"time": 0.5, "value": 40}]}},
             "duration": 1},
    "lift": {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 0, "y": 10}]},
                       "hand": {"scale": [{"time": 0, "x": 2, "y": 2}]}}},
    "blink": {"slots": {"eyes": [{"time": 0, "attachment": "eyesOpen"}, {"time": 0.5, "attachment": "eyesClosed"},
                                 {"time": 0.75, "attachment": null}]},
              "duration": 1},
    "short": {"bones": {"arm": {"rotate": [{"time": 0, "value": 10}]}}, "duration": 0.5}
  }
})";

// Throws with the parser's own message if the JSON is refused, so a broken fixture is reported as
// such and callers can use the result without a null check. The default loader is empty, for tests
// that do not look at pictures.
inline std::shared_ptr<engine::SkeletonData> ArmSkeleton(const engine::SkeletonImageLoader& loader = {}) {
    std::string error;
    auto data = engine::SkeletonData::Parse(kArmSkeleton, "arm.json", loader, error);
    if (!data) throw std::runtime_error(error);
    return data;
}

}  // namespace skeleton_test
