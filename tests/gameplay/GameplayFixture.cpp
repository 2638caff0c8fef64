/*
 * Reports whether a movable penguin has finished moving; without a penguin, it has not.
 */
#include "tests/gameplay/GameplayFixture.h"

#include "game/player/PlayerMovement.h"

bool GameplayScene::Resting() {
    engine::SceneObject* p = Player();
    auto* m = p ? p->GetComponent<PlayerMovement>() : nullptr;
    return m && m->canMove && m->isEndOfMovement();
}
