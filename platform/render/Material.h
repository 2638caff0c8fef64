#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace engine {

// How a renderer's texture is sampled and tinted. Several renderers may share one material;
// a renderer's material() gives it a copy of its own, as scrolling backgrounds need.
// mainTextureOffset and mainTextureScale are in units of the whole texture with y up: an
// offset growing in y moves the picture down, as scrolling code written for a commercial
// engine expects.
struct Material {
    std::string name;
    // Replaces the sprite's texture when set.
    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureOffset{};
    Vec2 mainTextureScale{1, 1};
    Color color;

    static std::shared_ptr<Material> Create(std::string name = "Material") {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        return m;
    }
};

}  // namespace engine
