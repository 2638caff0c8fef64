#pragma once
#include <cstdint>
#include <vector>

// Cumulative near-miss counts at which the bonus value rises by one.
class BonusScoreData {
public:
    int32_t nextBonusIndex = 0;
    // At least one element.
    std::vector<int32_t> CumilativeNumForBonus{1};

    // True when numOfBonuses is the current threshold; then moves on to the next one (the last
    // threshold stays current once reached).
    bool CheckIfReachedBonus(int32_t numOfBonuses);
};
