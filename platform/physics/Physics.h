#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/Math.h"
#include "platform/object/Engine.h"
#include "platform/physics/Collider.h"

namespace engine {

// Collisions: the broad phase tree of the enabled colliders, the layer collision matrix,
// contacts and ray casts. No bodies and no solver: every motion is scripted.
//
// Contacts: in the collisions step of the frame, a pair of enabled colliders on active objects
// whose layers meet raises an enter event on the first step they overlap, on the components of
// both objects: OnTriggerEnter(other) if either is a trigger, OnCollisionEnter otherwise.
// Components receive it whether or not they are enabled, as long as their object is active.
// The pair leaves when either collider is disabled, its object made inactive, or the shapes
// part; meeting again raises again. Colliders on the same object never pair.
class Physics : public EngineService {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    // Rays longer than this (an infinite length included) are cut to it.
    static constexpr float MaxRayLength = 1e5f;

    explicit Physics(Engine& engine);
    ~Physics() override;

    void OnPhase(FramePhase phase) override;
    void OnComponentDestroyed(Component& component) override;

    // The layer collision matrix: every pair of layers meets until told otherwise. Symmetric.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Bit k set: the layer meets layer k.
    uint32_t GetLayerCollisionMask(int layer) const;

    // Colliders on layers in layerMask that the ray from origin along direction (any length)
    // crosses within length, nearest first, into hits; returns how many were written (never
    // more than hits.size()). A ray starting inside a collider hits it at distance 0. Triggers
    // are hit too unless queriesHitTriggers is off.
    int RayCast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask, std::span<RaycastHit> hits);
    int RayCast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask, RaycastHit* hits, int capacity) {
        return RayCast(origin, direction, length, layerMask,
                       std::span<RaycastHit>(hits, capacity > 0 ? static_cast<size_t>(capacity) : 0));
    }
    bool queriesHitTriggers = true;

    // Colliders whose shape contains the point, on layers in layerMask; returns the count written.
    int OverlapPoint(Vec2 point, uint32_t layerMask, std::span<Collider*> results);

    // Brings every collider up to its object's placement. The contact step always does it;
    // queries do it first while autoSyncTransforms is on, when anything has moved since the
    // last sync (a transform, a parent, a layer), so a run of queries in one frame syncs once.
    // A collider whose size or offset was changed with nothing moving is seen by queries after
    // the next move or contact step; call this to have it at once. With autoSyncTransforms off,
    // queries see colliders where the last sync left them.
    void SyncTransforms();
    bool autoSyncTransforms = true;
    // The contact step: syncs, finds the overlapping pairs and raises the new ones. The frame's
    // collisions step calls it (never while time stands still).
    void Step();

    int colliderCount() const;
    // Pairs overlapping as of the last step.
    int contactCount() const;
    bool IsTouching(const Collider& a, const Collider& b) const;

private:
    friend class Collider;
    struct Impl;
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Dispatch();

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    uint32_t matrix_[32];
    uint64_t syncedMoves_ = ~uint64_t{0};
};

}  // namespace engine
