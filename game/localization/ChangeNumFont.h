#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/RichText.h"

// Gives a label (typically of numbers) the menu's font for the stored language, every frame:
// the default font for English, the other font for the other four. Does nothing without a
// MainUIController (its fonts live there) or for an unknown code.
class ChangeNumFont : public engine::Component {
public:
    engine::Ref<engine::RichText> Localize_Num;

    void ChangeLang();
    void Update() override { ChangeLang(); }
};
