/*
 * Keeps finished leaderboard runs as JSON files in one folder until the server has answered them,
 * and turns the server's answers into board state. A run goes from RunFinished either straight to
 * Queue or into held.json, which SendHeld later passes to Queue; Next then hands out the queued
 * files and Answered removes, keeps or renames each by status. The file's name is its state, so a
 * restart picks up where the folder stands. The functions in the leaderboard namespace check each
 * answer before its values reach the WorldBoard, and raise its version when they have changed it.
 */
#include "app/RunOutbox.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "content/menu/ListNames.h"
#include "game/core/PreferenceKeys.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/core/Log.h"
#include "platform/prefs/StoreFile.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr size_t kRunFileLimit = 512 * 1024;  // a body the server takes is at most 256 KiB
constexpr const char* kHeldFile = "held.json";

// At least one character must stand between prefix and ".json": "run-.json" has 9, which is not
// more than 4 + 5, and is refused. A file set aside as ".json.unreadable" fails the suffix test
// and so drops out of every walk.
bool Named(const std::string& name, const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    return name.size() > n + 5 && name.compare(0, n, prefix) == 0 && name.compare(name.size() - 5, 5, ".json") == 0;
}

// A number written as 5.0 is a float to the parser and is refused. An unsigned value too large for
// long long turns negative in the conversion, so with the lower bounds of 0 and 1 used here it
// fails as well.
bool IsInteger(const json& j, long long lo, long long hi) {
    if (!j.is_number_integer()) return false;
    const long long v = j.get<long long>();
    return v >= lo && v <= hi;
}

// Never throws: malformed text gives a discarded value, and no answer or an oversized body gives
// null. Neither is an object, so callers need only test is_object() before they look for a key.
json Parse(int status, const std::string& body) {
    return status != 0 && body.size() <= leaderboard::kAnswerLimit ? json::parse(body, nullptr, false) : json();
}

}  // namespace

RunOutbox::RunOutbox(std::string folder, std::function<void()> afterWrite)
    : folder_(std::move(folder)), afterWrite_(std::move(afterWrite)) {}

std::string RunOutbox::Path(const std::string& name) const { return (fs::path(folder_) / name).string(); }

RunOutbox::Took RunOutbox::RunFinished(const std::string& record, bool daily, const std::string& join, const std::string& name) {
    // Only the exact words "no" and "yes" decide; any other stored value, the empty one included,
    // leads to holding the run.
    if (join == "no") return Took::Dropped;
    if (join != "yes") {
        // The board is stored with the record because SendHeld learns only the name later and must
        // still queue the run for the right list.
        const json held = {{"board", daily ? "daily" : "all"}, {"record", record}};
        const std::string failure = engine::StoreFile::WriteAtomically(folder_, Path(kHeldFile), held.dump());
        if (!failure.empty()) {
            engine::Log::Error("leaderboard: the run cannot be held until the player answers: " + failure);
            return Took::Dropped;
        }
        Wrote();
        return Took::Held;
    }
    if (!content::menu::IsListName(name)) {
        engine::Log::Warning("leaderboard: the stored name " + name + " is not a name the lists take; the run is not sent");
        return Took::Dropped;
    }
    return Queue(record, daily, name) ? Took::Queued : Took::Dropped;
}

bool RunOutbox::Queue(const std::string& record, bool daily, const std::string& name) {
    // These three keys are the whole body to be posted; Next reads "board" back out of it to know
    // which list the run belongs to.
    const json body = {{"name", name}, {"board", daily ? "daily" : "all"}, {"record", record}};
    const long long now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Names sort in the order the runs finished.
    char stamp[64];
    // Zero padding makes text order equal number order: 1700000000123 ms with serial 7 gives
    // "run-001700000000123-0007.json". The serial tells apart runs queued within one millisecond,
    // and the remainder keeps it at four digits so the width stays fixed.
    std::snprintf(stamp, sizeof stamp, "run-%015lld-%04lld.json", now, ++serial_ % 10000);
    const std::string failure = engine::StoreFile::WriteAtomically(folder_, Path(stamp), body.dump());
    if (!failure.empty()) {
        engine::Log::Error("leaderboard: the run cannot wait in " + folder_ + ": " + failure);
        return false;
    }
    Wrote();
    return true;
}

bool RunOutbox::SendHeld(const std::string& name) {
    // Kept on disk until now, so a close between the run and the answer loses it not.
    const std::string held = Path(kHeldFile);
    std::string text, why;
    const auto read = engine::StoreFile::Read(held, text, why, kRunFileLimit);
    // Nothing held is the ordinary case, so it is not logged and nothing is set aside.
    if (read == engine::StoreFile::ReadResult::Missing) return false;
    if (read != engine::StoreFile::ReadResult::Read) {
        engine::Log::Warning("leaderboard: " + held + " cannot be read (" + why + "); it is set aside as " + held + ".unreadable");
        std::error_code ec;
        // With an error_code a failed rename does not throw. Once renamed, the file no longer
        // counts for HasHeld.
        fs::rename(held, held + ".unreadable", ec);
        Wrote();
        return false;
    }
    const json run = json::parse(text, nullptr, false);
    // contains() must come first, since operator[] on a const json needs the key to exist.
    if (!run.is_object() || !run.contains("record") || !run["record"].is_string()) {
        engine::Log::Warning("leaderboard: " + held + " is not a held run; it is set aside as " + held + ".unreadable");
        std::error_code ec;
        fs::rename(held, held + ".unreadable", ec);
        Wrote();
        return false;
    }
    // Queued before held.json is removed, so a failed write leaves the held run in place for
    // another try. A held run without a board goes to "all".
    if (!Queue(run["record"].get<std::string>(), run.contains("board") && run["board"] == "daily", name)) return false;
    std::error_code ec;
    fs::remove(held, ec);
    Wrote();
    return true;
}

// An error while looking counts as no held run, rather than throwing.
bool RunOutbox::HasHeld() const {
    std::error_code ec;
    return fs::exists(Path(kHeldFile), ec);
}

// A folder that is missing or cannot be opened sets ec and ends the loop at once, so it reads as
// nothing waiting. The other walks of the folder work the same way.
bool RunOutbox::HasWaiting() const {
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        if (Named(it->path().filename().string(), "run-")) return true;
    return false;
}

// The file stays in the folder until Answered deals with it, so calling again with the same
// `after` gives the same run. Passing the last run's file name moves on to the one behind it,
// because the comparison is strict.
std::optional<RunOutbox::Waiting> RunOutbox::Next(const std::string& after, bool* stuck) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        if (const std::string n = it->path().filename().string(); Named(n, "run-") && n > after) names.push_back(n);
    // A directory is listed in no particular order; sorting puts the oldest run first.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = Path(name);
        Waiting run{.file = name};
        std::string why;
        if (engine::StoreFile::Read(path, run.body, why, kRunFileLimit) != engine::StoreFile::ReadResult::Read) {
            engine::Log::Warning("leaderboard: " + path + " cannot be read (" + why + "); it is set aside as " + path +
                                 ".unreadable and not sent");
            fs::rename(path, path + ".unreadable", ec);
            // rename clears ec when it succeeds, so ec speaks of this file alone. stuck is only
            // ever raised here, so the caller must start it at false.
            if (ec && stuck) *stuck = true;
            Wrote();
            continue;
        }
        const json parsed = json::parse(run.body, nullptr, false);
        // A body that does not parse is still returned, with daily false.
        run.daily = parsed.is_object() && parsed.contains("board") && parsed["board"] == "daily";
        return run;
    }
    return std::nullopt;
}

// The result starts as Wait, so the early returns for no answer and a busy server leave the file
// and the result as they are.
RunOutbox::Result RunOutbox::Answered(const Waiting& run, int status, const std::string& body, const std::string& noAnswer) {
    const std::string path = Path(run.file);
    std::error_code ec;
    Result result;
    if (status == 201) {
        result.kind = Result::Kind::Counted;
        const json a = Parse(status, body);
        // The upper bound fits an int, so the narrowing loses nothing. A place that fails the
        // check stays 0.
        if (a.is_object() && a.contains("place") && IsInteger(a["place"], 1, 1'000'000'000)) result.place = a["place"].get<int>();
        if (a.is_object() && a.contains("score") && IsInteger(a["score"], 0, 1'000'000'000'000)) {
            result.score = a["score"].get<long long>();
            engine::Log::Info("leaderboard: the run was counted: score " + std::to_string(result.score) + ", place " +
                              std::to_string(result.place));
        }
        // The 201 alone settles the run: the file goes even when the answer's body could not be
        // read.
        fs::remove(path, ec);
        Wrote();
        return result;
    }
    if (status == 0) {
        engine::Log::Info("leaderboard: the server cannot be reached" + (noAnswer.empty() ? "" : " (" + noAnswer + ")") +
                          "; the run waits in " + folder_);
        return result;
    }
    if (status >= 500 || status == 429 || status == 408) {
        engine::Log::Info("leaderboard: the server is busy (" + leaderboard::ReasonOf(status, body) + "); the run waits in " + folder_);
        return result;
    }
    // Refused: kept with its reason, never sent again.
    result.kind = Result::Kind::Refused;
    // Every other status ends here, so a 404 and even a 200 count as a refusal.
    result.reason = leaderboard::ReasonOf(status, body);
    // substr(4) takes off "run-", so "run-001700000000123-0007.json" becomes
    // "refused-001700000000123-0007.json" and refusals keep the order of their runs. The name must
    // have at least four characters, as those from Next do.
    const std::string kept = Path("refused-" + run.file.substr(4));
    const json parsed = json::parse(run.body, nullptr, false);
    const json refused = {{"error", result.reason}, {"status", status}, {"shown", false},
                          {"body", parsed.is_object() ? parsed : json(run.body)}};
    const std::string failure = engine::StoreFile::WriteAtomically(folder_, kept, refused.dump());
    // If the reason cannot be written, the rename still takes the run out of the queue. Such a
    // file has no "error" key, so the refusal calls below pass over it.
    if (failure.empty()) fs::remove(path, ec);
    else fs::rename(path, kept, ec);
    Wrote();
    engine::Log::Warning("leaderboard: the server refused the run: " + result.reason + " (kept in " + kept + ", not sent again)");
    return result;
}

std::string RunOutbox::UnshownRefusal() const {
    // A refusal met as the game closed, before its page opened, is shown at a later start.
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        if (const std::string n = it->path().filename().string(); Named(n, "refused-")) names.push_back(n);
    std::sort(names.begin(), names.end());
    std::string latest;
    // Goes from oldest to newest and lets each match overwrite the last, so the newest unshown
    // refusal wins. Files that do not read or parse are skipped without being moved.
    for (const std::string& name : names) {
        std::string text, why;
        if (engine::StoreFile::Read(Path(name), text, why, kRunFileLimit) != engine::StoreFile::ReadResult::Read) continue;
        const json kept = json::parse(text, nullptr, false);
        if (!kept.is_object() || !kept.contains("error") || !kept["error"].is_string() ||
            (kept.contains("shown") && kept["shown"] == true))
            continue;
        latest = leaderboard::Shown(kept["error"].get<std::string>(), 300);
    }
    return latest;
}

void RunOutbox::MarkRefusalsShown() {
    std::error_code ec;
    bool wrote = false;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string path = it->path().string();
        if (!Named(it->path().filename().string(), "refused-")) continue;
        std::string text, why;
        if (engine::StoreFile::Read(path, text, why, kRunFileLimit) != engine::StoreFile::ReadResult::Read) continue;
        json kept = json::parse(text, nullptr, false);
        if (!kept.is_object() || !kept.contains("error") || (kept.contains("shown") && kept["shown"] == true)) continue;
        // Only this key changes; the reason, status and body are written back as they were read.
        kept["shown"] = true;
        const std::string failure = engine::StoreFile::WriteAtomically(folder_, path, kept.dump());
        if (!failure.empty()) engine::Log::Warning("leaderboard: " + path + " cannot be marked shown: " + failure);
        wrote = true;
    }
    // One call for the whole walk, not one for each file.
    if (wrote) Wrote();
}

namespace leaderboard {

// False covers both a dropped and a held run; only the held one touches the board.
bool RunFinished(RunOutbox& outbox, engine::Engine& engine, const std::string& record, bool daily) {
    auto& prefs = engine.Service<engine::PreferenceStore>();
    const RunOutbox::Took took = outbox.RunFinished(record, daily, prefs.GetString(PreferenceKeys::LeaderboardJoin),
                                                    prefs.GetString(PreferenceKeys::LeaderboardName));
    if (took == RunOutbox::Took::Held) {
        auto& board = engine.Service<content::WorldBoard>();
        board.runHeld = true;
        ++board.version;
    }
    return took == RunOutbox::Took::Queued;
}

std::string Shown(const std::string& text, size_t limit) {
    std::string out;
    // The limit counts bytes kept, so dropped control characters do not use it up.
    for (size_t i = 0; i < text.size() && out.size() < limit; ++i) {
        // Compared as unsigned, because where char is signed the UTF-8 bytes from 0x80 up would
        // fall below 0x20 and be dropped.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) continue;
        out += text[i];
    }
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
    return out;
}

// An error page that is not JSON falls through to the status: a 503 gives "the server answered
// 503".
std::string ReasonOf(int status, const std::string& body) {
    const json a = Parse(status, body);
    if (a.is_object() && a.contains("error") && a["error"].is_string()) return Shown(a["error"].get<std::string>(), 300);
    return "the server answered " + std::to_string(status);
}

// For the daily board this gives "/top?board=daily&limit=10"; ReadList caps its rows by the same
// constant.
std::string ListPath(bool daily) {
    return std::string("/top?board=") + (daily ? "daily" : "all") + "&limit=" + std::to_string(kListLength);
}

// A 408 or 429 comes out as Refused here, whereas Answered treats them as a reason to wait.
content::WorldList ReadList(int status, const std::string& body) {
    using State = content::WorldList::State;
    content::WorldList list;
    if (status == 0 || status >= 500) {
        list.state = State::Offline;
        return list;
    }
    const json a = Parse(status, body);
    if (status != 200 || !a.is_object() || !a.contains("runs") || !a["runs"].is_array()) {
        list.state = State::Refused;
        list.reason = status != 200 ? ReasonOf(status, body) : "the server's list is not readable";
        return list;
    }
    for (const json& r : a["runs"]) {
        // Counts accepted rows, so a bad row takes no place: of 11 runs with 2 bad ones, 9 are
        // kept.
        if (list.rows.size() >= static_cast<size_t>(kListLength)) break;
        if (!r.is_object() || !r.contains("id") || !r.contains("name") || !r.contains("score") || !r.contains("place") ||
            !IsInteger(r["id"], 1, 1'000'000'000'000'000) || !r["name"].is_string() || !IsInteger(r["score"], 0, 1'000'000'000'000) ||
            !IsInteger(r["place"], 1, 1'000'000'000))
            continue;
        list.rows.push_back({.id = r["id"].get<long long>(), .name = Shown(r["name"].get<std::string>()),
                             .score = r["score"].get<long long>(), .place = r["place"].get<int>()});
    }
    // An empty "runs" array is still Ready, with no rows.
    list.state = State::Ready;
    return list;
}

// Lists that are already Ready or Refused keep their state.
void MarkOffline(content::WorldBoard& board) {
    for (content::WorldList* l : {&board.world, &board.today})
        if (l->state == content::WorldList::State::Loading) l->state = content::WorldList::State::Offline;
    ++board.version;
}

void ApplyList(content::WorldBoard& board, bool daily, content::WorldList answer) {
    content::WorldList& list = daily ? board.today : board.world;
    list.state = answer.state;
    if (answer.state == content::WorldList::State::Offline) {
        // MarkOffline raises the version itself, hence the early return. The list's earlier rows
        // and reason stay.
        MarkOffline(board);
        return;
    }
    list.reason = std::move(answer.reason);
    // A refusal leaves the earlier rows in place beside the new reason.
    if (answer.state == content::WorldList::State::Ready) list.rows = std::move(answer.rows);
    ++board.version;
}

void ApplyPosted(content::WorldBoard& board, bool daily, const RunOutbox::Result& result) {
    switch (result.kind) {
        case RunOutbox::Result::Kind::Counted:
            // Place 0 means the answer had none, so an earlier place is not overwritten.
            if (result.place > 0) (daily ? board.today : board.world).playerPlace = result.place;
            break;
        case RunOutbox::Result::Kind::Wait: MarkOffline(board); break;
        case RunOutbox::Result::Kind::Refused: board.refusal = result.reason; break;
    }
    // After Wait the version has gone up twice, so it marks a change and does not count answers.
    ++board.version;
}

// why is written only on failure; on success it keeps what the caller had in it.
std::optional<std::string> ReadRun(int status, const std::string& body, std::string& why) {
    const json a = Parse(status, body);
    if (status != 200 || !a.is_object() || !a.contains("record") || !a["record"].is_string()) {
        why = status == 0 ? "no answer" : status == 200 ? "the answer is not a run" : ReasonOf(status, body);
        return std::nullopt;
    }
    return a["record"].get<std::string>();
}

}  // namespace leaderboard
