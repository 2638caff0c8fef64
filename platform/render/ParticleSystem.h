#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace engine {

// A small emitter: particles leave the object's position in a cone around its up axis, fall
// with gravity and die after their lifetime. Runs on game time (it stands still while the time
// scale is 0). Storage for maxParticles is made once; beyond it nothing new is emitted.
class ParticleSystem : public Renderer {
public:
    enum class SimulationSpace { Local, World };

    // Settings for new particles; particles already alive keep what they were given.
    Color startColor;
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.2f;
    // Per second of game time while playing.
    float emissionRate = 10;
    // Emitted at once by every Play.
    int burstCount = 0;
    // World units per second squared.
    Vec2 gravity{0, 0};
    // Full cone angle in degrees around the object's up axis (360: every way).
    float spreadAngle = 30;
    // Particles start anywhere within this distance of the emitter.
    float radius = 0;
    // Fades each particle's alpha to 0 over its life.
    bool fadeOut = true;
    SimulationSpace simulationSpace = SimulationSpace::World;
    std::shared_ptr<Texture> texture;
    // Seconds of emission per cycle; a looping system starts a new cycle, else it stops.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    // A system that has stopped and has no particles left destroys its object.
    bool destroyWhenDone = false;
    // Runs on real time instead of game time, so it plays on while the game stands still.
    bool useUnscaledTime = false;

    explicit ParticleSystem(int maxParticles = 64);

    void Play();
    // Stops emitting; live particles finish unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    // Emits count particles now (up to the free storage).
    void Emit(int count);
    // Advances by dt seconds; LateUpdate calls it with the frame's game step.
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || count_ > 0; }
    int particleCount() const { return count_; }
    int maxParticles() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        Vec2 position;  // world, or local to the emitter for SimulationSpace::Local
        Vec2 velocity;
        Color color;
        float size = 0;
        float age = 0;
        float lifetime = 0;
    };
    const Particle& particle(int i) const { return particles_[static_cast<size_t>(i)]; }
    // A particle's world position, whatever the simulation space.
    Vec2 ParticleWorldPosition(int i) const;

    void Awake() override;
    // A playOnAwake system starts each time it is enabled; a disabled one stops and clears.
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Submit(DrawList& list) override;
    Rect WorldBounds() const override;

private:
    float NextUnit();

    std::vector<Particle> particles_;
    int count_ = 0;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    uint32_t rng_ = 0x9E3779B9u;
    bool played_ = false;
};

}  // namespace engine
