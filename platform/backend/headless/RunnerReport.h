#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/object/Engine.h"

namespace engine {

// What the game itself tells the runner's state line. The defaults are the neutral values a
// line shows while no game component fills them in.
struct RunnerGameFacts {
    struct Player {
        double x = 0, y = 0, scale = 1;
        int dir = 1;
        bool resting = false, onWall = false;
    };
    std::string state = "none";
    std::string power = "None";
    double speed = 0;
    int difficulty = 0;
    double score = 0;
    double currency = 0;
    int level = 0;
    double progress = 0;
    double progressGoal = 0;
    std::optional<Player> player;
    int obstacles = 0;
    // Pool tag (and "Powerup", "MiniPenguin") -> count, in the order they should print.
    std::vector<std::pair<std::string, int>> active;
};

// The headless runner's view of a running game. The game registers what it reports once (its UI
// names, a probe that fills in its facts, the autoplay bot); components may install or replace
// the probe and the bot later. The runner builds the state lines (one JSON object per line, keys
// in the documented order) from the probe, the engine, the mixer, the device and the preference
// store.
class RunnerReport : public EngineService {
public:
    using GameProbe = std::function<void(RunnerGameFacts&)>;
    // Runs before every frame's commands; it queues input like a player would.
    using AutoplayBot = std::function<void(Engine&)>;

    explicit RunnerReport(Engine& engine);

    // What a game tells the runner.
    struct GameView {
        // UI object names reported under "ui", in order; a name ending in '#' stands for that
        // prefix followed by a number (Skin0, Skin1, ...), each found one in number order.
        std::vector<std::string> ui;
        GameProbe probe;
        AutoplayBot bot;
    };
    // Replaces the registered names; sets the probe and the bot when given.
    void Register(GameView view);

    void SetGameProbe(GameProbe probe) { probe_ = std::move(probe); }
    void SetAutoplayBot(AutoplayBot bot) { bot_ = std::move(bot); }
    const AutoplayBot& autoplayBot() const { return bot_; }
    // What the game's probe says now (the neutral facts without one).
    RunnerGameFacts GameFacts() const {
        RunnerGameFacts facts;
        if (probe_) probe_(facts);
        return facts;
    }
    // One more UI object name to report under "ui" (after the registered ones).
    void AddReportedUI(const std::string& name);

    // The state line for now (no newline). Takes the sounds, vibrations and opened addresses
    // recorded since the previous line.
    std::string StateLine();
    // Forgets the sounds, vibrations and opened addresses recorded so far, as a state line would
    // take them, without building one: for a run with no line left to write, whose records
    // would otherwise grow for as long as it plays.
    void DropRecorded();
    const std::vector<std::string>& reportedUI() const { return ui_; }

private:
    Engine& engine_;
    GameProbe probe_;
    AutoplayBot bot_;
    std::vector<std::string> ui_;
};

}  // namespace engine
