#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "content/menu/ListNames.h"
#include "platform/core/Random.h"

namespace {

using namespace std::string_literals;

// The page's address goes through the command line's own checks: a value that would be refused
// as an argument is refused in the address with the same message, whole.
TEST(OptionsTest, TheAddressIsCheckedAsTheCommandLineIs) {
    struct Case {
        std::string query;
        std::vector<std::string> args;  // the same option on the command line; empty: none
        std::string error;
    } cases[] = {
        // An escaped NUL reaches the check instead of cutting the value short.
        {"?start-scene=5%00garbage", {"--start-scene", "5\0garbage"s},
         "--start-scene '5\\x00garbage': the scene number must be a whole number of 0 or more"},
        // A bidi control is echoed escaped, so it cannot turn the message around.
        {"?system-language=%E2%80%AEhsilgnE", {"--system-language", "\xE2\x80\xAEhsilgnE"},
         "--system-language '\\u202EhsilgnE': not a language name"},
        {"?seed=3&start-scene=2147483648", {"--start-scene", "2147483648"},
         "--start-scene '2147483648': no scene has so large a number (the largest there can be is 2147483647)"},
        {"?seed=0x10", {"--seed", "0x10"}, "--seed '0x10': the seed must be a whole number"},
        {"?start-scene", {"--start-scene", ""}, "--start-scene '': the scene number must be"},
        {"?system-language=French+", {"--system-language", "French "}, "--system-language 'French ': not a language name"},
        // A key given twice is refused, whichever value is good.
        {"?start-scene=5&seed=1&start-scene=7", {}, "--start-scene is given twice in the address ('5' and '7'); give it once"},
        {"?seed=1&seed=1", {}, "--seed is given twice in the address ('1' and '1'); give it once"},
        {"?start%2Dscene=3&start-scene=3", {}, "--start-scene is given twice in the address"},
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(ParseAddressOptions(c.query, o, error)) << c.query;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.query << "\n  got: " << error;
        if (c.args.empty()) continue;
        std::string argumentError;
        EXPECT_FALSE(ParseArguments(c.args, o, argumentError)) << c.query;
        EXPECT_EQ(argumentError, error) << c.query;
    }
}

TEST(OptionsTest, TheAddressGivesItsThreeOptionsAndLeavesTheRest) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseAddressOptions("?start-scene=%35&seed=3&&system-language=French&utm_source=x&fps=30&headless", o,
                                    error))
        << error;
    EXPECT_EQ(o.startScene, 5);
    EXPECT_EQ(o.seed, 3u);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.systemLanguage, "French");
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.fps, 60);

    // No query at all is the page's plain address; a '%' that escapes nothing stays as it is.
    ASSERT_TRUE(ParseAddressOptions("", o, error)) << error;
    EXPECT_EQ(o.startScene, 0);
    EXPECT_FALSE(ParseAddressOptions("start-scene=5%2", o, error));
    EXPECT_EQ(error, "--start-scene '5%2': the scene number must be a whole number of 0 or more");
}

}  // namespace

// A leaderboard address keeps to a scheme, a host and a port: nothing in it can reach a
// request's path, a user or another scheme.
TEST(OptionsTest, ALeaderboardAddressIsReadStrictly) {
    struct Case {
        const char* text;
        bool good;
        bool https;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8090", true, false, "127.0.0.1", 8090},
        {"http://127.0.0.1:8090/", true, false, "127.0.0.1", 8090},
        {"https://scores.example.org", true, true, "scores.example.org", 443},
        {"http://lists.example", true, false, "lists.example", 80},
        {"ftp://127.0.0.1", false, false, "", 0},
        {"127.0.0.1:8090", false, false, "", 0},
        {"http://user:pw@127.0.0.1", false, false, "", 0},
        {"http://127.0.0.1:0", false, false, "", 0},
        {"http://127.0.0.1:65536", false, false, "", 0},
        {"http://127.0.0.1:80x", false, false, "", 0},
        {"http://127.0.0.1/runs", false, false, "", 0},
        {"http://127.0.0.1?x=1", false, false, "", 0},
        {"http://127.0.0.1#top", false, false, "", 0},
        {"http://", false, false, "", 0},
        {"http://.example", false, false, "", 0},
        {"http://a..b", false, false, "", 0},
        {"http://host name", false, false, "", 0},
        {"http://exa\r\nmple", false, false, "", 0},
    };
    for (const Case& c : cases) {
        ServerAddress a;
        std::string why;
        EXPECT_EQ(ParseServerAddress(c.text, a, why), c.good) << c.text << ": " << why;
        if (!c.good) {
            EXPECT_FALSE(why.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(a.https, c.https) << c.text;
        EXPECT_EQ(a.host, c.host) << c.text;
        EXPECT_EQ(a.port, c.port) << c.text;
    }
    Options o;
    std::string error;
    EXPECT_FALSE(ParseArguments({"--headless", "--leaderboard", "http://127.0.0.1/x"}, o, error));
    EXPECT_EQ(error.rfind("--leaderboard 'http://127.0.0.1/x': ", 0), 0u) << error;
}

// Names the lists take: what the server takes, with the generated ones always among them.
TEST(OptionsTest, ListNamesKeepToTheServersRule) {
    for (const char* good : {"Penguin 4821", "a", "x_y-z", "Éloïse", "Sixteen Letters1"})
        EXPECT_TRUE(content::menu::IsListName(good)) << good;
    for (const char* bad : {"", " lead", "trail ", "seventeen letters", "tab\there", "semi;colon", "\xC3", "\xFF\xFE"})
        EXPECT_FALSE(content::menu::IsListName(bad)) << bad;
    engine::Random random(7);
    for (const char* language : {"en", "fr", "pt", "es", "de", "xx"})
        for (int i = 0; i < 50; ++i) {
            const std::string name = content::menu::RandomListName(random, language);
            EXPECT_TRUE(content::menu::IsListName(name)) << language << ": " << name;
        }
}
