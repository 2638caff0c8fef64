#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

// One tile of the skin shop: a skin's ID (its place in the stored ownership string and the
// value stored under "Equipped") and price in fish. The shop is handed each tile when the tile
// is made and listens to it; a tap tells the shop (onSelected) unless the tile is locked. It
// tells the runner "equipped", "owned" or its price.
class SkinButton : public engine::Component, public engine::PointerClickHandler, public engine::UITextSource {
public:
    int32_t ID = 0;
    float price = 0;
    bool isBought = false;
    bool isEquipped = false;
    bool isLocked = false;
    engine::Ref<engine::SceneObject> buyInfoIcon;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::SceneObject> equippedIcon;
    engine::Ref<engine::Image> previewIcon;
    std::shared_ptr<engine::Sprite> previewIMG;
    // Raised with this tile when an unlocked tile is tapped.
    engine::UIEvent<SkinButton*> onSelected;

    // Worn: the mark shows and "Equipped" is stored.
    void Equip();
    // Taken off: the mark hides; the store is not touched.
    void DeEquip();
    // Owned: the price badge hides.
    void Bought();
    // Bought, then worn.
    void Buy();

    void Awake() override;
    void OnPointerClick(const engine::PointerEventData& event) override;
    std::string UIText() const override;
};
