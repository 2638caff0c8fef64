#include "platform/text/RichTextMarkup.h"

#include <cstdlib>

#include "platform/text/Utf8.h"

namespace engine {

namespace {

bool ParseSize(std::string_view v, float& out) {
    if (v.empty() || v.size() > 16) return false;
    std::string s(v);
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !(d > 0) || d > 10000) return false;
    out = static_cast<float>(d);
    return true;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

enum class Kind { Bold, Color, Size, Link };

}  // namespace

void ParseRichText(std::string_view markup, const TextStyle& base, ParsedRichText& out) {
    out.runs.clear();
    out.linkIds.clear();
    out.plainText.clear();

    struct Open {
        Kind kind;
        TextStyle before;
    };
    std::vector<Open> stack;
    TextStyle style = base;
    std::u32string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        out.runs.push_back({pending, style});
        pending.clear();
    };
    auto literal = [&](std::string_view text) {
        size_t p = 0;
        while (p < text.size()) {
            char32_t cp = Utf8::Next(text, p);
            pending.push_back(cp);
            Utf8::Append(out.plainText, cp);
        }
    };
    int openCount[4] = {0, 0, 0, 0};
    auto close = [&](Kind kind) {
        // A closing tag with nothing of its kind open is text; checking first keeps a run of
        // them from searching the whole stack each.
        if (openCount[static_cast<int>(kind)] == 0) return false;
        // Closes the innermost tag of this kind; the ones opened inside it close with it.
        for (size_t i = stack.size(); i-- > 0;) {
            if (stack[i].kind == kind) {
                flush();
                style = stack[i].before;
                for (size_t k = i; k < stack.size(); ++k) --openCount[static_cast<int>(stack[k].kind)];
                stack.resize(i);
                return true;
            }
        }
        return false;
    };
    // Opens a tag: the text so far keeps the style it had, which the closing tag brings back.
    auto open = [&](Kind kind) {
        flush();
        stack.push_back({kind, style});
        ++openCount[static_cast<int>(kind)];
        return true;
    };

    size_t pos = 0;
    while (pos < markup.size()) {
        size_t lt = markup.find('<', pos);
        if (lt == std::string_view::npos) {
            literal(markup.substr(pos));
            break;
        }
        literal(markup.substr(pos, lt - pos));
        size_t gt = markup.find('>', lt + 1);
        if (gt == std::string_view::npos) {
            literal(markup.substr(lt));
            break;
        }
        // Stray '<'s before a tag are text. Skip to the last '<' before the '>' at once: going
        // one '<' at a time would scan to the same '>' again for each of them.
        if (size_t last = markup.rfind('<', gt); last != lt) {
            literal(markup.substr(lt, last - lt));
            pos = last;
            continue;
        }
        std::string_view tag = markup.substr(lt + 1, gt - lt - 1);
        std::string_view whole = markup.substr(lt, gt - lt + 1);
        pos = gt + 1;

        bool handled = false;
        if (!tag.empty() && tag[0] == '/') {
            std::string_view name = tag.substr(1);
            if (name == "b") handled = close(Kind::Bold);
            else if (name == "color") handled = close(Kind::Color);
            else if (name == "size") handled = close(Kind::Size);
            else if (name == "link") handled = close(Kind::Link);
        } else if (tag == "b") {
            handled = open(Kind::Bold);
            style.bold = true;
        } else {
            size_t eq = tag.find('=');
            std::string_view name = tag.substr(0, eq);
            std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
            if (eq != std::string_view::npos) {
                if (name == "color") {
                    Color c;
                    if (Color::TryParseHex(Unquote(value), c)) {
                        handled = open(Kind::Color);
                        style.color = c;
                    }
                } else if (name == "size") {
                    float s = 0;
                    if (ParseSize(Unquote(value), s)) {
                        handled = open(Kind::Size);
                        style.size = s;
                    }
                } else if (name == "link") {
                    std::string_view id = Unquote(value);
                    if (!id.empty()) {
                        handled = open(Kind::Link);
                        style.link = static_cast<int>(out.linkIds.size());
                        out.linkIds.emplace_back(id);
                    }
                }
            }
        }
        if (!handled) literal(whole);
    }
    flush();
}

}  // namespace engine
