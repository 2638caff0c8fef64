/*
 * Runs a ParticleSystem inside a real Engine in frames of 0.1 s and compares counts, positions and
 * colours with values worked out by hand. An emitter plays as soon as it is added, so a test that
 * needs exact numbers first calls Stop(true), sets the public fields and then calls Play() or
 * Emit(). The engine's time scale freezes an ordinary system, while useUnscaledTime lets one run
 * on.
 */
#include <gtest/gtest.h>

#include "platform/object/Engine.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;

namespace {

class Particles : public ::testing::Test {
protected:
    ParticleSystem* Emitter(int capacity = 64) {
        SceneObject* o = engine.CreateObject("fx");
        o->transform().SetPosition({2, 3});
        auto* ps = o->AddComponent<ParticleSystem>(capacity);
        return ps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(0.1);
    }
    Engine engine;
};

TEST_F(Particles, PlayEmitsBurstAndRateStopEndsEmissionAndParticlesDie) {
    ParticleSystem* ps = Emitter();
    EXPECT_TRUE(ps->isPlaying()) << "plays when enabled";
    ps->Stop(true);
    ps->emissionRate = 10;
    ps->burstCount = 5;
    ps->startLifetime = 0.55f;
    ps->startSpeed = 0;
    ps->Play();
    // Play() releases the burst itself, before any frame has run.
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_EQ(ps->ParticleWorldPosition(0), (Vec2{2, 3}));
    Frames(3);  // 0.3 s at 10 per second
    EXPECT_EQ(ps->particleCount(), 8);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    Frames(3);  // the burst is 0.6 s old, the others under 0.55 s... then gone
    EXPECT_LT(ps->particleCount(), 8);
    Frames(3);
    // The last particle came out at about 0.3 s; now, at 0.9 s, it is older than its 0.55 s.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(Particles, StorageIsFixedAndTimeScaleZeroFreezesThem) {
    ParticleSystem* ps = Emitter(4);
    ps->Stop(true);
    ps->burstCount = 10;
    ps->startSpeed = 1;
    ps->spreadAngle = 0;
    ps->Play();
    // The burst asks for 10, but the capacity of 4 is the limit and the rest are dropped.
    EXPECT_EQ(ps->particleCount(), 4);

    engine.clock().SetTimeScale(0);
    Frames(5);
    EXPECT_EQ(ps->ParticleWorldPosition(0), (Vec2{2, 3}));
    engine.clock().SetTimeScale(1);
    ps->gravity = {0, -10};
    // Gravity must change the velocity before the move: moving first would end at y = 3.1, not 3.
    Frames(1);
    // Straight up at 1 unit/s, gravity pulling: v = 1 - 1 = 0 after the step, moved by v * dt.
    EXPECT_NEAR(ps->ParticleWorldPosition(0).y, 3, 1e-5);
    EXPECT_NEAR(ps->particle(0).velocity.y, 0, 1e-5);
}

TEST_F(Particles, AnEffectOnRealTimePlaysOutWhileTheGameStandsStill) {
    ParticleSystem* ps = Emitter();
    ps->Stop(true);
    ps->loop = false;
    // Shorter than one frame, so the cycle is over after the first step and only the burst is left
    // to live out its 0.3 s.
    ps->duration = 0.05f;
    ps->burstCount = 3;
    ps->emissionRate = 0;
    ps->startLifetime = 0.3f;
    ps->startSpeed = 1;
    ps->spreadAngle = 0;
    ps->destroyWhenDone = true;
    ps->useUnscaledTime = true;
    // Turns false once the object is destroyed, when ps itself may no longer be used.
    Ref<SceneObject> object(ps->gameObject());
    ps->Play();
    engine.clock().SetTimeScale(0);
    Frames(1);
    EXPECT_NEAR(ps->ParticleWorldPosition(0).y, 3.1f, 1e-5) << "moved by a real tenth of a second";
    Frames(4);
    EXPECT_FALSE(object) << "done and gone at time scale 0";
}

TEST_F(Particles, StartColourAndLifetimeApplyToNewParticlesOnly) {
    ParticleSystem* ps = Emitter();
    ps->Stop(true);
    ps->emissionRate = 0;
    ps->startColor = {1, 0, 0, 1};
    // Emit() works on a stopped system, and the new particle takes the start values as they are at
    // this moment.
    ps->Emit(1);
    ps->startColor = {0, 1, 0, 1};
    ps->startLifetime = 0.25f;
    ps->Emit(1);
    EXPECT_EQ(ps->particle(0).color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(ps->particle(1).color, (Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(ps->particle(1).lifetime, 0.25f);

    DrawList list;
    ps->fadeOut = false;
    ps->Submit(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.items()[1].color, (Color{0, 1, 0, 1}));
    // No frame has run, so both particles still sit on the emitter and the bounds are those of a
    // single one.
    Rect b = ps->WorldBounds();
    EXPECT_NEAR(b.center().x, 2, 1e-5);
    EXPECT_NEAR(b.width, ps->startSize, 1e-5);
}

TEST_F(Particles, OneShotThatDestroysItselfWhenDone) {
    ParticleSystem* ps = Emitter();
    ps->Stop(true);
    ps->loop = false;
    ps->duration = 0.2f;
    ps->startLifetime = 0.3f;
    ps->destroyWhenDone = true;
    Ref<SceneObject> object(ps->gameObject());
    ps->Play();
    Frames(2);
    EXPECT_FALSE(ps->isPlaying()) << "a cycle that does not loop ends";
    EXPECT_TRUE(object);
    // Emission ends at 0.2 s and a particle lives 0.3 s, so the object outlasts the cycle but is
    // gone by 0.7 s.
    Frames(5);
    EXPECT_FALSE(object);

    // Switching a system off clears it; on again, it plays afresh.
    ParticleSystem* again = Emitter();
    Frames(2);
    EXPECT_GT(again->particleCount(), 0);
    again->gameObject()->SetActive(false);
    EXPECT_EQ(again->particleCount(), 0);
    again->gameObject()->SetActive(true);
    EXPECT_TRUE(again->isPlaying());
}

}  // namespace
