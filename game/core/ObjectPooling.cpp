/*
 * Builds fixed rings of inactive copies and hands them out by tag. Awake makes the pools listed in
 * the scene first, then asks the asset catalogue for the equipped skin's obstacles and walls; the
 * load callbacks fill the template fields and add their pools to the same dictionary. A tag whose
 * pool is not made yet gets null from spawnObject. Tags are unique across both sources, and a
 * clash ends the group being made.
 */
#include "game/core/ObjectPooling.h"

#include "game/core/PreferenceKeys.h"
#include "game/core/StoredCounts.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"

engine::Ref<ObjectPooling> ObjectPooling::Instance;

void ObjectPooling::Awake() {
    Instance = this;
    poolDictionary.clear();
    for (const pool& p : pools)
        if (!CreatePool(p)) break;
    GetObstacleSkins();
}

// A pool with no template, or with a size of 0, is still registered, empty, and counts as a
// success; spawnObject then logs that it has no copies.
bool ObjectPooling::CreatePool(const pool& p) {
    if (poolDictionary.count(p.Tag)) {
        engine::Log::Error("ObjectPooling: a pool tagged \"" + p.Tag + "\" exists already; pool creation stops here");
        return false;
    }
    Queue queue;
    for (int32_t i = 0; i < p.size && p.template_; ++i) {
        engine::SceneObject* copy = engine().Instantiate(p.template_, {0, 0}, 0);
        copy->SetActive(false);
        queue.items.push_back(copy);
    }
    poolDictionary.emplace(p.Tag, std::move(queue));
    return true;
}

void ObjectPooling::GetObstacleSkins() {
    const std::string skin = std::to_string(StoredCounts::Equipped());
    auto& catalogue = engine().Service<engine::AssetCatalogue>();
    engine::Ref<ObjectPooling> me = this;

    auto obstacles = catalogue.LoadAssetsAsync<engine::Template>(skin);
    // The callback holds the operation weakly: a strong pointer kept in the operation's own
    // callback would make the operation own itself.
    std::weak_ptr<engine::AssetCatalogue::LoadOperation<engine::Template>> weakObstacles = obstacles;
    obstacles->OnCompleted([me, weakObstacles] {
        ObjectPooling* self = me.Get();
        auto op = weakObstacles.lock();
        // Loading may finish after this component is gone, so both are checked before use.
        if (!self || !op) return;
        self->ObstaclesTemplates.clear();
        for (const auto& t : op->result()) self->ObstaclesTemplates.push_back(t);
        self->AddObstaclePools();
    });

    auto walls = catalogue.LoadAssetsAsync<engine::Template>({skin, "Wall"}, engine::MergeMode::Intersection);
    std::weak_ptr<engine::AssetCatalogue::LoadOperation<engine::Template>> weakWalls = walls;
    walls->OnCompleted([me, weakWalls] {
        ObjectPooling* self = me.Get();
        auto op = weakWalls.lock();
        if (!self || !op) return;
        const auto& delivered = op->result();
        if (!delivered.empty()) engine::Log::Info(delivered.front()->name);
        engine::Log::Info("walls :" + std::to_string(delivered.size()));
        if (delivered.empty()) return;
        // A single delivered wall serves both slots: for i = 1 the index falls back to 0. The
        // empty case has to return before this, since i - 1 would wrap round at i = 0.
        for (size_t i = 0; i < 2; ++i) self->WallsTemplates[i] = delivered[i < delivered.size() ? i : i - 1];
        self->AddWallPools();
    });
}

void ObjectPooling::AddWallPools() {
    if (!WallsTemplates[0] || !WallsTemplates[1]) return;
    if (!CreatePool({"WallObstacle1", *WallsTemplates[0], 4})) return;
    CreatePool({"WallObstacle2", *WallsTemplates[1], 4});
}

void ObjectPooling::AddObstaclePools() {
    const char* tags[4] = {"Killer1", "Killer2", "Killer3", "Killer4"};
    // Fewer templates give fewer pools: two make Killer1 and Killer2 only, five copies each.
    for (size_t i = 0; i < 4 && i < ObstaclesTemplates.size(); ++i)
        if (!ObstaclesTemplates[i] || !CreatePool({tags[i], *ObstaclesTemplates[i], 5})) return;
}

engine::SceneObject* ObjectPooling::spawnObject(const std::string& Tag, engine::Vec2 position, float rotation) {
    auto it = poolDictionary.find(Tag);
    if (it == poolDictionary.end() || it->second.items.empty()) {
        engine::Log::Error(it == poolDictionary.end() ? "ObjectPooling: no pool is tagged \"" + Tag + "\""
                                                      : "ObjectPooling: the pool \"" + Tag + "\" has no copies");
        return nullptr;
    }
    Queue& queue = it->second;
    engine::SceneObject* o = queue.items[queue.head].Get();
    // The head moves on before the null check, so a lost copy costs one call and the next call
    // tries the copy after it. With 4 copies, head 3 steps to 0.
    queue.head = (queue.head + 1) % queue.items.size();
    if (!o) return nullptr;
    o->transform().SetPosition(position);
    o->transform().SetRotation(rotation);
    o->SetActive(true);
    return o;
}

int ObjectPooling::ActiveCount(const std::string& Tag) const {
    auto it = poolDictionary.find(Tag);
    if (it == poolDictionary.end()) return 0;
    int n = 0;
    for (const auto& ref : it->second.items)
        if (engine::SceneObject* o = ref.Get())
            if (o->activeSelf()) ++n;
    return n;
}
