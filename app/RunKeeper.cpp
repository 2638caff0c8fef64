/*
 * Records each gameplay run as text, keeps a limited set of those records in a folder, and plays
 * one back on request. Scene openings in Single mode start and end both recordings and replays,
 * while OnPhase does the work of each frame: it feeds the replay in the Input phase and records at
 * EndOfFrame. The mode lives in recording_ and watch_, and StartWatching closes a running
 * recording before it sets watch_, so the two do not overlap. Open has to come first with a
 * folder, since without one OnPhase does nothing and watching is refused.
 */
#include "app/RunKeeper.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "content/gameplay/ReplayMark.h"
#include "content/menu/KeptRuns.h"
#include "game/core/DailyRun.h"
#include "game/core/DailySession.h"
#include "game/core/GameManager.h"
#include "game/core/SceneIndexes.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/StoreFile.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UISystem.h"

namespace {

namespace fs = std::filesystem;

// Prune picks files by these prefixes, so best.txt, which has neither, is not counted or removed
// by it.
constexpr const char* kRunPrefix = "run-";
constexpr const char* kDailyPrefix = "daily-";

int Gameplay() { return ToIndex(SceneIndexes::GAMEPLAY); }

// The number in "run-N.txt", or 0.
long long SerialOf(const std::string& name) {
    const std::string prefix = kRunPrefix;
    // The + 4 is the length of ".txt"; with <=, a bare "run-.txt" holds no digits and gives 0.
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".txt") != 0)
        return 0;
    long long n = 0;
    for (size_t i = prefix.size(); i < name.size() - 4; ++i) {
        // The bound is tested before the multiplication, so n stays below about ten million
        // million and cannot overflow, however many digits a name has.
        if (name[i] < '0' || name[i] > '9' || n > 1'000'000'000'000LL) return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

}  // namespace

RunKeeper::RunKeeper(engine::Engine& engine) : engine_(engine) {}

RunKeeper::~RunKeeper() {
    // The scene manager is looked up with FindService and checked for null, so teardown does not
    // depend on it still being there.
    if (subscribed_)
        if (auto* scenes = engine_.FindService<engine::SceneManager>())
            scenes->sceneOpening.Unsubscribe(this, &RunKeeper::OnSceneOpening);
}

void RunKeeper::Open(RunKeeperSettings settings) {
    settings_ = std::move(settings);
    open_ = !settings_.folder.empty();
    if (!open_) return;
    // Open may be called again with new settings; the flag keeps a second call from subscribing
    // twice, which would handle every opening twice.
    if (!subscribed_) {
        engine_.Service<engine::SceneManager>().sceneOpening.Subscribe(this, &RunKeeper::OnSceneOpening);
        subscribed_ = true;
    }
    std::error_code ec;
    // Numbering goes on after the highest run found: with run-3.txt and run-7.txt the next is 8.
    // Other names give 0 + 1, which cannot lower nextSerial_, and an unreadable folder just ends
    // the loop.
    for (fs::directory_iterator it(settings_.folder, ec), end; !ec && it != end; it.increment(ec))
        nextSerial_ = std::max(nextSerial_, SerialOf(it->path().filename().string()) + 1);
    // Said once now, rather than when the page is first opened.
    RunRecord best;
    ReadKept(kBestFile, best, false);
    auto& kept = engine_.Service<content::KeptRuns>();
    kept.hasBest = [this] { return HasBest(); };
    kept.watchBest = [this] { WatchBest(); };
}

void RunKeeper::MarkDaily(const std::string& date) {
    // During a recording the date applies to that run; otherwise it waits in pendingDaily_ until
    // BeginRecord takes it.
    if (recording_) daily_ = date;
    else pendingDaily_ = date;
}

void RunKeeper::End() {
    if (recording_) FinishRecord(false);
}

std::string RunKeeper::PathOf(const std::string& name) const { return (fs::path(settings_.folder) / name).string(); }

// True only when the file was read and parsed into record. A missing file is an ordinary case and
// stays silent; any other failure is logged unless quiet. The whole message, reason included, is
// the key in reported_, so the same damage is said once but a new reason is said again.
bool RunKeeper::ReadKept(const std::string& name, RunRecord& record, bool quiet) {
    std::string text, why;
    const engine::StoreFile::ReadResult read = engine::StoreFile::Read(PathOf(name), text, why, engine::kScriptSizeLimit);
    if (read == engine::StoreFile::ReadResult::Missing) return false;
    if (read == engine::StoreFile::ReadResult::Read && ReadRunRecord(text, record, why)) return true;
    const std::string message = "run records: " + PathOf(name) + " is not a run record (" + why + "); it is skipped";
    if (!quiet && std::find(reported_.begin(), reported_.end(), message) == reported_.end()) {
        engine::Log::Warning(message);
        reported_.push_back(message);
    }
    return false;
}

bool RunKeeper::HasBest() {
    RunRecord best;
    return open_ && ReadKept(kBestFile, best, true);
}

bool RunKeeper::Write(const std::string& name, const std::string& text) {
    // An empty string from WriteAtomically means success; anything else is the reason it failed.
    const std::string failure = engine::StoreFile::WriteAtomically(settings_.folder, PathOf(name), text);
    if (!failure.empty()) {
        engine::Log::Error("run records: " + name + " is not kept: " + failure);
        return false;
    }
    if (settings_.afterWrite) settings_.afterWrite();
    return true;
}

void RunKeeper::Prune(const std::string& prefix, size_t keep) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(settings_.folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The size test comes before the subtraction, which would wrap around for a name shorter
        // than four characters.
        if (name.compare(0, prefix.size(), prefix) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
            names.push_back(name);
    }
    // Oldest first: run numbers by value, daily dates as text.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // By value, run-9 comes before run-10, which text order would reverse. Daily names all
        // give 0 here and fall through to text order, which for YYYY-MM-DD is date order.
        const long long sa = SerialOf(a), sb = SerialOf(b);
        return sa != sb ? sa < sb : a < b;
    });
    // With seven names and keep 5, indexes 0 and 1 go. Adding keep to i, rather than subtracting
    // it from the size, avoids unsigned wraparound when there are fewer names than keep.
    for (size_t i = 0; i + keep < names.size(); ++i) fs::remove(PathOf(names[i]), ec);
}

void RunKeeper::OnSceneOpening(int buildIndex, engine::LoadSceneMode mode) {
    // An additive scene leaves the current run or replay as it is, such as the leaderboard that
    // Leave puts over the menu.
    if (mode != engine::LoadSceneMode::Single) return;
    if (watch_) {
        if (buildIndex == Gameplay() && watch_->base < 0) {
            // The replay starts as its record did: the record's stored values, in the sandbox,
            // and its random state, as the scene is built.
            auto& prefs = engine_.Service<engine::PreferenceStore>();
            // The sandbox has to open before DeleteAll, so that the wipe and the record's values
            // fall on it and not on the player's own store.
            prefs.BeginSandbox();
            prefs.DeleteAll();
            for (const Options::Pref& p : watch_->record.options.prefs) {
                switch (p.type) {
                    case Options::Pref::Type::Int: prefs.SetInt(p.key, p.intValue); break;
                    case Options::Pref::Type::Float: prefs.SetFloat(p.key, p.floatValue); break;
                    case Options::Pref::Type::String: prefs.SetString(p.key, p.stringValue); break;
                }
            }
            engine_.random().Seed(watch_->record.options.seed);
            // The stored state replaces what Seed has just set; a record without one runs from its
            // seed alone.
            if (watch_->record.options.randomState) engine_.random().SetState(*watch_->record.options.randomState);
            // Feed counts from here: if the clock stands at 500 now, an Input phase that still
            // sees 500 plays the replay's frame 1.
            watch_->base = engine_.clock().frameCount();
            return;
        }
        // The gameplay scene has closed: the player's own values come back.
        engine_.Service<engine::PreferenceStore>().EndSandbox();
        watch_.reset();
        return;
    }
    if (recording_) FinishRecord(false);
    if (buildIndex == Gameplay()) BeginRecord();
}

void RunKeeper::BeginRecord() {
    Options start;
    start.startScene = Gameplay();
    start.randomState = engine_.random().state();
    recorder_.OpenInMemory();
    recorder_.Begin(engine_, start, start.seed, settings_.where);
    recording_ = true;
    // An active daily session supplies the date itself and wins over one given by MarkDaily. The
    // pending date is dropped either way, so it cannot mark a later run.
    daily_ = DailySession::active() ? game::DateText(DailySession::day()) : std::move(pendingDaily_);
    pendingDaily_.clear();
}

// Every ended run is written as run-N; only a finished one goes on to afterRun and the best files.
// An unfinished run leaves daily_ set, which does no harm because BeginRecord assigns it anew.
void RunKeeper::FinishRecord(bool finished) {
    recording_ = false;
    recorder_.End(engine_);
    const std::string text = recorder_.text();
    const RunResult result = ResultOf(engine_.Service<engine::RunnerReport>().GameFacts());
    const std::string name = kRunPrefix + std::to_string(nextSerial_++) + ".txt";
    // A negative lastRuns is raised to 0 before the cast, which would otherwise turn it into a
    // huge count. With 0, the record just written is pruned too.
    if (Write(name, text)) Prune(kRunPrefix, static_cast<size_t>(std::max(0, settings_.lastRuns)));
    if (!finished) return;
    if (settings_.afterRun) settings_.afterRun(text, !daily_.empty());
    RunRecord best;
    // A daily run counts for its day only, as its score does for the day's best and not the best.
    if (daily_.empty() && (!ReadKept(kBestFile, best, false) || !best.claimed || result.score > best.claimed->score))
        Write(kBestFile, text);
    if (!daily_.empty()) {
        const std::string dailyName = kDailyPrefix + daily_ + ".txt";
        RunRecord dayBest;
        if (!ReadKept(dailyName, dayBest, false) || !dayBest.claimed || result.score > dayBest.claimed->score)
            if (Write(dailyName, text)) Prune(kDailyPrefix, static_cast<size_t>(std::max(1, settings_.dailyDays)));
        daily_.clear();
    }
}

bool RunKeeper::WatchBest() {
    if (!open_ || watch_) return false;
    RunRecord record;
    if (!ReadKept(kBestFile, record, false)) {
        engine::Log::Warning("run records: there is no best run to watch");
        return false;
    }
    return StartWatching(std::move(record), PathOf(kBestFile));
}

bool RunKeeper::WatchRecord(const std::string& text, const std::string& what) {
    if (!open_ || watch_) return false;
    RunRecord record;
    std::string why;
    if (text.size() > engine::kScriptSizeLimit || !ReadRunRecord(text, record, why)) {
        engine::Log::Warning("run records: " + what + " is not a run record (" +
                             (why.empty() ? std::string("too long") : why) + "); it is not watched");
        return false;
    }
    return StartWatching(std::move(record), what);
}

bool RunKeeper::StartWatching(RunRecord record, const std::string& what) {
    Watch w;
    w.record = std::move(record);
    std::string error;
    // The script is parsed before anything changes, so a refused record leaves the current run and
    // its recording untouched.
    if (!ParseRecordScript(w.record, w.script, error)) {
        engine::Log::Warning("run records: " + what + ": " + error);
        return false;
    }
    w.lastFrame = w.script.commands.empty() ? 0 : w.script.commands.back().frame;
    const auto& screen = engine_.Service<engine::Screen>();
    // Cross-multiplying compares the shapes without division: 540x960 matches a record at
    // 1080x1920, since both products are 1,036,800. A mismatch is only logged and the replay still
    // starts.
    if (screen.width() * w.record.options.screenHeight != screen.height() * w.record.options.screenWidth)
        engine::Log::Warning("run records: the run was played at " + std::to_string(w.record.options.screenWidth) + "x" +
                             std::to_string(w.record.options.screenHeight) + " and is watched at another shape; "
                             "the shaft's edges differ, so the replay may part from the run");
    // The mark speaks the player's language, whatever the record's values say.
    w.language = engine_.Service<engine::PreferenceStore>().GetString("Language");
    if (w.language.empty()) {
        const std::string system = engine_.Service<engine::DeviceService>().device().SystemLanguage();
        w.language = system == "French" ? "fr" : system == "Portuguese" ? "pt" : system == "Spanish" ? "es"
                     : system == "German" ? "de" : "en";
    }
    // The recording must close before watch_ is set: OnSceneOpening returns early while a replay
    // is set, so it would not close it, and the replay's frames would be added to the player's
    // record.
    if (recording_) FinishRecord(false);
    watch_ = std::move(w);
    engine_.Service<engine::SceneManager>().LoadScene(Gameplay());
    return true;
}

void RunKeeper::Leave() {
    // The watch_ object outlives this call: OnSceneOpening clears it and ends the sandbox when the
    // menu opens. Until then, leaving keeps a second call from loading the scenes again.
    if (!watch_ || watch_->leaving) return;
    watch_->leaving = true;
    // Left as the end page's home button leaves a run.
    GameManager::GAME_STATE(eGameState::mainMenu);
    engine::Tween::CancelAll();
    auto& scenes = engine_.Service<engine::SceneManager>();
    scenes.LoadScene(ToIndex(SceneIndexes::MAIN_MENU));
    scenes.LoadScene(ToIndex(SceneIndexes::LEADERBOARD), engine::LoadSceneMode::Additive);
}

void RunKeeper::Feed() {
    Watch& w = *watch_;
    auto& input = engine_.Service<engine::Input>();
    // The player's input never reaches the replayed run; it only says when to leave.
    const engine::Input::Taken player = input.TakeQueued();
    if (w.base < 0 || w.leaving) return;
    auto& ui = engine_.Service<engine::UISystem>();
    bool leave = player.back || player.pause;
    if (player.pressed) {
        const engine::UISystem::Hit hit = ui.Raycast(player.pressAt);
        if (auto* handler = dynamic_cast<engine::Component*>(hit.handler))
            leave = leave || handler->gameObject()->name() == "ReplayClose";
    }
    if (leave) {
        Leave();
        return;
    }
    const long long frame = engine_.clock().frameCount() + 1 - w.base;
    // If the last command is at frame 600, the replay leaves at frame 721, after 120 more frames.
    if (frame > w.lastFrame + kHoldFramesAtEnd) {
        Leave();
        return;
    }
    const auto& screen = engine_.Service<engine::Screen>();
    // Recorded points are pixels of the record's screen: x 400 on a width of 1080 becomes 200 on a
    // width of 540.
    const float sx = static_cast<float>(screen.width()) / static_cast<float>(w.record.options.screenWidth);
    const float sy = static_cast<float>(screen.height()) / static_cast<float>(w.record.options.screenHeight);
    for (; w.next < w.script.commands.size() && w.script.commands[w.next].frame <= frame; ++w.next) {
        const engine::ScriptCommand& c = w.script.commands[w.next];
        // A command whose frame has already passed is skipped rather than played late; several on
        // the same frame are played in script order.
        if (c.frame < frame) continue;
        std::string failure;
        switch (c.kind) {
            case engine::ScriptCommand::Kind::Tap: {
                const engine::Vec2 p = c.hasPoint ? engine::Vec2{c.x * sx, c.y * sy}
                                                  : engine::Vec2{screen.width() / 2.0f, screen.height() / 2.0f};
                input.SetPointerPosition(p);
                input.QueuePress(p);
                break;
            }
            case engine::ScriptCommand::Kind::Click: ui.Click(c.name, failure); break;
            case engine::ScriptCommand::Kind::Slide: ui.Slide(c.name, c.value, failure); break;
            case engine::ScriptCommand::Kind::Toggle: ui.Toggle(c.name, failure); break;
            case engine::ScriptCommand::Kind::Back: input.QueueBack(); break;
            case engine::ScriptCommand::Kind::Background: input.QueueAppPause(c.on); break;
            case engine::ScriptCommand::Kind::Dump:
            // Neither acts here, but a closing Quit still counts in lastFrame, so the hold at the
            // end starts from its frame.
            case engine::ScriptCommand::Kind::Quit: break;
        }
        // A control that cannot be worked is logged and the replay goes on with the next command.
        if (!failure.empty()) engine::Log::Warning("run records: watching, line " + std::to_string(c.line) + ": " + failure);
    }
}

void RunKeeper::OnPhase(engine::FramePhase phase) {
    if (!open_) return;
    if (phase == engine::FramePhase::Input) {
        if (watch_) Feed();
        return;
    }
    if (phase != engine::FramePhase::EndOfFrame) return;
    if (watch_ && watch_->base >= 0 && !watch_->leaving) {
        // The mark goes on the replayed run's scene once it is open.
        engine::Scene* scene = engine_.mainScene();
        // The FindActive test keeps the mark from being built again on each frame.
        if (scene && scene->buildIndex() == Gameplay() && !engine_.Service<engine::UISystem>().FindActive("ReplayMark"))
            content::BuildReplayMark(*scene, watch_->language);
    }
    if (!recording_) return;
    // The frame is recorded before the state is checked, so the frame that reaches gameOver is
    // part of the record. FinishRecord then clears recording_, so later frames in that state do
    // not finish the run twice.
    recorder_.AfterFrame(engine_);
    if (GameManager::GAME_STATE() == eGameState::gameOver) FinishRecord(true);
}
