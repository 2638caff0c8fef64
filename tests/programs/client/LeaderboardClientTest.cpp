// The leaderboard client against a server of the test's own on 127.0.0.1 that answers what a
// broken or hostile server might: only what checks out reaches the page.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/LeaderboardClient.h"
#include "content/menu/WorldBoard.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// Hands each GET, whatever its path, to the test's handler. The handler runs on the server's side,
// not on the test's thread, and is copied into the route, so it outlives the constructor's
// argument.
class FakeServer {
public:
    explicit FakeServer(std::function<void(const httplib::Request&, httplib::Response&)> handler) {
        server_.Get(".*", [handler](const httplib::Request& req, httplib::Response& res) { handler(req, res); });
        // Bound before the thread starts, so port() is settled once the constructor returns. The
        // system picks a free port, which keeps parallel runs from clashing.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FakeServer() {
        // stop makes the listening call return; without it join would wait forever, and destroying
        // an unjoined thread ends the program.
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// Runs frames until both lists have an answer (or ten seconds have gone, which fails the test).
void AwaitLists(engine::Engine& engine, content::WorldBoard& board) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A timeout is not reported here: the list is left in Loading and the caller's state checks
    // fail. The short sleep gives the server time between frames.
    while ((board.world.state == content::WorldList::State::Loading || board.today.state == content::WorldList::State::Loading) &&
           std::chrono::steady_clock::now() < until) {
        engine.RunFrame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Two of the eight entries survive. The others have a text id, a numeric name, a negative score,
// no place, a fractional score, or are no object at all; each is dropped alone, without losing the
// list.
TEST(LeaderboardClientTest, OnlyRowsThatCheckOutAreListed) {
    FakeServer server([](const httplib::Request& req, httplib::Response& res) {
        if (req.path != "/top") return void(res.status = 404);
        // The daily board fails while the other succeeds, which shows that the two lists are
        // judged separately.
        if (req.get_param_value("board") == "daily") {
            res.status = 503;
            res.set_content("<html>busy</html>", "text/html");
            return;
        }
        const std::string longName(300, 'x');
        res.set_content(R"({"runs": [
            {"id": 1, "name": "Good\u0007 One\n", "score": 50, "place": 1},
            {"id": "2; rm -rf /", "name": "Bad id", "score": 40, "place": 2},
            {"id": 3, "name": 12, "score": 30, "place": 3},
            {"id": 4, "name": "Negative", "score": -5, "place": 4},
            {"id": 5, "name": "No place", "score": 20},
            "not a run",
            {"id": 6, "name": ")" + longName + R"(", "score": 10, "place": 6},
            {"id": 7, "name": "Caf\u00e9", "score": 5.5, "place": 7}
        ]})",
                        "application/json");
    });
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path data = fs::temp_directory_path() / ("ps-client-test-" + std::to_string(::getpid()));
    fs::remove_all(data);
    {
        // Lives in an inner block so that the engine shuts down, with any last write, before the
        // folder is deleted.
        engine::Engine engine;
        engine.Service<engine::PreferenceStore>().Open(data.string());
        auto& board = engine.Service<content::WorldBoard>();
        LeaderboardSettings settings;
        std::string why;
        ASSERT_TRUE(ParseServerAddress("http://127.0.0.1:" + std::to_string(server.port()), settings.address, why)) << why;
        settings.outbox = (data / "outbox").string();
        auto& client = engine.Service<LeaderboardClient>();
        client.Open(std::move(settings));
        ASSERT_TRUE(board.enabled);
        board.refresh();
        AwaitLists(engine, board);
        client.End();

        ASSERT_EQ(board.world.state, content::WorldList::State::Ready);
        // Stops the test on a wrong count, since the lines below index both rows.
        ASSERT_EQ(board.world.rows.size(), 2u);
        EXPECT_EQ(board.world.rows[0].id, 1);
        EXPECT_EQ(board.world.rows[0].name, "Good One");  // control characters dropped
        EXPECT_EQ(board.world.rows[0].score, 50);
        EXPECT_EQ(board.world.rows[1].id, 6);
        EXPECT_EQ(board.world.rows[1].name, std::string(64, 'x'));  // cut to what a row can hold
        // A 5xx with a page of HTML is the server being away, not a list.
        EXPECT_EQ(board.today.state, content::WorldList::State::Offline);
        EXPECT_TRUE(board.today.rows.empty());
    }
    fs::remove_all(data);
}

}  // namespace
