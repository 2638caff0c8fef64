#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Template.h"

// One pool as the scene lists it.
struct pool {
    std::string Tag;
    engine::Template template_;
    int32_t size = 0;
};

// The pools of the gameplay scene: copies made in advance, handed out in strict rotation
// (the oldest copy is taken again when the rotation wraps, in play or not). A copy returns by
// being made inactive. The killer and mid-wall pools take the equipped skin's templates from
// the asset catalogue.
class ObjectPooling : public engine::Component {
public:
    static engine::Ref<ObjectPooling> Instance;

    std::vector<std::shared_ptr<engine::Template>> ObstaclesTemplates;
    std::array<std::shared_ptr<engine::Template>, 2> WallsTemplates;
    std::vector<pool> pools;
    // A first-in-first-out queue that always holds every copy: handing one out moves it from
    // the head to the tail, which here is a step of the head round a fixed ring (no allocation).
    struct Queue {
        std::vector<engine::Ref<engine::SceneObject>> items;
        size_t head = 0;
    };
    std::map<std::string, Queue> poolDictionary;

    // The next copy of the pool, placed and made active; null (with a log line) for a tag that
    // has no pool or an empty one.
    engine::SceneObject* spawnObject(const std::string& Tag, engine::Vec2 position, float rotation);
    // False (with a log line) when the tag is taken already.
    bool CreatePool(const pool& p);
    void GetObstacleSkins();
    void AddWallPools();
    void AddObstaclePools();

    // Active copies of the pool (0 for an unknown tag).
    int ActiveCount(const std::string& Tag) const;

    void Awake() override;
};
