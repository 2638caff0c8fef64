// One whole frame of a busy scene: 1,000 updating components, 200 routines in looping waits and
// 200 looping tweens; and a frame of a long level of 2,000 sprites. Also counts heap allocations
// in steady-state frames (the goal is none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "AllocationCounter.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Routines.h"
#include "platform/tween/Tween.h"

using namespace engine;

namespace {

class Drifter : public Component {
public:
    void Update() override {
        Vec2 p = transform()->localPosition();
        p.y -= engine().clock().deltaTime() * speed;
        if (p.y < -10) p.y += 20;
        transform()->SetLocalPosition(p);
    }
    float speed = 6;
};

class Pulser : public Component {
public:
    int beats = 0;
};

Routine Beat(Pulser* self) {
    while (true) {
        co_await Seconds{0.1};
        ++self->beats;
        co_await NextFrame{};
        co_await RealSeconds{0.05};
        co_await Until([self] { return self->beats >= 0; });
    }
}

struct BusyScene {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    float sink = 0;

    BusyScene() {
        Engine& e = *engine;
        for (int i = 0; i < 1000; ++i) {
            SceneObject* o = e.CreateObject("drifter");
            o->transform().SetLocalPosition({float(i % 10), float(i % 20) - 10});
            o->AddComponent<Drifter>()->speed = 1 + float(i % 7);
        }
        for (int i = 0; i < 200; ++i) {
            SceneObject* o = e.CreateObject("pulser");
            auto* p = o->AddComponent<Pulser>();
            p->StartRoutine(Beat(p));
        }
        for (int i = 0; i < 200; ++i) {
            SceneObject* o = e.CreateObject("tweened");
            switch (i % 4) {
                case 0: Tween::Scale(o, 1.2f, 0.3f).SetPingPong().SetEase(Ease::InBack); break;
                case 1: Tween::RotateZ(o, 130, 0.2f).SetPingPong(); break;
                case 2: Tween::MoveX(o, 3, 0.5f).SetLoops(-1).SetRealTime(); break;
                case 3:
                    Tween::Value(o, 0, 1, 0.1f, [this](float v) { sink += v; })
                        .SetLoops(-1)
                        .OnComplete([this] { sink -= 1; }, true);
                    break;
            }
        }
        for (int i = 0; i < 120; ++i) e.RunFrame(1.0 / 60);  // past every first-time growth
    }
};

void BM_Frame(benchmark::State& state) {
    BusyScene scene;
    bench::CountFrames(state, [&] { scene.engine->RunFrame(1.0 / 60); });
    benchmark::DoNotOptimize(scene.sink);
}
BENCHMARK(BM_Frame);

// Handlers written as this game writes them, made anew all the time: 200 components each keep a
// short tween going whose completion captures three Refs, and a delayed call capturing two.
class Hopper : public Component {
public:
    void Update() override {
        if (!Tween::IsTweening(gameObject())) {
            Ref<Hopper> me = this;
            Ref<SceneObject> self = gameObject(), other = partner;
            Tween::MoveX(gameObject(), flip ? 0.0f : 1.0f, 0.05f).OnComplete([me, self, other] {
                if (Hopper* h = me.Get()) h->flip = !h->flip;
            });
        }
        if (!IsInvoking()) {
            Ref<Hopper> me = this;
            Ref<SceneObject> other = partner;
            Invoke([me, other] {
                if (Hopper* h = me.Get()) ++h->calls;
            }, 0.03f);
        }
    }
    SceneObject* partner = nullptr;
    bool flip = false;
    int calls = 0;
};

struct HandlerScene {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();

    HandlerScene() {
        Engine& e = *engine;
        SceneObject* previous = e.CreateObject("hopper");
        for (int i = 0; i < 200; ++i) {
            SceneObject* o = e.CreateObject("hopper");
            o->AddComponent<Hopper>()->partner = previous;
            previous = o;
        }
        for (int i = 0; i < 120; ++i) e.RunFrame(1.0 / 60);
    }
};

void BM_HandlerFrame(benchmark::State& state) {
    HandlerScene scene;
    bench::CountFrames(state, [&] { scene.engine->RunFrame(1.0 / 60); });
}
BENCHMARK(BM_HandlerFrame);

// A frame of a long level: 2,000 sprite objects of which 100 are in the camera's view, drawn
// (the draw list is built; no backend) and checked for visibility. Its cost should follow what
// is in view, not the size of the scene.
struct LongLevel {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();

    explicit LongLevel(int sprites = 2000, int inView = 100) {
        Engine& e = *engine;
        e.Service<Screen>().SetSize(1080, 1920);
        e.Service<RenderSystem>();
        e.SetDrawEnabled(true);
        SceneObject* cam = e.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->orthographicSize = 8;
        auto sprite = Sprite::Create(Texture::White(), 1);
        for (int i = 0; i < sprites; ++i) {
            SceneObject* o = e.CreateObject("piece");
            // The first ones sit in the view; the rest stand far up the shaft.
            const float y = i < inView ? float(i % 16) - 8 : 40.0f + float(i);
            o->transform().SetPosition({float(i % 9) - 4, y});
            auto* r = o->AddComponent<SpriteRenderer>();
            r->sprite = sprite;
            r->sortingOrder = i % 5;
        }
        for (int i = 0; i < 120; ++i) e.RunFrame(1.0 / 60);
    }
};

void BM_SpriteFrame(benchmark::State& state) {
    LongLevel level;
    bench::CountFrames(state, [&] { level.engine->RunFrame(1.0 / 60); });
    benchmark::DoNotOptimize(level.engine->Service<RenderSystem>().lastDrawList().items().size());
}
BENCHMARK(BM_SpriteFrame);


}  // namespace

int main(int argc, char** argv) {
    {
        BusyScene scene;
        const int frames = 1000;
        uint64_t before = bench::AllocationCount();
        for (int i = 0; i < frames; ++i) scene.engine->RunFrame(1.0 / 60);
        uint64_t n = bench::AllocationCount() - before;
        std::printf("steady-state heap allocations: %llu in %d frames (%.3f per frame); routines %zu, tweens %zu\n",
                    static_cast<unsigned long long>(n), frames, double(n) / frames,
                    scene.engine->Service<Routines>().runningCount(),
                    scene.engine->Service<Tweens>().runningCount());
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
