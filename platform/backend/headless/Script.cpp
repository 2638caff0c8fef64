/*
 * Turns script text into a list of commands and dump intervals, one line at a time. Each line
 * loses its comment, is split into words and is then handled as `every` or `at`; an `at` line
 * fills a ScriptCommand according to its third word. Two values carry over between lines: the last
 * frame, which enforces the order, and the line of that frame's press, which enforces one press
 * per frame. Parsing stops at the first bad line, leaving in out what was accepted before it.
 */
#include "platform/backend/headless/Script.h"

#include <climits>
#include <sstream>

#include "platform/core/DecimalNumber.h"
#include "platform/core/Quoted.h"

namespace engine {

namespace {
// Frames are counted in an int.
constexpr const char* kLastFrame = "2147483647";
// The limit is also spelled out as text for the messages; this stops the build if int has another
// range.
static_assert(INT_MAX == 2147483647);
}  // namespace

bool ParseScript(std::istream& in, Script& out, std::string& error, float screenWidth, float screenHeight) {
    // Clears both results, so nothing from an earlier parse remains in a reused Script or error
    // string.
    out = Script{};
    error.clear();
    std::string text;
    int lineNo = 0;
    int lastFrame = 0;
    int pressLine = 0;  // the line of the press (tap or click) in lastFrame, if any
    while (std::getline(in, text)) {
        ++lineNo;
        // The mark can only stand at the start of the file. Left in place, it would stick to the
        // first word and make that command unknown.
        if (lineNo == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a UTF-8 byte-order mark
        // A '#' starts a comment wherever it stands, even inside a word, so no argument can
        // contain one.
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        // Comments may be long (a recorded run's header names every stored preference).
        if (text.size() > kScriptCommandLimit) {
            error = "line " + std::to_string(lineNo) + ": a command longer than " + std::to_string(kScriptCommandLimit) +
                    " bytes; a command is a few short words";
            return false;
        }
        std::istringstream words(text);
        std::vector<std::string> w;
        // Splitting at whitespace also drops the carriage return of a CRLF line ending. It means
        // that a UI object name containing a space cannot be written in a script.
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        // Sets the message and returns false, so a caller can report and leave in one statement.
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        if (w[0] == "every") {
            long long n = 0;
            WholeNumberFault fault{};
            if (w.size() != 3 || w[2] != "dump") return fail("expected `every N dump`");
            if (!ParseWholeNumber(w[1], 1, INT_MAX, n, &fault))
                return fail(fault == WholeNumberFault::TooLarge
                                ? "`every` " + Quoted(w[1]) + " is beyond the last frame a script can name (" + kLastFrame + ")"
                                : "`every` needs a whole number of frames of 1 or more, not " + Quoted(w[1]));
            // These lines take no part in the frame order: they may stand anywhere among the `at`
            // lines, and several may be given.
            out.dumpEvery.push_back(static_cast<int>(n));
            continue;
        }
        if (w[0] != "at") return fail("unknown command " + Quoted(w[0]) + " (expected `at F ...` or `every N dump`)");
        if (w.size() < 3) return fail("expected `at F COMMAND ...`");
        long long frame = 0;
        WholeNumberFault fault{};
        if (!ParseWholeNumber(w[1], 1, INT_MAX, frame, &fault))
            return fail(fault == WholeNumberFault::TooLarge
                            ? "frame " + Quoted(w[1]) + " is beyond the last frame a script can name (" + kLastFrame + ")"
                            : "the frame must be a whole number of 1 or more, not " + Quoted(w[1]));
        // Equal frames are allowed, so several commands can share a frame and keep their file
        // order. Since lastFrame starts at 0, the first command passes with any valid frame.
        if (frame < lastFrame)
            return fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame) +
                        " (frames of `at` lines must not decrease)");
        ScriptCommand c;
        c.frame = static_cast<int>(frame);
        c.line = lineNo;
        const std::string& cmd = w[2];
        // Counts the words after `at F COMMAND`. It cannot wrap, because lines with fewer than 3
        // words were refused above.
        const size_t args = w.size() - 3;
        // On a mismatch the message is already set through fail, so the callers just return false.
        auto arity = [&](size_t n, const std::string& usage) {
            if (args == n) return true;
            fail("`" + cmd + "` takes " + usage);
            return false;
        };
        if (cmd == "tap") {
            c.kind = ScriptCommand::Kind::Tap;
            // Both coordinates or neither: a bare `tap` leaves hasPoint false, and a single number
            // is refused.
            if (args == 2) {
                std::string why;
                if (!ParseFloatNumber(w[3], c.x, &why)) return fail("tap X " + Quoted(w[3]) + " " + why);
                if (!ParseFloatNumber(w[4], c.y, &why)) return fail("tap Y " + Quoted(w[4]) + " " + why);
                // The edges count as on the screen: with the default size, X 1080 is accepted and
                // 1081 is not.
                if (c.x < 0 || c.x > screenWidth || c.y < 0 || c.y > screenHeight)
                    return fail("tap point " + w[3] + " " + w[4] + " is off the " + std::to_string(static_cast<int>(screenWidth)) +
                                "x" + std::to_string(static_cast<int>(screenHeight)) + " screen");
                c.hasPoint = true;
            } else if (args != 0) {
                return fail("`tap` takes no point or X Y");
            }
        } else if (cmd == "click" || cmd == "toggle") {
            c.kind = cmd == "click" ? ScriptCommand::Kind::Click : ScriptCommand::Kind::Toggle;
            if (!arity(1, "one UI object name")) return false;
            c.name = w[3];
        } else if (cmd == "slide") {
            c.kind = ScriptCommand::Kind::Slide;
            if (!arity(2, "a UI object name and a value 0..1")) return false;
            c.name = w[3];
            std::string why;
            if (!ParseFloatNumber(w[4], c.value, &why)) return fail("the slider value " + Quoted(w[4]) + " " + why);
            if (c.value < 0 || c.value > 1) return fail("the slider value must be a number from 0 to 1, not " + Quoted(w[4]));
        } else if (cmd == "back") {
            c.kind = ScriptCommand::Kind::Back;
            if (!arity(0, "no arguments")) return false;
        } else if (cmd == "background") {
            c.kind = ScriptCommand::Kind::Background;
            if (!arity(1, "on or off")) return false;
            if (w[3] != "on" && w[3] != "off") return fail("`background` takes on or off, not " + Quoted(w[3]));
            // The word is known to be on or off by now, so one comparison settles it.
            c.on = w[3] == "on";
        } else if (cmd == "dump") {
            c.kind = ScriptCommand::Kind::Dump;
            if (!arity(0, "no arguments")) return false;
        } else if (cmd == "quit") {
            c.kind = ScriptCommand::Kind::Quit;
            if (!arity(0, "no arguments")) return false;
        } else {
            return fail("unknown command " + Quoted(cmd) + " (tap, click, slide, toggle, back, background, dump, quit)");
        }
        if (!error.empty()) return false;
        if (c.frame != lastFrame) pressLine = 0;
        // A frame has one primary-pointer press, as a touch screen does: the game reads whether
        // the pointer went down in a frame and where, so a second press would be lost in the first.
        if (c.kind == ScriptCommand::Kind::Tap || c.kind == ScriptCommand::Kind::Click) {
            if (pressLine)
                return fail("frame " + std::to_string(c.frame) + " already has a press (tap or click) on line " +
                            std::to_string(pressLine) +
                            "; the game sees one press per frame (whether the pointer went down, and where), so a "
                            "second would be lost: give it a later frame");
            pressLine = lineNo;
        }
        lastFrame = c.frame;
        out.commands.push_back(std::move(c));
    }
    // getline ends the loop both at the end of the input and on a read failure; bad() tells the
    // failure apart, so a partly read script is not taken as complete.
    if (in.bad()) {
        error = "the script cannot be read";
        return false;
    }
    return true;
}

}  // namespace engine
