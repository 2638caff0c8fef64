#pragma once
#include "platform/object/Template.h"

// Templates of the player and of effects, shared by reference.
struct VFXData {
    engine::Template Player;
    engine::Template PlayerImpact;
    engine::Template WallBreak;
    engine::Template ObstacleBreak;
    engine::Template HighScoreVFX;
};
