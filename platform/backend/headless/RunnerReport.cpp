/*
 * Builds the runner's JSON state line by appending text piece by piece to one string, which fixes
 * the key order. StateLine asks the game's probe for its facts, then reads the clock, scenes, UI
 * objects, mixer, device and preferences. Building a line has a side effect: the recorded sounds,
 * vibrations and opened addresses are taken, so they appear in one line and not in the next.
 * DropRecorded empties the same records without producing text.
 */
#include "platform/backend/headless/RunnerReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/RecordingMixer.h"
#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/device/Device.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/UISystem.h"

namespace engine {

namespace {

// JSON has no way to write infinity or NaN, so those become null.
void Num(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v == 0 ? 0.0 : v);  // no "-0"
    out += buf;
}

// Floats print as the shortest decimal that reads back as the same float (0.7, not 0.699999988).
void NumF(std::string& out, float v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    // Tries 6 digits first and stops at the first text that parses back to v: 0.7 passes at once,
    // while 16777216 needs 8 digits. Nine significant digits are enough for any float, so the loop
    // cannot end without a match.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v == 0 ? 0.0f : v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    out += buf;
}

// The JSON library adds the quotes and escapes. With the replace handler, bytes that are not valid
// UTF-8 become replacement characters; the default handler would throw.
void Str(std::string& out, const std::string& s) {
    out += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Serves the outermost object: a size above 1 means something already follows the opening brace,
// so a comma is due. Nested objects and arrays place their own commas. The key is written
// unescaped, so it must be plain text.
void Key(std::string& out, const char* key) {
    if (out.size() > 1) out += ',';
    out += '"';
    out += key;
    out += "\":";
}

// Whether name is prefix followed by a number of up to nine digits, and which.
bool IsNumbered(const std::string& name, const std::string& prefix, int& number) {
    // Nine digits at most keeps the value within an int (999999999 is below 2147483647), so atoi
    // cannot overflow. The prefix alone, with no digits after it, does not count.
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    number = std::atoi(name.c_str() + prefix.size());
    return true;
}

// Visits the open scenes in order and the persistent scene last. StateLine depends on this order
// when several objects share a name, because the earlier one is preferred.
template <class F>
void ForEachObject(Engine& engine, F&& f) {
    for (const auto& scene : engine.openScenes())
        for (const auto& o : scene->objects()) f(*o);
    for (const auto& o : engine.persistentScene().objects()) f(*o);
}

}  // namespace

RunnerReport::RunnerReport(Engine& engine) : engine_(engine) {}

// The name list is replaced even by an empty one, whereas an empty probe or bot leaves the current
// one installed.
void RunnerReport::Register(GameView view) {
    ui_.clear();
    // Going through AddReportedUI filters out empty names and repeats.
    for (std::string& name : view.ui) AddReportedUI(name);
    if (view.probe) probe_ = std::move(view.probe);
    if (view.bot) bot_ = std::move(view.bot);
}

void RunnerReport::AddReportedUI(const std::string& name) {
    // Keeping empty names out is what allows StateLine to call back() on each entry. The linear
    // search keeps the order of registration.
    if (!name.empty() && std::find(ui_.begin(), ui_.end(), name) == ui_.end()) ui_.push_back(name);
}

void RunnerReport::DropRecorded() {
    // The recorder and the headless device may each be absent, in which case there is nothing to
    // clear.
    if (RecordingMixer* rec = engine_.Service<AudioSystem>().recorder()) rec->ClearPlayed();
    if (HeadlessDevice* device = engine_.Service<DeviceService>().headless()) device->ClearRecords();
}

std::string RunnerReport::StateLine() {
    // The probe runs once per line, so the game's fields all come from the same call.
    const RunnerGameFacts facts = GameFacts();
    const Clock& clock = engine_.clock();
    std::string out = "{";

    Key(out, "frame");
    out += std::to_string(clock.frameCount());
    Key(out, "time");
    Num(out, clock.time());
    Key(out, "realTime");
    Num(out, clock.unscaledTime());
    Key(out, "timeScale");
    NumF(out, clock.timeScale());
    Key(out, "state");
    Str(out, facts.state);
    Key(out, "power");
    Str(out, facts.power);
    Key(out, "speed");
    Num(out, facts.speed);
    Key(out, "difficulty");
    out += std::to_string(facts.difficulty);
    Key(out, "score");
    Num(out, facts.score);
    Key(out, "currency");
    Num(out, facts.currency);
    Key(out, "level");
    out += std::to_string(facts.level);
    Key(out, "progress");
    Num(out, facts.progress);
    Key(out, "progressGoal");
    Num(out, facts.progressGoal);

    Key(out, "scenes");
    out += '[';
    bool first = true;
    for (const auto& scene : engine_.openScenes()) {
        // Scenes with a negative build index are left out. The comma therefore depends on a flag
        // and not on the loop position.
        if (scene->buildIndex() < 0) continue;
        if (!first) out += ',';
        first = false;
        out += std::to_string(scene->buildIndex());
    }
    out += ']';

    Key(out, "player");
    if (facts.player) {
        const auto& p = *facts.player;
        out += "{\"x\":";
        Num(out, p.x);
        out += ",\"y\":";
        Num(out, p.y);
        out += ",\"scale\":";
        Num(out, p.scale);
        out += ",\"dir\":" + std::to_string(p.dir);
        out += std::string(",\"resting\":") + (p.resting ? "true" : "false");
        out += std::string(",\"onWall\":") + (p.onWall ? "true" : "false") + "}";
    } else {
        out += "null";
    }
    Key(out, "obstacles");
    out += std::to_string(facts.obstacles);
    Key(out, "active");
    out += '{';
    for (size_t i = 0; i < facts.active.size(); ++i) {
        if (i) out += ',';
        Str(out, facts.active[i].first);
        out += ':' + std::to_string(facts.active[i].second);
    }
    out += '}';

    // ui: the first object of each name, preferring an active one.
    Key(out, "ui");
    out += '{';
    {
        UISystem* ui = engine_.FindService<UISystem>();
        std::vector<std::string> names;
        // Expands the registered names into concrete ones before any lookup; a name without a
        // final '#' passes through as it is.
        for (const std::string& n : ui_) {
            if (n.back() != '#') {
                names.push_back(n);
                continue;
            }
            const std::string prefix = n.substr(0, n.size() - 1);
            std::vector<std::pair<int, std::string>> numbered;
            ForEachObject(engine_, [&](const SceneObject& o) {
                int number = 0;
                // Objects in different scenes can share a name, so one already collected is
                // skipped; otherwise its key would be repeated.
                if (IsNumbered(o.name(), prefix, number) &&
                    std::find_if(numbered.begin(), numbered.end(), [&](const auto& s) { return s.second == o.name(); }) ==
                        numbered.end())
                    numbered.emplace_back(number, o.name());
            });
            // Pairs sort by number first, so Skin2 comes before Skin10, which plain text order
            // would reverse. Equal numbers fall back to the name: Skin01 comes before Skin1.
            std::sort(numbered.begin(), numbered.end());
            for (const auto& s : numbered) names.push_back(s.second);
        }
        bool any = false;
        for (const std::string& name : names) {
            const SceneObject* found = nullptr;
            ForEachObject(engine_, [&](const SceneObject& o) {
                if (o.name() != name) return;
                // The first match is kept unless it is inactive and a later one is active. Once an
                // active object is found, nothing replaces it.
                if (!found || (!found->activeInHierarchy() && o.activeInHierarchy())) found = &o;
            });
            // A name with no object in any visited scene gets no entry at all, which differs from
            // an entry with active false.
            if (!found) continue;
            if (any) out += ',';
            any = true;
            Str(out, name);
            out += std::string(":{\"active\":") + (found->activeInHierarchy() ? "true" : "false");
            // The text field appears only when there is a UI system and it returns a text for this
            // object.
            if (ui)
                if (std::optional<std::string> text = ui->TextOf(*found)) {
                    out += ",\"text\":";
                    Str(out, *text);
                }
            out += '}';
        }
    }
    out += '}';

    Mixer& mixer = engine_.Service<AudioSystem>().mixer();
    Key(out, "sounds");
    out += '[';
    // Without a recorder the array stays empty, but the key is still written, so the line keeps
    // its shape.
    if (RecordingMixer* rec = engine_.Service<AudioSystem>().recorder()) {
        // Empties the record: a second StateLine call straight after this one would show no
        // sounds.
        std::vector<std::string> played = rec->TakePlayed();
        for (size_t i = 0; i < played.size(); ++i) {
            if (i) out += ',';
            Str(out, played[i]);
        }
    }
    out += ']';
    Key(out, "music");
    if (const AudioClip* music = mixer.musicClip())
        Str(out, music->name);
    else
        out += "null";
    Key(out, "volumes");
    out += "{\"music\":";
    NumF(out, mixer.musicVolume());
    out += ",\"sfx\":";
    NumF(out, mixer.sfxVolume());
    out += '}';

    // Null when the device is not the headless one; both arrays below are then printed empty.
    HeadlessDevice* device = engine_.Service<DeviceService>().headless();
    Key(out, "vibrations");
    out += '[';
    if (device) {
        std::vector<int> v = device->TakeVibrations();
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            out += std::to_string(v[i]);
        }
    }
    out += ']';
    Key(out, "opened");
    out += '[';
    if (device) {
        std::vector<std::string> v = device->TakeOpened();
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            Str(out, v[i]);
        }
    }
    out += ']';

    Key(out, "prefs");
    out += '{';
    {
        bool any = false;
        for (const auto& [key, value] : engine_.Service<PreferenceStore>().values()) {
            if (any) out += ',';
            any = true;
            Str(out, key);
            out += ':';
            // The stored type decides the form: ints and floats print as numbers, and the
            // remaining case must hold a string, since std::get throws on any other type.
            if (auto* i = std::get_if<int>(&value))
                out += std::to_string(*i);
            else if (auto* f = std::get_if<float>(&value))
                NumF(out, *f);
            else
                Str(out, std::get<std::string>(value));
        }
    }
    out += '}';
    out += '}';
    return out;
}

}  // namespace engine
