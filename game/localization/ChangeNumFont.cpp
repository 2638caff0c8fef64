/*
 * Reads the stored language anew on each call, so the label's font follows a change without any
 * event.
 */
#include "game/localization/ChangeNumFont.h"

#include "game/core/PreferenceKeys.h"
#include "game/core/Languages.h"
#include "game/menus/MainUIController.h"
#include "platform/prefs/PreferenceStore.h"

void ChangeNumFont::ChangeLang() {
    int language = LanguageIndexOfCode(engine::PlayerPrefs::GetString(PreferenceKeys::Language));
    MainUIController* menu = MainUIController::ins.Get();
    // A negative index has no entry in kLanguages, so it must be turned away before the lookup.
    if (language < 0 || !menu || !Localize_Num) return;
    Localize_Num->font = kLanguages[static_cast<size_t>(language)].otherFont ? menu->OtherLanguageFont : menu->Default_Font;
}
