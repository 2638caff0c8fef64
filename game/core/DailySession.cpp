/*
 * Keeps the daily run's mode and day in class-wide fields and its best score in the preference
 * store as a date and a number. Begin fixes the day, RunEnded compares the score with the stored
 * pair and then tells the listeners, and both RunEnded and BestOf read the pair through
 * StoredBest.
 */
#include "game/core/DailySession.h"

#include <string>
#include <variant>

#include "game/core/PreferenceKeys.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"

bool DailySession::active_ = false;
game::CivilDate DailySession::day_{};
std::optional<game::CivilDate> DailySession::fixedDay_;
engine::Event<game::CivilDate, int> DailySession::DAILY_RUN_ENDED;

game::CivilDate DailySession::DayToPlay() { return fixedDay_ ? *fixedDay_ : game::TodayUtc(); }

void DailySession::Begin() {
    active_ = true;
    // Fixed once here, so a run that passes midnight still counts for the day it began.
    day_ = DayToPlay();
}

bool DailySession::StoredBest(game::CivilDate& day, int& score) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return false;
    auto& store = e->Service<engine::PreferenceStore>();
    const auto& values = store.values();
    const auto date = values.find(PreferenceKeys::DailyBestDate);
    const auto best = values.find(PreferenceKeys::DailyBest);
    // Both keys missing is the normal empty case and gives no warning; one without the other
    // counts as damage below.
    if (date == values.end() && best == values.end()) return false;
    std::string what;
    const std::string* text = date == values.end() ? nullptr : std::get_if<std::string>(&date->second);
    const int* value = best == values.end() ? nullptr : std::get_if<int>(&best->second);
    // ParseDate may fill day before the score is found bad, so callers may use day and score only
    // when the result is true.
    if (!text || !game::ParseDate(*text, day))
        what = "\"" + std::string(PreferenceKeys::DailyBestDate) + "\" is not a date written YYYY-MM-DD";
    else if (!value || *value < 0)
        what = "\"" + std::string(PreferenceKeys::DailyBest) + "\" is not a whole number of 0 or more";
    if (what.empty()) {
        score = *value;
        return true;
    }
    engine::Log::Warning("the stored day's best is damaged (" + what +
                         "), a value the game never writes: it is removed; the rest of the store is kept");
    store.DeleteKey(PreferenceKeys::DailyBest);
    store.DeleteKey(PreferenceKeys::DailyBestDate);
    return false;
}

int DailySession::BestOf(const game::CivilDate& day) {
    game::CivilDate stored;
    int score = 0;
    return StoredBest(stored, score) && stored == day ? score : 0;
}

void DailySession::RunEnded(int score) {
    game::CivilDate stored;
    int best = 0;
    const bool has = StoredBest(stored, best);
    // A day's best is replaced by a later day's, never by an earlier one (a run of a past day,
    // --daily DATE, leaves today's best alone).
    const auto order = [](const game::CivilDate& d) { return (d.year * 100 + d.month) * 100 + d.day; };
    // An equal score on the same day leaves the store untouched.
    if (!has || order(day_) > order(stored) || (stored == day_ && score > best)) {
        engine::PlayerPrefs::SetString(PreferenceKeys::DailyBestDate, game::DateText(day_));
        engine::PlayerPrefs::SetInt(PreferenceKeys::DailyBest, score);
    }
    // Raised whether or not the best changed, and after the writes, so a listener reads the
    // current best.
    DAILY_RUN_ENDED.Raise(day_, score);
}

void DailySession::ResetClassFields() {
    active_ = false;
    day_ = {};
    fixedDay_.reset();
    DAILY_RUN_ENDED.Clear();
}
