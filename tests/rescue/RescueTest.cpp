/*
 * Plays the rescue through real engine frames: a penguin falls from the pool, is touched by the
 * player, flies onto the bar and pays one fish into the counter when the level ends. The Rescue
 * fixture builds the scene by hand, and Trapped adds the falling penguin and the colliders to it.
 * GameManager and the HUD share one GameState, so a payment shows both in its _currency and in the
 * stored "Coins". GameManager's class-wide fields outlive a scene and are therefore reset before
 * and after each Rescue test. The last tests run MiniPenguin and PickUpPath alone in an engine of
 * their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/core/GameManager.h"
#include "game/hud/GameUIController.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/skeleton/AnimationTracks.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/UISkeleton.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"
#include "game/core/ScreenBounds.h"
#include "game/rescue/MiniPenguin.h"
#include "game/rescue/PenguinsOnBar.h"
#include "game/rescue/PickUpPath.h"
#include "game/rescue/TrappedPenguin.h"

namespace {

constexpr double kStep = 1.0 / 60;

// A gameplay scene cut down to what the rescue needs: the controller with its run record, a
// camera, the HUD's canvas with the bar (start and end points, the fish counter) and a HUD.
class Rescue : public ::testing::Test {
protected:
    // The class fields are reset before anything is created, so that no value from an earlier test
    // reaches the new GameManager. The last step runs a frame because the bar can only be tested
    // once the HUD has begun its run.
    void SetUp() override {
        GameManager::ResetClassFields();
        e.Service<engine::Screen>().SetSize(1080, 1920);
        e.Service<engine::UISystem>();
        auto* gm = e.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->gameState = run;
        auto* cam = e.CreateObject("Main Camera")->AddComponent<engine::Camera>();
        cam->gameObject()->SetTag("MainCamera");
        // Half the visible height: the view is 10 units high on 1920 pixels, 192 pixels per unit,
        // and so 1080 / 192 = 5.625 units wide.
        cam->orthographicSize = 5;

        canvas = e.CreateObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* barObject = Element("Bar", canvas, {0, 1700}, {600, 0}, {0.5f, 0});
        start = Element("Start", barObject, {-270, -10}, {10, 10})->GetComponent<engine::RectTransform>();
        end = Element("End", barObject, {290, -10}, {10, 10})->GetComponent<engine::RectTransform>();
        coin = Element("Coins", canvas, {-100, -100}, {100, 100}, {1, 1})->GetComponent<engine::RectTransform>();
        bar = barObject->AddComponent<PenguinsOnBar>();
        // Builds the small penguin at scale 0.4, which lets a test see it grow to 1 in flight. The
        // pivot is at the middle of its feet, so PivotPoint() tells where it stands.
        bar->penguinTemplates = {engine::Template{"Mini", [](engine::SceneObject& root) {
                                     auto* rect = root.AddComponent<engine::RectTransform>();
                                     rect->SetAnchors({0, 0.5f}, {0, 0.5f});
                                     rect->SetPivot({0.5f, 0});
                                     rect->SetSizeDelta({60, 60});
                                     root.transform().SetLocalScale({0.4f, 0.4f});
                                 }}};
        bar->startPoint = start;
        bar->endPoint = end;
        bar->currencyPoint = coin;
        hud = e.CreateObject("HUD")->AddComponent<GameUIController>();
        hud->gameState = run;
        e.RunFrame(kStep);  // the HUD starts a run
    }
    void TearDown() override { GameManager::ResetClassFields(); }

    // Both anchors are the same point, so the size given is the element's real size and the
    // position is an offset from that point of the parent. The counter, for example, lies 100 to
    // the left of and 100 below the canvas's top right corner.
    engine::SceneObject* Element(const char* name, engine::SceneObject* parent, engine::Vec2 at, engine::Vec2 size,
                                 engine::Vec2 anchor = {0.5f, 0.5f}) {
        engine::SceneObject* o = e.CreateObject(name, parent);
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->SetAnchors(anchor, anchor);
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta(size);
        return o;
    }
    // The small tolerance keeps rounding in the summed steps from adding a frame: Run(0.75) is 45
    // frames, not 46.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kStep) e.RunFrame(kStep);
    }
    // The index is a place in the bar's current list. When penguins ahead have paid and gone, a
    // later one moves down, and an index past the end throws.
    engine::RectTransform* Penguin(size_t i) const { return bar->penguins.at(i).Get(); }
    // The preference can already hold coins, so tests compare with a reading taken before the
    // payment.
    int StoredCoins() const { return engine::PlayerPrefs::GetInt("Coins", 0); }

    engine::Engine e;
    std::shared_ptr<GameState> run = std::make_shared<GameState>();
    engine::SceneObject* canvas = nullptr;
    engine::RectTransform* start = nullptr;
    engine::RectTransform* end = nullptr;
    engine::RectTransform* coin = nullptr;
    PenguinsOnBar* bar = nullptr;
    GameUIController* hud = nullptr;
};

TEST_F(Rescue, ARescuedPenguinFliesFromTheRescuePointOntoTheBarGrowingToFullSize) {
    // A rescue near the left wall: the small penguin starts on the left of the screen.
    bar->SpawnSavedPenguin({-2.3f, -3});
    ASSERT_EQ(bar->count(), 1);
    engine::RectTransform* p = Penguin(0);
    // At 192 pixels per unit the rescue point (-2.3, -3) is about 98 pixels from the left and 384
    // from the bottom, well left of 240 and below the middle at 960.
    EXPECT_LT(p->PivotPoint().x, 540 - 300);
    EXPECT_LT(p->PivotPoint().y, 960);
    Run(0.75);
    EXPECT_NEAR(p->PivotPoint().x, start->PivotPoint().x, 0.5f);
    EXPECT_NEAR(p->PivotPoint().y, start->PivotPoint().y, 0.5f);
    EXPECT_NEAR(p->transform()->localScale().x, 1, 1e-4f);
    // The next one lines up behind it instead of landing on top of it.
    bar->SpawnSavedPenguin({-2.3f, -3});
    Run(0.75);
    EXPECT_NEAR(Penguin(1)->PivotPoint().x - p->PivotPoint().x, bar->spacing, 0.5f);
}

TEST_F(Rescue, AtLevelEndEachPenguinPaysOneFishAsItLandsInTheCounter) {
    for (int i = 0; i < 3; ++i) bar->SpawnSavedPenguin({-2.3f, -3});
    // Lets the three flights end, so that the level end finds the penguins standing in line.
    Run(0.75);
    const int coinsBefore = StoredCoins();
    bar->OnLevelEnded();
    // The one farthest along the bar is nearest the end, so it lands first.
    std::vector<float> currencySeen;
    // At most 90 frames, 1.5 s, so a penguin that never lands fails the checks below instead of
    // hanging the test.
    for (int f = 0; f < 90 && bar->count() > 0; ++f) {
        e.RunFrame(kStep);
        // Keeps a value only when it changes. The result 0, 1, 2, 3 therefore shows that the fish
        // arrive one at a time, never two in a frame, and that none is paid in the first frame.
        if (currencySeen.empty() || currencySeen.back() != run->_currency) currencySeen.push_back(run->_currency);
    }
    EXPECT_EQ(bar->count(), 0);
    EXPECT_EQ(currencySeen, (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(StoredCoins(), coinsBefore + 3);
    e.RunFrame(kStep);
    EXPECT_EQ(e.Find("Mini"), nullptr);  // each is destroyed as it pays
}

TEST_F(Rescue, APenguinAlreadyAtTheEndJumpsAtOnceAndALevelWithoutPenguinsPaysNothing) {
    bar->OnLevelEnded();
    Run(1);
    EXPECT_EQ(run->_currency, 0);

    bar->SpawnSavedPenguin({0, 0});
    engine::RectTransform* p = Penguin(0);
    // The flight onto the bar would otherwise go on moving the penguin away from the place set
    // below.
    engine::Tween::Cancel(p->gameObject());
    // Shifts the penguin by the distance between the two pivots, so that it stands exactly on the
    // end point whatever its own anchors are.
    p->SetAnchoredPosition(p->anchoredPosition() + (end->PivotPoint() - p->PivotPoint()));
    e.RunFrame(kStep);
    bar->OnLevelEnded();
    // Time for the jump alone and two frames to spare: any slide along the bar first would make
    // the payment late.
    Run(PenguinsOnBar::kJumpSeconds + 2 * kStep);
    EXPECT_EQ(run->_currency, 1);
}

TEST_F(Rescue, AtTheEndOfARunThePenguinsDropOnRealTimeAndARevivedRunBringsThemBack) {
    bar->SpawnSavedPenguin({-2.3f, -3});
    bar->SpawnSavedPenguin({-2.3f, -3});
    Run(0.75);
    const float restY = Penguin(0)->anchoredPosition().y;
    EXPECT_NEAR(restY, PenguinsOnBar::kRestY, 0.5f);
    // From here game time stands still, so the drop, and later the return, can only move on real
    // time.
    engine::Time::SetTimeScale(0);
    GameManager::END_EVENT.Raise();
    Run(12);
    for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(Penguin(i)->anchoredPosition().y, PenguinsOnBar::kDropY, 0.5f);
    EXPECT_EQ(bar->count(), 2);  // dropped, not gone

    // Back even from halfway down, and within a second or so, the farthest last.
    GameManager::END_EVENT.Raise();
    Run(0.1);
    bar->OnPenguinsRevived();
    // The time scale is still 0, so the way back up has to run on real time as well.
    Run(1.5);
    for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(Penguin(i)->anchoredPosition().y, PenguinsOnBar::kRestY, 0.5f);
}

TEST_F(Rescue, LeavingTheRunPaysEachPenguinStillOnItsWayToTheCounterExactlyOnce) {
    for (int i = 0; i < 3; ++i) bar->SpawnSavedPenguin({-2.3f, -3});
    Run(0.75);
    const int coinsBefore = StoredCoins();
    bar->OnLevelEnded();
    bar->SpawnSavedPenguin({-2.3f, -3});  // rescued in the next level: it owes nothing yet
    // The first lands; the others are still sliding or jumping when the player leaves.
    while (run->_currency < 1) e.RunFrame(kStep);
    ASSERT_EQ(bar->count(), 3);  // two on their way, one new on the bar
    // With the tweens gone no penguin can land any more, so what is still owed has to be paid when
    // the bar is destroyed.
    engine::Tween::CancelAll();  // as Home and Restart do
    e.Destroy(bar->gameObject());
    Run(1);
    // One fish from the landing and two from the bar's destruction; the penguin of the next level
    // adds none.
    EXPECT_EQ(StoredCoins(), coinsBefore + 3);
}

TEST_F(Rescue, ARevivedRunLetsEveryFlightEndWhereItWasGoing) {
    for (int i = 0; i < 2; ++i) bar->SpawnSavedPenguin({-2.3f, -3});
    Run(0.75);
    const int coinsBefore = StoredCoins();
    bar->OnLevelEnded();
    // Gets the two flights to the counter under way before the next penguin joins the bar.
    e.RunFrame(kStep);
    bar->SpawnSavedPenguin({-2.3f, -3});  // rescued just before the death, still flying in
    Run(0.2);
    engine::Time::SetTimeScale(0);
    // The run ends with two penguins leaving and one arriving, so the drop cuts into both kinds of
    // flight and the revival has to put each back on its own course.
    GameManager::END_EVENT.Raise();
    Run(0.1);
    bar->OnPenguinsRevived();
    engine::Time::SetTimeScale(1);
    Run(2);
    EXPECT_EQ(StoredCoins(), coinsBefore + 2) << "the two on their way to the counter land and pay";
    ASSERT_EQ(bar->count(), 1);
    // Index 0 is now the new penguin, as the two before it have paid and left the list.
    engine::RectTransform* p = Penguin(0);
    EXPECT_NEAR(p->transform()->localScale().x, 1, 1e-4f);
    // The penguins leaving for the counter hold no place on the bar, so the new one settles at the
    // start point and not behind them.
    EXPECT_NEAR(p->PivotPoint().x, start->PivotPoint().x, 0.5f);
    EXPECT_NEAR(p->anchoredPosition().y, PenguinsOnBar::kRestY, 0.5f);
}

// --- trapped penguins -------------------------------------------------------------------------

class Trapped : public Rescue {
protected:
    void SetUp() override {
        Rescue::SetUp();
        auto* bounds = e.CreateObject("ScreenBounds")->AddComponent<ScreenBounds>();
        // The same area the camera shows, 5.625 x 10 units around the origin, which puts the
        // bottom edge at y = -5.
        bounds->transform()->SetLocalScale({5.625f, 10});
        penguin = e.CreateObject("Penguin");
        fish = e.CreateObject("Fish", penguin);
        fish->SetActive(false);
        auto* fx = e.CreateObject("RescueFx")->AddComponent<engine::ParticleSystem>(8);
        trapped = penguin->AddComponent<TrappedPenguin>();
        trapped->fishObj = fish;
        trapped->destroyEffect = fx;
        // The pool's first enabling, then back in the pool.
        penguin->SetActive(false);
        player = e.CreateObject("Player");
        // The tag is what sets the player's collider apart from the other one, which gets none.
        player->SetTag("Player");
        playerCollider = player->AddComponent<engine::BoxCollider>();
        other = e.CreateObject("Killer");
        otherCollider = other->AddComponent<engine::BoxCollider>();
    }
    // Whether a penguin carries a fish is drawn anew each time it is enabled, so this switches it
    // off and on until the draw fits, 200 times at most. The assertion reports a search that
    // failed, but being in a helper it ends only Spawn, not the calling test.
    void Spawn(bool withFish) {
        penguin->transform().SetPosition({-2.3f, 6});
        penguin->SetActive(true);
        // Choose the fall rather than wait for a lucky draw.
        for (int i = 0; i < 200 && trapped->hasFish != withFish; ++i) {
            penguin->SetActive(false);
            penguin->SetActive(true);
        }
        ASSERT_EQ(trapped->hasFish, withFish);
    }

    engine::SceneObject* penguin = nullptr;
    engine::SceneObject* fish = nullptr;
    TrappedPenguin* trapped = nullptr;
    engine::SceneObject* player = nullptr;
    engine::BoxCollider* playerCollider = nullptr;
    engine::SceneObject* other = nullptr;
    engine::BoxCollider* otherCollider = nullptr;
};

TEST_F(Trapped, FillingThePoolIsNotASpawn) {
    EXPECT_FALSE(trapped->inPooling);
    EXPECT_FALSE(trapped->hasFish);
    EXPECT_FALSE(fish->activeSelf());
    // Nothing was subscribed: the end of a run leaves the pooled copy alone.
    GameManager::END_EVENT.Raise();
    EXPECT_FALSE(penguin->activeSelf());
    // A spawn would have set this to GameManager::DIFFICULTY_SPEED(), as the falling test below
    // shows.
    EXPECT_EQ(trapped->Speed, 10);
}

TEST_F(Trapped, ARescuePutsAPenguinOnTheBarAndItsFishIntoTheRun) {
    struct Case {
        bool fish;
        float currency;
    };
    for (Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.fish ? "with a fish" : "without a fish");
        // Both cases run in the same scene, so the counts are compared with readings taken at the
        // start of each round.
        const int onBar = bar->count();
        const float before = run->_currency;
        const float score = run->_score;
        Spawn(c.fish);
        trapped->OnTriggerEnter(*otherCollider);  // not the player: nothing
        EXPECT_TRUE(penguin->activeSelf());
        trapped->OnTriggerEnter(*playerCollider);
        trapped->OnTriggerEnter(*playerCollider);  // a second contact: nothing more
        // No frame has run since the contact: the return to the pool, the place on the bar and the
        // fish all happen inside OnTriggerEnter.
        EXPECT_FALSE(penguin->activeSelf());
        EXPECT_EQ(bar->count(), onBar + 1);
        EXPECT_EQ(run->_currency - before, c.currency);
        EXPECT_EQ(run->_score, score);  // a rescue pays no score
        EXPECT_FALSE(fish->activeSelf());
    }
}

TEST_F(Trapped, ItFallsAtTheWorldSpeedAndLeavesOnlyWhenStrictlyBelowTheScreen) {
    Spawn(false);
    EXPECT_EQ(trapped->Speed, GameManager::DIFFICULTY_SPEED());
    // Changes the world speed while the penguin is already falling, and it takes the new speed on
    // without another spawn.
    GameManager::DIFFICULTY_SPEED(2);
    EXPECT_EQ(trapped->Speed, 8);
    // Starts one frame's fall, 8 / 60 or about 0.133 units, above the edge at -5. The first frame
    // ends on the edge, where the penguin must stay, and the second at about -5.133, where it must
    // go.
    penguin->transform().SetPosition({-2.3f, -5 + static_cast<float>(kStep) * 8});
    e.RunFrame(kStep);
    EXPECT_TRUE(penguin->activeSelf());  // exactly on the bottom edge
    e.RunFrame(kStep);
    EXPECT_FALSE(penguin->activeSelf());
}

TEST_F(Trapped, TheEndOfARunTakesAFallingPenguinAwayAndItsFishStartsOverFromRest) {
    Spawn(true);
    Run(0.1);  // the fish wags
    EXPECT_NE(fish->transform().rotation(), 0);
    GameManager::END_EVENT.Raise();
    EXPECT_FALSE(penguin->activeSelf());
    // The copy goes back to the pool and is used again, so the wag's angle must not carry over to
    // the next spawn.
    EXPECT_EQ(fish->transform().rotation(), 0);
    EXPECT_FALSE(trapped->hasFish);
}

// --- the small penguin ------------------------------------------------------------------------

TEST(MiniPenguinTest, HopsOnceAQuarterSecondAfterLandingThenWalksOnTheSpot) {
    // A skeleton of one bone with just the two animations needed. The jump lasts 0.4 s, which
    // decides how long the test waits for the walk.
    const char* json = R"({"name": "mini", "pixelsPerUnit": 10, "bones": [{"name": "root"}],
        "slots": [], "attachments": {}, "skins": [{"name": "0"}],
        "animations": {"jump": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.4, "x": 0, "y": 5}]}}},
                       "walk": {"bones": {"root": {"rotate": [{"time": 0, "value": 0}, {"time": 0.6, "value": 5}]}}}}})";
    std::string error;
    auto data = engine::SkeletonData::Parse(json, "mini.json", {}, error);
    ASSERT_TRUE(data) << error;
    engine::Engine e;
    engine::SceneObject* o = e.CreateObject("Mini");
    o->AddComponent<engine::RectTransform>();
    auto* skeleton = o->AddComponent<engine::UISkeleton>();
    // The skeleton gets its data before MiniPenguin is added, so the animations exist by the time
    // the penguin asks for them.
    skeleton->SetSkeletonData(data, "0");
    o->AddComponent<MiniPenguin>();
    auto current = [&] { return skeleton->tracks().GetCurrent(0); };
    // 14 frames are 0.233 s, just short of the quarter second. The 15th falls on 0.25 s itself,
    // where rounding could decide, so two more frames are run before the jump is expected.
    for (int f = 0; f < 14; ++f) e.RunFrame(kStep);
    EXPECT_EQ(current(), nullptr);  // still waiting out its quarter second
    e.RunFrame(kStep);
    e.RunFrame(kStep);
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->animationName(), "jump");
    EXPECT_FALSE(current()->loop());
    // 30 frames are 0.5 s, enough for the 0.4 s jump to end and the walk to take over.
    for (int f = 0; f < 30; ++f) e.RunFrame(kStep);
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->animationName(), "walk");
    EXPECT_TRUE(current()->loop());
}

// --- the path effect --------------------------------------------------------------------------

TEST(PickUpPathTest, FliesThroughEveryPointThenShrinksToATenthOfItsEnabledScale) {
    engine::Engine e;
    engine::SceneObject* o = e.CreateObject("Pickup");
    // Set before the component is added, because the scale at enabling is what the shrinking is
    // measured from: a tenth of 2 is the 0.2 expected below.
    o->transform().SetLocalScale({2, 2});
    auto* path = o->AddComponent<PickUpPath>();
    int called = 0;
    bool passedMiddle = false;
    path->PlayEffect({{0, 0}, {3, 4}, {6, 0}}, [&] { ++called; });
    for (double t = 0; t < PickUpPath::kMoveSeconds - 1e-9; t += kStep) {
        e.RunFrame(kStep);
        // The position is only seen once a frame, so passing within 0.2 units counts as reaching
        // the middle point.
        if ((o->transform().position() - engine::Vec2{3, 4}).Length() < 0.2f) passedMiddle = true;
    }
    e.RunFrame(kStep);
    EXPECT_TRUE(passedMiddle);
    EXPECT_NEAR(o->transform().position().x, 6, 1e-3f);
    // The callback comes on arrival, before the shrinking, and the check after the shrinking shows
    // that it is not called again.
    EXPECT_EQ(called, 1);
    for (double t = 0; t < PickUpPath::kShrinkSeconds + 0.1; t += kStep) e.RunFrame(kStep);
    EXPECT_NEAR(o->transform().localScale().x, 0.2f, 1e-4f);
    EXPECT_EQ(called, 1);

    // Without a callback it still flies and shrinks, from the scale it had when enabled.
    o->SetActive(false);
    // Enabling again takes the present scale, 0.2, as the new starting point, so the second effect
    // ends at 0.02.
    o->SetActive(true);
    path->PlayEffect({{1, 1}, {2, 2}});
    for (double t = 0; t < 4; t += kStep) e.RunFrame(kStep);
    EXPECT_NEAR(o->transform().position().x, 2, 1e-3f);
    EXPECT_NEAR(o->transform().localScale().x, 0.02f, 1e-4f);
}

}  // namespace
