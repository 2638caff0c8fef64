#pragma once
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Text.h"

// A label localized by key: on a language change (and on its first frame when LocalizeOnStart)
// it shows LocalizationManager::Fields[Key], and keeps its text when the key is not there.
class LocalizeText : public engine::Component {
public:
    engine::Ref<engine::Text> textComponent;
    std::string Key;
    bool LocalizeOnStart = true;

    void Localize(bool Force);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Subscribed once, however often the label is shown and hidden: the pair is enable / destroy.
    bool subscribed_ = false;
};
