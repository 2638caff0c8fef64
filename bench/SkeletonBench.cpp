// Posing and drawing 50 penguin skeletons per frame, as the game's densest screen might: a third
// loop, a third replay one-shots from their completion handler (the player's idle pattern), and
// the rest run a looping look under a second track that blinks. Also counts heap allocations in
// steady-state frames (the goal is none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/object/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/skeleton/WorldSkeleton.h"

using namespace engine;

namespace {

// Sets the idle again every time an entry completes, as the player's penguin does.
class Replayer : public Component {
public:
    WorldSkeleton* skeleton = nullptr;
    void Start() override { skeleton->tracks().Complete.Subscribe(this, &Replayer::OnComplete); }
    void OnComplete(TrackEntry&) { skeleton->SetAnimation(0, "idle", false); }
};

struct Crowd {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<WorldSkeleton*> skeletons;
    DrawList list;
    long quads = 0;

    Crowd() {
        Engine& e = *engine;
        auto& catalogue = e.Service<AssetCatalogue>();
        auto penguin = catalogue.Load<SkeletonData>("skeletons/penguin");
        auto trapped = catalogue.Load<SkeletonData>("skeletons/trapped_penguin");
        if (!penguin || !trapped) {
            std::fprintf(stderr, "the skeletons did not load (build ps_assets first)\n");
            std::exit(1);
        }
        const char* loops[] = {"leftdeflection", "bump", "feetoutside", "rightdeflection"};
        for (int i = 0; i < 50; ++i) {
            SceneObject* o = e.CreateObject("skeleton");
            o->transform().SetPosition({float(i % 10) - 4.5f, float(i / 10) * 2 - 4});
            auto* s = o->AddComponent<WorldSkeleton>();
            s->flipX = i % 2 == 1;
            if (i % 3 == 0) {
                s->SetSkeletonData(penguin, std::to_string(i % 6));
                s->SetAnimation(0, loops[i % 4], true);
            } else if (i % 3 == 1) {
                s->SetSkeletonData(penguin, std::to_string(i % 6));
                s->SetTimeScale(4);
                s->SetAnimation(0, "idle", false);
                o->AddComponent<Replayer>()->skeleton = s;
            } else {
                s->SetSkeletonData(trapped, "0");
                s->SetAnimation(0, i % 2 ? "help" : "knock", true);
                s->AddAnimation(1, "shiver", true, 0.5f);
            }
            skeletons.push_back(s);
        }
        for (int i = 0; i < 240; ++i) Frame();  // past every first-time growth
    }
    void Frame() {
        engine->RunFrame(1.0 / 60);
        list.Clear();
        for (WorldSkeleton* s : skeletons) s->Submit(list);
        list.Sort();
        quads += static_cast<long>(list.size());
    }
};

void BM_PoseAndDraw50(benchmark::State& state) {
    Crowd crowd;
    bench::CountFrames(state, [&] { crowd.Frame(); });
    state.counters["quads_per_frame"] = benchmark::Counter(double(crowd.list.size()));
}
BENCHMARK(BM_PoseAndDraw50);

}  // namespace

int main(int argc, char** argv) {
    {
        Crowd crowd;
        const int frames = 1000;
        uint64_t before = bench::AllocationCount();
        for (int i = 0; i < frames; ++i) crowd.Frame();
        uint64_t n = bench::AllocationCount() - before;
        std::printf("steady-state heap allocations: %llu in %d frames (%.3f per frame); %zu quads per frame\n",
                    static_cast<unsigned long long>(n), frames, double(n) / frames, crowd.list.size());
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
