// The server's command line: every value range-checked, a refusal naming the argument.
#include <gtest/gtest.h>

#include "server/Settings.h"

namespace {

TEST(ServerSettings, RefusesBadArgumentsByName) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A message may be just the start of the full refusal, since it is looked for as a substring:
    // '80x' leaves out the range that '70000' spells out.
    const std::vector<Case> cases = {
        {{"--port", "70000"}, "--port '70000': is not a port (0 to 65535)"},
        {{"--port", "80x"}, "--port '80x': is not a port"},
        {{"--workers", "0"}, "--workers '0': is not a number of threads (1 to 256)"},
        {{"--queue"}, "--queue needs a value"},
        {{"--database", "mysql://x"}, "--database 'mysql://x': is not a postgresql:// address"},
        {{"--replay-seconds", "nan"}, "--replay-seconds 'nan': is not a time in seconds"},
        {{"--body-limit", "10"}, "--body-limit '10': is not a size in bytes"},
        {{"--rate", "-1"}, "--rate '-1': is not a rate"},
        {{"--verbose", "1"}, "unknown option '--verbose'"},
        {{"stray"}, "unknown argument 'stray'"},
    };
    for (const Case& c : cases) {
        // Fresh values for each case, so nothing parsed for one can reach the next.
        server::Settings settings;
        bool help = false;
        std::string error;
        EXPECT_FALSE(server::ParseSettings(c.args, settings, help, error)) << c.args[0];
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    server::Settings settings;
    bool help = false;
    std::string error;
    // Port 0 is the low end of the accepted range. The assertion stops the test on a refusal,
    // because the checks below read the parsed values.
    ASSERT_TRUE(server::ParseSettings({"--port", "0", "--workers", "3", "--queue", "10"}, settings, help, error)) << error;
    EXPECT_EQ(settings.host, "127.0.0.1");
    EXPECT_EQ(settings.workers, 3);
    // 3 workers, 10 queued runs and 8 more make 21 threads.
    EXPECT_EQ(settings.httpThreads, 3 + 10 + 8) << "a request thread for every worker and queued run";
}

}  // namespace
