#pragma once
#include <string>
#include <vector>

#include "platform/text/RichTextMarkup.h"
#include "platform/ui/Text.h"

namespace engine {

// A styled label: `<b>`, `<color=#RRGGBB>`, `<size=N>` and `<link="id">…</link>` in its text
// (see ParseRichText). It answers which link lies under a screen point.
class RichText : public Text {
public:
    // Index of the link under a screen point (pixels, origin bottom-left), or -1. Works without
    // drawing, from the layout of the current text.
    int FindLinkAt(Vec2 screenPoint) const;
    // The id of link `index` of the current text; empty if out of range.
    std::string LinkId(int index) const;
    int linkCount() const;
    // The text without its tags.
    std::string PlainText() const;
    // Draws link `index` in pressedLinkColor to show it was tapped (the layout stays as it is);
    // -1 for none.
    void SetPressedLink(int index);
    int pressedLink() const { return pressedLink_; }
    Color pressedLinkColor{1, 1, 1, 1};

protected:
    void MakeRuns(const TextStyle& base, std::vector<TextRun>& runs) const override;

private:
    void Parse() const;
    mutable ParsedRichText parsed_;
    mutable std::string parsedFrom_;
    mutable TextStyle parsedBase_;
    mutable bool parsedValid_ = false;
    int pressedLink_ = -1;
};

}  // namespace engine
