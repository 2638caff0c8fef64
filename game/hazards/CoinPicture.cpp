/*
 * Forwards the picture's loss of visibility while the reference still leads to a pickup.
 */
#include "game/hazards/CoinPicture.h"

#include "game/hazards/CoinController.h"

void CoinPicture::OnBecameInvisible() {
    if (CoinController* c = coin.Get()) c->LeftView();
}
