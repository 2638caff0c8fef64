/*
 * Emits, moves and draws particles from a fixed array whose first count_ entries are the live
 * ones. Each LateUpdate runs Simulate, which ages and moves the live particles, emits new ones
 * while playing, and then checks whether the object is finished. Submit and WorldBounds only read
 * the result, taking local particles through the emitter's current matrix.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Maths.h"
#include "platform/object/Clock.h"
#include "platform/object/Engine.h"
#include "platform/object/SceneObject.h"

namespace engine {

// The array is never resized afterwards, so its size is the limit; a negative count gives a system
// that emits nothing.
ParticleSystem::ParticleSystem(int maxParticles) : particles_(static_cast<size_t>(std::max(0, maxParticles))) {}

void ParticleSystem::Awake() {
    // A seed of its own, fixed by when the system was made, so runs repeat and the game's own
    // random sequence is not disturbed by effects.
    rng_ = 0x9E3779B9u ^ (static_cast<uint32_t>(engine().allComponents().size()) * 2654435761u) ^
           static_cast<uint32_t>(engine().clock().frameCount());
    // Zero is the one state xorshift cannot leave: every later number would be zero too.
    if (rng_ == 0) rng_ = 1;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

float ParticleSystem::NextUnit() {
    // xorshift32
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits over 2^24 fit a float exactly, so the result is at least 0 and stays below
    // 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::Play() {
    // A second call while playing neither restarts the cycle nor repeats the burst.
    if (playing_) return;
    playing_ = true;
    played_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int n) {
    if (n <= 0 || !gameObject()) return;
    Affine2 m = transform()->WorldMatrix();
    Vec2 up = m.ApplyVector({0, 1}).Normalized();
    // A transform that squashes the up axis to nothing leaves no direction, so world up stands in.
    if (up == Vec2{}) up = {0, 1};
    Vec2 origin = m.Apply({0, 0});
    for (int k = 0; k < n && count_ < maxParticles(); ++k) {
        Particle& p = particles_[static_cast<size_t>(count_++)];
        // Centred on the up axis: a spreadAngle of 30 gives -15 to 15 degrees.
        float angle = (NextUnit() - 0.5f) * spreadAngle * Mathf::Deg2Rad;
        float cs, sn;
        Maths::SinCos(angle, sn, cs);
        Vec2 dir{up.x * cs - up.y * sn, up.x * sn + up.y * cs};
        Vec2 offset{};
        if (radius > 0) {
            // The square root spreads particles evenly over the disc: half the radius covers a
            // quarter of the area, and a draw of 0.25 gives exactly half the radius.
            float r = radius * std::sqrt(NextUnit()), a = NextUnit() * 2 * Mathf::PI;
            offset = {r * Maths::Cos(a), r * Maths::Sin(a)};
        }
        if (simulationSpace == SimulationSpace::World) {
            p.position = origin + offset;
            p.velocity = dir * startSpeed;
        } else {
            // Local space: in the emitter's own frame, so drawing through its matrix (scale included)
            // puts the particle back where it was emitted.
            Affine2 inv = m.Inverse();
            p.position = inv.ApplyVector(offset);
            p.velocity = inv.ApplyVector(dir * startSpeed);
        }
        p.color = startColor;
        p.size = startSize;
        p.age = 0;
        p.lifetime = startLifetime;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Vec2 g = gravity;
    // Gravity is given in world axes, so local particles need it turned and scaled into the
    // emitter's frame.
    if (simulationSpace == SimulationSpace::Local && gameObject())
        g = transform()->WorldMatrix().Inverse().ApplyVector(gravity);
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put so that the moved one is also
            // advanced in this step.
            p = particles_[static_cast<size_t>(--count_)];
            continue;
        }
        // Velocity changes before position: from rest, with gravity -10 and dt 0.1, velocity
        // becomes -1 and the particle moves -0.1.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (playing_) {
        float step = dt;
        // The step is cut at cycle ends. With duration 5, cycleTime_ 4.9 and dt 0.3, the first
        // pass emits for 0.1, a looping system bursts, and the second pass emits for 0.2.
        while (playing_ && step > 0) {
            float left = duration > 0 ? duration - cycleTime_ : step;
            float part = std::min(step, left);
            // Capped so a huge rate cannot overflow the count; storage limits it anyway.
            emitDebt_ = std::min(emitDebt_ + emissionRate * part, static_cast<float>(maxParticles() + 1));
            // The fraction is carried over: at rate 10 and steps of 0.016 the debt grows by 0.16,
            // so the seventh step emits one and keeps 0.12.
            int n = static_cast<int>(emitDebt_);
            if (n > 0) {
                emitDebt_ -= static_cast<float>(n);
                Emit(n);
            }
            cycleTime_ += part;
            step -= part;
            if (duration > 0 && cycleTime_ >= duration) {
                if (loop) {
                    cycleTime_ = 0;
                    Emit(burstCount);
                } else {
                    playing_ = false;
                }
            }
            // Without a duration there is no cycle to end, and the whole step was used in one
            // pass.
            if (duration <= 0) break;
        }
    }
    // played_ keeps a system that was never started from destroying its object.
    if (destroyWhenDone && played_ && !playing_ && count_ == 0 && gameObject())
        engine().Destroy(gameObject());
}

void ParticleSystem::LateUpdate() {
    Simulate(useUnscaledTime ? engine().clock().unscaledDeltaTime() : engine().clock().deltaTime());
}

Vec2 ParticleSystem::ParticleWorldPosition(int i) const {
    const Particle& p = particles_[static_cast<size_t>(i)];
    if (simulationSpace == SimulationSpace::World) return p.position;
    return transform()->WorldMatrix().Apply(p.position);
}

void ParticleSystem::Submit(DrawList& list) {
    if (count_ == 0) return;
    DrawItem item;
    item.space = DrawItem::Space::World;
    item.texture = texture ? texture.get() : Texture::White().get();
    // v runs down the image, so the bottom corners take v = 1.
    item.uv[0] = {0, 1};
    item.uv[1] = {1, 1};
    item.uv[2] = {1, 0};
    item.uv[3] = {0, 0};
    item.sortingLayer = sortingLayer;
    item.order = sortingOrder;
    Affine2 m = transform()->WorldMatrix();
    bool local = simulationSpace == SimulationSpace::Local;
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        Vec2 c = local ? m.Apply(p.position) : p.position;
        float h = p.size / 2;
        item.corners[0] = {c.x - h, c.y - h};
        item.corners[1] = {c.x + h, c.y - h};
        item.corners[2] = {c.x + h, c.y + h};
        item.corners[3] = {c.x - h, c.y + h};
        item.color = p.color;
        // At age 0.25 of a lifetime of 1, three quarters of the alpha are left. The test avoids
        // dividing by a zero lifetime.
        if (fadeOut && p.lifetime > 0) item.color.a *= 1 - p.age / p.lifetime;
        list.Add(item);
    }
}

Rect ParticleSystem::WorldBounds() const {
    Vec2 origin = transform()->position();
    if (count_ == 0) return {origin.x, origin.y, 0, 0};
    Affine2 m = transform()->WorldMatrix();
    bool local = simulationSpace == SimulationSpace::Local;
    // Starts inside out, so the first particle sets all four sides.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        Vec2 c = local ? m.Apply(p.position) : p.position;
        float h = p.size / 2;
        x0 = std::min(x0, c.x - h);
        y0 = std::min(y0, c.y - h);
        x1 = std::max(x1, c.x + h);
        y1 = std::max(y1, c.y + h);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
