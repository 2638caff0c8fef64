/*
 * Runs the skin shop: it loads the fish, the owned skins and the worn one, then answers each tap
 * by equipping an owned skin, offering to sell it or showing that the fish fall short. Tiles have
 * to come in through Subscribe before Start, which marks the owned and worn ones among those it
 * has. Ownership is a string with one character per skin ID, '1' for owned. A purchase goes from
 * OnSkinSelected through ShowBuyPanel to Buy, linked by selectedSkinToBuy.
 */
#include "game/menus/SkinShopController.h"

#include <algorithm>
#include <string>
#include <variant>

#include "game/core/AudioManager.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/StoredCounts.h"
#include "game/menus/MainUIController.h"
#include "game/menus/PriceText.h"
#include "game/menus/SkinButton.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "game/scenes/SceneController.h"
#include "game/core/SceneIndexes.h"

engine::Event<> SkinShopController::CURRENCY_CHANGE;
engine::Ref<SkinShopController> SkinShopController::ins;

void SkinShopController::Awake() {
    if (!PanelToAnimate) return;
    // Put at zero scale before the tween so the panel grows from nothing; CloseShop shrinks it
    // back over the same time.
    PanelToAnimate->transform().SetLocalScale({0, 0});
    engine::Tween::Scale(PanelToAnimate.Get(), 1.0f, kPanelSeconds);
}

void SkinShopController::Start() {
    ins = this;
    currency = StoredCounts::Coins();
    if (mainCurrencyText) mainCurrencyText->text = std::to_string(currency);
    // The raw values are searched so that a missing entry can be told from one of the wrong type.
    // Both get the default string, but only the second logs a warning.
    const auto& stored = engine().Service<engine::PreferenceStore>().values();
    auto held = stored.find(PreferenceKeys::Skins);
    if (held != stored.end() && std::holds_alternative<std::string>(held->second)) {
        skins = std::get<std::string>(held->second);
    } else {
        if (held != stored.end())
            engine::Log::Warning("SkinShopController: stored \"Skins\" holds a number, not a string of 0 and 1; it is "
                                 "stored again with only skin 0 owned");
        // Skin 0 owned, the others not; "1" alone without tiles.
        skins.assign(static_cast<size_t>(std::max(tileCount(), 1)), '0');
        skins[0] = '1';
        engine::PlayerPrefs::SetString(PreferenceKeys::Skins, skins);
    }
    ReadSkins();
    equipped = StoredCounts::Equipped();
    // The first tile with the stored ID is marked and the search ends. If none matches,
    // selectedSkin is not set here, so later code checks it before taking a skin off.
    for (const auto& tile : skinButtons)
        if (tile && tile->ID == equipped) {
            tile->Equip();
            selectedSkin = tile;
            break;
        }
    LoadSkins();
}

// Only reports; the string is left unchanged. IsOwned applies the readings these warnings
// describe.
void SkinShopController::ReadSkins() {
    // Each place stands on its own: one damaged place says nothing about the others.
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i] != '0' && skins[i] != '1') {
            engine::Log::Warning("SkinShopController: stored \"Skins\" has a character other than 0 and 1 at place " +
                                 std::to_string(i) + "; that skin reads as not owned, the others as they are");
            // One warning is enough: IsOwned treats further damaged places the same way.
            break;
        }
    if (skins.empty() || skins[0] != '1')
        engine::Log::Warning("SkinShopController: stored \"Skins\" does not mark skin 0 as owned; it is owned all the same");
    if (static_cast<int>(skins.size()) > tileCount())
        engine::Log::Warning("SkinShopController: stored \"Skins\" has " + std::to_string(skins.size()) + " places for " +
                             std::to_string(tileCount()) + " skins; the rest is kept as it is");
}

bool SkinShopController::IsOwned(int id) const {
    // The default skin cannot be lost, whatever the store says.
    if (id == 0) return true;
    // With "101", ID 2 is owned, 1 is not, and 3 lies past the end and so is not. The sign is
    // tested before the cast, which would turn a negative ID into a huge index.
    return id > 0 && static_cast<size_t>(id) < skins.size() && skins[static_cast<size_t>(id)] == '1';
}

void SkinShopController::Subscribe(SkinButton* button) {
    if (!button) return;
    // The tile joins the list that Start and LoadSkins search, and from here on its taps reach
    // OnSkinSelected.
    skinButtons.emplace_back(button);
    button->onSelected.AddListener(*this, [this](SkinButton* tile) { OnSkinSelected(tile); });
}

void SkinShopController::LoadSkins() {
    // Tiles are matched by ID, not by their place in the list, so they may be subscribed in any
    // order.
    for (int i = 0; i < tileCount(); ++i)
        if (IsOwned(i))
            for (const auto& tile : skinButtons)
                if (tile && tile->ID == i) tile->Bought();
}

void SkinShopController::OnSkinSelected(SkinButton* button) {
    if (!button || button->isEquipped) return;
    if (button->isBought) {
        // The old tile is taken off before the new one is put on, so the two never show the mark
        // together.
        if (selectedSkin) selectedSkin->DeEquip();
        selectedSkin = button;
        button->Equip();
        AudioManager::Play(&SFXData::Equip);
    } else if (button->price <= static_cast<float>(currency)) {
        // Nothing is paid yet; the tile is only remembered for Buy. A price equal to the fish held
        // is enough to get here.
        selectedSkinToBuy = button;
        ShowBuyPanel();
    } else {
        ShowNoCurrencyPanel();
    }
}

void SkinShopController::GrowIn(engine::SceneObject* screen, float seconds, std::function<void()> then) {
    if (!screen || screen->transform().childCount() == 0) {
        // With nothing to animate the follow-up runs at once; otherwise the no-fish panel would
        // never get its timer and would stay up.
        if (then) then();
        return;
    }
    // Only the first child grows; the screen object keeps its own scale.
    engine::SceneObject* part = screen->transform().GetChild(0)->gameObject();
    part->transform().SetLocalScale({0, 0});
    auto tween = engine::Tween::Scale(part, 1.0f, seconds);
    if (then) tween.OnComplete(std::move(then));
}

void SkinShopController::ShowBuyPanel() {
    if (!ConfirmBuyScreen || !selectedSkinToBuy) return;
    ConfirmBuyScreen->SetActive(true);
    engine::Transform& screen = ConfirmBuyScreen->transform();
    // The preview picture is expected on the first child of the screen's first child, so
    // reordering those objects in the scene breaks it. Each level is checked before it is used.
    if (screen.childCount() > 0 && screen.GetChild(0)->childCount() > 0)
        if (auto* picture = screen.GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Image>())
            picture->sprite = selectedSkinToBuy->previewIMG;
    if (buyScreenPriceText) buyScreenPriceText->text = PriceText(selectedSkinToBuy->price);
    GrowIn(ConfirmBuyScreen.Get(), kPanelSeconds);
}

void SkinShopController::ShowNoCurrencyPanel() {
    if (!NoCurrencyScreen) return;
    NoCurrencyScreen->SetActive(true);
    AudioManager::Play(&SFXData::NotEnoughFish);
    // The timer is started by the end of the growth, so kNoCurrencySeconds counts from when the
    // panel has its full size.
    GrowIn(NoCurrencyScreen.Get(), kPanelSeconds, [this] { Invoke([this] { RemovePanel(); }, kNoCurrencySeconds); });
}

void SkinShopController::RemovePanel() {
    if (NoCurrencyScreen) NoCurrencyScreen->SetActive(false);
}

void SkinShopController::Buy() {
    SkinButton* tile = selectedSkinToBuy.Get();
    // The reset at the end makes a repeated call stop here, so one confirmation cannot take the
    // fish twice.
    if (!tile) return;
    if (selectedSkin) selectedSkin->DeEquip();
    selectedSkin = tile;
    currency -= static_cast<int32_t>(tile->price);  // the fraction is dropped, toward zero
    // Stored before the event is raised, because the menu's label reads the count from the store.
    // With 150 fish and a price of 99.5, 150 - 99 = 51 is stored.
    engine::PlayerPrefs::SetInt(PreferenceKeys::Coins, currency);
    if (mainCurrencyText) mainCurrencyText->text = std::to_string(currency);
    CURRENCY_CHANGE.Raise();
    tile->Buy();
    AudioManager::Play(&SFXData::Buy);
    // The tile has stored itself as worn; ownership is a separate entry, written here.
    SaveSkins(tile->ID);
    selectedSkinToBuy.Reset();
    if (ConfirmBuyScreen) ConfirmBuyScreen->SetActive(false);
}

void SkinShopController::SaveSkins(int skinIdx) {
    if (skinIdx < 0) {
        engine::Log::Error("SkinShopController: skin ID " + std::to_string(skinIdx) + " has no place in \"Skins\"");
        return;
    }
    // Only the bought place changes; places the string lacks are added as not owned (skin 0's
    // as owned), and every other character is written back as it was read.
    const size_t length = std::max(static_cast<size_t>(tileCount()), static_cast<size_t>(skinIdx) + 1);
    // With "10", 4 tiles and ID 2, length is max(4, 3) = 4: the string is padded to "1000" and
    // becomes "1010". A string longer than length is not cut.
    std::string next = skins;
    for (size_t i = next.size(); i < length; ++i) next.push_back(i == 0 ? '1' : '0');
    next[static_cast<size_t>(skinIdx)] = '1';
    skins = next;
    engine::PlayerPrefs::SetString(PreferenceKeys::Skins, skins);
}

void SkinShopController::CloseShop() {
    // Cleared before the panel starts to shrink, so the back key stops counting the shop as open
    // at once.
    MainUIController::store_opened = false;
    // A second call while the panel shrinks would start another tween and unload the scene twice.
    if (closing_) return;
    closing_ = true;
    // Runs when the shrinking ends, so the scene is not unloaded while its panel is still in view;
    // without a panel it runs straight away.
    auto unload = [this] {
        int scene = ToIndex(SceneIndexes::SKINS);
        if (SceneController* controller = SceneController::Instance.Get()) {
            controller->UnloadExtraScene(scene);
        } else {
            engine::Log::Warning("SkinShopController: no SceneController; closing the shop scene directly");
            engine().Service<engine::SceneManager>().UnloadSceneAsync(scene);
        }
    };
    if (PanelToAnimate)
        engine::Tween::Scale(PanelToAnimate.Get(), 0.0f, kPanelSeconds).OnComplete(unload);
    else
        unload();
}
