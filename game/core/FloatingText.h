#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

// A short world-space label ("+1", "+12") drawn from glyph sprites, centred on its object.
// Characters it has no glyph for are left out.
class FloatingText : public engine::Component {
public:
    static constexpr int kMaxCharacters = 6;
    // Glyphs for '+' and '0' to '9', in that order; set on the template.
    std::array<std::shared_ptr<engine::Sprite>, 11> glyphs;
    // World units from one character's centre to the next.
    float advance = 0.36f;
    std::array<engine::Ref<engine::SpriteRenderer>, kMaxCharacters> letters;

    void SetText(const std::string& text);
    const std::string& text() const { return text_; }
    // Half the width the shown characters take, from the label's centre (local units).
    float halfWidth() const { return halfWidth_; }

private:
    std::string text_;
    float halfWidth_ = 0;
};
