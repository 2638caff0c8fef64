#pragma once
#include <optional>

#include "game/core/DailyRun.h"
#include "platform/event/Event.h"

// Whether the run being played is the daily run, and of which day. Class-wide, as the
// controller's run flags are: the menu's Daily button (or --daily DATE with the gameplay scene as
// the start scene) begins it before the gameplay scene opens, the menu's Play button ends it, and
// a restart from the end page plays the same day's run again.
//
// A daily run starts from the same state for everyone, so two players' runs of a day differ only
// by their input: the random source is seeded with DailySeed(day) as the gameplay scene is built,
// the run is at level 1 and its level-ups leave the stored level alone, no revive is offered
// (nothing bought with stored fish), and the equipped skin changes only the penguin's look. Fish
// caught are the player's as in any run. Its score goes to the day's best (DailyBest and
// DailyBestDate), never to the all-time best, and a normal run never touches the day's best.
class DailySession {
public:
    static bool active() { return active_; }
    // The day of the run in play (meaningful while active).
    static game::CivilDate day() { return day_; }

    // The day the Daily button plays: the fixed day when one is set (--daily DATE, so a replay
    // plays the recorded day), else today in UTC, read at the press.
    static game::CivilDate DayToPlay();
    static void FixDay(std::optional<game::CivilDate> day) { fixedDay_ = day; }
    static const std::optional<game::CivilDate>& fixedDay() { return fixedDay_; }

    // The next runs are the daily run of DayToPlay().
    static void Begin();
    // The next runs are normal ones.
    static void End() { active_ = false; }

    // The stored day's best. False when none is stored; a damaged pair (a date the game never
    // writes, a best that is not a whole number of 0 or more) is said once on the log and removed,
    // the rest of the store kept, and reads as none.
    static bool StoredBest(game::CivilDate& day, int& score);
    // The day's best as a run that starts on `day` should beat it: the stored score when it is of
    // that day, else 0.
    static int BestOf(const game::CivilDate& day);
    // At a daily run's end: keeps score as the day's best when it beats the stored one of the
    // same day, or when the stored one is of an earlier day (or none); the best of a later day
    // stays. Raises DAILY_RUN_ENDED after.
    static void RunEnded(int score);

    // Raised at each daily run's end, once its best is kept: the day and the run's whole score.
    // The run records listen here to keep the record of the day's best daily run.
    static engine::Event<game::CivilDate, int> DAILY_RUN_ENDED;

    // The values of a fresh process, with every subscription dropped (tests start from here).
    static void ResetClassFields();

private:
    static bool active_;
    static game::CivilDate day_;
    static std::optional<game::CivilDate> fixedDay_;
};
