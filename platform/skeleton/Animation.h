#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class SkeletonPose;
class SkeletonData;

enum class Curve : unsigned char { Linear, Stepped, Smooth };

// Keys of one channel (rotation: x only; position and scale: x and y).
struct KeyFrame {
    float time = 0;
    Vec2 value{};
    Curve curve = Curve::Linear;  // how the value moves toward the next key
};

struct BoneTimeline {
    enum class Channel : unsigned char { Rotate, Translate, Scale };
    int bone = 0;
    Channel channel = Channel::Rotate;
    std::vector<KeyFrame> keys;  // sorted by time
};

struct AttachmentKey {
    float time = 0;
    int attachment = -1;  // -1 hides the slot
};

struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

// A named animation. Bone channels are relative to the setup pose: rotation and position are
// added to it, scale multiplies it. Before its first key a bone channel holds the first value,
// while a slot keeps its setup image.
class Animation {
public:
    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    // Writes the channels this animation keys into the pose, at time t (seconds).
    void Apply(SkeletonPose& pose, float t) const;
    const std::vector<BoneTimeline>& boneTimelines() const { return bones_; }
    const std::vector<SlotTimeline>& slotTimelines() const { return slots_; }

private:
    friend class SkeletonData;
    std::string name_;
    float duration_ = 0;
    std::vector<BoneTimeline> bones_;
    std::vector<SlotTimeline> slots_;
};

}  // namespace engine
