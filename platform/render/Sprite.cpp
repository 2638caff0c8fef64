/*
 * Builds sprites from a texture region and answers their geometry: world size, box around the
 * pivot and texture coordinates, each worked out from the current fields on every call.
 */
#include "platform/render/Sprite.h"

#include "platform/core/Log.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit, Vec2 pivot) {
    Rect rect{};
    if (texture) rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    return Create(std::move(texture), rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    if (texture) s->name = texture->name;
    // Negated so that NaN is replaced too, along with zero and negative values.
    if (!(pixelsPerUnit > 0)) {
        Log::Error("Sprite '" + s->name + "': pixels per unit " + std::to_string(pixelsPerUnit) +
                   " is not positive; using 100");
        pixelsPerUnit = 100;
    }
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

Vec2 Sprite::size() const {
    // The fields are public and can change after Create, so the divisor is tested again here.
    if (!(pixelsPerUnit > 0)) return {};
    return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit};
}

Rect Sprite::localBounds() const {
    Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// A 100x40 region at (50, 20) of a 200x100 texture gives u from 0.25 to 0.75, and v from 0.2 at
// the top to 0.6 at the bottom. Without a texture of positive size the full 0 to 1 range is
// returned.
void Sprite::TextureCoords(Vec2 (&uv)[4]) const {
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
    if (texture && texture->width > 0 && texture->height > 0) {
        float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
        u0 = rect.x / w;
        u1 = rect.xMax() / w;
        vTop = rect.y / h;
        vBottom = rect.yMax() / h;
    }
    uv[0] = {u0, vBottom};
    uv[1] = {u1, vBottom};
    uv[2] = {u1, vTop};
    uv[3] = {u0, vTop};
}

}  // namespace engine
