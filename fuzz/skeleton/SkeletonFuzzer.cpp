// Skeleton files: any text either parses or is refused with a message; a parsed skeleton can
// be posed in each skin and played through each animation.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonPose.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so the silent log sink is set on the first input
    // and stays.
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    // Gives a null texture for every name, so no image is loaded and posing has to work without
    // one.
    auto loader = [](const std::string&) { return std::shared_ptr<engine::Texture>(); };
    std::shared_ptr<engine::SkeletonData> skeleton = engine::SkeletonData::Parse(text, "fuzz.json", loader, error);
    if (!skeleton) {
        if (error.empty()) std::abort();
        return 0;
    }
    // One pose serves every skin and animation, so each animation starts from whatever the one
    // before it left.
    engine::SkeletonPose pose(skeleton);
    for (const engine::SkinData& skin : skeleton->skins()) {
        pose.SetSkin(skin.name);
        pose.SetToSetupPose();
        pose.UpdateWorld();
    }
    for (const auto& animation : skeleton->animations()) {
        const float d = animation->duration();
        // Start, inside, exact end, past the end and before the start: a 2 s animation is applied
        // at 0, 0.74, 2, 5 and -1.
        for (float t : {0.0f, d * 0.37f, d, d * 2.5f, -1.0f}) {
            animation->Apply(pose, t);
            pose.UpdateWorld();
        }
        for (size_t slot = 0; slot < skeleton->slots().size(); ++slot) pose.SlotPart(static_cast<int>(slot));
    }
    return 0;
}
