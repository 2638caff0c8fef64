/*
 * Steps through a list of thresholds by exact match: with {3, 8}, a count of 3 returns true and
 * makes 8 the current threshold, while 4 to 7 return false.
 */
#include "game/core/BonusScoreData.h"

#include <cstddef>

bool BonusScoreData::CheckIfReachedBonus(int32_t numOfBonuses) {
    if (CumilativeNumForBonus.empty()) return false;
    // An index outside the list starts again at the first threshold.
    if (nextBonusIndex < 0 || static_cast<std::size_t>(nextBonusIndex) >= CumilativeNumForBonus.size()) nextBonusIndex = 0;
    if (numOfBonuses != CumilativeNumForBonus[static_cast<std::size_t>(nextBonusIndex)]) return false;
    if (static_cast<std::size_t>(nextBonusIndex) < CumilativeNumForBonus.size() - 1) ++nextBonusIndex;
    return true;
}
