/*
 * Casts rays and tests points against box colliders and checks the count, order and content of the
 * hits. Queries are made directly, without running a frame, so they must pick up moves, new
 * parents and layer changes by themselves unless the automatic sync is off. Results go into a
 * buffer the caller owns, and the return value says how many slots were filled. Most boxes are
 * unit squares, so a face lies half a unit from the centre, which gives the expected distances.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

using namespace engine;

namespace {

class RayCasts : public ::testing::Test {
protected:
    BoxCollider* Box(const std::string& name, Vec2 position, int layer = 0, Vec2 size = {1, 1}) {
        SceneObject* o = engine.CreateObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        return o->AddComponent<BoxCollider>(size);
    }
    Engine engine;
    // Initialised from engine, so it must stay declared after it.
    Physics& physics = engine.Service<Physics>();
};

TEST_F(RayCasts, NearestFirstAndNeverPastTheBuffer) {
    // Created farthest first, so hits in creation order would fail the checks below.
    BoxCollider* far = Box("far", {9, 0});
    BoxCollider* near = Box("near", {3, 0});
    BoxCollider* mid = Box("mid", {6, 0});
    Box("aside", {6, 5});

    std::array<RaycastHit, 4> hits{};
    ASSERT_EQ(physics.RayCast({0, 0}, {1, 0}, 20, Physics::AllLayers, hits), 3);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, mid);
    EXPECT_EQ(hits[2].collider, far);
    // near's centre is at 3 and its face at 2.5. The fraction is the distance over the ray's
    // length: 2.5 / 20 = 0.125.
    EXPECT_FLOAT_EQ(hits[0].distance, 2.5f);
    EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-5);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-5);
    EXPECT_NEAR(hits[0].fraction, 2.5f / 20, 1e-6);

    // A buffer of two gets the two nearest; the slot after it is left alone.
    hits = {};
    // Clearing the array first makes the untouched third slot recognisable by its null collider.
    EXPECT_EQ(physics.RayCast({0, 0}, {1, 0}, 20, Physics::AllLayers, std::span<RaycastHit>(hits.data(), 2)), 2);
    EXPECT_EQ(hits[1].collider, mid);
    EXPECT_EQ(hits[2].collider, nullptr);

    // The length cuts the ray; a direction need not be unit length.
    EXPECT_EQ(physics.RayCast({0, 0}, {4, 0}, 5.4f, Physics::AllLayers, hits), 1);
    // near's face at 2.5 is just out of reach of 2.4. In the call above, 5.4 stops short of mid's
    // face at 5.5; had the length been scaled by the direction's 4, all three would be hit.
    EXPECT_EQ(physics.RayCast({0, 0}, {1, 0}, 2.4f, Physics::AllLayers, hits), 0);
    // With no room in the buffer the result is 0, though three boxes lie on the ray: the count is
    // of hits written, not of hits found.
    EXPECT_EQ(physics.RayCast({0, 0}, {1, 0}, 20, Physics::AllLayers, hits.data(), 0), 0);
}

TEST_F(RayCasts, LayerMaskPicksWhatIsHit) {
    Box("player", {2, 0}, 8);
    BoxCollider* wall = Box("wall", {4, 0}, 9);
    std::array<RaycastHit, 1> hit{};
    // player stands in front on layer 8, but the mask holds bit 9 alone, so the ray passes through
    // to the wall.
    EXPECT_EQ(physics.RayCast({0, 0}, {1, 0}, 10, 1u << 9, hit), 1);
    EXPECT_EQ(hit[0].collider, wall);
    EXPECT_EQ(physics.RayCast({0, 0}, {1, 0}, 10, 1u << 3, hit), 0);
    // The collision matrix does not filter rays; only the mask does.
    physics.IgnoreLayerCollision(8, 9);
    // Both boxes lie on the ray; the result is 1 because the buffer has one slot.
    EXPECT_EQ(physics.RayCast({0, 0}, {1, 0}, 10, Physics::AllLayers, hit), 1);
}

TEST_F(RayCasts, SeeCollidersWhereTheyAreNow) {
    BoxCollider* box = Box("box", {3, 0});
    std::array<RaycastHit, 2> hits{};
    ASSERT_EQ(physics.RayCast({0, 0}, {1, 0}, 10, Physics::AllLayers, hits), 1);
    box->transform()->SetPosition({3, 4});  // no frame in between
    // The box now spans y 3.5 to 4.5, clear of the x axis. A ray going up from x 3 meets its lower
    // face after 3.5.
    EXPECT_EQ(physics.RayCast({0, 0}, {1, 0}, 10, Physics::AllLayers, hits), 0);
    ASSERT_EQ(physics.RayCast({0, 0}, {0, 1}, 10, Physics::AllLayers, hits), 0);
    ASSERT_EQ(physics.RayCast({3, 0}, {0, 1}, 10, Physics::AllLayers, hits), 1);
    EXPECT_FLOAT_EQ(hits[0].distance, 3.5f);

    // Turned 45 degrees, the square's lower corner sits sqrt(2)/2 below its centre.
    box->transform()->SetRotation(45);
    ASSERT_EQ(physics.RayCast({3, 0}, {0, 1}, 10, Physics::AllLayers, hits), 1);
    EXPECT_NEAR(hits[0].distance, 4 - 0.70710678f, 1e-4);

    box->SetEnabled(false);
    EXPECT_EQ(physics.RayCast({3, 0}, {0, 1}, 10, Physics::AllLayers, hits), 0);

    // Without the automatic sync a query sees the last synced placement.
    box->SetEnabled(true);
    physics.autoSyncTransforms = false;
    box->transform()->SetPosition({30, 0});
    // The box is really at x 30, but the last sync left it at (3, 4), so the ray still hits there
    // until SyncTransforms is called.
    EXPECT_EQ(physics.RayCast({3, 0}, {0, 1}, 10, Physics::AllLayers, hits), 1);
    physics.SyncTransforms();
    EXPECT_EQ(physics.RayCast({3, 0}, {0, 1}, 10, Physics::AllLayers, hits), 0);
}

// Queries sync once after anything moved: a move of a parent, a re-parent or a layer change
// between two queries is seen by the second.
TEST_F(RayCasts, SeeMovesMadeThroughParentsAndLayers) {
    BoxCollider* box = Box("box", {3, 0});
    SceneObject* holder = engine.CreateObject("holder");
    std::array<RaycastHit, 2> hits{};
    auto hitsAlongX = [&](uint32_t mask = Physics::AllLayers) { return physics.RayCast({0, 0}, {1, 0}, 10, mask, hits); };
    ASSERT_EQ(hitsAlongX(), 1);
    box->transform()->SetParent(&holder->transform(), false);
    // Only the holder moves. The box keeps its local (3, 0) and so lands at world (3, 5), off the
    // ray; detaching it with the local position kept puts it back at (3, 0).
    holder->transform().SetPosition({0, 5});
    EXPECT_EQ(hitsAlongX(), 0);
    box->transform()->SetParent(nullptr, false);
    EXPECT_EQ(hitsAlongX(), 1);
    box->gameObject()->SetLayer(2);
    // Bit 0 stands for the layer the box has just left, so a hit here would mean a stale layer.
    EXPECT_EQ(hitsAlongX(1u << 0), 0);
    EXPECT_EQ(hitsAlongX(1u << 2), 1);
}

TEST_F(RayCasts, StartingInsideHitsAtOnce) {
    BoxCollider* box = Box("box", {0, 0}, 0, {2, 2});
    BoxCollider* beyond = Box("beyond", {4, 0});
    std::array<RaycastHit, 2> hits{};
    // The box spans x -1 to 1, so the ray starts inside it. That hit has distance 0 and a normal
    // facing back along the ray, and does not block the one behind it.
    ASSERT_EQ(physics.RayCast({0.5f, 0}, {1, 0}, 10, Physics::AllLayers, hits), 2);
    EXPECT_EQ(hits[0].collider, box);
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-6);
    EXPECT_EQ(hits[1].collider, beyond);
    // From a face, heading out: only what lies ahead.
    ASSERT_EQ(physics.RayCast({1, 0}, {1, 0}, 10, Physics::AllLayers, hits), 1);
    EXPECT_EQ(hits[0].collider, beyond);
}

TEST_F(RayCasts, TriggersAreHitUnlessTurnedOff) {
    BoxCollider* zone = Box("zone", {2, 0});
    zone->isTrigger = true;
    std::array<RaycastHit, 1> hit{};
    EXPECT_EQ(physics.RayCast({0, 0}, {1, 0}, 10, Physics::AllLayers, hit), 1);
    // The switch takes effect on the next query, with no change to the collider.
    physics.queriesHitTriggers = false;
    EXPECT_EQ(physics.RayCast({0, 0}, {1, 0}, 10, Physics::AllLayers, hit), 0);
}

TEST_F(RayCasts, BadRaysHitNothing) {
    Box("box", {0, 0});
    std::array<RaycastHit, 1> hit{};
    LogCapture capture;
    // A zero direction gives no hit and is logged. A negative length, below, also gives no hit.
    EXPECT_EQ(physics.RayCast({-3, 0}, {0, 0}, 10, Physics::AllLayers, hit), 0);
    EXPECT_EQ(capture.Count("no direction"), 1);
    EXPECT_EQ(physics.RayCast({-3, 0}, {1, 0}, -1, Physics::AllLayers, hit), 0);
    // An endless ray still works.
    EXPECT_EQ(physics.RayCast({-3, 0}, {1, 0}, std::numeric_limits<float>::infinity(), Physics::AllLayers, hit), 1);
}

TEST_F(RayCasts, OverlapPointFindsContainingColliders) {
    BoxCollider* a = Box("a", {0, 0});
    BoxCollider* b = Box("b", {0.4f, 0});
    Box("c", {5, 0});
    std::array<Collider*, 4> found{};
    // a spans x -0.5 to 0.5 and b -0.1 to 0.9, so 0.2 lies in both.
    ASSERT_EQ(physics.OverlapPoint({0.2f, 0}, Physics::AllLayers, found), 2);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
    // The point is a's exact corner: the border belongs to the box.
    EXPECT_TRUE(a->OverlapPoint({0.5f, 0.5f}));
    EXPECT_FALSE(a->OverlapPoint({0.6f, 0}));
}

}  // namespace
