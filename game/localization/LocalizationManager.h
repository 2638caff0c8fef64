#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/text/Font.h"

// Handlers of a language change; Force asks labels to apply themselves even if unchanged.
using LanguageChanged = engine::Event<bool>;

// The app's language keeper. The first one made becomes Instance and survives scene loads; a
// later copy removes its whole object. Either way, when made it writes "Language" = "en" if the
// store has none, and reads the stored language into `language`.
class LocalizationManager : public engine::Component {
public:
    static engine::Ref<LocalizationManager> Instance;
    static LanguageChanged onLanguageChange;
    // Texts by key for the key-based labels (LocalizeText); empty unless something fills it.
    static std::map<std::string, std::string> Fields;

    std::shared_ptr<engine::Font> EnglishAsset;
    std::shared_ptr<engine::Font> ArabicAsset;
    std::string language;

    void Awake() override;
};
