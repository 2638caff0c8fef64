#include "game/menus/SkinShopController.h"

#include <algorithm>

#include "game/core/AudioManager.h"
#include "game/core/PreferenceKeys.h"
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
    PanelToAnimate->transform().SetLocalScale({0, 0});
    engine::Tween::Scale(PanelToAnimate.Get(), 1.0f, kPanelSeconds);
}

void SkinShopController::Start() {
    ins = this;
    currency = engine::PlayerPrefs::GetInt(PreferenceKeys::Coins, 0);
    if (mainCurrencyText) mainCurrencyText->text = std::to_string(currency);
    if (engine::PlayerPrefs::HasKey(PreferenceKeys::Skins)) {
        skins = engine::PlayerPrefs::GetString(PreferenceKeys::Skins);
    } else {
        // Skin 0 owned, the others not; "1" alone without tiles.
        skins.assign(static_cast<size_t>(std::max(tileCount(), 1)), '0');
        skins[0] = '1';
        engine::PlayerPrefs::SetString(PreferenceKeys::Skins, skins);
    }
    ReadSkins();
    equipped = engine::PlayerPrefs::GetInt(PreferenceKeys::Equipped, 0);
    for (const auto& tile : skinButtons)
        if (tile && tile->ID == equipped) {
            tile->Equip();
            selectedSkin = tile;
            break;
        }
    LoadSkins();
}

void SkinShopController::ReadSkins() {
    soundLength_ = 0;
    while (soundLength_ < skins.size() && (skins[soundLength_] == '0' || skins[soundLength_] == '1')) ++soundLength_;
    if (soundLength_ < skins.size())
        engine::Log::Warning("SkinShopController: stored \"Skins\" has a character other than 0 and 1 at place " +
                             std::to_string(soundLength_) + "; the skins from there on read as not owned");
    else if (static_cast<int>(skins.size()) > tileCount())
        engine::Log::Warning("SkinShopController: stored \"Skins\" has " + std::to_string(skins.size()) +
                             " places for " + std::to_string(tileCount()) + " skins; the rest is kept as it is");
}

bool SkinShopController::IsOwned(int id) const {
    return id >= 0 && static_cast<size_t>(id) < soundLength_ && skins[static_cast<size_t>(id)] == '1';
}

void SkinShopController::Subscribe(SkinButton* button) {
    if (!button) return;
    skinButtons.emplace_back(button);
    button->onSelected.AddListener(*this, [this](SkinButton* tile) { OnSkinSelected(tile); });
}

void SkinShopController::LoadSkins() {
    for (int i = 0; i < tileCount(); ++i)
        if (IsOwned(i))
            for (const auto& tile : skinButtons)
                if (tile && tile->ID == i) tile->Bought();
}

void SkinShopController::OnSkinSelected(SkinButton* button) {
    if (!button || button->isEquipped) return;
    if (button->isBought) {
        if (selectedSkin) selectedSkin->DeEquip();
        selectedSkin = button;
        button->Equip();
        AudioManager::Play(&SFXData::Equip);
    } else if (button->price <= static_cast<float>(currency)) {
        selectedSkinToBuy = button;
        ShowBuyPanel();
    } else {
        ShowNoCurrencyPanel();
    }
}

void SkinShopController::GrowIn(engine::SceneObject* screen, float seconds, std::function<void()> then) {
    if (!screen || screen->transform().childCount() == 0) {
        if (then) then();
        return;
    }
    engine::SceneObject* part = screen->transform().GetChild(0)->gameObject();
    part->transform().SetLocalScale({0, 0});
    auto tween = engine::Tween::Scale(part, 1.0f, seconds);
    if (then) tween.OnComplete(std::move(then));
}

void SkinShopController::ShowBuyPanel() {
    if (!ConfirmBuyScreen || !selectedSkinToBuy) return;
    ConfirmBuyScreen->SetActive(true);
    engine::Transform& screen = ConfirmBuyScreen->transform();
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
    GrowIn(NoCurrencyScreen.Get(), kPanelSeconds, [this] { Invoke([this] { RemovePanel(); }, kNoCurrencySeconds); });
}

void SkinShopController::RemovePanel() {
    if (NoCurrencyScreen) NoCurrencyScreen->SetActive(false);
}

void SkinShopController::Buy() {
    SkinButton* tile = selectedSkinToBuy.Get();
    if (!tile) return;
    if (selectedSkin) selectedSkin->DeEquip();
    selectedSkin = tile;
    currency -= static_cast<int32_t>(tile->price);  // the fraction is dropped, toward zero
    engine::PlayerPrefs::SetInt(PreferenceKeys::Coins, currency);
    if (mainCurrencyText) mainCurrencyText->text = std::to_string(currency);
    CURRENCY_CHANGE.Raise();
    tile->Buy();
    AudioManager::Play(&SFXData::Buy);
    SaveSkins(tile->ID);
    selectedSkinToBuy.Reset();
    if (ConfirmBuyScreen) ConfirmBuyScreen->SetActive(false);
}

void SkinShopController::SaveSkins(int skinIdx) {
    if (skinIdx < 0) {
        engine::Log::Error("SkinShopController: skin ID " + std::to_string(skinIdx) + " has no place in \"Skins\"");
        return;
    }
    // What was read, every place of the shop's list and the bought one covered, sound again.
    size_t length = std::max({static_cast<size_t>(tileCount()), static_cast<size_t>(skinIdx) + 1, soundLength_});
    std::string next(length, '0');
    for (size_t i = 0; i < length; ++i)
        if (static_cast<int>(i) == skinIdx || IsOwned(static_cast<int>(i))) next[i] = '1';
    skins = next;
    soundLength_ = skins.size();
    engine::PlayerPrefs::SetString(PreferenceKeys::Skins, skins);
}

void SkinShopController::CloseShop() {
    MainUIController::store_opened = false;
    if (closing_) return;
    closing_ = true;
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
