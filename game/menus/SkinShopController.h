#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Text.h"

class SkinButton;

// The skin shop, an extra scene over the main menu. Skin 0 is owned from the start; other skins
// are bought with the stored fish; exactly one is worn. Ownership is stored under "Skins", one
// character per skin ID ('1' owned), the worn skin under "Equipped", the fish under "Coins".
//
// A stored "Skins" shorter than the shop's list reads the missing places as not owned and is
// extended by the next purchase. A longer one, or one with a character other than '0' and '1',
// is read as far as it is sound, with one log line; a purchase then writes back what was read
// (a longer sound string keeps its tail, for skins this shop does not show).
class SkinShopController : public engine::Component {
public:
    engine::Ref<engine::SceneObject> PanelToAnimate;
    // Child 0 grows in; its child 0 shows the skin's picture.
    engine::Ref<engine::SceneObject> ConfirmBuyScreen;
    // Child 0 grows in.
    engine::Ref<engine::SceneObject> NoCurrencyScreen;
    engine::Ref<engine::Text> mainCurrencyText;
    engine::Ref<engine::Text> buyScreenPriceText;
    std::string skins;
    int32_t equipped = 0;
    int32_t currency = 0;
    // Tiles in the order they were handed over (the scene hands them over before the shop wakes).
    std::vector<engine::Ref<SkinButton>> skinButtons;
    engine::Ref<SkinButton> selectedSkin;
    engine::Ref<SkinButton> selectedSkinToBuy;
    // Raised after a purchase has lowered the fish.
    static engine::Event<> CURRENCY_CHANGE;
    static engine::Ref<SkinShopController> ins;

    static constexpr float kPanelSeconds = 0.25f;
    static constexpr float kNoCurrencySeconds = 1;

    void Awake() override;
    void Start() override;

    // Takes a tile into the shop's list and listens to its taps; the scene hands each tile over
    // when it makes it.
    void Subscribe(SkinButton* button);
    // Wear an owned skin, offer to buy one the fish cover (a price equal to the fish is
    // enough), or say there are not enough fish. Nothing for the worn tile.
    void OnSkinSelected(SkinButton* button);
    void ShowBuyPanel();
    void ShowNoCurrencyPanel();
    void RemovePanel();
    // Pays the price with its fraction dropped, owns and wears the skin, stores it all.
    void Buy();
    void SaveSkins(int skinIdx);
    void LoadSkins();
    // Shrinks the panel and then unloads the shop scene. Asking again while it closes does
    // nothing more.
    void CloseShop();

    // Whether skin `id` is owned: skin 0 always is; any other when its own place in the stored
    // string is '1' (a place that is missing or holds anything else reads as not owned).
    bool IsOwned(int id) const;

private:
    int tileCount() const { return static_cast<int>(skinButtons.size()); }
    void ReadSkins();
    void GrowIn(engine::SceneObject* screen, float seconds, std::function<void()> then = {});
    bool closing_ = false;
};
