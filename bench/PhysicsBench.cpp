// Collisions through whole frames: 500 box colliders moving every frame in a 10 x 20 shaft, so
// pairs keep starting and ending, and 100 ray casts per frame across it. Also counts heap
// allocations in steady-state frames (the goal is none).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>

#include "AllocationCounter.h"
#include "platform/object/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

using namespace engine;

namespace {

// Moves its own box once a frame. Distances scale with the frame time, but spin is added whole on
// each update. Both kinds of contact go into one tally, so triggers and solid boxes count alike.
class Faller : public Component {
public:
    void Update() override {
        Vec2 p = transform()->localPosition();
        p.y -= engine().clock().deltaTime() * speed;
        p.x += engine().clock().deltaTime() * drift;
        // Adds the shaft's height rather than resetting to the top, so the overshoot is kept:
        // -10.05 becomes 9.95.
        if (p.y < -10) p.y += 20;
        if (p.x < -5 || p.x > 5) drift = -drift;
        transform()->SetLocalPosition(p);
        transform()->SetLocalRotation(transform()->localRotation() + spin);
    }
    void OnCollisionEnter(const Collision&) override { ++contacts; }
    void OnTriggerEnter(Collider&) override { ++contacts; }
    float speed = 3;
    float drift = 1;
    float spin = 0;
    long contacts = 0;
};

// Casts 100 rays from the centre line, at heights from -10 to 9.8 in steps of 0.2, odd ones to the
// right and even ones to the left. The result buffer is a member, reused by every cast.
class Prober : public Component {
public:
    void Update() override {
        Physics& physics = engine().Service<Physics>();
        for (int i = 0; i < 100; ++i) {
            float y = -10 + 0.2f * static_cast<float>(i);
            Vec2 dir = i % 2 ? Vec2{1, 0.1f} : Vec2{-1, 0.05f};
            hits += physics.RayCast({0, y}, dir, 6, Physics::AllLayers, buffer);
        }
    }
    std::array<RaycastHit, 4> buffer{};
    long hits = 0;
};

struct Shaft {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    Prober* prober = nullptr;

    Shaft() {
        Engine& e = *engine;
        // Layers are dealt out as i % 3 below, so about a third of the boxes ignore one another
        // while still meeting the other two thirds.
        e.Service<Physics>().IgnoreLayerCollision(1, 1);
        for (int i = 0; i < 500; ++i) {
            SceneObject* o = e.CreateObject("box");
            o->SetLayer(i % 3);
            // The pattern repeats every 50 boxes, so ten boxes share each starting spot. Boxes 0,
            // 50 and 100 all begin at (-4.5, -10) and separate because their speeds are 1, 2 and
            // 3; boxes 0 and 350 have equal speed and drift, so they travel together.
            o->transform().SetLocalPosition({float(i % 10) - 4.5f, float(i % 50) * 0.4f - 10});
            auto* box = o->AddComponent<BoxCollider>(Vec2{0.4f + 0.05f * float(i % 5), 0.3f});
            box->isTrigger = i % 4 == 0;
            auto* f = o->AddComponent<Faller>();
            f->speed = 1 + float(i % 7);
            // Runs from -2 to 2; boxes with i % 5 == 2 get 0 and fall straight down.
            f->drift = float(i % 5) - 2;
            f->spin = i % 6 == 0 ? 1.5f : 0;
        }
        prober = e.CreateObject("prober")->AddComponent<Prober>();
        for (int i = 0; i < 120; ++i) e.RunFrame(1.0 / 60);  // past every first-time growth
    }
    // Builds a vector on each call, so keep it outside any stretch where allocations are being
    // counted.
    long Contacts() const {
        std::vector<Faller*> all;
        engine->FindObjectsOfType(all);
        long n = 0;
        for (Faller* f : all) n += f->contacts;
        return n;
    }
};

void BM_PhysicsFrame(benchmark::State& state) {
    Shaft shaft;
    bench::CountFrames(state, [&] { shaft.engine->RunFrame(1.0 / 60); });
}
BENCHMARK(BM_PhysicsFrame);

// Argument 1: queries check every collider's placement first (the default); 0: they do not.
void BM_RayCast(benchmark::State& state) {
    // No frame runs in the timed loop, so the boxes stay where the warm-up left them and only the
    // ray's height changes.
    Shaft shaft;
    Physics& physics = shaft.engine->Service<Physics>();
    physics.autoSyncTransforms = state.range(0) != 0;
    std::array<RaycastHit, 4> buffer{};
    float y = -10;
    long hits = 0;
    for (auto _ : state) {
        hits += physics.RayCast({0, y}, {1, 0.1f}, 6, Physics::AllLayers, buffer);
        // Climbs from -10 in steps of 0.37 to the first height above 10, about 10.35, then starts
        // again: 56 heights a sweep.
        y = y > 10 ? -10 : y + 0.37f;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RayCast)->Arg(1)->Arg(0);

}  // namespace

int main(int argc, char** argv) {
    {
        Shaft shaft;
        // Taken after the warm-up and before the allocation counter is read, so neither the early
        // contacts nor the vector inside Contacts() enters the figures.
        long contactsBefore = shaft.Contacts(), hitsBefore = shaft.prober->hits;
        const int frames = 1000;
        uint64_t before = bench::AllocationCount();
        for (int i = 0; i < frames; ++i) shaft.engine->RunFrame(1.0 / 60);
        // Fixed before the printf, whose arguments call Contacts() again.
        uint64_t n = bench::AllocationCount() - before;
        std::printf("steady-state heap allocations: %llu in %d frames (%.3f per frame); "
                    "%ld contact events, %ld ray hits, %d pairs touching now\n",
                    static_cast<unsigned long long>(n), frames, double(n) / frames, shaft.Contacts() - contactsBefore,
                    shaft.prober->hits - hitsBefore, shaft.engine->Service<Physics>().contactCount());
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
