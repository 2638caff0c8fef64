#pragma once
#include <cstdint>
#include <string>

// One entry of a list of animations to play on a skeleton.
struct SkeletalTracks {
    std::string AnimationName;
    int32_t trackNumber = 0;
    bool is_loop = true;
};
