/*
 * Exercises four small menu components on a headless engine: a link opener, a grid cell sizer and
 * two players of animation lists. Each test builds UI elements through the fixture, fills in a
 * component's fields and runs frames. The sizer and the list players act during the first frame,
 * so their fields must be set before it. Results are read back from the grid, the skeleton's
 * tracks, the addresses the device was asked to open, or the captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/GridLayoutAutoExpand.h"
#include "game/menus/OpenHyperLinks.h"
#include "game/menus/SkeletalAnimationManager.h"
#include "game/menus/SkeletalAnimationSequenceManagerUI.h"
#include "platform/core/Log.h"
#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/device/Device.h"
#include "platform/ui/RichText.h"
#include "tests/skeleton/SkeletonFixture.h"
#include "tests/text/TextTestFonts.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::Vec2;

class MenuUiTest : public UiFixture {
protected:
    engine::HeadlessDevice& device() { return *engine.Service<engine::DeviceService>().headless(); }
    void Frame() { engine.RunFrame(1.0 / 60); }
};

TEST_F(MenuUiTest, ATapOnALinkOpensItsAddressAndATapOnPlainTextDoesNothing) {
    REQUIRE_FONT(font, kDejaVuSans);
    engine::SceneObject* o = Element("Credits", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {1000, 60});
    auto* label = o->AddComponent<engine::RichText>();
    label->font = font;
    label->text = "Font: <link=\"https://dejavu-fonts.github.io/License.html\">DejaVu</link> licence";
    o->AddComponent<OpenHyperLinks>();
    Frame();
    const engine::LaidGlyph* onLink = nullptr;
    // The text has a single link, index 0, so the first glyph carrying that index gives a point
    // inside the link.
    for (const engine::LaidGlyph& g : label->Layout().glyphs())
        if (g.link == 0 && !onLink) onLink = &g;
    ASSERT_NE(onLink, nullptr);
    // Glyph cells are relative to the label, whose anchors and pivot of 0 put its corner at (100,
    // 200); adding that offset gives the point to tap.
    TapAt({100 + onLink->cell.center().x, 200 + onLink->cell.center().y});
    TapAt({105, 200 + onLink->cell.center().y});  // "Font:"
    // Two taps but one entry: the tap 5 units in from the label's left edge must add nothing.
    EXPECT_EQ(device().TakeOpened(), (std::vector<std::string>{"https://dejavu-fonts.github.io/License.html"}));
}

TEST_F(MenuUiTest, TheGridsCellsShareTheReferenceWidthLessAMargin) {
    struct Case {
        float anchorMin, anchorMax, spacing;
        int perRow;
        float cell;
    };
    // The width is 1080 times the anchor span less 0.1, minus one spacing per gap, divided among
    // the cells. In the third case the span is 0.8: 1080 * 0.7 = 756, less 3 gaps of 10 is 726,
    // and 726 / 4 = 181.5.
    const Case cases[] = {
        {0, 1, 20, 3, (1080 * 0.9f - 40) / 3},  // 310.67
        {0, 1, 0, 2, 1080 * 0.9f / 2},
        {0.1f, 0.9f, 10, 4, (1080 * 0.7f - 30) / 4},
    };
    for (const Case& c : cases) {
        engine::SceneObject* o = Element("Grid", nullptr, {c.anchorMin, 0}, {c.anchorMax, 1}, {0.5f, 0.5f}, {}, {});
        auto* grid = o->AddComponent<engine::GridLayout>();
        grid->spacing = {c.spacing, c.spacing};
        grid->constraintCount = 3;
        auto* expand = o->AddComponent<GridLayoutAutoExpand>();
        expand->gridLayout = grid;
        expand->canvasScaler = scaler;
        expand->amountPerRow = c.perRow;
        Frame();
        EXPECT_EQ(grid->constraint, engine::GridLayout::Constraint::FixedColumnCount);
        // Still the 3 set above, even in the cases with 2 or 4 cells per row: amountPerRow changes
        // the cell size, not the column count.
        EXPECT_EQ(grid->constraintCount, 3);
        EXPECT_NEAR(grid->cellSize.x, c.cell, 1e-3);
        EXPECT_NEAR(grid->cellSize.y, c.cell, 1e-3);
    }
}

// Dividing the width among zero cells has no answer, so the component must leave the size a new
// grid starts with and log one message.
TEST_F(MenuUiTest, AGridWithNoCellsPerRowKeepsItsCellsAndSaysSo) {
    engine::SceneObject* o = Element("Grid", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto* grid = o->AddComponent<engine::GridLayout>();
    auto* expand = o->AddComponent<GridLayoutAutoExpand>();
    expand->gridLayout = grid;
    expand->canvasScaler = scaler;
    expand->amountPerRow = 0;
    engine::LogCapture log;
    Frame();
    EXPECT_EQ(grid->cellSize, (Vec2{100, 100}));
    EXPECT_EQ(log.Count("at least one cell per row"), 1);
}

class SkeletonListTest : public MenuUiTest {
protected:
    engine::UISkeleton* Skeleton() {
        engine::SceneObject* o = Element("Penguin", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
        auto* s = o->AddComponent<engine::UISkeleton>();
        s->SetSkeletonData(skeleton_test::ArmSkeleton());
        return s;
    }
    // A track with nothing on it reads as an empty string, so a comparison fails instead of
    // following a null pointer.
    static std::string Playing(engine::UISkeleton* s, int track) {
        engine::TrackEntry* e = s->tracks().GetCurrent(track);
        return e ? e->animationName() : "";
    }
};

TEST_F(SkeletonListTest, EntriesOnTwoTracksStartTogetherAndOnOneTrackPlayInTurn) {
    engine::UISkeleton* s = Skeleton();
    auto* m = s->gameObject()->AddComponent<SkeletalAnimationManager>();
    m->isUI = true;
    // Track 0 is listed twice, so "lift" waits for "short" to end, while "wave" has track 1 to
    // itself.
    m->skeletalTrack = {{"short", 0, false}, {"wave", 1, true}, {"lift", 0, true}};
    Frame();
    EXPECT_EQ(Playing(s, 0), "short");
    EXPECT_EQ(Playing(s, 1), "wave");
    for (int i = 0; i < 40; ++i) Frame();  // "short" lasts 0.5 s
    EXPECT_EQ(Playing(s, 0), "lift");
    EXPECT_EQ(Playing(s, 1), "wave");
}

// The running idle must give way in the first frame; if "short" were queued behind it, "wave"
// would still be current there.
TEST_F(SkeletonListTest, ASequenceCutsOffWhatItsFirstTrackPlays) {
    engine::UISkeleton* s = Skeleton();
    s->SetAnimation(0, "wave", true);  // an idle already running
    auto* m = s->gameObject()->AddComponent<SkeletalAnimationSequenceManagerUI>();
    m->skeletalTrack = {{"short", 0, false}, {"lift", 0, true}};
    Frame();
    EXPECT_EQ(Playing(s, 0), "short");
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(Playing(s, 0), "lift");
}

TEST_F(SkeletonListTest, EmptyListsAndMissingSkeletonsPlayNothing) {
    engine::UISkeleton* s = Skeleton();
    s->SetAnimation(0, "wave", true);
    s->gameObject()->AddComponent<SkeletalAnimationSequenceManagerUI>();
    // A world-skeleton list on an object that has only a UI skeleton.
    auto* m = s->gameObject()->AddComponent<SkeletalAnimationManager>();
    // With isUI left unset the manager looks for a world skeleton, so it logs once and the UI
    // skeleton's "wave" carries on.
    m->skeletalTrack = {{"lift", 0, true}};
    engine::LogCapture log;
    Frame();
    EXPECT_EQ(Playing(s, 0), "wave");
    EXPECT_EQ(log.Count("no world skeleton"), 1);
}

}  // namespace
