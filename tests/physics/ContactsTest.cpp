/*
 * Runs whole frames over small sets of box colliders and checks which contact hooks fire, in what
 * order and with what data. The fixture's boxes each carry a recorder that writes to one shared
 * log; a test places boxes, runs a frame, then takes the log, which empties it for the next check.
 * Expected lists are compared in full in most places, so both a missing and a surplus message
 * fail. The order within a pair matters too: the side whose collider was enabled earlier is told
 * first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

using namespace engine;

namespace {

// Notes every contact its object hears of, as "object:kind:other".
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnTriggerEnter(Collider& other) override { log_->push_back(name() + ":trigger:" + other.name()); }
    // Logs and stores the contact before running the action, so an action that switches objects
    // off or closes the scene cannot cost the test its record.
    void OnCollisionEnter(const Collision& c) override {
        log_->push_back(name() + ":collision:" + c.gameObject->name());
        last = c;
        if (onCollision) onCollision(c);
    }
    Collision last;
    std::function<void(const Collision&)> onCollision;

private:
    std::vector<std::string>* log_;
};

class Contacts : public ::testing::Test {
protected:
    SceneObject* Box(const std::string& name, Vec2 position, Vec2 size = {1, 1}, int layer = 0, bool trigger = false) {
        SceneObject* o = engine.CreateObject(name);
        o->SetLayer(layer);
        // Sets the world position. Tests that parent the box afterwards choose through SetParent
        // whether that position or the local one is kept.
        o->transform().SetPosition(position);
        auto* box = o->AddComponent<BoxCollider>(size);
        box->isTrigger = trigger;
        o->AddComponent<Recorder>(&log);
        return o;
    }
    void Frame() { engine.RunFrame(1.0 / 60); }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // The swap leaves the log empty, so each call returns just what was raised since the one
        // before.
        out.swap(log);
        return out;
    }
    using Log = std::vector<std::string>;

    Engine engine;
    std::vector<std::string> log;
};

TEST_F(Contacts, PairEntersOnceThenAgainAfterPartingOrSwitchingOff) {
    SceneObject* a = Box("a", {0, 0});
    // a spans x -0.5 to 0.5 and b spans 0 to 1, so they overlap by half a unit.
    SceneObject* b = Box("b", {0.5f, 0});
    Frame();
    EXPECT_EQ(Take(), (Log{"a:collision:b", "b:collision:a"}));
    Frame();
    Frame();
    EXPECT_TRUE(Take().empty()) << "a lasting overlap raises nothing more";

    b->GetComponent<BoxCollider>()->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Take().empty());
    // The boxes have not moved, so a second enter here shows that switching the collider off ended
    // the pair.
    b->GetComponent<BoxCollider>()->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Log{"a:collision:b", "b:collision:a"}));

    a->SetActive(false);
    Frame();
    a->SetActive(true);
    Frame();
    // a came back later than b, so b is told first.
    EXPECT_EQ(Take(), (Log{"b:collision:a", "a:collision:b"}));

    b->transform().SetPosition({3, 0});
    Frame();
    EXPECT_TRUE(Take().empty());
    // b now spans x 0.5 to 1.5 and a ends at 0.5, so the overlap has zero width.
    b->transform().SetPosition({1, 0});  // edges touching count as meeting
    Frame();
    EXPECT_EQ(Take(), (Log{"b:collision:a", "a:collision:b"}));
    // Two messages were sent, one to each side, but the pair counts as one contact.
    EXPECT_EQ(engine.Service<Physics>().contactCount(), 1);
}

TEST_F(Contacts, TriggerIfEitherSideIsOne) {
    struct Case {
        bool triggerA, triggerB;
        const char* kind;
    };
    for (const Case& c : {Case{false, false, "collision"}, Case{true, false, "trigger"}, Case{false, true, "trigger"},
                          Case{true, true, "trigger"}}) {
        SCOPED_TRACE(std::string("a trigger ") + (c.triggerA ? "yes" : "no") + ", b trigger " + (c.triggerB ? "yes" : "no"));
        SceneObject* a = Box("a", {10, 0}, {1, 1}, 0, c.triggerA);
        SceneObject* b = Box("b", {10, 0.9f}, {1, 1}, 0, c.triggerB);
        Frame();
        EXPECT_EQ(Take(), (Log{std::string("a:") + c.kind + ":b", std::string("b:") + c.kind + ":a"}));
        engine.Destroy(a);
        engine.Destroy(b);
        // Destroyed objects leave at the end of a frame. Without this one, the old boxes would
        // still lie where the next case puts its own and would add contacts to its log.
        Frame();
    }
}

TEST_F(Contacts, LayerMatrixDecidesWhichLayersMeet) {
    Physics& physics = engine.Service<Physics>();
    // The setting holds for both orders of the two layers: it is set as (3, 5) and read back as
    // (5, 3). In the mask of layer 3 just bit 5 is cleared, giving 0xFFFFFFDF.
    physics.IgnoreLayerCollision(3, 5);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(5, 3));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(3, 3));
    EXPECT_EQ(physics.GetLayerCollisionMask(3), ~(1u << 5));

    Box("three", {0, 0}, {1, 1}, 3);
    Box("five", {0.2f, 0}, {1, 1}, 5);
    Frame();
    EXPECT_TRUE(Take().empty());

    physics.IgnoreLayerCollision(3, 5, false);
    // Neither box moved. Lifting the ban is enough for an overlap that was already there to enter.
    Frame();
    EXPECT_EQ(Take(), (Log{"three:collision:five", "five:collision:three"}));

    // A layer change that makes the layers ignore each other parts the pair.
    physics.IgnoreLayerCollision(3, 7);
    engine.Find("five")->SetLayer(7);
    Frame();
    // Back on layer 5 the boxes may meet again. The new enter messages show that the frame on
    // layer 7 had ended the pair; a pair that had lasted would stay silent.
    engine.Find("five")->SetLayer(5);
    Frame();
    EXPECT_EQ(Take(), (Log{"three:collision:five", "five:collision:three"}));

    LogCapture capture;
    // Layers run from 0 to 31, one bit each in a 32-bit mask, so 32 is the first number out of
    // range.
    physics.IgnoreLayerCollision(3, 32);
    EXPECT_EQ(capture.Count("0 to 31"), 1);
}

TEST_F(Contacts, NothingIsRaisedWhileTimeStandsStill) {
    engine.clock().SetTimeScale(0);
    Box("a", {0, 0});
    Box("b", {0.5f, 0});
    Frame();
    Frame();
    EXPECT_TRUE(Take().empty());
    engine.clock().SetTimeScale(1);
    // The overlap from the stopped frames is not lost: it enters on the first frame in which time
    // moves.
    Frame();
    EXPECT_EQ(Take(), (Log{"a:collision:b", "b:collision:a"}));
}

TEST_F(Contacts, InactiveObjectsAndDisabledCollidersTakeNoPart) {
    SceneObject* parent = engine.CreateObject("parent");
    parent->SetActive(false);
    SceneObject* child = Box("child", {0, 0});
    // child was created active and keeps its world position here, so it goes inactive only through
    // its new parent.
    child->transform().SetParent(&parent->transform());
    SceneObject* off = Box("off", {0, 0.3f});
    off->GetComponent<BoxCollider>()->SetEnabled(false);
    Box("a", {0.4f, 0});
    Frame();
    EXPECT_TRUE(Take().empty());
    // Only a counts: child is inactive through its parent and off has its collider disabled,
    // though all three overlap.
    EXPECT_EQ(engine.Service<Physics>().colliderCount(), 1);

    parent->SetActive(true);
    Frame();
    // The earlier enabled collider hears first.
    EXPECT_EQ(Take(), (Log{"a:collision:child", "child:collision:a"}));
}

TEST_F(Contacts, ShapesFollowRotationAndScaleNotJustTheirBoxes) {
    // A square turned 45 degrees: its box reaches (0.707, 0.707), its corner does not.
    SceneObject* diamond = Box("diamond", {0, 0});
    diamond->transform().SetRotation(45);
    // Its nearest corner is (0.6, 0.6), inside the diamond's bounding box. The diamond's edge runs
    // along x + y = 0.707, and 0.6 + 0.6 = 1.2 lies beyond it.
    SceneObject* corner = Box("corner", {1.1f, 1.1f});
    Frame();
    EXPECT_TRUE(Take().empty());
    corner->transform().SetPosition({1.1f, 0});  // now the diamond's right tip (0.707, 0) is inside
    Frame();
    EXPECT_EQ(Take(), (Log{"diamond:collision:corner", "corner:collision:diamond"}));

    // Scale on a parent stretches the child's shape; a negative scale mirrors it.
    SceneObject* far = Box("far", {10, 0});
    SceneObject* holder = engine.CreateObject("holder");
    holder->transform().SetPosition({7, 0});
    holder->transform().SetLocalScale({-4, 1});
    SceneObject* stretched = Box("stretched", {0, 0});
    stretched->transform().SetParent(&holder->transform(), false);
    // The centre lands at 7 + (-4)(-0.5) = 9 with a half width of 2. Without the mirroring it
    // would be at 5, spanning 3 to 7, and would miss far, which spans 9.5 to 10.5.
    stretched->transform().SetLocalPosition({-0.5f, 0});  // spans x 7..11 in the world
    Frame();
    EXPECT_EQ(Take(), (Log{"far:collision:stretched", "stretched:collision:far"}));
    // The width stays positive although the scale is -4.
    EXPECT_FLOAT_EQ(stretched->GetComponent<BoxCollider>()->bounds().width, 4);
    EXPECT_FLOAT_EQ(stretched->GetComponent<BoxCollider>()->bounds().x, 7);
    (void)far;
}

TEST_F(Contacts, CollisionCarriesTheOtherSideAndWhereTheyMeet) {
    SceneObject* a = Box("a", {0, 0});
    SceneObject* b = Box("b", {0.9f, 0});
    b->SetTag("Player");
    Frame();
    Collision fromA = a->GetComponent<Recorder>()->last;
    EXPECT_EQ(fromA.collider, b->GetComponent<BoxCollider>());
    EXPECT_EQ(fromA.ownCollider, a->GetComponent<BoxCollider>());
    EXPECT_TRUE(fromA.CompareTag("Player"));
    EXPECT_EQ(fromA.transform(), &b->transform());
    // a is told of a push from its right, b of one from its left.
    EXPECT_NEAR(fromA.normal.x, -1, 1e-5);
    EXPECT_NEAR(b->GetComponent<Recorder>()->last.normal.x, 1, 1e-5);
    // The boxes share x 0.4 to 0.5, and the contact point must lie in that strip, give or take
    // 0.01.
    EXPECT_GT(fromA.point.x, 0.39f);
    EXPECT_LT(fromA.point.x, 0.51f);
    EXPECT_LE(std::abs(fromA.point.y), 0.5f);
}

TEST_F(Contacts, CallbacksMaySwitchOffAddOrRemoveColliders) {
    // The obstacle switches itself off when it hits: the player still hears of it.
    SceneObject* obstacle = Box("obstacle", {0, 0});
    SceneObject* player = Box("player", {0.5f, 0});
    obstacle->GetComponent<Recorder>()->onCollision = [obstacle](const Collision&) { obstacle->SetActive(false); };
    // A second obstacle overlapping only the first: that pair comes after the first switched off.
    Box("second", {-0.9f, 0});
    // second spans x -1.4 to -0.4 and overlaps obstacle by 0.1, yet neither may hear of it once
    // obstacle is off.
    Frame();
    EXPECT_EQ(Take(), (Log{"obstacle:collision:player", "player:collision:obstacle"}));

    // A collider made in a callback pairs from the next step.
    player->GetComponent<Recorder>()->onCollision = [this](const Collision&) {
        // The check by name keeps later contacts of the player from making another box.
        if (!engine.Find("spawned")) Box("spawned", {5, 0});
    };
    // Cleared first, or obstacle would switch itself off again at its next contact.
    obstacle->GetComponent<Recorder>()->onCollision = nullptr;
    obstacle->SetActive(true);
    Frame();
    Take();
    engine.Find("spawned")->transform().SetPosition({5.5f, 0});
    // player spans x 5.4 to 6.4 and spawned 5 to 6, so they now overlap.
    player->transform().SetPosition({5.9f, 0});
    Frame();
    Log seen = Take();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "spawned:collision:player"), seen.end());

    // Removing both sides at once from inside a callback (closing their scene) is safe.
    player->GetComponent<Recorder>()->onCollision = [this](const Collision&) {
        engine.CloseScene(*engine.mainScene());
    };
    // Overlaps player in y from 0 to 0.5, which gives the fresh contact that runs the closing hook
    // in the next frame.
    Box("late", {5.9f, 0.5f});
    Frame();
    EXPECT_EQ(engine.Service<Physics>().colliderCount(), 0);
    EXPECT_EQ(engine.Service<Physics>().contactCount(), 0);
}

TEST_F(Contacts, BadLayerOrPlacementIsReportedAndTouchesNothing) {
    LogCapture capture;
    Box("odd", {0, 0}, {1, 1}, 40);
    SceneObject* lost = Box("lost", {0, 0});
    lost->transform().SetPosition({std::nanf(""), 0});
    Box("b", {0, 0});
    Frame();
    Frame();
    EXPECT_TRUE(Take().empty());
    // Two frames ran, yet each fault is reported once, not once per frame.
    EXPECT_EQ(capture.Count("layer 40"), 1);
    EXPECT_EQ(capture.Count("not a finite number"), 1);
    // A finite position brings the collider back without re-enabling it, and it keeps its place
    // ahead of b. odd still overlaps both and stays silent.
    lost->transform().SetPosition({0.5f, 0});
    Frame();
    EXPECT_EQ(Take(), (Log{"lost:collision:b", "b:collision:lost"}));
}

}  // namespace
