/*
 * Assembles the skin shop as a scene laid over the menu: a card with the purse and a grid of six
 * skins, and two hidden pop-ups, one to confirm a purchase and one for too few fish. Build runs
 * once from top to bottom and creates the SkinShopController early, because everything after it is
 * either handed to that controller or calls it. Each tile is subscribed to the controller, which
 * also receives the price labels and both pop-ups. After Build returns, the controller and the
 * button listeners run the shop.
 */
#include <string>

#include "content/kit/SceneKit.h"
#include "content/menu/MenuLook.h"
#include "content/menu/MenuScenes.h"
#include "content/menu/MenuTexts.h"
#include "game/menus/GridLayoutAutoExpand.h"
#include "game/menus/SkinButton.h"
#include "game/menus/SkinShopController.h"
#include "platform/object/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "game/core/SceneIndexes.h"

namespace content {

namespace {

namespace texts = menu::texts;

// The six skins and their prices in fish: cheap first steps, then something to save up for.
constexpr float kPrices[] = {0, 60, 120, 200, 300, 500};

void Build(engine::Scene& scene) {
    SceneKit kit(scene);
    menu::Fonts fonts(kit);
    engine::SceneObject* canvas = menu::FittedCanvas(kit, "ShopCanvas");
    canvas->GetComponent<engine::Canvas>()->sortingOrder = 20;  // over the menu
    // Made before the card, so the card lies over the shade and its buttons can still be pressed.
    menu::TapShield(kit, "ShopShade", canvas);
    engine::SceneObject* panel = kit.Panel("ShopPanel", canvas, {.position = {0, -20}, .size = {1020, 1250}}, {.sprite = "ui/panel"})
                                     ->gameObject();
    auto* shop = kit.Object("SkinShop")->AddComponent<SkinShopController>();
    // Only the card is handed over for animation; the shade behind it is not part of it.
    shop->PanelToAnimate = panel;
    // The title sits under the card's snow rim (gold on snow does not read), the purse under it.
    menu::LocalLabel(kit, fonts, "ShopTitle", panel, {.position = {0, 462}, .size = {700, 110}}, texts::kShop, 80, menu::kGold);
    engine::SceneObject* purse = kit.Panel("Purse", panel, {.position = {0, 340}, .size = {360, 110}}, {.sprite = "ui/panel_dim"})
                                     ->gameObject();
    kit.Panel("PurseFish", purse, {.position = {-120, 0}, .size = {90, 90}}, {.sprite = "pickups/fish"})->preserveAspect = true;
    shop->mainCurrencyText = menu::NumberLabel(kit, fonts, "mainCurrencyText", purse, {.position = {40, 0}, .size = {220, 90}}, 60,
                                               menu::kGold);

    engine::SceneObject* gridObject = kit.Element("SkinGrid", panel, {.position = {0, -130}, .size = {0, 860}, .anchor = {0.5f, 0.5f}});
    auto* gridRect = gridObject->GetComponent<engine::RectTransform>();
    // The grid spans 3% to 97% of the card's width: 0.94 * 1020 = 958.8 units. The top and bottom
    // anchors coincide at the middle, so the height can't come from them.
    gridRect->SetAnchors({0.03f, 0.5f}, {0.97f, 0.5f});
    // Measured against the anchors, so it follows them: 0 adds nothing to the stretched width,
    // while 860 is the whole height.
    gridRect->SetSizeDelta({0, 860});
    auto* grid = gridObject->AddComponent<engine::GridLayout>();
    grid->spacing = {20, 70};
    // Three to a line, so the six tiles fill two full lines.
    grid->constraintCount = 3;
    grid->childAlignment = engine::TextAnchor::MiddleCenter;
    // No cell size is set here; this component gets both the grid and the canvas scaler to work
    // with.
    auto* expand = gridObject->AddComponent<GridLayoutAutoExpand>();
    expand->gridLayout = grid;
    expand->canvasScaler = canvas->GetComponent<engine::CanvasScaler>();

    // The id ties a tile together: it is the skin's ID, the index into kPrices and the end of the
    // picture's name. Tile 3 costs 200 and shows penguin/penguin_3. A seventh skin needs a price,
    // a picture and a higher bound here; raising the bound alone would read past the end of
    // kPrices.
    for (int id = 0; id < 6; ++id) {
        std::string n = std::to_string(id);
        engine::Image* face = kit.Panel("Skin" + n, gridObject, {}, {.sprite = "ui/panel_dim"});
        // The whole tile takes the tap, not just the picture on it.
        face->raycastTarget = true;
        engine::SceneObject* tile = face->gameObject();
        auto* button = tile->AddComponent<SkinButton>();
        // ID and price are filled in only after this call, so Subscribe must not depend on them.
        shop->Subscribe(button);
        button->ID = id;
        button->price = kPrices[id];
        engine::Image* preview = kit.Panel("Preview" + n, tile, {.position = {0, 40}, .size = {210, 210}},
                                           {.sprite = "penguin/penguin_" + n});
        preview->preserveAspect = true;
        button->previewIcon = preview;
        // The badge spans -80 to -156 from the tile's centre and the picture ends at -65, which
        // leaves 15 units between them.
        engine::SceneObject* badge = kit.Panel("PriceBadge" + n, tile, {.position = {0, -118}, .size = {250, 76}},
                                               {.sprite = "ui/button_wide_orange"})
                                         ->gameObject();
        kit.Panel("PriceFish" + n, badge, {.position = {-80, 0}, .size = {56, 56}}, {.sprite = "pickups/fish"})->preserveAspect = true;
        button->priceText = menu::NumberLabel(kit, fonts, "Price" + n, badge, {.position = {30, 0}, .size = {160, 64}}, 46, menu::kSnow);
        // The whole badge is handed over, so hiding it takes the fish and the price along.
        button->buyInfoIcon = badge;
        // The worn mark sits on the picture's corner.
        button->equippedIcon = kit.Panel("Worn" + n, preview->gameObject(), {.position = {95, 95}, .size = {80, 80}},
                                         {.color = {0.4f, 1, 0.5f, 1}, .sprite = "ui/icon_check"})
                                   ->gameObject();
    }
    // Anchored to the card's top right corner: centred 80 in from each edge and 130 wide, it keeps
    // 15 units clear of both.
    engine::Button* close = kit.Button("ShopClose", panel, {.position = {-80, -80}, .size = {130, 130}, .anchor = {1, 1}},
                                       {.sprite = "ui/button_red"});
    kit.Panel("ShopCloseIcon", close->gameObject(), {.size = {70, 70}}, {.sprite = "ui/icon_close"});
    SceneKit::Listen(close->onClick, *shop, &SkinShopController::CloseShop);

    // The confirmation: its first child grows in, and that child's first child shows the skin.
    engine::Image* confirmShade = menu::TapShield(kit, "ConfirmBuyScreen", canvas);
    engine::SceneObject* confirm = confirmShade->gameObject();
    engine::SceneObject* dialog = kit.Panel("ConfirmDialog", confirm, {.size = {760, 880}}, {.sprite = "ui/panel"})->gameObject();
    // Created without a sprite, as the picture depends on the skin chosen. It must stay the first
    // thing made in the dialog: it is found by its position, so a panel added before it would be
    // taken for it.
    kit.Panel("ConfirmPicture", dialog, {.position = {0, 110}, .size = {300, 300}}, {})->preserveAspect = true;
    menu::LocalLabel(kit, fonts, "ConfirmText", dialog, {.position = {0, 320}, .size = {640, 90}}, texts::kBuyThis, 56, menu::kGold);
    engine::SceneObject* cost = kit.Panel("ConfirmCost", dialog, {.position = {0, -110}, .size = {300, 100}}, {.sprite = "ui/panel_dim"})
                                    ->gameObject();
    kit.Panel("ConfirmFish", cost, {.position = {-90, 0}, .size = {76, 76}}, {.sprite = "pickups/fish"})->preserveAspect = true;
    shop->buyScreenPriceText = menu::NumberLabel(kit, fonts, "buyScreenPriceText", cost, {.position = {40, 0}, .size = {180, 84}}, 58,
                                                 menu::kGold);
    // The two buttons span -320 to -20 and 20 to 320, which leaves a gap of 40 between them.
    engine::Button* buy = kit.Button("BuyConfirm", dialog, {.position = {-170, -300}, .size = {300, 130}}, {.sprite = "ui/button_wide_green"});
    menu::LocalLabel(kit, fonts, "BuyConfirmText", buy->gameObject(), {.size = {260, 100}}, texts::kBuy, 50);
    engine::Button* cancel = kit.Button("BuyCancel", dialog, {.position = {170, -300}, .size = {300, 130}}, {.sprite = "ui/button_red"});
    menu::LocalLabel(kit, fonts, "BuyCancelText", cancel->gameObject(), {.size = {260, 100}}, texts::kCancel, 50);
    // No skin is passed along, so the controller itself has to know which one is being bought.
    SceneKit::Listen(buy->onClick, *shop, &SkinShopController::Buy);
    // Cancelling only hides the screen. The listener holds a Ref and tests it at the click, in
    // case the screen is gone by then.
    cancel->onClick.AddListener(*shop, [screen = engine::Ref<engine::SceneObject>(confirm)] {
        if (screen) screen->SetActive(false);
    });
    // Hidden once its contents are built; the controller gets the pointer on the next line so that
    // it can show the screen.
    confirm->SetActive(false);
    shop->ConfirmBuyScreen = confirm;

    engine::Image* noneShade = menu::TapShield(kit, "NoCurrencyScreen", canvas);
    engine::SceneObject* none = noneShade->gameObject();
    // Made after the confirmation on the same canvas, so it would lie over that screen if both
    // were showing.
    engine::SceneObject* sorry = kit.Panel("NoCurrencyDialog", none, {.size = {760, 460}}, {.sprite = "ui/panel"})->gameObject();
    kit.Panel("NoCurrencyFish", sorry, {.position = {0, 120}, .size = {130, 130}}, {.sprite = "pickups/frozen_fish"})->preserveAspect = true;
    menu::LocalLabel(kit, fonts, "NoCurrencyText", sorry, {.position = {0, -20}, .size = {680, 90}}, texts::kNotEnough, 58, menu::kGold);
    menu::LocalLabel(kit, fonts, "NoCurrencyHint", sorry, {.position = {0, -120}, .size = {680, 80}}, texts::kCatchMore, 42);
    none->SetActive(false);
    shop->NoCurrencyScreen = none;
    // These are the three buttons made with kit.Button; the skin tiles are SkinButtons and get no
    // click sound here.
    for (engine::Button* b : {close, buy, cancel}) menu::ClickSound(b);
}

}  // namespace

// Hands Build over as a function under the SKINS index; nothing of the shop is created at this
// point.
void RegisterSkinShop(engine::SceneManager& scenes) { scenes.Register(ToIndex(SceneIndexes::SKINS), "SkinShop", Build); }

}  // namespace content
