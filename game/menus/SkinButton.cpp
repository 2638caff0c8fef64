/*
 * Keeps one tile's owned and worn state in step with its icons and passes taps on to its
 * listeners. Charging the fish and storing ownership are left to SkinShopController.
 */
#include "game/menus/SkinButton.h"

#include "game/core/PreferenceKeys.h"
#include "game/menus/PriceText.h"
#include "platform/prefs/PreferenceStore.h"

void SkinButton::Awake() {
    if (priceText) priceText->text = PriceText(price);
    // Keeps the icon's sprite for the shop's buy panel to show.
    if (previewIcon) previewIMG = previewIcon->sprite;
    if (equippedIcon) equippedIcon->SetActive(false);
}

void SkinButton::OnPointerClick(const engine::PointerEventData&) {
    if (!isLocked) onSelected.Invoke(this);
}

void SkinButton::Equip() {
    // Other tiles are not touched: the caller takes off the worn one first.
    isEquipped = true;
    if (equippedIcon) equippedIcon->SetActive(true);
    engine::PlayerPrefs::SetInt(PreferenceKeys::Equipped, ID);
}

void SkinButton::DeEquip() {
    isEquipped = false;
    if (equippedIcon) equippedIcon->SetActive(false);
}

void SkinButton::Bought() {
    isBought = true;
    if (buyInfoIcon) buyInfoIcon->SetActive(false);
}

void SkinButton::Buy() {
    Bought();
    Equip();
}

std::string SkinButton::UIText() const {
    // Tested before isBought, so a tile that is both reads as "equipped".
    if (isEquipped) return "equipped";
    if (isBought) return "owned";
    return PriceText(price);
}
