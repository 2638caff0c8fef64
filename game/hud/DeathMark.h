#pragma once
#include <array>

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class SpriteRenderer;
}

// Marks what ended a run where it happened, drawn in front of the closing doors: a copy of the
// killer's picture inside a hot rim that flashes, over a glow; for a melt, the glow alone, hot
// and growing. It runs on real time (the game has stopped), fades, and removes itself, so it
// outlasts the killer, which the end of the run clears at once.
class DeathMark : public engine::Component {
public:
    static constexpr int kRimCopies = 8;

    // Set on the template.
    engine::Ref<engine::SpriteRenderer> glow;
    engine::Ref<engine::SpriteRenderer> body;
    std::array<engine::Ref<engine::SpriteRenderer>, kRimCopies> rim;
    engine::Color rimColor{1, 0.12f, 0.08f, 1};
    engine::Color glowColor{1, 0.42f, 0.14f, 1};
    // World units from the picture's edge to the rim's.
    float rimWidth = 0.07f;
    // Real seconds it shows for, and how many times the rim flashes meanwhile.
    float lifetime = 0.9f;
    int flashes = 3;
    // The glow of a melt against a killer's, which the template's glow is sized for.
    float meltGlowScale = 0.66f;

    // The killer's picture, turned and flipped as it was; the mark's object must already stand
    // where the killer stood, with its scale.
    void ShowKiller(const engine::SpriteRenderer& killer);
    // No picture: the glow alone marks the spot where the penguin melted away.
    void ShowMelt();

    bool showsKiller() const { return killer_; }

    void OnEnable() override;
    void Update() override;

private:
    void Draw(float t);
    float age_ = 0;
    bool killer_ = false;
};
