/*
 * Draws one textured or plain quad: DrawRect fits it to the sprite's proportions, then Populate
 * cuts the quad and its texture coordinates by the same fill.
 */
#include "platform/ui/Image.h"

#include "platform/render/Sprite.h"

namespace engine {

Rect Image::DrawRect(const Rect& rect) const {
    // Empty sizes return early, which keeps the divisions below from dividing by zero.
    if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || rect.width <= 0 ||
        rect.height <= 0)
        return rect;
    float aspect = sprite->rect.width / sprite->rect.height;
    Rect r = rect;
    // A 200 by 100 sprite in a 100 by 100 rectangle has aspect 2 against 1, so the height becomes
    // 50 and y moves by 25.
    if (rect.width / rect.height > aspect) {
        r.width = rect.height * aspect;
        r.x = rect.x + (rect.width - r.width) / 2;
    } else {
        r.height = rect.width / aspect;
        r.y = rect.y + (rect.height - r.height) / 2;
    }
    return r;
}

void Image::Populate(UIDrawContext& context) {
    float fill = Mathf::Clamp01(fillAmount);
    if (fill <= 0) return;
    Rect r = DrawRect(context.rect());
    // The fill follows the fit, so it is a share of the fitted picture.
    r.width *= fill;
    const Texture* texture = nullptr;
    Rect uv{0, 0, 1, 1};
    if (sprite && sprite->texture && sprite->texture->width > 0 && sprite->texture->height > 0) {
        texture = sprite->texture.get();
        float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
        uv = {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h};
    }
    uv.width *= fill;
    context.AddRect(r, uv, texture, color);
}

}  // namespace engine
