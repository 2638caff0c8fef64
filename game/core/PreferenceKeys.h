#pragma once

// Every key the game keeps in the preference store. Markers ("Story", "FirstGame",
// "FirstPenguin") are only written as 1 and then tested for presence.
namespace PreferenceKeys {
inline constexpr const char* HighScore = "HighScore";          // int, 0: best stored score
inline constexpr const char* Coins = "Coins";                  // int, 0: fish owned over all runs
inline constexpr const char* Level = "Level";                  // int, 1: current level
inline constexpr const char* PenguinsSaved = "PenguinsSaved";  // int, 0: never written
inline constexpr const char* Equipped = "Equipped";            // int, 0: the equipped skin's number
inline constexpr const char* Skins = "Skins";                  // string: "1"/"0" per shop skin
inline constexpr const char* Story = "Story";                  // marker
inline constexpr const char* FirstGame = "FirstGame";          // marker
inline constexpr const char* FirstPenguin = "FirstPenguin";    // marker
inline constexpr const char* Vibration = "Vibration";          // int, 1: vibrate at a run's end
inline constexpr const char* MusicVolume = "MusicVolume";      // float, 1
inline constexpr const char* SFXVolume = "SFXVolume";          // float, 1
inline constexpr const char* Language = "Language";            // string: "en", "fr", "pt", "es", "de"
inline constexpr const char* SystemLangTaken = "systemLang_taken";  // string: "yes" once taken
inline constexpr const char* Lang = "lang";                    // string: "en" or "ar"
// The day's best: the best daily run's score and its day, written only at a daily run's end.
inline constexpr const char* DailyBest = "DailyBest";          // int, 0
inline constexpr const char* DailyBestDate = "DailyBestDate";  // string: "YYYY-MM-DD"
// The world leaderboard: the server's address (the window's setting), whether the player takes
// part ("yes", "no"; missing: not asked yet) and the name runs are sent under.
inline constexpr const char* LeaderboardURL = "LeaderboardURL";    // string: http(s)://host[:port]
inline constexpr const char* LeaderboardJoin = "LeaderboardJoin";  // string: "yes" or "no"
inline constexpr const char* LeaderboardName = "LeaderboardName";  // string: 1-16 letters, digits, spaces, _-
}  // namespace PreferenceKeys
