/*
 * Turns a sprite, a draw mode, flips and a material into one world-space quad. The local box is
 * sized and mirrored first, then carried through the object's world matrix; visibility bounds come
 * from the same corners, so they follow what is drawn. Submit pairs those corners with texture
 * coordinates, which it tiles, flips and passes through the material in that order.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/object/SceneObject.h"

namespace engine {

void SpriteRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    shared_ = std::move(material);
    instance_.reset();
}

// The copy is taken once, so later changes to the shared material do not reach it. The reference
// lasts only until SetMaterial or SetSharedMaterial replaces the copy.
Material& SpriteRenderer::material() {
    if (!instance_) {
        instance_ = shared_ ? std::make_shared<Material>(*shared_) : Material::Create();
        instance_->name += " (Instance)";
    }
    return *instance_;
}

void SpriteRenderer::SetMaterial(std::shared_ptr<Material> material) {
    // Both pointers take the material, so sharedMaterial() reports it too and material() finds an
    // own one and copies nothing.
    shared_ = material;
    instance_ = std::move(material);
}

Vec2 SpriteRenderer::drawSize() const {
    if (drawMode != DrawMode::Simple) return size;
    return sprite ? sprite->size() : Vec2{};
}

Rect SpriteRenderer::localBounds() const {
    Vec2 s = drawSize();
    Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    float x0 = -pivot.x * s.x, y0 = -pivot.y * s.y;
    // Mirroring is about the pivot, where the object's position sits.
    if (flipX) x0 = -(x0 + s.x);
    // With pivot.y 0.25 and height 4 the box runs from -1 to 3; flipped, y0 becomes -(-1 + 4) = -3
    // and it runs from -3 to 1.
    if (flipY) y0 = -(y0 + s.y);
    return {x0, y0, s.x, s.y};
}

void SpriteRenderer::WorldCorners(Vec2 (&corners)[4]) const {
    Rect b = localBounds();
    Affine2 m = transform()->WorldMatrix();
    corners[0] = m.Apply({b.x, b.y});
    corners[1] = m.Apply({b.xMax(), b.y});
    corners[2] = m.Apply({b.xMax(), b.yMax()});
    corners[3] = m.Apply({b.x, b.yMax()});
}

Rect SpriteRenderer::WorldBounds() const {
    Vec2 c[4];
    WorldCorners(c);
    return Rect::Bounding(c, 4);
}

void SpriteRenderer::Submit(DrawList& list) {
    if (!sprite) return;
    const Material* mat = activeMaterial();
    DrawItem item;
    item.space = DrawItem::Space::World;
    const Texture* tex = mat && mat->mainTexture ? mat->mainTexture.get() : sprite->texture.get();
    item.texture = tex;
    WorldCorners(item.corners);

    Vec2 uv[4];
    sprite->TextureCoords(uv);
    if (drawMode == DrawMode::Tiled) {
        // Repeat the region as many times as the draw size holds the sprite.
        Vec2 s = sprite->size();
        // A draw size 6 wide over a sprite 2 wide gives rx = 3, so u 0 to 1 becomes 0 to 3. The
        // bottom-left corner stays fixed and the repeats grow right and up.
        float rx = s.x > 0 ? size.x / s.x : 1, ry = s.y > 0 ? size.y / s.y : 1;
        float du = uv[1].x - uv[0].x, dv = uv[0].y - uv[3].y;
        uv[1].x = uv[2].x = uv[0].x + du * rx;
        uv[2].y = uv[3].y = uv[0].y - dv * ry;
    }
    // The corners keep their order when flipped, as localBounds only moves the box; swapping the
    // coordinates is what mirrors the picture inside it.
    if (flipX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flipY) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    if (mat) {
        // The offset is y-up; the stored image runs y-down.
        for (Vec2& p : uv) {
            p.x = p.x * mat->mainTextureScale.x + mat->mainTextureOffset.x;
            p.y = 1 - ((1 - p.y) * mat->mainTextureScale.y + mat->mainTextureOffset.y);
        }
    }
    for (int i = 0; i < 4; ++i) item.uv[i] = uv[i];

    Color c = color;
    if (mat) c = {c.r * mat->color.r, c.g * mat->color.g, c.b * mat->color.b, c.a * mat->color.a};
    item.color = c;
    item.sortingLayer = sortingLayer;
    item.order = sortingOrder;
    list.Add(item);
}

}  // namespace engine
