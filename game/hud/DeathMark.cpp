/*
 * ShowKiller or ShowMelt sets up the renderers and draws the first picture at once. From then on
 * Update adds unscaled time to age_ and hands Draw the share of the lifetime that has gone, from
 * which Draw works out the colours and the glow's size. When age_ reaches lifetime, the object is
 * destroyed.
 */
#include "game/hud/DeathMark.h"

#include <cmath>

#include "platform/core/Maths.h"
#include "platform/object/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"

void DeathMark::ShowKiller(const engine::SpriteRenderer& killer) {
    killer_ = true;
    auto copy = [&killer](engine::SpriteRenderer* r) {
        if (!r) return;
        r->sprite = killer.sprite;
        r->flipX = killer.flipX;
        r->flipY = killer.flipY;
        r->drawMode = killer.drawMode;
        r->size = killer.size;
        r->SetEnabled(true);
    };
    copy(body.Get());
    // Each rim copy sits out from the centre towards one of eight directions.
    for (int k = 0; k < kRimCopies; ++k) {
        engine::SpriteRenderer* r = rim[static_cast<size_t>(k)].Get();
        copy(r);
        if (!r) continue;
        const float angle = 2 * engine::Mathf::PI * static_cast<float>(k) / kRimCopies;
        const engine::Vec2 scale = transform()->lossyScale();
        const float sx = scale.x != 0 ? std::fabs(scale.x) : 1, sy = scale.y != 0 ? std::fabs(scale.y) : 1;
        // The object's scale multiplies local positions, so dividing by it keeps the rim rimWidth
        // world units out: at scale 2, 0.07 becomes 0.035 here. A zero scale counts as 1 to avoid
        // dividing by zero.
        r->transform()->SetLocalPosition({engine::Maths::Cos(angle) * rimWidth / sx, engine::Maths::Sin(angle) * rimWidth / sy});
    }
    Draw(0);
}

void DeathMark::ShowMelt() {
    killer_ = false;
    if (engine::SpriteRenderer* r = body.Get()) r->SetEnabled(false);
    for (auto& ref : rim)
        if (engine::SpriteRenderer* r = ref.Get()) r->SetEnabled(false);
    Draw(0);
}

void DeathMark::OnEnable() { age_ = 0; }

void DeathMark::Update() {
    age_ += engine::Time::unscaledDeltaTime();
    if (age_ >= lifetime) {
        engine().Destroy(gameObject());
        return;
    }
    Draw(age_ / lifetime);
}

void DeathMark::Draw(float t) {
    // Flashes on and off, then the whole mark fades in the last third.
    const float phase = t * static_cast<float>(flashes);
    // With 3 flashes this peaks at t = 0, 1/3 and 2/3, and is 0 at 1/6.
    const float flash = 0.5f + 0.5f * engine::Maths::Cos(2 * engine::Mathf::PI * phase);
    // Full until t = 2/3, then falling evenly: 0.5 at 5/6 and 0 at 1.
    const float fade = t < 2.0f / 3 ? 1 : 1 - (t - 2.0f / 3) * 3;
    for (auto& ref : rim)
        if (engine::SpriteRenderer* r = ref.Get()) r->color = {rimColor.r, rimColor.g, rimColor.b, rimColor.a * flash * fade};
    if (engine::SpriteRenderer* r = body.Get()) {
        // Brightest as the rim flashes: the picture goes towards the rim's heat.
        const float heat = 0.45f * flash;
        r->color = {1, 1 - heat, 1 - heat, fade};
    }
    if (engine::SpriteRenderer* g = glow.Get()) {
        // A melt's glow grows by half over its life, from 0.66 to 0.99 at the default scale.
        const float grow = killer_ ? 1 : meltGlowScale * (1 + 0.5f * t);
        g->transform()->SetLocalScale({grow, grow});
        g->color = {glowColor.r, glowColor.g, glowColor.b, glowColor.a * (0.55f + 0.45f * flash) * fade};
    }
}
