/*
 * Switches the layer's sprite, material, fog colours and sparks between a heat look and an ice
 * look. Each power mode event goes through ChangeLavaToIce, which either starts the timed ice
 * routine or restores heat at once. The routine restores heat when its time is up and then clears
 * the power mode.
 */
#include "game/hazards/EdgeLayersController.h"

#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

void EdgeLayersController::Awake() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    GameManager::GAME_POWER_EVENT.Subscribe(this, &EdgeLayersController::ChangeLavaToIce);
    subscribed_ = true;
}

void EdgeLayersController::OnDestroy() {
    if (subscribed_) GameManager::GAME_POWER_EVENT.Unsubscribe(this, &EdgeLayersController::ChangeLavaToIce);
    subscribed_ = false;
}

// An inactive layer goes to heat even in IceCavePortal, because the timed routine is started only
// on an active object.
void EdgeLayersController::ChangeLavaToIce() {
    if (GameManager::GAME_POWER_MODE() == eGamePowerMode::IceCavePortal && gameObject()->activeInHierarchy())
        StartRoutine(StopIn());
    else
        RevertToNormal();
}

// Changes to ice before its first wait and back to heat after it, whatever the mode is by then.
engine::Routine EdgeLayersController::StopIn() {
    ChangeToIce();
    co_await engine::Seconds{10};
    RevertToNormal();
    // The mode has to be read before the next line clears it. If it is None already, the end sound
    // is left out.
    if (GameManager::GAME_POWER_MODE() != eGamePowerMode::None) AudioManager::Play(&SFXData::PowerUpEnd);
    GameManager::GAME_POWER_MODE(eGamePowerMode::None);
}

void EdgeLayersController::ChangeToIce() {
    ice_ = true;
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) {
        r->sprite = iceLayerSprite;
        r->SetMaterial(iceLayerMaterial);
        r->flipX = true;
    }
    // The fog colours come from the controller's colour set; without a controller or a set the fog
    // keeps its colour, while sprite, material and sparks still change.
    if (GameManager* gm = GameManager::Instance.Get())
        if (gm->_colors) {
            if (auto* fog = smallFogEFX.Get()) fog->startColor = gm->GAME_COLORS().iceSmallFogColor;
            if (auto* fog = bigFogEFX.Get()) fog->startColor = gm->GAME_COLORS().iceBigFogColor;
        }
    if (auto* sparks = SparksEFX.Get()) sparks->Stop();
}

// Can run when the layer shows heat already, since every mode other than IceCavePortal leads here,
// so repeating it must do no harm.
void EdgeLayersController::RevertToNormal() {
    ice_ = false;
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) {
        r->sprite = heatLayerSprite;
        r->SetMaterial(heatLayerMaterial);
        r->flipX = false;
    }
    if (GameManager* gm = GameManager::Instance.Get())
        if (gm->_colors) {
            if (auto* fog = smallFogEFX.Get()) fog->startColor = gm->GAME_COLORS().lavaSmallFogColor;
            if (auto* fog = bigFogEFX.Get()) fog->startColor = gm->GAME_COLORS().lavaBigFogColor;
        }
    // Sparks that are still playing are left alone, so a repeated call doesn't start them again.
    if (auto* sparks = SparksEFX.Get())
        if (!sparks->isPlaying()) sparks->Play();
}
