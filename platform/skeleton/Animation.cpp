/*
 * Poses a skeleton at a given time by sampling keyframe timelines. Each bone channel is rebuilt
 * from the setup pose plus the sampled value, so applying the same time twice gives the same
 * result; bones and slots without a timeline keep what the pose already held.
 */
#include "platform/skeleton/Animation.h"

#include <algorithm>

#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonPose.h"

namespace engine {

namespace {

float Ease(Curve curve, float f) {
    switch (curve) {
        // Holds the earlier key's value until the next key is reached.
        case Curve::Stepped: return 0;
        case Curve::Smooth: return f * f * (3 - 2 * f);
        case Curve::Linear: break;
    }
    return f;
}

// Keys must be in time order. With keys at 0, 1, 1 and 2, t = 1 gives index 2, the later of the
// equal pair.
template <class Key>
size_t KeyBefore(const std::vector<Key>& keys, float t) {
    // Index of the last key at or before t (0 when t is before the first key).
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

// Needs at least one key, and holds the end values outside the range. Linear keys 10 at time 1 and
// 20 at time 3 give f = 0.25 and 12.5 at t = 1.5.
Vec2 Sample(const std::vector<KeyFrame>& keys, float t) {
    size_t i = KeyBefore(keys, t);
    const KeyFrame& a = keys[i];
    if (i + 1 >= keys.size() || t <= a.time) return a.value;
    const KeyFrame& b = keys[i + 1];
    float span = b.time - a.time;
    float f = span > 0 ? Ease(a.curve, (t - a.time) / span) : 1.0f;
    return Vec2::Lerp(a.value, b.value, f);
}

}  // namespace

void Animation::Apply(SkeletonPose& pose, float t) const {
    const SkeletonData& data = *pose.data();
    auto& bones = pose.bones();
    for (const BoneTimeline& tl : bones_) {
        const BoneData& setup = data.bones()[static_cast<size_t>(tl.bone)];
        SkeletonPose::Bone& bone = bones[static_cast<size_t>(tl.bone)];
        Vec2 v = Sample(tl.keys, t);
        switch (tl.channel) {
            // Rotation keys use only x, blended as plain numbers: 350 to 10 turns back through
            // 180, not across 0.
            case BoneTimeline::Channel::Rotate: bone.rotation = setup.rotation + v.x; break;
            case BoneTimeline::Channel::Translate: bone.position = setup.position + v; break;
            case BoneTimeline::Channel::Scale: bone.scale = {setup.scale.x * v.x, setup.scale.y * v.y}; break;
        }
    }
    auto& slots = pose.slotAttachments();
    for (const SlotTimeline& tl : slots_) {
        // Before its first key a timeline leaves the slot's attachment alone; afterwards
        // attachments switch at keys and are never blended.
        if (t < tl.keys.front().time) continue;
        slots[static_cast<size_t>(tl.slot)] = tl.keys[KeyBefore(tl.keys, t)].attachment;
    }
}

}  // namespace engine
