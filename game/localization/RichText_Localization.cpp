/*
 * Applies the stored language's text and font to a label, looking both up by one language index.
 */
#include "game/localization/RichText_Localization.h"

#include "game/core/PreferenceKeys.h"
#include "game/core/Languages.h"
#include "game/menus/MainUIController.h"
#include "platform/prefs/PreferenceStore.h"

void RichText_Localization::Localize() {
    int language = LanguageIndexOfCode(engine::PlayerPrefs::GetString(PreferenceKeys::Language));
    if (language < 0) return;
    // Kept in language index order: index 3 gives text_ES.
    const std::string* texts[] = {&text_EN, &text_FR, &text_PT, &text_ES, &text_DE};
    // The font goes to Localize_Text, while the text goes to the label on this object; either may
    // be absent without stopping the other.
    if (Localize_Text) {
        if (!kLanguages[static_cast<size_t>(language)].otherFont) {
            if (MainUIController* menu = MainUIController::ins.Get()) Localize_Text->font = menu->Default_Font;
        } else {
            Localize_Text->font = OtherLanguageFont;
        }
    }
    if (auto* label = GetComponent<engine::RichText>()) label->text = *texts[language];
}
