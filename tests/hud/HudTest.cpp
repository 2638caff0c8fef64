/*
 * Drives the in-game HUD through whole runs in small hand-built scenes, stepping the engine one
 * frame at a time. The fixture registers scene builders, and Open stores the player's saved
 * values, loads the gameplay scene and runs its first frame. Tests then act through the HUD, the
 * input queue or the game controller, and read the outcome from label texts, visible objects, game
 * state, time scale and stored values. Game state and saved values outlive a scene, so the order
 * of storing, loading and stepping matters. Many checks run with game time stopped and therefore
 * count real time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "game/hazards/DoorController.h"
#include "game/hud/GameUIController.h"
#include "game/hud/ResumeController.h"
#include "game/hud/ReviveOffer.h"
#include "game/hud/TutorialPopUp.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace {

// The expected times and frame counts below rest on this step: 60 frames make a second, so frame
// 90 of a countdown is 1.5 seconds in.
constexpr double kStep = 1.0 / 60;
constexpr int kGameplay = 5;
constexpr int kMenu = 3;
constexpr int kTutorial = 6;

// Counts the hub's events, so a test can tell a new run from a resumed or continued one.
class EventLog : public engine::Component {
public:
    // Subscribing in Awake puts the log in place before the first frame, in which the run's start
    // event is raised.
    void Awake() override {
        GameManager::START_EVENT.Subscribe(this, &EventLog::Started);
        GameManager::PAUSE_EVENT.Subscribe(this, &EventLog::Paused);
        GameManager::END_EVENT.Subscribe(this, &EventLog::Ended);
        GameManager::REVIVE_AD_EVENT.Subscribe(this, &EventLog::Offered);
    }
    void Started() { ++starts; }
    void Paused() { ++pauses; }
    void Ended() { ++ends; }
    void Offered() { ++offers; }
    // The counts live in a scene's component, so they begin at 0 again with each load: one start
    // after a restart means that the new scene started its own run.
    int starts = 0, pauses = 0, ends = 0, offers = 0;
};

engine::Text* Label(engine::Engine& e, const char* name, engine::SceneObject* parent) {
    engine::SceneObject* o = e.CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>();
    return o->AddComponent<engine::Text>();
}

// Pages begin inactive, so a test that finds one shown knows that the code under test opened it.
engine::SceneObject* Hidden(engine::Engine& e, const char* name, engine::SceneObject* parent) {
    engine::SceneObject* o = e.CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>();
    o->SetActive(false);
    return o;
}

// The gameplay scene as far as the HUD sees it: the controller, doors without door panels
// (they open at once), the HUD's labels and pages, the resume countdown and the revive offer.
void BuildGameplay(engine::Scene&) {
    engine::Engine& e = *engine::Engine::Current();
    auto* gm = e.CreateObject("GameManager")->AddComponent<GameManager>();
    // On a reload an earlier controller can still be the Instance. The new one then shares its
    // GameState object, so the state passes from scene to scene; without an earlier one, a new
    // state is made.
    gm->gameState = GameManager::Instance && GameManager::Instance.Get() != gm ? GameManager::Instance->gameState
                                                                                : std::make_shared<GameState>();
    e.CreateObject("Doors")->AddComponent<DoorController>();
    e.CreateObject("Main Camera")->AddComponent<engine::Camera>()->gameObject()->SetTag("MainCamera");
    e.CreateObject("Events")->AddComponent<EventLog>();

    engine::SceneObject* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* bar = e.CreateObject("Bar", canvas);
    bar->AddComponent<engine::RectTransform>()->SetSizeDelta({600, 60});
    engine::SceneObject* fillObject = e.CreateObject("Fill", bar);
    fillObject->AddComponent<engine::RectTransform>();
    engine::Image* fill = fillObject->AddComponent<engine::Image>();
    Label(e, "LevelCurrentText", bar);
    Label(e, "LevelNextText", bar);
    engine::SceneObject* pointer = e.CreateObject("Pointer", bar);

    auto* hud = canvas->AddComponent<GameUIController>();
    // The HUD and the controller hold the same GameState object, so what a test writes through
    // run() is what the labels show.
    hud->gameState = gm->gameState;
    hud->ScoreUI = Label(e, "ScoreUI", canvas);
    hud->CurrencyTextUI = Label(e, "CurrencyTextUI", canvas);
    hud->BonusTextUI = Label(e, "BonusTextUI", canvas);
    // Label leaves its object active, so the banner has to be hidden by hand to start unseen.
    hud->BonusTextUI->gameObject()->SetActive(false);
    hud->NewHighScoreText = Hidden(e, "NewHighScoreText", canvas);
    hud->pauseButton = Hidden(e, "pauseButton", canvas);
    hud->currencyIMG = Hidden(e, "CurrencyIcon", canvas);
    hud->levelProgressBar = bar;
    hud->progressBarIMG = fill;
    hud->progressPointer = pointer->AddComponent<engine::RectTransform>();
    hud->PausePanel = Hidden(e, "PausePanel", canvas);
    hud->EndPanel = Hidden(e, "EndPanel", canvas);
    hud->FinalScoreUI = Label(e, "FinalScoreUI", hud->EndPanel.Get());
    hud->HighScoreUI = Label(e, "HighScoreUI", hud->EndPanel.Get());
    // The button sits inside the end page and its countdown label inside the button, so the offer
    // counts as shown only while the end page is shown as well.
    hud->WatchAdButton = Hidden(e, "WatchAdButton", hud->EndPanel.Get());
    hud->ReviveAdTextUI = Label(e, "ReviveAdTextUI", hud->WatchAdButton.Get());
    engine::SceneObject* countdown = Hidden(e, "ResumeCountdown", canvas);
    countdown->AddComponent<ResumeController>()->resumeTimeText = Label(e, "ResumeText", countdown);
    // One countdown object serves both ways back into play: the HUD uses it after a pause, the
    // offer after a paid revive.
    hud->resumeCountdown = countdown;
    auto* offer = canvas->AddComponent<ReviveOffer>();
    // The tests' stored fish are chosen around this price: 9 is one short, 10 is just enough, and
    // 12 leaves 2 after paying.
    offer->price = 10;
    offer->hud = hud;
    offer->resumeCountdown = countdown;
}

class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        // The controller's class fields outlive the engine of a single test. Resetting them here
        // and in TearDown keeps a spent revive or a paused state from reaching the next test.
        GameManager::ResetClassFields();
        e.Service<engine::Screen>().SetSize(1080, 1920);
        e.Service<engine::UISystem>();
        e.Service<engine::Input>();
        auto& scenes = e.Service<engine::SceneManager>();
        scenes.Register(kGameplay, "Gameplay", BuildGameplay);
        scenes.Register(kMenu, "Menu", [](engine::Scene&) { engine::Engine::Current()->CreateObject("MenuThing"); });
        // With this key stored no tutorial opens to stop time at the start of a run. The Tutorials
        // fixture removes it again.
        engine::PlayerPrefs::SetInt("FirstGame", 1);
    }
    void TearDown() override { GameManager::ResetClassFields(); }

    // Opens the gameplay scene with these stored values and runs its first frame.
    void Open(int highScore = 0, int level = 0, int coins = 0) {
        GameManager::GAME_STATE(eGameState::mainMenu);  // as the menu leaves it
        // A 0 leaves the stored value as it is and does not store 0. A test that opens several
        // runs and needs no best must delete the key itself.
        if (highScore) engine::PlayerPrefs::SetInt("HighScore", highScore);
        if (level) engine::PlayerPrefs::SetInt("Level", level);
        if (coins) engine::PlayerPrefs::SetInt("Coins", coins);
        e.Service<engine::SceneManager>().LoadSceneNow(kGameplay);
        e.RunFrame(kStep);
    }
    void Run(double seconds) {
        // The small margin absorbs the rounding error of the summed steps. Run(0.5) is 30 frames;
        // without the margin, a sum landing just under 0.5 would add a 31st.
        for (double t = 0; t < seconds - 1e-9; t += kStep) e.RunFrame(kStep);
    }
    void Frame() { e.RunFrame(kStep); }
    // Runs frames until the frame counter is a multiple of 15 (the HUD's refresh outside play).
    void ToRefreshFrame() {
        // At least one frame always runs, so a call made on frame 15 goes on to frame 30 instead
        // of returning at once.
        do Frame();
        while (engine::Time::frameCount() % 15 != 0);
    }
    void Back() {
        // The key is only queued here; the HUD can react to it in the frame that follows.
        e.Service<engine::Input>().QueueBack();
        Frame();
    }
    // The death is reported directly, without a collision, and its results can be checked before
    // another frame runs.
    void Die() { GameManager::Instance->PlayerImpact(); }

    // The HUD, the run and the log are looked up at each call, because a restart replaces the
    // scene. A reference kept across a restart would still point into the old one.
    GameUIController& hud() const { return *GameUIController::Instance.Get(); }
    GameState& run() const { return *GameManager::Instance->gameState; }
    EventLog& events() const { return *e.FindObjectOfType<EventLog>(); }
    // By name, active or not (the engine's Find sees active objects only).
    engine::SceneObject* Any(const char* name) const {
        // The component list also covers inactive objects. Destroyed entries are skipped so that a
        // replaced scene's object is not taken for the new one. The first match wins, so names
        // that tests look up must be unique.
        for (engine::Component* c : e.allComponents())
            if (c && !c->destroyed() && c->gameObject()->name() == name) return c->gameObject();
        return nullptr;
    }
    std::string TextOf(const char* name) const { return Any(name)->GetComponent<engine::Text>()->text; }
    // A missing object counts as not shown, and so does an active one under a hidden parent.
    // TextOf, in contrast, needs the object to exist.
    bool Shown(const char* name) const {
        engine::SceneObject* o = Any(name);
        return o && o->activeInHierarchy();
    }
    eGameState State() const { return GameManager::GAME_STATE(); }

    engine::Engine e;
};

// --- the display ------------------------------------------------------------------------------

TEST_F(Hud, TheFirstFrameStartsARunAndShowsTheControlsOnceTheDoorsAreOpen) {
    Open();
    EXPECT_EQ(State(), eGameState::playing);
    EXPECT_EQ(events().starts, 1);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_TRUE(Shown("pauseButton"));
    EXPECT_TRUE(Shown("CurrencyIcon"));
    EXPECT_EQ(TextOf("ScoreUI"), "0");
}

TEST_F(Hud, TheScoreDropsItsFractionAndTheNewBestNoticeComesOncePerRunOnlyPastAStoredBest) {
    struct Case {
        int best;
        float score;
        bool notice;
    };
    // Passing is judged on the shown number, the one the best is kept as: 10.5 over a best of 10
    // still shows 10 and would not be stored as a new best.
    for (Case c : {Case{0, 5, false}, Case{10, 10, false}, Case{10, 10.5f, false}, Case{10, 11.2f, true}}) {
        SCOPED_TRACE("best " + std::to_string(c.best) + ", score " + std::to_string(c.score));
        // Open(0) would leave the best stored by an earlier case in place, so it is removed here
        // first.
        engine::PlayerPrefs::DeleteKey("HighScore");
        Open(c.best);
        engine::Time::SetTimeScale(0);  // the score stays where the test puts it
        run()._score = c.score;
        Frame();
        EXPECT_EQ(TextOf("ScoreUI"), std::to_string(static_cast<int>(c.score)));
        EXPECT_EQ(Shown("NewHighScoreText"), c.notice);
        if (!c.notice) continue;
        // It waits for game time to hide, and does not come back in this run.
        Run(3);
        // Three real seconds with the time scale at 0 do not hide the notice, while 2.1 seconds of
        // game time below do.
        EXPECT_TRUE(Shown("NewHighScoreText"));
        engine::Time::SetTimeScale(1);
        Run(2.1);
        EXPECT_FALSE(Shown("NewHighScoreText"));
        // The score is now 61.2, far beyond the best of 10, but this run has already had its
        // notice.
        run()._score = c.score + 50;
        Frame();
        EXPECT_FALSE(Shown("NewHighScoreText"));
    }
    // This is still the last case's run; 12.9 shows as 12, so the label cuts the fraction off and
    // does not round.
    run()._score = 12.9f;
    engine::Time::SetTimeScale(0);
    Frame();
    EXPECT_EQ(TextOf("ScoreUI"), "12");
}

TEST_F(Hud, ALevelCompletesExactlyAtItsGoal) {
    Open(0, 3);
    EXPECT_EQ(TextOf("LevelCurrentText"), "3");
    EXPECT_EQ(TextOf("LevelNextText"), "4");
    // The two goals checked in this test fit 20 + 2 * level: 26 at level 3 and 28 at level 4.
    EXPECT_EQ(run().progressToNextLevel, 26);
    run().currentProgress = 25;
    // The update is called directly, because a frame in play would add progress of its own and
    // blur the step from 25 to 26.
    hud().UpdateScoreUI();
    EXPECT_EQ(run()._level, 3);
    hud().ExtraScore();  // an extra score is one unit of progress
    EXPECT_EQ(run().currentProgress, 26);
    // Reaching the goal changes nothing by itself; the level goes up in the next update, which
    // also stores it and sets progress back to 0.
    hud().UpdateScoreUI();
    EXPECT_EQ(run()._level, 4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level", 0), 4);
    EXPECT_EQ(run().currentProgress, 0);
    EXPECT_EQ(run().progressToNextLevel, 28);
    EXPECT_EQ(TextOf("LevelCurrentText"), "4");
    EXPECT_EQ(TextOf("LevelNextText"), "5");
}

TEST_F(Hud, TheBonusBannerGrowsAndGoesOnRealTimeEvenWhilePaused) {
    Open();
    hud().Pause();
    GameManager::BONUS_TEXT_EVENT.Raise("x2 BONUS");
    EXPECT_TRUE(Shown("BonusTextUI"));
    EXPECT_EQ(TextOf("BonusTextUI"), "x2 BONUS");
    Run(1.1);
    EXPECT_FALSE(Shown("BonusTextUI"));
    // The banner grew while it was up, so its scale must be back at 1 once it is hidden.
    EXPECT_EQ(Any("BonusTextUI")->transform().localScale().x, 1);
}

// --- pause and resume -------------------------------------------------------------------------

TEST_F(Hud, PauseByButtonBackKeyOrBackgroundAndNeverASecondPauseWhilePaused) {
    enum class How { Button, BackKey, Background };
    for (How how : {How::Button, How::BackKey, How::Background}) {
        SCOPED_TRACE(static_cast<int>(how));
        Open();
        Run(0.5);
        if (how == How::Button) hud().Pause();
        if (how == How::BackKey) Back();
        if (how == How::Background) {
            e.Service<engine::Input>().QueueAppPause(true);
            Frame();
        }
        EXPECT_EQ(State(), eGameState::paused);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        EXPECT_TRUE(Shown("PausePanel"));
        // Going to the background pauses the game without setting this flag; only the button and
        // the back key set it.
        EXPECT_EQ(GameUIController::game_paused, how != How::Background);
        // The back key on a refresh frame, the button, going to the background again: no
        // second pause.
        ToRefreshFrame();
        e.Service<engine::Input>().QueueBack();
        ToRefreshFrame();
        hud().Pause();
        e.Service<engine::Input>().QueueAppPause(false);
        e.Service<engine::Input>().QueueAppPause(true);
        Frame();
        // Each case opens its own scene with a new log, so the one pause counted is the one made
        // above.
        EXPECT_EQ(events().pauses, 1);
        e.Service<engine::Input>().QueueAppPause(false);
        Frame();
        EXPECT_EQ(State(), eGameState::paused);  // coming back does not resume by itself
    }
}

TEST_F(Hud, ResumeCountsThreeTwoOneOnRealTimeAndStartsOverWhenShownAgain) {
    Open();
    Run(0.5);
    const float score = run()._score;
    hud().Pause();
    hud().ResumeFromPause();
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_FALSE(GameUIController::game_paused);
    std::vector<std::string> seen;
    for (int f = 0; f < 400 && State() == eGameState::paused; ++f) {
        // The label is read before each frame and noted only when it changes, so 400 possible
        // frames shrink to the order of the digits.
        if (seen.empty() || seen.back() != TextOf("ResumeText")) seen.push_back(TextOf("ResumeText"));
        if (f == 90) {  // halfway through "2": shown again, it starts over
            Any("ResumeCountdown")->SetActive(false);
            Any("ResumeCountdown")->SetActive(true);
        }
        Frame();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "3", "2", "1"}));
    // Half a second of play, 1.5 seconds of the countdown that was broken off, a full new one of 3
    // seconds, and two single frames. The tolerance is three frames.
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 0.5 + 1.5 + 3 + 2 * kStep, 0.05);
    EXPECT_EQ(State(), eGameState::playing);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(Shown("ResumeCountdown"));
    EXPECT_EQ(events().starts, 1);  // the same run goes on
    // Several real seconds have passed, but the score has not moved, since it grows with game
    // time.
    EXPECT_NEAR(run()._score, score, 0.05f);
}

// --- the end page and the revive --------------------------------------------------------------

TEST_F(Hud, TheEndPageShowsTheScoreAndANewBestAsTheSameWholeNumber) {
    Open(3);
    // The fraction shows whether both labels cut it off: a rounding label would read 12, not 11.
    run()._score = 11.5f;
    Die();
    EXPECT_EQ(State(), eGameState::gameOver);
    EXPECT_TRUE(Shown("EndPanel"));
    EXPECT_FALSE(Shown("pauseButton"));
    EXPECT_EQ(TextOf("FinalScoreUI"), "11");
    EXPECT_EQ(TextOf("HighScoreUI"), "11");
    // Pausing from the end page would leave nothing to resume.
    ToRefreshFrame();
    e.Service<engine::Input>().QueueBack();
    ToRefreshFrame();
    e.Service<engine::Input>().QueueAppPause(true);
    Frame();
    EXPECT_EQ(State(), eGameState::gameOver);
    EXPECT_FALSE(Shown("PausePanel"));
}

TEST_F(Hud, TheReviveOfferCountsFiveToZeroOnRealTimeThenVanishes) {
    // Ten fish are exactly the price, so the offer appears, and the unchanged amount at the end
    // shows that letting it run out costs nothing.
    Open(0, 0, 10);
    Die();
    EXPECT_EQ(events().offers, 1);
    std::vector<std::string> seen;
    for (int f = 0; f < 400 && Shown("WatchAdButton"); ++f) {
        if (seen.empty() || seen.back() != TextOf("ReviveAdTextUI")) seen.push_back(TextOf("ReviveAdTextUI"));
        Frame();
    }
    // The 0 is missing because the button hides in the frame that reaches it, which ends the loop.
    // The hidden label still holds the 0, as the next check reads.
    EXPECT_EQ(seen, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(TextOf("ReviveAdTextUI"), "0");
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 5 + kStep, 0.05);
    EXPECT_EQ(State(), eGameState::gameOver);
    EXPECT_TRUE(Shown("EndPanel"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins", 0), 10);  // nothing paid
}

TEST_F(Hud, TheOfferNeedsEnoughStoredFishAndARunNotYetRevived) {
    struct Case {
        int coins;
        bool offered;
    };
    for (Case c : {Case{9, false}, Case{10, true}, Case{25, true}}) {
        SCOPED_TRACE(c.coins);
        engine::PlayerPrefs::SetInt("Coins", c.coins);
        Open();
        Die();
        EXPECT_EQ(events().offers, c.offered ? 1 : 0);
        EXPECT_EQ(Shown("WatchAdButton"), c.offered);
        // Tapping where the offer would be buys nothing without it.
        e.FindObjectOfType<ReviveOffer>()->Take();
        // Only without an offer must the amount stay the same; in the other cases Take buys the
        // revive.
        if (!c.offered) {
            EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins", 0), c.coins);
        }
    }
}

TEST_F(Hud, APaidReviveContinuesTheRunAndASecondDeathEndsItForGood) {
    Open(0, 0, 12);
    Run(2);
    hud().ExtraScore();
    run()._currency = 3;
    // This is a copy, not a reference: run() returns the live state, which keeps changing after
    // the revive and could not serve as a record.
    const GameState before = run();
    Die();
    // The offer stays open for 5 seconds, so 1.5 seconds in it can still be taken.
    Run(1.5);
    e.FindObjectOfType<ReviveOffer>()->Take();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins", 0), 2);  // paid at once
    EXPECT_FALSE(Shown("EndPanel"));
    EXPECT_FALSE(Shown("WatchAdButton"));
    EXPECT_TRUE(Shown("ResumeCountdown"));
    EXPECT_FALSE(GameManager::canRevive);
    e.FindObjectOfType<ReviveOffer>()->Take();  // a second tap pays nothing more
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins", 0), 2);
    for (int f = 0; f < 300 && State() != eGameState::playing; ++f) Frame();
    // Two seconds of play, 1.5 of the offer and 3 of the countdown, plus the frame that Open ran.
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 2 + 1.5 + 3 + kStep, 0.05);
    EXPECT_EQ(State(), eGameState::playing);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(Shown("pauseButton"));  // the doors opened again
    EXPECT_EQ(events().starts, 1);      // no new run, no second set of spawners
    EXPECT_NEAR(run()._score, before._score, 0.05f);
    EXPECT_EQ(run()._currency, before._currency);
    EXPECT_NEAR(run().currentProgress, before.currentProgress, 0.05f);
    EXPECT_EQ(run()._level, before._level);
    Run(1);
    // A second of play is worth about one point; 0.9 leaves room for the step in which counting
    // begins again.
    EXPECT_GT(run()._score, before._score + 0.9f);  // and it goes on counting

    // The first death has already raised end events in this same log, so only the difference
    // belongs to the second.
    const int endsBefore = events().ends;
    Die();
    EXPECT_EQ(events().ends - endsBefore, 2);  // the end page, then once more at game over
    EXPECT_EQ(events().offers, 1);
    EXPECT_EQ(State(), eGameState::gameOver);
    EXPECT_TRUE(Shown("EndPanel"));

    // A restart after it starts fresh.
    hud().Restart();
    Frame();
    Frame();
    EXPECT_EQ(State(), eGameState::playing);
    EXPECT_EQ(events().starts, 1);  // the new scene's own log
    EXPECT_EQ(run()._score, 0);
    // The restart gives back the revive that this run had used up.
    EXPECT_TRUE(GameManager::canRevive);
}

TEST_F(Hud, HomeGoesToTheMenuUnfrozenAndRestartFromThePausePageStartsAFreshRun) {
    Open();
    Run(1);
    hud().Pause();
    hud().Restart();
    EXPECT_TRUE(hud().restarted);
    Frame();  // the scene is replaced at the end of the frame
    Frame();  // its HUD's first frame
    EXPECT_EQ(State(), eGameState::playing);
    EXPECT_EQ(events().starts, 1);
    EXPECT_TRUE(Shown("pauseButton"));
    // The old run had played for a second, so a score of a single step proves that nothing of it
    // was carried over.
    EXPECT_NEAR(run()._score, kStep, 1e-4);

    hud().Pause();
    hud().Home();
    EXPECT_EQ(State(), eGameState::mainMenu);
    // Home sets the state and the time scale at once, while the menu scene itself is there only
    // after the next frame.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    Frame();
    EXPECT_NE(e.Find("MenuThing"), nullptr);
    EXPECT_EQ(e.Find("ScoreUI"), nullptr);
}

TEST_F(Hud, GoingToTheBackgroundAsARestartTakesEffectDoesNotPause) {
    Open();
    Run(0.5);
    hud().Restart();
    // The restart and the pause now fall into the same frame. The game state belongs to the class
    // and not to the scene, so a pause taken by the old scene would carry over into the new run.
    e.Service<engine::Input>().QueueAppPause(true);
    Frame();  // the old scene hears it, then is replaced
    Frame();
    EXPECT_EQ(State(), eGameState::playing);
    EXPECT_EQ(events().starts, 1);  // the new scene's run started rather than "resumed"
}

// --- the tutorials ----------------------------------------------------------------------------

void BuildTutorial(engine::Scene&) {
    engine::Engine& e = *engine::Engine::Current();
    engine::SceneObject* canvas = e.CreateObject("TutorialCanvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto* popUp = canvas->AddComponent<TutorialPopUp>();
    popUp->BeforeGateTutorial = Hidden(e, "BeforeGateTutorial", canvas);
    popUp->TrappedPenguin = Hidden(e, "TrappedPenguin", canvas);
    // Hidden has already added the RectTransform, so it is fetched here and not added a second
    // time.
    popUp->pointer = Hidden(e, "TutorialPointer", canvas)->GetComponent<engine::RectTransform>();
}

class Tutorials : public Hud {
protected:
    void SetUp() override {
        // The base set-up stores FirstGame, so it has to run before the key is deleted; the other
        // way round, no tutorial would open.
        Hud::SetUp();
        engine::PlayerPrefs::DeleteKey("FirstGame");
        e.Service<engine::SceneManager>().Register(kTutorial, "Tutorial", BuildTutorial);
    }
    bool TutorialOpen() { return e.Service<engine::SceneManager>().GetSceneByBuildIndex(kTutorial) != nullptr; }
};

TEST_F(Tutorials, BothShowInOrderOnAFirstGameFreezingTheGameAndNeverAgain) {
    Open();
    // The gate tutorial: time stays stopped from the doors' opening until it has shrunk away.
    double frozenFrom = engine::Time::realtimeSinceStartup();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    for (int f = 0; f < 600 && engine::Time::timeScale() == 0; ++f) Frame();
    // The length is taken in real time because game time stands still while the panel is up. The
    // checks allow 2.9 to 3.0 seconds, a window of about six frames.
    const double frozen = engine::Time::realtimeSinceStartup() - frozenFrom;
    EXPECT_GE(frozen, 0.1 + 2.8);
    EXPECT_LT(frozen, 0.1 + 2.8 + 0.1);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("FirstGame"));
    // Each tutorial has a key of its own, so finishing the first leaves the second still to come.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("FirstPenguin"));
    // Time runs again before the tutorial scene is gone; it takes one more frame until it is
    // closed.
    Frame();
    EXPECT_FALSE(TutorialOpen());

    // The first trapped penguin: the rescue panel, with the pointer on it.
    engine::SceneObject* penguin = e.CreateObject("TrappedPenguinInPlay");
    engine::SceneObject* target = e.CreateObject("Target", penguin);
    target->transform().SetPosition({-2, 1});
    GameManager::Instance->IsFirstTimeTutorial(2, target);
    Run(0.5);
    EXPECT_EQ(engine::Time::timeScale(), 1);  // it comes half a second later
    Run(0.1);
    // The panel is not up after 0.5 seconds but is after 0.6, so the delay ends within these six
    // frames.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(Shown("TrappedPenguin"));
    EXPECT_FALSE(Shown("BeforeGateTutorial"));
    ASSERT_TRUE(Shown("TutorialPointer"));
    engine::Camera* cam = engine::Camera::main();
    // The target's world position is turned into screen coordinates, since the pointer lives on
    // the canvas; the two must agree to within half a unit.
    const engine::Vec2 onScreen = cam->WorldToScreenPoint({-2, 1});
    const engine::Vec2 pointerAt = Any("TutorialPointer")->GetComponent<engine::RectTransform>()->PivotPoint();
    EXPECT_NEAR(pointerAt.x, onScreen.x, 0.5f);
    EXPECT_NEAR(pointerAt.y, onScreen.y, 0.5f);
    Run(1.9);  // three pulses out and back, then it hides
    EXPECT_FALSE(Shown("TutorialPointer"));
    Run(1.0);
    // The panel outlasts its pointer, and time starts again only once the panel has finished as
    // well.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("FirstPenguin"));

    // Both seen: the tutorial scene shows nothing and leaves time alone.
    e.Service<engine::SceneManager>().LoadScene(kTutorial, engine::LoadSceneMode::Additive);
    Run(0.5);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(Shown("BeforeGateTutorial"));
    EXPECT_FALSE(Shown("TrappedPenguin"));
}

TEST_F(Tutorials, AGamePausedDuringAPopUpStaysPausedWhenItEnds) {
    Open();
    Run(0.2);
    // The pause comes 0.2 seconds into a pop-up of about 2.9 seconds, and the 3 seconds that
    // follow outlast it. Its end, which otherwise sets time going again, must leave a paused game
    // at a time scale of 0.
    hud().Pause();
    Run(3);
    EXPECT_EQ(State(), eGameState::paused);
    EXPECT_EQ(engine::Time::timeScale(), 0);
}

}  // namespace
