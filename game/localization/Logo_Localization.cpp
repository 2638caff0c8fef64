/*
 * Picks the logo sprite by the index of the stored language.
 */
#include "game/localization/Logo_Localization.h"

#include "game/core/PreferenceKeys.h"
#include "game/core/Languages.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"

void Logo_Localization::Localize() {
    int language = LanguageIndexOfCode(engine::PlayerPrefs::GetString(PreferenceKeys::Language));
    if (language < 0) return;
    // The order must match the language indexes, with one entry for each: index 2 shows Logo_PT.
    const std::shared_ptr<engine::Sprite>* logos[] = {&Logo_EN, &Logo_FR, &Logo_PT, &Logo_ES, &Logo_DE};
    if (auto* image = GetComponent<engine::Image>()) image->sprite = *logos[language];
}
