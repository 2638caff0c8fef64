#include <cmath>
#include <fstream>
#include <vector>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextLabel : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        if (!std::ifstream(kFont)) return;
        // An installed font that cannot be read is a fault, not a reason to skip.
        std::string error;
        font = Font::Load(kFont, error);
        ASSERT_TRUE(font) << error;
    }
    template <class T>
    T* Label(const std::string& text, Vec2 size) {
        auto* o = Element("label", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 200}, size);
        T* label = o->template AddComponent<T>();
        label->font = font;
        label->fontSize = 40;
        label->text = text;
        return label;
    }
    std::shared_ptr<Font> font;
};

#define NEED_FONT() \
    if (!font) GTEST_SKIP() << "font " << kFont << " is not installed"

TEST_F(TextLabel, GlyphQuadsLandInsideTheLabelOnTheRealScreen) {
    NEED_FONT();
    SetScreen(540, 960);  // half the reference: everything at half size
    auto* label = Label<Text>("Hello world", {600, 200});
    label->alignment = TextAnchor::MiddleCenter;
    label->color = {0, 0, 0, 1};
    const DrawList& drawn = Draw();
    ASSERT_EQ(drawn.size(), 10u);
    Rect area{50, 100, 300, 100};  // the label's rectangle in screen pixels
    float left = 1e9f, right = -1e9f;
    for (const DrawItem& item : drawn.items()) {
        Rect b = Bounds(item);
        EXPECT_TRUE(area.Contains({b.x, b.y}) && area.Contains({b.xMax(), b.yMax()}));
        EXPECT_EQ(item.color, (Color{0, 0, 0, 1}));
        EXPECT_EQ(item.texture, font->atlas().PageTexture(0));
        left = std::min(left, b.x);
        right = std::max(right, b.xMax());
    }
    EXPECT_NEAR((left + right) / 2, area.center().x, 2.0f);  // centred
    // Rasterised at the size it is seen: 40 canvas units at scale 0.5.
    EXPECT_NE(font->Rasterize(font->GlyphIndex(U'H'), 20), nullptr);
}

// The rim: every glyph drawn again around a circle of the rim's width, in the rim's colour with the
// glyph's own alpha, before (under) the glyphs themselves, which are unchanged.
TEST_F(TextLabel, AnOutlineDrawsTheGlyphsAgainAroundThemUnderneath) {
    NEED_FONT();
    SetScreen(1080, 1920);  // one canvas unit is one pixel
    auto* label = Label<Text>("Hi", {400, 100});
    label->color = {1, 1, 1, 0.5f};
    std::vector<DrawItem> plain = Draw().items();
    ASSERT_EQ(plain.size(), 2u);
    label->outlineWidth = 4;
    label->outlineColor = {0, 0, 0, 0.8f};
    const std::vector<DrawItem>& rimmed = Draw().items();
    ASSERT_EQ(rimmed.size(), plain.size() * 13);
    const size_t rims = rimmed.size() - plain.size();
    for (size_t i = 0; i < rims; ++i) {
        const DrawItem& rim = rimmed[i];
        const DrawItem& glyph = plain[i % plain.size()];
        EXPECT_EQ(rim.texture, glyph.texture);
        EXPECT_NEAR(rim.color.a, 0.4f, 1e-6f);
        EXPECT_EQ(rim.color.r, 0);
        const Vec2 d = rim.corners[0] - glyph.corners[0];
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 4, 1e-3f);
    }
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(rimmed[rims + i].corners[0].x, plain[i].corners[0].x);
        EXPECT_EQ(rimmed[rims + i].color.a, 0.5f);
    }
    label->outlineColor.a = 0;
    EXPECT_EQ(Draw().size(), plain.size()) << "an unseen rim costs nothing";
}

TEST_F(TextLabel, BestFitShrinksUntilTheTextFits) {
    NEED_FONT();
    auto* label = Label<Text>("A sentence that will not fit at forty", {300, 100});
    EXPECT_FLOAT_EQ(label->shownSize(), 40);
    label->bestFit = true;
    label->minSize = 8;
    float fitted = label->shownSize();
    EXPECT_LT(fitted, 40);
    EXPECT_GE(fitted, 8);
    EXPECT_FALSE(label->Layout().overflows());
    label->fontSize = fitted + 1;  // one size up no longer fits
    label->bestFit = false;
    EXPECT_TRUE(label->Layout().overflows());
}

// A label never cuts a word: a long word shrinks the label (best fit) until it fits whole on a
// line, and a label that may not shrink that far says it overflows instead of cutting.
TEST_F(TextLabel, ALongWordShrinksTheLabelInsteadOfBreaking) {
    NEED_FONT();
    auto* label = Label<Text>("Spielanleitung", {200, 100});
    const TextLayout& full = label->Layout();
    EXPECT_EQ(full.lineCount(), 1);
    EXPECT_FALSE(full.brokeInsideWord());
    EXPECT_TRUE(full.overflows());
    label->bestFit = true;
    label->minSize = 20;
    const TextLayout& fitted = label->Layout();
    EXPECT_LT(label->shownSize(), 40);
    EXPECT_EQ(fitted.lineCount(), 1);
    EXPECT_FALSE(fitted.overflows());
    label->text = "Wie man spielt";  // a space to wrap at is used before shrinking further
    label->Layout();
    EXPECT_FALSE(label->Layout().brokeInsideWord());
    EXPECT_FALSE(label->Layout().overflows());
}

// A tapped link can be drawn pressed: its glyphs change colour, the rest and the layout stay.
TEST_F(TextLabel, APressedLinkIsDrawnInItsPressedColour) {
    NEED_FONT();
    auto* label = Label<RichText>("Read <link=\"https://example.org\"><color=#ffd84d>this</color></link> now", {1000, 60});
    label->pressedLinkColor = Color{1, 0, 0, 1};
    auto colours = [&] {
        std::vector<Color> out;
        for (const LaidGlyph& g : label->Layout().glyphs()) out.push_back(g.color);
        return out;
    };
    const std::vector<Color> before = colours();
    const Vec2 size = label->Layout().preferredSize();
    label->SetPressedLink(0);
    const std::vector<Color> pressed = colours();
    ASSERT_EQ(pressed.size(), before.size());
    for (size_t i = 0; i < pressed.size(); ++i) {
        const bool inLink = label->Layout().glyphs()[i].link == 0;
        EXPECT_EQ(pressed[i] == label->pressedLinkColor, inLink) << i;
    }
    EXPECT_EQ(label->Layout().preferredSize().x, size.x);
    label->SetPressedLink(-1);
    EXPECT_EQ(colours(), before);
}

TEST_F(TextLabel, RichTextAnswersWhichLinkIsUnderAScreenPoint) {
    NEED_FONT();
    auto* label = Label<RichText>("Made by <link=\"https://example.org/about\"><b>us</b></link> in 2024", {1000, 60});
    ASSERT_EQ(label->linkCount(), 1);
    EXPECT_EQ(label->LinkId(0), "https://example.org/about");
    EXPECT_EQ(label->LinkId(1), "");
    EXPECT_EQ(label->PlainText(), "Made by us in 2024");
    const TextLayout& layout = label->Layout();
    const LaidGlyph* u = nullptr;
    for (const LaidGlyph& g : layout.glyphs())
        if (g.link == 0) u = u ? u : &g;
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->bold);
    // The label's rectangle starts at (100, 200) on the reference screen.
    Vec2 onLink{100 + u->cell.center().x, 200 + u->cell.center().y};
    EXPECT_EQ(label->FindLinkAt(onLink), 0);
    EXPECT_EQ(label->FindLinkAt({105, onLink.y}), -1);   // "Made"
    EXPECT_EQ(label->FindLinkAt({onLink.x, 900}), -1);  // above the text
    // It follows the label when it moves and scales.
    label->gameObject()->transform().SetLocalScale({2, 2});
    label->rectTransform()->SetPivot({0, 0});
    Vec2 scaled{100 + 2 * u->cell.center().x, 200 + 2 * u->cell.center().y};
    EXPECT_EQ(label->FindLinkAt(scaled), 0);
}

TEST_F(TextLabel, WithoutAFontTheTextIsStillThereButNothingIsDrawn) {
    auto* label = Label<Text>("42", {100, 100});
    label->font.reset();
    EXPECT_EQ(Draw().size(), 0u);
    EXPECT_EQ(ui().TextOf(*label->gameObject()), "42");
    NEED_FONT();
    ui().SetDefaultFont(font);
    EXPECT_EQ(Draw().size(), 2u);
}

}  // namespace
