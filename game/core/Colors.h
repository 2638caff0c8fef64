#pragma once
#include "platform/core/Math.h"

// Fog and layer colours of the edge layer, shared by reference.
struct Colors {
    engine::Color iceSmallFogColor;
    engine::Color iceBigFogColor;
    engine::Color lavaSmallFogColor;
    engine::Color lavaBigFogColor;
    engine::Color hitIceLayer;
    engine::Color hitLavaLayer;
};
