/*
 * Plays visits to the skin shop opened over the menu and checks coins, ownership, the worn skin,
 * tile texts and sounds. "Skins" holds one character for each skin at the place of its ID, with 1
 * for owned, and "Equipped" holds the worn ID. Selecting a tile puts on an owned skin, or else
 * brings up the confirmation or the not-enough panel, depending on the coins. Buy then completes
 * the purchase of the selected skin, so a selection must come first.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/menus/MenuFixture.h"

namespace {

using Texts = std::vector<std::string>;

class SkinShopTest : public MenuFixture {};

TEST_F(SkinShopTest, TheFirstOpenOwnsAndWearsSkinZero) {
    OpenMenu();
    OpenShop();
    EXPECT_EQ(prefs().GetString("Skins"), "100000");
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs().GetInt("Equipped", -1), 0);
    EXPECT_EQ(TileTexts(), (Texts{"equipped", "100", "150", "150", "250", "99.9"}));
    EXPECT_FALSE(engine.Find("Badge0"));
    EXPECT_TRUE(engine.Find("Mark0"));
    EXPECT_FALSE(engine.Find("Mark1"));
    EXPECT_EQ(Open(), (std::vector<int>{3, 7}));
}

TEST_F(SkinShopTest, ABuyPaysOwnsWearsAndTellsTheMenu) {
    prefs().SetInt("Coins", 200);
    OpenMenu();
    EXPECT_EQ(menu->currencyText->text, "200");
    OpenShop();
    EXPECT_TRUE(Click("Skin3"));
    Frame();
    ASSERT_TRUE(engine.Find("ConfirmBuyScreen"));
    EXPECT_EQ(shop->buyScreenPriceText->text, "150");
    // 200 coins less 150 leave 50. The menu's label behind the shop changes in the same call, with
    // no frame in between.
    shop->Buy();
    EXPECT_EQ(prefs().GetInt("Coins"), 50);
    EXPECT_EQ(shop->mainCurrencyText->text, "50");
    EXPECT_EQ(menu->currencyText->text, "50");
    // The character at place 3 has become 1. Skin 0 stays owned and only loses its mark.
    EXPECT_EQ(prefs().GetString("Skins"), "100100");
    EXPECT_EQ(prefs().GetInt("Equipped"), 3);
    EXPECT_EQ(TileTexts(), (Texts{"owned", "100", "150", "equipped", "250", "99.9"}));
    EXPECT_FALSE(engine.Find("ConfirmBuyScreen"));
    EXPECT_FALSE(engine.Find("Mark0"));
}

// Each step of one visit to the shop and the sound it alone plays (the tiles are asked for as a
// press of one would ask).
TEST_F(SkinShopTest, PuttingOnBuyingAndComingUpShortEachHaveTheirSound) {
    // 120 coins cover skin 1 at 100 but not skin 2 at 150. The order of the steps matters: buying
    // skin 1 also puts it on, which is why skin 0 can be put back on afterwards.
    prefs().SetInt("Coins", 120);
    OpenMenu();
    OpenShop();
    // Drops what opening the menu and shop has played, so the first step is heard alone.
    Sounds();
    struct Step {
        const char* what;
        std::function<void()> act;
        Texts heard;
    };
    const Step steps[] = {
        {"a skin the fish do not cover", [this] { shop->OnSkinSelected(Tile(2)); }, {"NotEnoughFish"}},
        {"a skin the fish cover: the confirmation only", [this] { shop->OnSkinSelected(Tile(1)); }, {}},
        {"the buy is confirmed", [this] { shop->Buy(); }, {"Buy"}},
        {"an owned skin is put back on", [this] { shop->OnSkinSelected(Tile(0)); }, {"Equip"}},
        {"the skin already worn", [this] { shop->OnSkinSelected(Tile(0)); }, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        Frame();
        EXPECT_EQ(Sounds(), step.heard);
    }
    EXPECT_EQ(prefs().GetInt("Coins"), 20);
    EXPECT_EQ(prefs().GetInt("Equipped"), 0);
}

TEST_F(SkinShopTest, AFractionalPriceNeedsTheWholeFishButChargesWithoutTheFraction) {
    for (int coins : {99, 100}) {
        SCOPED_TRACE(coins);
        // Both rounds use the same store, so the second must not find what the first has written.
        prefs().DeleteAll();
        prefs().SetInt("Coins", coins);
        OpenMenu();
        OpenShop();
        // Skin 5 costs 99.9. With 99 coins that is too much; with 100 it can be bought, and only
        // 99 are taken, leaving 1.
        shop->OnSkinSelected(Tile(5));
        EXPECT_EQ(engine.Find("ConfirmBuyScreen") != nullptr, coins == 100);
        EXPECT_EQ(engine.Find("NoCurrencyScreen") != nullptr, coins == 99);
        if (coins == 100) {
            EXPECT_EQ(shop->buyScreenPriceText->text, "99.9");
            shop->Buy();
            EXPECT_EQ(prefs().GetInt("Coins"), 1);
        }
    }
}

TEST_F(SkinShopTest, TheNotEnoughFishPanelShowsForOneAndAQuarterSecondsAndBuysNothing) {
    prefs().SetInt("Coins", 10);
    OpenMenu();
    OpenShop();
    shop->OnSkinSelected(Tile(4));
    int shown = 0;
    // 1.25 s at 60 frames a second are 75 frames. The limit of 200 ends the loop if the panel
    // never goes away.
    while (engine.Find("NoCurrencyScreen") && shown < 200) {
        Frame();
        ++shown;
    }
    EXPECT_NEAR(shown, 75, 1);
    EXPECT_EQ(prefs().GetInt("Coins"), 10);
    EXPECT_EQ(prefs().GetString("Skins"), "100000");
}

TEST_F(SkinShopTest, TheWornTileIgnoresTapsAndAnotherOwnedOneIsWornWithoutPaying) {
    prefs().SetString("Skins", "110000");
    prefs().SetInt("Coins", 30);
    OpenMenu();
    OpenShop();
    shop->OnSkinSelected(Tile(0));
    EXPECT_FALSE(engine.Find("ConfirmBuyScreen"));
    EXPECT_FALSE(engine.Find("NoCurrencyScreen"));
    shop->OnSkinSelected(Tile(1));
    EXPECT_EQ(prefs().GetInt("Equipped"), 1);
    EXPECT_EQ(prefs().GetInt("Coins"), 30);
    EXPECT_EQ(TileTexts(), (Texts{"owned", "equipped", "150", "150", "250", "99.9"}));
    // A locked tile ignores taps.
    Tile(2)->isLocked = true;
    // Click is true because the control exists, even though the tile does nothing. Unlocked, a
    // price of 150 against 30 coins would have brought up the not-enough panel.
    EXPECT_TRUE(Click("Skin2"));
    Frame();
    EXPECT_FALSE(engine.Find("NoCurrencyScreen"));
}

// Damaged or out-of-date ownership strings: never read past their end or their sound part,
// nothing read is lost by the next purchase.
TEST_F(SkinShopTest, EachStoredPlaceStandsOnItsOwnAndSkinZeroIsAlwaysOwned) {
    struct Case {
        const char* stored;
        Texts shown;
        int warnings;
        int buy;
        const char* after;
    };
    // "10" is only short: missing places count as not owned, without a warning, and buying skin 4
    // fills up to "100010". "01000011" warns twice, for skin 0 not being owned and for the two
    // extra places. The purchase changes place 2 alone and keeps the rest, giving "01100011".
    // Several unreadable characters still make one warning, and they stay in the string until that
    // skin is bought.
    const Case cases[] = {
        {"10", {"equipped", "100", "150", "150", "250", "99.9"}, 0, 4, "100010"},
        {"", {"equipped", "100", "150", "150", "250", "99.9"}, 1, 1, "110000"},
        {"000000", {"equipped", "100", "150", "150", "250", "99.9"}, 1, 5, "000001"},
        {"01000011", {"equipped", "owned", "150", "150", "250", "99.9"}, 2, 2, "01100011"},
        {"1x1000", {"equipped", "100", "owned", "150", "250", "99.9"}, 1, 3, "1x1100"},
        {"1x1x1x", {"equipped", "100", "owned", "150", "owned", "99.9"}, 1, 1, "111x1x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs().DeleteAll();
        prefs().SetString("Skins", c.stored);
        prefs().SetInt("Coins", 1000);
        OpenMenu();
        // Starts after the menu is open, so only messages from opening the shop are counted.
        engine::LogCapture log;
        OpenShop();
        EXPECT_EQ(log.Count("\"Skins\""), c.warnings) << log.Text();
        EXPECT_EQ(TileTexts(), c.shown);
        shop->OnSkinSelected(Tile(c.buy));
        shop->Buy();
        EXPECT_EQ(prefs().GetString("Skins"), c.after);
        // The default skin is worn again for nothing.
        EXPECT_EQ(Tile(0)->UIText(), "owned");
        shop->OnSkinSelected(Tile(0));
        EXPECT_EQ(prefs().GetInt("Equipped", -1), 0);
        // The cast drops the fraction just as the purchase does: skin 5 leaves 1000 - 99 = 901.
        // Putting skin 0 back on has cost nothing.
        EXPECT_EQ(prefs().GetInt("Coins"), 1000 - static_cast<int>(Tile(c.buy)->price));
    }

    // Not a string at all: said once, and stored again with skin 0 owned.
    prefs().DeleteAll();
    prefs().SetInt("Skins", 5);
    OpenMenu();
    engine::LogCapture log;
    OpenShop();
    EXPECT_EQ(log.Count("\"Skins\""), 1) << log.Text();
    EXPECT_EQ(prefs().GetString("Skins"), "100000");
    EXPECT_EQ(TileTexts()[0], "equipped");
}

TEST_F(SkinShopTest, ClosingShrinksThePanelThenUnloadsTheShopOnce) {
    OpenMenu();
    OpenShop();
    EXPECT_TRUE(MainUIController::store_opened);
    engine::LogCapture log;
    shop->CloseShop();
    // The second call comes while the panel is still shrinking. It must not start another unload,
    // and the empty log at the end shows that nothing complained.
    shop->CloseShop();
    EXPECT_FALSE(MainUIController::store_opened);
    // The flag falls at once, but the scene stays for the animation: still open after 14 frames,
    // gone by the 17th.
    Frames(14);
    EXPECT_EQ(Open(), (std::vector<int>{3, 7}));
    Frames(3);
    EXPECT_EQ(Open(), (std::vector<int>{3}));
    EXPECT_EQ(log.Text(), "");
}

}  // namespace
