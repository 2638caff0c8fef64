#include "game/hud/ReviveOffer.h"

#include <string>

#include "game/core/DailySession.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/StoredCounts.h"
#include "game/hud/GameUIController.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"

void ReviveOffer::Awake() {
    if (engine::Text* label = priceText.Get()) label->text = std::to_string(price);
}

void ReviveOffer::OnEnable() {
    if (subscribed_) return;
    GameManager::END_EVENT.Subscribe(this, &ReviveOffer::RunEnded);
    subscribed_ = true;
}

void ReviveOffer::OnDestroy() {
    if (!subscribed_) return;
    GameManager::END_EVENT.Unsubscribe(this, &ReviveOffer::RunEnded);
    subscribed_ = false;
}

bool ReviveOffer::CanOffer() const {
    // A daily run starts the same for everyone: no revive bought with fish stored before it.
    return GameManager::canRevive && !DailySession::active() && price >= 0 && StoredCounts::Coins() >= price;
}

void ReviveOffer::RunEnded() {
    // The end of a run is raised while it is being processed; the second raise, after a revived
    // run ends, comes in the game-over state and offers nothing.
    offered_ = false;
    if (GameManager::GAME_STATE() != eGameState::preEnd || !CanOffer()) return;
    offered_ = true;
    GameManager::REVIVE_AD_EVENT.Raise();
}

void ReviveOffer::Take() {
    GameUIController* ui = hud.Get();
    engine::SceneObject* button = ui ? ui->WatchAdButton.Get() : nullptr;
    // A tap that lands as the offer runs out, or a second tap, buys nothing.
    if (!ui || !offered_ || !button || !button->activeInHierarchy() || GameManager::GAME_STATE() != eGameState::gameOver ||
        !CanOffer())
        return;
    offered_ = false;
    engine::PlayerPrefs::SetInt(PreferenceKeys::Coins, StoredCounts::Coins() - price);
    ui->Revive();
    if (engine::SceneObject* countdown = resumeCountdown.Get()) countdown->SetActive(true);
}
