/*
 * Loads skeletons and their animations through the asset catalogue of a real engine and checks
 * what arrives: skins, pictures and shared skeleton data. Animations name a skeleton and may name
 * a skin, which a skeleton component puts on when it plays them. Captured log text is part of the
 * result: good assets must load silently, and bad entries must be reported by address.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetCatalogue.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/skeleton/AnimationAsset.h"
#include "platform/skeleton/WorldSkeleton.h"

using namespace engine;

namespace {

TEST(SkeletonCatalogue, PlayerAnimationsLoadPerSkinLabelAndDressTheSkeleton) {
    Engine engine;
    LogCapture log;
    auto& catalogue = engine.Service<AssetCatalogue>();
    std::vector<std::shared_ptr<AnimationAsset>> loaded;
    auto op = catalogue.LoadAssetsAsync<AnimationAsset>("3");
    // The load finishes while frames run, so the engine is stepped twice before the result is
    // read.
    engine.RunFrame(1.0 / 60);
    engine.RunFrame(1.0 / 60);
    ASSERT_TRUE(op->isDone());
    std::vector<std::string> names;
    for (const auto& a : op->result()) {
        names.push_back(a->name());
        EXPECT_EQ(a->skin, "3");
        // Comparing the shared pointers, not the contents, proves that the animations use the same
        // skeleton object.
        EXPECT_EQ(a->skeleton, op->result().front()->skeleton);  // one copy of the file
    }
    EXPECT_EQ(names, (std::vector<std::string>{"leftdeflection", "rightdeflection", "bump", "idle", "feetoutside"}));

    auto* penguin = engine.CreateObject("penguin")->AddComponent<WorldSkeleton>();
    // Dressed in skin "0" at first, so that the "3" seen below can only come from the animation.
    penguin->SetSkeletonData(catalogue.Load<SkeletonData>("skeletons/penguin"), "0");
    // Index 3 is "idle" in the order checked above. Only a raw pointer is passed; op keeps the
    // asset alive through the test.
    ASSERT_NE(penguin->SetAnimation(0, op->result()[3].get(), false), nullptr);
    EXPECT_EQ(penguin->skinName(), "3");
    const SkinData::Part* body = penguin->pose().SlotPart(penguin->skeletonData()->FindSlot("body"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->imagePath, "art/penguin/body_3.png");
    // The test never asks for the skin's images itself, so playing the animation must have loaded
    // them along with the change of skin.
    ASSERT_NE(body->texture, nullptr);
    EXPECT_EQ(log.Text(), "");
}

TEST(SkeletonCatalogue, PicturesAreMeasuredNotDecodedWhenTheCatalogueDoesNotDecodeMedia) {
    for (bool decode : {true, false}) {
        SCOPED_TRACE(decode ? "decoded" : "measured");
        // A new engine each round, so the second mode does not meet skeletons or pictures loaded
        // in the first.
        Engine engine;
        LogCapture log;
        auto& catalogue = engine.Service<AssetCatalogue>();
        // Set before the skeleton is loaded, so that its pictures follow the chosen mode.
        catalogue.SetDecodeMedia(decode);
        auto data = catalogue.Load<SkeletonData>("skeletons/mini_penguin");
        ASSERT_NE(data, nullptr);
        data->LoadSkinImages(0);
        int parts = 0;
        for (const auto& part : data->skins()[0].parts) {
            // A part the skin does not have needs no picture.
            if (!part.present) continue;
            ++parts;
            ASSERT_NE(part.texture, nullptr) << part.imagePath;
            EXPECT_GT(part.texture->width, 0) << part.imagePath;
            // Without decoding, the size is known but the pixels stay empty; with decoding they
            // must be filled.
            EXPECT_EQ(part.texture->pixels.empty(), !decode) << part.imagePath;
        }
        // Keeps the test from passing on a skin with no parts at all, where the loop checks
        // nothing.
        EXPECT_GT(parts, 0);
        EXPECT_EQ(log.Text(), "");
    }
}

TEST(SkeletonCatalogue, EverySkeletonOfTheGameLoadsWithAllItsPictures) {
    Engine engine;
    LogCapture log;
    auto& catalogue = engine.Service<AssetCatalogue>();
    int skeletons = 0;
    for (const AssetEntry& e : catalogue.entries()) {
        if (e.type == "skeleton") {
            auto data = catalogue.Load<SkeletonData>(e.address);
            ASSERT_NE(data, nullptr) << e.address;
            ++skeletons;
            for (size_t s = 0; s < data->skins().size(); ++s) {
                data->LoadSkinImages(static_cast<int>(s));
                for (const auto& part : data->skins()[s].parts)
                    EXPECT_TRUE(!part.present || part.texture) << e.address << " " << part.imagePath;
            }
        } else if (e.type == "animation") {
            EXPECT_NE(catalogue.Load<AnimationAsset>(e.address), nullptr) << e.address;
        }
    }
    // Guards against a catalogue that lists too few skeletons, which the loop alone would accept.
    // Adding or removing a skeleton means changing this number.
    EXPECT_EQ(skeletons, 5);
    EXPECT_EQ(log.Text(), "");
}

TEST(SkeletonCatalogue, BadAnimationEntriesAreReportedByAddress) {
    Engine engine;
    auto& catalogue = engine.Service<AssetCatalogue>();
    // Each of the three animations has one fault: an unknown animation, an unknown skin, and no
    // skeleton named. The skeleton entry itself is good, so the first two failures come from the
    // names looked up in it.
    ASSERT_TRUE(catalogue.AddManifest(R"({"assets": [
        {"address": "t/skeleton", "type": "skeleton", "path": "skeletons/penguin.json"},
        {"address": "t/nothing", "type": "animation", "path": "skeletons/penguin.json",
         "skeleton": "t/skeleton", "animation": "moonwalk"},
        {"address": "t/noskin", "type": "animation", "path": "skeletons/penguin.json",
         "skeleton": "t/skeleton", "animation": "idle", "skin": "9"},
        {"address": "t/orphan", "type": "animation", "path": "skeletons/penguin.json", "animation": "idle"}]})",
                                      "test"));
    // Capturing starts after the manifest is added, so the counts below cover only the loads.
    LogCapture log;
    for (const char* address : {"t/nothing", "t/noskin", "t/orphan"})
        EXPECT_EQ(catalogue.Load<AnimationAsset>(address), nullptr) << address;
    EXPECT_EQ(log.Count("t/nothing"), 1);
    EXPECT_EQ(log.Count("no animation \"moonwalk\""), 1);
    EXPECT_EQ(log.Count("no skin \"9\""), 1);
    EXPECT_EQ(log.Count("t/orphan"), 1);
}

}  // namespace
