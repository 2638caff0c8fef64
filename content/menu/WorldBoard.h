#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/object/Engine.h"

namespace content {

class JoinAsk;

// One of the world lists as the leaderboard page shows it: what the last answer said, or why
// there is none yet.
struct WorldList {
    enum class State { Loading, Offline, Refused, Ready };
    struct Row {
        long long id = 0;
        std::string name;
        long long score = 0;
        int place = 0;
    };
    State state = State::Loading;
    std::string reason;     // with Refused: the server's words
    std::vector<Row> rows;  // best first, at most ten
    int playerPlace = 0;    // the place the player's last sent run took on this list; 0 none
};

// The world leaderboard as the menus see it. A front end with a server's address fills it in
// (enabled, the callbacks) and updates the lists from its own thread's answers, on the main
// thread; without one, enabled stays false and the page shows the player's own records only.
class WorldBoard : public engine::EngineService {
public:
    explicit WorldBoard(engine::Engine&) {}

    bool enabled = false;
    // The front end is still finding out whether there is a server (the page asks its origin):
    // the records page is built ready for the lists and shows them once enabled turns true.
    bool pending = false;
    // A run finished before the player was asked whether to take part is held for the answer:
    // the menu asks then.
    bool runHeld = false;
    // When the lists were last asked for (the engine's real time), so a tab shown again after
    // a while asks anew.
    double askedAt = -1e9;
    // The pop-up asking whether to take part that is showing, so only one asks at a time.
    JoinAsk* asking = nullptr;
    WorldList world;  // the "all" board
    WorldList today;  // today's daily board
    // A run the server refused, with its reason; shown once by the page, then cleared.
    std::string refusal;
    // Counts up whenever a list, the refusal or the join state changes, so a page redraws.
    int version = 0;

    // Asks for both lists again (their states go to Loading until the answers come).
    std::function<void()> refresh;
    // Fetches a listed run's record and watches it; false when it cannot start now.
    std::function<void(long long id)> watch;
    // The player has just said yes to taking part: runs waiting are sent.
    std::function<void()> joined;
    // The page has shown the refusal: it is not shown again, at this start or the next.
    std::function<void()> refusalShown;
};

}  // namespace content
