/*
 * Copies a label's text from the shared table whenever the language event fires, even while the
 * label is hidden.
 */
#include "game/localization/LocalizeText.h"

#include "game/localization/LocalizationManager.h"

void LocalizeText::Awake() { textComponent = GetComponent<engine::Text>(); }

void LocalizeText::OnEnable() {
    if (subscribed_) return;
    LocalizationManager::onLanguageChange.Subscribe(this, &LocalizeText::Localize);
    subscribed_ = true;
}

void LocalizeText::Start() {
    if (LocalizeOnStart) Localize(true);
}

void LocalizeText::OnDestroy() {
    if (subscribed_) LocalizationManager::onLanguageChange.Unsubscribe(this, &LocalizeText::Localize);
    subscribed_ = false;
}

void LocalizeText::Localize(bool /*Force*/) {
    // Uses find because indexing the map would add an empty text for a missing key.
    auto it = LocalizationManager::Fields.find(Key);
    if (it != LocalizationManager::Fields.end() && textComponent) textComponent->text = it->second;
}
