#pragma once
#include <cstdint>

// The stored counts as the game reads them: fish ("Coins"), best score ("HighScore"), level
// ("Level") and the equipped skin ("Equipped"). A stored value the game could never have
// written (negative fish, a negative best, a level below 1 or past kMaxLevel, a skin that does
// not exist, a value that is not a whole number) is damage of that one key: it reads as the
// key's default, the log says so once, and the key is set back to that default so every later
// read agrees. The rest of the store is kept as it is. A missing key reads as its default, as
// always, without a word.
class StoredCounts {
public:
    // Far past any level a player can reach (each level takes longer than the one before), and
    // small enough that the progress goal of level * 2 + 20 stays a whole float.
    static constexpr int32_t kMaxLevel = 1'000'000;
    // Skins 0 to kSkinCount - 1 exist; 0 is owned from the start.
    static constexpr int32_t kSkinCount = 6;

    static int32_t Coins();
    static int32_t HighScore();
    static int32_t Level();
    static int32_t Equipped();

    // A count grown by one step, held at the top instead of wrapping round.
    static int32_t Grown(int32_t count, int32_t by, int32_t top = INT32_MAX);

private:
    static int32_t Read(const char* key, int32_t fallback, int32_t lowest, int32_t highest);
};
