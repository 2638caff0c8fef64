/*
 * Creates the GameManager and AudioManager objects and gives the new GameManager its data. When
 * another GameManager is already live, its data is handed over; otherwise the game state, bonus
 * thresholds, colours, sounds and effect templates are built here. The game state is held by
 * shared pointer, so after the handover both managers read and write the same one.
 */
#include "content/gameplay/GameControl.h"

#include <memory>
#include <string>

#include "content/gameplay/GameplayTemplates.h"
#include "content/gameplay/GameplayValues.h"
#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/object/Engine.h"

namespace content {

void AddGameControl(engine::Engine& e) {
    auto& assets = e.Service<engine::AssetCatalogue>();
    auto* gm = e.CreateObject("GameManager")->AddComponent<GameManager>();
    if (GameManager* live = GameManager::Instance.Get()) {
        gm->gameState = live->gameState;
        gm->_colors = live->_colors;
        gm->_bonuses = live->_bonuses;
        gm->_SFX = live->_SFX;
        gm->_VFX = live->_VFX;
        gm->destroyEffect = live->destroyEffect;
    } else {
        // The score factor is set only on a state created here; a state taken over above keeps the
        // values it already has.
        gm->gameState = std::make_shared<GameState>();
        gm->gameState->_scoreMultiplayer = gameplay::kScoreFactor;
        auto bonuses = std::make_shared<BonusScoreData>();
        bonuses->CumilativeNumForBonus = gameplay::kBonusThresholds;
        gm->_bonuses = bonuses;
        auto colors = std::make_shared<Colors>();
        colors->iceSmallFogColor = {0.78f, 0.92f, 1, 0.4f};
        colors->iceBigFogColor = {0.62f, 0.85f, 1, 0.25f};
        colors->lavaSmallFogColor = {1, 0.55f, 0.2f, 0.4f};
        colors->lavaBigFogColor = {1, 0.35f, 0.12f, 0.25f};
        colors->hitIceLayer = {0.6f, 0.9f, 1, 1};
        colors->hitLavaLayer = {1, 0.4f, 0.1f, 1};
        gm->_colors = colors;
        auto sfx = std::make_shared<SFXData>();
        // Each entry of kFields pairs an asset name with a pointer to a member of SFXData, so the
        // loop loads a clip and stores it in the matching member. A sound added to that table
        // needs no change here.
        for (const SFXData::Field& field : SFXData::kFields)
            (*sfx).*field.clip = assets.Load<engine::AudioClip>(std::string(field.name));
        gm->_SFX = sfx;
        auto vfx = std::make_shared<VFXData>();
        vfx->Player = gameplay::PlayerTemplate();
        vfx->PlayerImpact = gameplay::DeathEffect();
        vfx->WallBreak = gameplay::WallBreakEffect();
        vfx->ObstacleBreak = gameplay::ObstacleBreakEffect();
        vfx->HighScoreVFX = gameplay::HighScoreEffect();
        gm->_VFX = vfx;
        gm->destroyEffect = gameplay::RescueEffect();
    }
    e.CreateObject("AudioManager")->AddComponent<AudioManager>();
}

}  // namespace content
