#pragma once
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

// Draws a sprite at its object's transform: one quad, tinted by color (alpha included) and by
// the material's colour, mirrored about the pivot by flipX / flipY.
class SpriteRenderer : public Renderer {
public:
    enum class DrawMode {
        Simple,  // the sprite's own size
        Sliced,  // stretched to size
        Tiled,   // size, the texture repeating (for a sprite covering a repeating texture)
    };

    std::shared_ptr<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    DrawMode drawMode = DrawMode::Simple;
    // World units at scale 1; used by Sliced and Tiled.
    Vec2 size{1, 1};

    // The material as shared with other renderers (null: plain, no offset). Setting it drops
    // this renderer's own copy.
    const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: a copy of the shared one made on first use, so changes
    // here touch no other renderer.
    Material& material();
    // Uses the given material as this renderer's own (no copy is made).
    void SetMaterial(std::shared_ptr<Material> material);
    // What is drawn with: the own copy if there is one, else the shared one (may be null).
    const Material* activeMaterial() const { return instance_ ? instance_.get() : shared_.get(); }

    // The drawn size in world units at scale 1.
    Vec2 drawSize() const;
    // Box around the pivot in local units (flips applied).
    Rect localBounds() const;
    // The quad's world corners, bottom-left, bottom-right, top-right, top-left (before flips).
    void WorldCorners(Vec2 (&corners)[4]) const;

    void Submit(DrawList& list) override;
    Rect WorldBounds() const override;

private:
    std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> instance_;
};

}  // namespace engine
