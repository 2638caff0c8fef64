/*
 * Lays a short text out as a centred row of glyph sprites on a fixed set of letter renderers, and
 * works out the half width that callers use to keep the label on the screen.
 */
#include "game/core/FloatingText.h"

#include <algorithm>

#include "platform/object/SceneObject.h"
#include "platform/render/Sprite.h"

void FloatingText::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    std::array<std::shared_ptr<engine::Sprite>, kMaxCharacters> shown{};
    int count = 0;
    for (char c : text) {
        // The limit counts glyphs found, not characters read, so skipped characters take no room.
        if (count == kMaxCharacters) break;
        int glyph = c == '+' ? 0 : (c >= '0' && c <= '9' ? 1 + (c - '0') : -1);
        if (glyph >= 0 && glyphs[static_cast<size_t>(glyph)]) shown[static_cast<size_t>(count++)] = glyphs[static_cast<size_t>(glyph)];
    }
    float widest = 0;
    for (int i = 0; i < count; ++i) widest = std::max(widest, shown[static_cast<size_t>(i)]->size().x);
    // Two characters at an advance of 0.36 have centres at -0.18 and 0.18; half the widest glyph
    // is added for the outer edge.
    halfWidth_ = count > 0 ? advance * static_cast<float>(count - 1) / 2 + widest / 2 : 0;
    const float first = -advance * static_cast<float>(count - 1) / 2;
    for (int i = 0; i < kMaxCharacters; ++i) {
        engine::SpriteRenderer* r = letters[static_cast<size_t>(i)].Get();
        if (!r) continue;
        r->sprite = shown[static_cast<size_t>(i)];
        // Renderers past the count are switched off, so a shorter text leaves no old letters.
        r->SetEnabled(i < count);
        r->transform()->SetLocalPosition({first + advance * static_cast<float>(i), 0});
    }
}
