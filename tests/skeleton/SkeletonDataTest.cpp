/*
 * Parses skeleton JSON and checks what a pose built on it shows: bone positions, the pictures of
 * the worn skin and the parts in each slot. The image loader passed to the parser is a lambda, so
 * the tests can record which paths are asked for or make one picture fail. The last test feeds
 * broken text instead and expects a null result with an error naming both the source and the
 * fault. Bone and slot numbers in the checks follow the order of the lists in the shared arm
 * fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/skeleton/SkeletonPose.h"
#include "tests/skeleton/SkeletonFixture.h"

using namespace engine;
using skeleton_test::ArmSkeleton;

namespace {

// Compares each axis within 1e-4, since turning a bone by 90 degrees goes through floating-point
// trigonometry and need not land exactly on whole numbers.
void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST(SkeletonData, BonesChainAndSkinsResolveTheirImages) {
    std::vector<std::string> asked;
    auto data = ArmSkeleton([&](const std::string& path) {
        // The loader is called again whenever a new skin is worn, not only while parsing, so the
        // list it writes to is declared ahead of the data.
        asked.push_back(path);
        return Texture::White();
    });
    SkeletonPose pose(data);
    // Setting a bone's local rotation does not move its children by itself; the matrices read
    // below are brought up to date by UpdateWorld.
    pose.bones()[1].rotation = 90;
    pose.UpdateWorld();
    // hand sits 5 along the arm, which is rotated a quarter turn about (10, 0)
    ExpectNear(pose.boneMatrix(2).Apply({0, 0}), {10, 5});

    // A skin's pictures are read when it is first worn; only those naming the palette differ.
    EXPECT_EQ(asked, (std::vector<std::string>{"body_blue", "arm_blue", "eyes_open", "eyes_closed"}));
    // No skin has been set yet, so this is the default: the first one listed, with
    // "body_{palette}" turned into "body_blue".
    EXPECT_EQ(pose.skinName(), "blue");
    EXPECT_EQ(pose.SlotPart(1)->imagePath, "arm_blue");
    EXPECT_EQ(pose.SlotPart(2)->imagePath, "eyes_open");
    pose.SetSkin("red");
    pose.SetSkin("blue");
    pose.SetSkin("red");
    // Four pictures for blue and four for red; going back to a skin already worn asks for nothing.
    // Index 5 is the second request of red's round, where red's own "arm" attachment replaces the
    // palette picture.
    EXPECT_EQ(asked.size(), 8u);
    EXPECT_EQ(asked[5], "claw");
}

TEST(SkeletonData, SkinSwapChangesImagesAndSetupSlots) {
    auto data = ArmSkeleton();
    SkeletonPose pose(data);
    ASSERT_TRUE(pose.SetSkin("red"));
    // Red also names a different attachment for the eyes slot, and the setup pose is applied after
    // the swap so that the slot takes it up.
    pose.SetToSetupPose();
    EXPECT_EQ(pose.SlotPart(1)->imagePath, "claw");
    EXPECT_EQ(pose.SlotPart(2)->imagePath, "eyes_closed");

    // An unknown skin name returns false, leaves the worn skin as it was and logs a single
    // message.
    LogCapture log;
    EXPECT_FALSE(pose.SetSkin("green"));
    EXPECT_EQ(pose.skinName(), "red");
    EXPECT_EQ(log.Count("no skin \"green\""), 1);
}

TEST(SkeletonData, MissingPictureDrawsNothingButTheRestLoads) {
    auto data = ArmSkeleton([](const std::string& path) {
        return path == "arm_blue" ? nullptr : Texture::White();
    });
    SkeletonPose pose(data);
    // The part still exists when its picture could not be loaded; it is flagged rather than left
    // out, so SlotPart can still be dereferenced.
    EXPECT_TRUE(pose.SlotPart(1)->imageMissing);
    EXPECT_FALSE(pose.SlotPart(0)->imageMissing);
}

TEST(SkeletonData, BadFilesAreRefusedWithAMessageNamingTheFault) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Each text breaks one rule and is otherwise well formed, so the fragment shows which check
    // refused it. The second case also fixes the order of bones: a parent has to be listed before
    // its children.
    const std::vector<Case> cases = {
        {"{", "not valid JSON"},
        {R"({"name":"x","bones":[{"name":"a","parent":"b"}]})", "bone \"a\": parent \"b\" is not an earlier bone"},
        {R"({"name":"x","bones":[{"name":"a"},{"name":"a"}]})", "bone \"a\": appears twice"},
        {R"({"name":"x","bones":[{"name":"a"}],"slots":[{"name":"s","bone":"q"}]})", "slot \"s\": bone \"q\" does not exist"},
        {R"({"name":"x","bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a","attachment":"nope"}]})",
         "attachment \"nope\" does not exist"},
        {R"({"name":"x","bones":[{"name":"a","x":"far"}]})", "\"x\" must be a number"},
        {R"({"name":"x","bones":[{"name":"a"}],"animations":{"go":{"bones":{"a":{"rotate":[{"time":1},{"time":0}]}}}}})",
         "animation \"go\" bone \"a\" rotate: keys must be in time order"},
        {R"({"name":"x","bones":[{"name":"a"}],"animations":{"go":{"bones":{"a":{"spin":[]}}}}})",
         "channel \"spin\" is not rotate, translate or scale"},
        {R"({"name":"x","bones":[{"name":"a"}],"animations":{"go":{"bones":{"a":{"rotate":[{"curve":"bouncy"}]}}}}})",
         "curve \"bouncy\""},
        {R"({"name":"x","bones":[{"name":"a"}],"attachments":{"p":{"image":"p","width":0,"height":1}}})",
         "attachment \"p\": needs a width and a height"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the previous one cannot satisfy the
        // searches.
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(c.text, "bad.json", {}, error), nullptr) << c.text;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(SkeletonData::LoadFile("/nonexistent/penguin.json", {}, error), nullptr);
    EXPECT_NE(error.find("/nonexistent/penguin.json"), std::string::npos);
}

}  // namespace
