/*
 * Checks two string functions with tables of cases: one turns a locale code into a language name,
 * the other decides whether an address may be opened and gives a reason when it may not.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/sdl/OpenAddress.h"
#include "platform/backend/sdl/SystemLanguage.h"

using namespace engine;

// What follows the two letters is ignored, whether it is set off by an underscore, a hyphen or a
// dot, and "ES" in capitals still gives Spanish.
TEST(SystemLanguage, LocaleCodesBecomeLanguageNames) {
    struct Case {
        const char* code;
        const char* name;
    } cases[] = {
        {"en", "English"}, {"fr_CA", "French"}, {"pt-BR", "Portuguese"}, {"ES", "Spanish"},
        {"de", "German"},  {"ar", "Arabic"},    {"ja", "Japanese"},      {"xx", "Unknown"},
        {"", "Unknown"},   {"de.UTF-8", "German"},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageNameForCode(c.code), c.name) << c.code;
}

TEST(OpenAddress, OnlyPlainHttpAndHttpsAddressesAreOpened) {
    struct Case {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://example.org/penguins?a=1#top", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"https://example.org/$(reboot)", true},  // harmless: never seen by a shell
    };
    for (const Case& c : cases) {
        // The reason starts empty for each address, so one left by an earlier refusal cannot
        // satisfy the check below.
        std::string why;
        EXPECT_EQ(IsOpenableAddress(c.address, &why), c.allowed) << c.address;
        if (!c.allowed) {
            EXPECT_FALSE(why.empty()) << c.address;
        }
    }
}
