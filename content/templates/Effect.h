#pragma once
#include <string>

#include "content/kit/ParticlePreset.h"
#include "platform/object/Template.h"

namespace content {

// A particle effect standing alone (snow, sparks, a burst where something broke).
struct EffectValues {
    ParticlePreset particles;
    int sortingLayer = 10;
};
engine::Template EffectTemplate(const std::string& name, const EffectValues& values);

}  // namespace content
