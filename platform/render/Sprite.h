#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace engine {

// A region of a texture placed in the world: rect is in pixels of the texture, origin at its
// top-left corner (rows as stored); pivot is a fraction of the region from its bottom-left
// corner (0.5, 0.5 is the centre) and is where the object's position sits; pixelsPerUnit
// converts pixels to world units.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    // A sprite over the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100,
                                          Vec2 pivot = {0.5f, 0.5f});
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                          float pixelsPerUnit);

    // Size in world units at scale 1.
    Vec2 size() const;
    // Local-space box around the pivot, world units at scale 1.
    Rect localBounds() const;
    // Texture coordinates of the region, corners bottom-left, bottom-right, top-right, top-left.
    void TextureCoords(Vec2 (&uv)[4]) const;
};

}  // namespace engine
