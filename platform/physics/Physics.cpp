#include "platform/physics/Physics.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"

namespace engine {

namespace {

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// The shapes are kept in world space, so every transform handed to Box2D is the identity: a
// b2Rot built from an angle would take the C library's sinf and cosf, which differ between
// builds (the turn of a collider comes from the game's own maths, through its world matrix).
b2Transform Identity() {
    b2Transform xf;
    xf.SetIdentity();
    return xf;
}

uint64_t PairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

template <class Fn>
void TellObject(SceneObject* object, Fn&& fn) {
    // The object may leave (a scene closed at once) or turn inactive inside a callback.
    Ref<SceneObject> alive(object);
    const auto& comps = object->components();
    size_t n = comps.size();
    for (size_t i = 0; i < n; ++i) {
        if (!alive || !object->activeInHierarchy() || i >= comps.size()) return;
        Component* c = comps[i].get();
        if (!c->destroyed()) fn(*c);
    }
}

}  // namespace

struct Physics::Impl {
    struct Proxy {
        Collider* collider = nullptr;  // null: a free slot
        uint32_t generation = 0;
        uint64_t sequence = 0;  // when it was enabled, for the order of events
        int treeId = -1;
        int layer = 0;
        bool layerReported = false;
        bool placementReported = false;
        // The shape in world space as of the last sync.
        b2PolygonShape polygon;
        b2AABB aabb;
        bool solid = false;    // has an area; a flat shape touches nothing
        bool aligned = false;  // its sides run along the axes, so its box is exact
    };
    struct Entering {
        int a, b;
        uint32_t genA, genB;
    };
    struct RayCandidate {
        int slot;
        float fraction;
        Vec2 normal;
    };

    // What the last sync saw of each slot's object, kept apart from the shapes so the check
    // that an unmoved root object needs no work stays small and quick.
    struct Watch {
        SceneObject* object = nullptr;
        const BoxCollider* box = nullptr;  // read directly; other shapes always recompute
        bool root = false;
        int layer = 0;
        Vec2 position, scale, size, offset;
        float rotation = 0;
        bool Unchanged() const {
            const Transform& t = object->transform();
            return box && root && t.parent() == nullptr && t.localPosition() == position &&
                   t.localRotation() == rotation && t.localScale() == scale && box->size == size &&
                   box->offset == offset && object->layer() == layer;
        }
    };

    Impl();

    b2DynamicTree tree;
    std::vector<Proxy> proxies;
    std::vector<Watch> watches;  // by slot, as proxies
    std::vector<int> freeSlots;
    int live = 0;
    uint64_t nextSequence = 0;
    std::vector<uint64_t> pairs;  // sorted
    std::vector<uint64_t> found;
    std::vector<Entering> entering;
    std::vector<RayCandidate> rayHits;

    void Sync(Proxy& p);
    bool Overlap(const Proxy& a, const Proxy& b) const;
    // The slot a tree entry was made for.
    int SlotOf(int32 treeId) const { return static_cast<int>(reinterpret_cast<intptr_t>(tree.GetUserData(treeId))); }
    // Whether something looking on these layers can touch the shape at all.
    static bool OnLayers(const Proxy& p, uint32_t mask) {
        return p.solid && ValidLayer(p.layer) && (mask & (1u << p.layer)) != 0;
    }
};

// A scene's colliders and their touching pairs, room made up front so that play (pooled objects
// enabled, a crowded moment's pairs) does not grow them.
constexpr size_t kProxiesReserved = 512;
constexpr size_t kPairsReserved = 1024;

Physics::Impl::Impl() {
    proxies.reserve(kProxiesReserved);
    watches.reserve(kProxiesReserved);
    freeSlots.reserve(kProxiesReserved);
    pairs.reserve(kPairsReserved);
    found.reserve(kPairsReserved);
    entering.reserve(kPairsReserved);
    rayHits.reserve(64);
    // The tree's node pool only grows; filling and emptying it once leaves room for as many
    // leaves (and the inner nodes above them).
    std::vector<int32> ids;
    ids.reserve(kProxiesReserved);
    for (size_t i = 0; i < kProxiesReserved; ++i) {
        b2AABB box;
        box.lowerBound.Set(float(i), 0);
        box.upperBound.Set(float(i) + 0.5f, 0.5f);
        ids.push_back(tree.CreateProxy(box, nullptr));
    }
    for (int32 id : ids) tree.DestroyProxy(id);
}

void Physics::Impl::Sync(Proxy& p) {
    Collider& c = *p.collider;
    Watch& watch = watches[static_cast<size_t>(&p - proxies.data())];
    p.layer = c.gameObject()->layer();
    if (!ValidLayer(p.layer) && !p.layerReported) {
        p.layerReported = true;
        Log::Error("Physics: the collider on '" + c.name() + "' is on layer " + std::to_string(p.layer) +
                   ", outside 0..31; it touches nothing and rays miss it");
    }
    const Transform& t = c.gameObject()->transform();
    Vec2 local[4];
    c.LocalCorners(local);
    watch.root = t.parent() == nullptr;
    watch.layer = p.layer;
    watch.position = t.localPosition();
    watch.rotation = t.localRotation();
    watch.scale = t.localScale();
    if (watch.box) {
        watch.size = watch.box->size;
        watch.offset = watch.box->offset;
    }

    Affine2 m = t.WorldMatrix();
    Vec2 w[4];
    for (int i = 0; i < 4; ++i) w[i] = m.Apply(local[i]);
    // The exact corners, not a Rect: its x + width can round away from the greatest x.
    Vec2 lo, hi;
    Vec2::MinMax(w, 4, lo, hi);
    if (!std::isfinite(lo.x) || !std::isfinite(hi.x) || !std::isfinite(lo.y) || !std::isfinite(hi.y)) {
        // Keep the tree sound; the shape sits out until its placement is a number again.
        if (!p.placementReported)
            Log::Error("Physics: the collider on '" + c.name() + "' has a placement that is not a finite number; "
                       "it touches nothing until it has one");
        p.placementReported = true;
        p.solid = false;
        lo = hi = {};
    } else {
        p.placementReported = false;
    }
    b2AABB box;
    box.lowerBound = {lo.x, lo.y};
    box.upperBound = {hi.x, hi.y};

    Vec2 e1 = w[1] - w[0], e2 = w[3] - w[0];
    float area = e1.x * e2.y - e1.y * e2.x;
    float boxArea = (hi.x - lo.x) * (hi.y - lo.y);
    p.solid = !p.placementReported && std::fabs(area) > 1e-12f;
    p.aligned = p.solid && std::fabs(boxArea - std::fabs(area)) <= 1e-5f * boxArea;
    if (p.solid) {
        // Box2D wants the corners counter-clockwise; a mirrored object turns them round.
        if (area < 0) {
            std::swap(w[1], w[3]);
        }
        b2PolygonShape& poly = p.polygon;
        poly.m_radius = 0;
        poly.m_count = 4;
        Vec2 centre{};
        for (int i = 0; i < 4; ++i) {
            poly.m_vertices[i] = ToB2(w[i]);
            Vec2 edge = w[(i + 1) % 4] - w[i];
            Vec2 n = Vec2{edge.y, -edge.x}.Normalized();
            poly.m_normals[i] = ToB2(n);
            centre += w[i];
        }
        poly.m_centroid = ToB2(centre * 0.25f);
    }

    if (p.treeId < 0) {
        p.aabb = box;
        p.treeId = tree.CreateProxy(box, reinterpret_cast<void*>(static_cast<intptr_t>(&p - proxies.data())));
    } else {
        b2Vec2 moved = 0.5f * ((box.lowerBound + box.upperBound) - (p.aabb.lowerBound + p.aabb.upperBound));
        p.aabb = box;
        tree.MoveProxy(p.treeId, box, moved);
    }
}

bool Physics::Impl::Overlap(const Proxy& a, const Proxy& b) const {
    if (!a.solid || !b.solid) return false;
    if (!b2TestOverlap(a.aabb, b.aabb)) return false;
    if (a.aligned && b.aligned) return true;
    b2Transform xf = Identity();
    return b2TestOverlap(&a.polygon, 0, &b.polygon, 0, xf, xf);
}

Physics::Physics(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    std::fill(std::begin(matrix_), std::end(matrix_), AllLayers);
}

Physics::~Physics() {
    for (auto& p : impl_->proxies)
        if (p.collider) p.collider->slot_ = -1;
}

void Physics::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Collisions) Step();
}

void Physics::OnComponentDestroyed(Component& component) {
    if (auto* c = component.As<Collider>()) Remove(*c);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Physics: IgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
                   "): layers run from 0 to 31; the matrix is unchanged");
        return;
    }
    if (ignore) {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    } else {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return true;
    return (matrix_[a] & (1u << b)) == 0;
}

uint32_t Physics::GetLayerCollisionMask(int layer) const { return ValidLayer(layer) ? matrix_[layer] : 0; }

void Physics::Add(Collider& collider) {
    if (collider.slot_ >= 0) return;
    Impl& im = *impl_;
    int slot;
    if (!im.freeSlots.empty()) {
        slot = im.freeSlots.back();
        im.freeSlots.pop_back();
    } else {
        slot = static_cast<int>(im.proxies.size());
        im.proxies.emplace_back();
        im.watches.emplace_back();
        // Room for every slot to come free, so switching a collider off never allocates.
        if (im.freeSlots.capacity() < im.proxies.capacity()) im.freeSlots.reserve(im.proxies.capacity());
    }
    Impl::Proxy& p = im.proxies[static_cast<size_t>(slot)];
    ++p.generation;
    p.treeId = -1;
    p.layerReported = false;
    p.placementReported = false;
    im.watches[static_cast<size_t>(slot)] = Impl::Watch{};
    im.watches[static_cast<size_t>(slot)].object = collider.gameObject();
    im.watches[static_cast<size_t>(slot)].box = dynamic_cast<const BoxCollider*>(&collider);
    p.sequence = ++im.nextSequence;
    p.collider = &collider;
    collider.slot_ = slot;
    ++im.live;
    im.Sync(p);
}

void Physics::Remove(Collider& collider) {
    int slot = collider.slot_;
    if (slot < 0) return;
    Impl& im = *impl_;
    Impl::Proxy& p = im.proxies[static_cast<size_t>(slot)];
    if (p.treeId >= 0) im.tree.DestroyProxy(p.treeId);
    p.treeId = -1;
    p.collider = nullptr;
    collider.slot_ = -1;
    --im.live;
    im.freeSlots.push_back(slot);
    // Its pairs leave now, so the slot can be reused and a new meeting raises again.
    auto touches = [slot](uint64_t key) {
        return static_cast<int>(key >> 32) == slot || static_cast<int>(key & 0xFFFFFFFFu) == slot;
    };
    im.pairs.erase(std::remove_if(im.pairs.begin(), im.pairs.end(), touches), im.pairs.end());
}

void Physics::SyncTransforms() {
    Impl& im = *impl_;
    syncedMoves_ = engine_.moves();
    for (size_t i = 0; i < im.proxies.size(); ++i)
        if (im.proxies[i].collider && !im.watches[i].Unchanged()) im.Sync(im.proxies[i]);
}

void Physics::Step() {
    SyncTransforms();
    Impl& im = *impl_;
    im.found.clear();
    struct Query {
        Impl* im;
        const uint32_t* matrix;
        int self;
        bool QueryCallback(int32 treeId) {
            int other = im->SlotOf(treeId);
            if (other <= self) return true;  // each pair once, from its lower slot
            const Impl::Proxy& a = im->proxies[static_cast<size_t>(self)];
            const Impl::Proxy& b = im->proxies[static_cast<size_t>(other)];
            if (!Impl::OnLayers(b, matrix[a.layer])) return true;
            if (a.collider->gameObject() == b.collider->gameObject()) return true;
            if (im->Overlap(a, b)) im->found.push_back(PairKey(self, other));
            return true;
        }
    };
    for (size_t i = 0; i < im.proxies.size(); ++i) {
        const Impl::Proxy& p = im.proxies[i];
        if (!p.collider || !p.solid || !ValidLayer(p.layer)) continue;
        Query q{&im, matrix_, static_cast<int>(i)};
        im.tree.Query(&q, p.aabb);
    }
    std::sort(im.found.begin(), im.found.end());

    // New pairs: found now, not there at the last step (both lists are sorted).
    im.entering.clear();
    auto old = im.pairs.begin();
    for (uint64_t key : im.found) {
        while (old != im.pairs.end() && *old < key) ++old;
        if (old != im.pairs.end() && *old == key) continue;
        int a = static_cast<int>(key >> 32), b = static_cast<int>(key & 0xFFFFFFFFu);
        if (im.proxies[static_cast<size_t>(b)].sequence < im.proxies[static_cast<size_t>(a)].sequence) std::swap(a, b);
        im.entering.push_back({a, b, im.proxies[static_cast<size_t>(a)].generation,
                               im.proxies[static_cast<size_t>(b)].generation});
    }
    // Pairs in the order their colliders were enabled, the earlier one told first: slots are
    // reused, so their order says nothing.
    auto seq = [&im](int slot) { return im.proxies[static_cast<size_t>(slot)].sequence; };
    std::sort(im.entering.begin(), im.entering.end(), [&seq](const Impl::Entering& x, const Impl::Entering& y) {
        return seq(x.a) != seq(y.a) ? seq(x.a) < seq(y.a) : seq(x.b) < seq(y.b);
    });
    // The current set is in place before any callback, so a collider switched off inside one
    // leaves it at once.
    im.pairs.swap(im.found);
    Dispatch();
}

void Physics::Dispatch() {
    Impl& im = *impl_;
    auto registered = [&im](int slot, uint32_t generation) {
        const Impl::Proxy& p = im.proxies[static_cast<size_t>(slot)];
        return p.collider && p.generation == generation;
    };
    // By index: a callback may add colliders, but they pair from the next step.
    size_t count = im.entering.size();
    for (size_t k = 0; k < count; ++k) {
        Impl::Entering e = im.entering[k];
        if (!registered(e.a, e.genA) || !registered(e.b, e.genB)) continue;
        Impl::Proxy& pa = im.proxies[static_cast<size_t>(e.a)];
        Impl::Proxy& pb = im.proxies[static_cast<size_t>(e.b)];
        Collider* ca = pa.collider;
        Collider* cb = pb.collider;
        Ref<Collider> refA(ca), refB(cb);
        if (ca->isTrigger || cb->isTrigger) {
            TellObject(ca->gameObject(), [cb](Component& c) { c.OnTriggerEnter(*cb); });
            // The first side may have switched itself off; the second still hears of the meeting.
            if (!refA || !refB || !registered(e.b, e.genB)) continue;
            TellObject(cb->gameObject(), [ca](Component& c) { c.OnTriggerEnter(*ca); });
            continue;
        }
        Vec2 point, normal;  // normal from a towards b
        b2Manifold manifold;
        b2Transform xf = Identity();
        b2CollidePolygons(&manifold, &pa.polygon, xf, &pb.polygon, xf);
        if (manifold.pointCount > 0) {
            b2WorldManifold world;
            world.Initialize(&manifold, xf, 0, xf, 0);
            normal = FromB2(world.normal);
            for (int i = 0; i < manifold.pointCount; ++i) point += FromB2(world.points[i]);
            point = point / static_cast<float>(manifold.pointCount);
        } else {
            b2AABB both;
            both.lowerBound = b2Max(pa.aabb.lowerBound, pb.aabb.lowerBound);
            both.upperBound = b2Min(pa.aabb.upperBound, pb.aabb.upperBound);
            point = FromB2(both.GetCenter());
            normal = (FromB2(pb.aabb.GetCenter()) - FromB2(pa.aabb.GetCenter())).Normalized();
        }
        Collision toA{cb, cb->gameObject(), ca, point, -normal};
        TellObject(ca->gameObject(), [&toA](Component& c) { c.OnCollisionEnter(toA); });
        if (!refA || !refB || !registered(e.b, e.genB)) continue;
        Collision toB{ca, ca->gameObject(), cb, point, normal};
        TellObject(cb->gameObject(), [&toB](Component& c) { c.OnCollisionEnter(toB); });
    }
    im.entering.clear();
}

int Physics::RayCast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask, std::span<RaycastHit> hits) {
    Vec2 dir = direction.Normalized();
    if (dir == Vec2{} || !std::isfinite(dir.x) || !std::isfinite(dir.y)) {
        Log::Warning("Physics: a ray cast with direction (" + std::to_string(direction.x) + ", " +
                     std::to_string(direction.y) + ") has no direction and hits nothing");
        return 0;
    }
    if (!(length > 0) || hits.empty()) return 0;
    if (length > MaxRayLength) length = MaxRayLength;
    if (autoSyncTransforms && engine_.moves() != syncedMoves_) SyncTransforms();
    Impl& im = *impl_;
    im.rayHits.clear();

    struct Cast {
        Impl* im;
        uint32_t mask;
        bool triggers;
        Vec2 dir;
        float RayCastCallback(const b2RayCastInput& input, int32 treeId) {
            int slot = im->SlotOf(treeId);
            const Impl::Proxy& p = im->proxies[static_cast<size_t>(slot)];
            if (!Impl::OnLayers(p, mask)) return input.maxFraction;
            if (!triggers && p.collider->isTrigger) return input.maxFraction;
            // A ray that starts inside (or on a face, heading in) hits at once.
            bool inside = true;
            for (int i = 0; i < p.polygon.m_count && inside; ++i) {
                float d = b2Dot(p.polygon.m_normals[i], input.p1 - p.polygon.m_vertices[i]);
                if (d > 0 || (d == 0 && b2Dot(p.polygon.m_normals[i], ToB2(dir)) >= 0)) inside = false;
            }
            if (inside) {
                im->rayHits.push_back({slot, 0, -dir});
                return input.maxFraction;
            }
            b2RayCastOutput out;
            b2Transform xf = Identity();
            if (p.polygon.RayCast(&out, input, xf, 0)) im->rayHits.push_back({slot, out.fraction, FromB2(out.normal)});
            return input.maxFraction;
        }
    };
    b2RayCastInput input;
    input.p1 = ToB2(origin);
    input.p2 = ToB2(origin + dir * length);
    input.maxFraction = 1;
    Cast cast{&im, layerMask, queriesHitTriggers, dir};
    im.tree.RayCast(&cast, input);

    std::sort(im.rayHits.begin(), im.rayHits.end(), [](const Impl::RayCandidate& a, const Impl::RayCandidate& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.slot < b.slot;
    });
    size_t n = std::min(im.rayHits.size(), hits.size());
    for (size_t i = 0; i < n; ++i) {
        const Impl::RayCandidate& h = im.rayHits[i];
        RaycastHit& out = hits[i];
        out.collider = im.proxies[static_cast<size_t>(h.slot)].collider;
        out.fraction = h.fraction;
        out.distance = h.fraction * length;
        out.point = origin + dir * out.distance;
        out.normal = h.normal;
    }
    return static_cast<int>(n);
}

int Physics::OverlapPoint(Vec2 point, uint32_t layerMask, std::span<Collider*> results) {
    if (results.empty()) return 0;
    if (autoSyncTransforms && engine_.moves() != syncedMoves_) SyncTransforms();
    Impl& im = *impl_;
    im.rayHits.clear();
    struct Probe {
        Impl* im;
        uint32_t mask;
        b2Vec2 point;
        bool QueryCallback(int32 treeId) {
            int slot = im->SlotOf(treeId);
            const Impl::Proxy& p = im->proxies[static_cast<size_t>(slot)];
            if (!Impl::OnLayers(p, mask)) return true;
            for (int i = 0; i < p.polygon.m_count; ++i)
                if (b2Dot(p.polygon.m_normals[i], point - p.polygon.m_vertices[i]) > 0) return true;
            im->rayHits.push_back({slot, 0, {}});
            return true;
        }
    };
    b2AABB box;
    box.lowerBound = box.upperBound = ToB2(point);
    Probe probe{&im, layerMask, ToB2(point)};
    im.tree.Query(&probe, box);
    std::sort(im.rayHits.begin(), im.rayHits.end(),
              [](const Impl::RayCandidate& a, const Impl::RayCandidate& b) { return a.slot < b.slot; });
    size_t n = std::min(im.rayHits.size(), results.size());
    for (size_t i = 0; i < n; ++i) results[i] = im.proxies[static_cast<size_t>(im.rayHits[i].slot)].collider;
    return static_cast<int>(n);
}

int Physics::colliderCount() const { return impl_->live; }
int Physics::contactCount() const { return static_cast<int>(impl_->pairs.size()); }

bool Physics::IsTouching(const Collider& a, const Collider& b) const {
    if (a.slot_ < 0 || b.slot_ < 0) return false;
    return std::binary_search(impl_->pairs.begin(), impl_->pairs.end(), PairKey(a.slot_, b.slot_));
}

}  // namespace engine
