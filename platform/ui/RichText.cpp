/*
 * Turns tagged text into styled runs for the base label's layout and finds links in that layout.
 * The parse result is cached, and each accessor goes through Parse first, so it matches the
 * current text.
 */
#include "platform/ui/RichText.h"

#include "platform/object/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"

namespace engine {

void RichText::Parse() const {
    TextStyle base;
    base.size = fontSize;
    base.color = color;
    // Size and colour are part of the key because untagged runs carry them.
    if (parsedValid_ && parsedFrom_ == text && parsedBase_.size == base.size && parsedBase_.color == base.color) return;
    ParseRichText(text, base, parsed_);
    parsedFrom_ = text;
    parsedBase_ = base;
    parsedValid_ = true;
}

void RichText::MakeRuns(const TextStyle& base, std::vector<TextRun>& runs) const {
    Parse();
    runs = parsed_.runs;
    for (TextRun& run : runs) {
        // Best fit tries other base sizes, and runs at the label's own size follow them here. Runs
        // with another size are scaled by Text::Rebuild.
        if (run.style.size == fontSize) run.style.size = base.size;
        if (pressedLink_ >= 0 && run.style.link == pressedLink_) run.style.color = pressedLinkColor;
    }
}

void RichText::SetPressedLink(int index) {
    if (index == pressedLink_) return;
    pressedLink_ = index;
    // The colour is stored in the laid-out runs, so the layout has to be built again.
    Invalidate();
}

int RichText::linkCount() const {
    Parse();
    return static_cast<int>(parsed_.linkIds.size());
}

std::string RichText::LinkId(int index) const {
    Parse();
    if (index < 0 || index >= static_cast<int>(parsed_.linkIds.size())) return {};
    return parsed_.linkIds[static_cast<size_t>(index)];
}

std::string RichText::PlainText() const {
    Parse();
    return parsed_.plainText;
}

int RichText::FindLinkAt(Vec2 screenPoint) const {
    Canvas* canvas = Canvas::RootOf(*gameObject());
    if (!canvas) return -1;
    canvas->UpdateLayout();
    const CanvasNode* node = canvas->FindNode(*gameObject());
    if (!node) return -1;
    const TextLayout& layout = Layout();
    Affine2 toScreen = canvas->NodeToScreen(*node);
    // A zero determinant has no inverse, as when the label is scaled to nothing.
    if (toScreen.a * toScreen.d - toScreen.b * toScreen.c == 0) return -1;
    Vec2 p = toScreen.Inverse().Apply(screenPoint);
    // The layout's origin is the corner of the label's rectangle, not the canvas's.
    return layout.LinkAt({p.x - node->canvasRect.x, p.y - node->canvasRect.y});
}

}  // namespace engine
