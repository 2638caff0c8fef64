#pragma once
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

// Holds the English/Arabic switch of the basic labels (UI_Localization) for its scene: `lang`
// is read from "lang" once, on this component's first frame ("en" is stored when there is
// none), so a change of "lang" shows from the next scene that brings one. Make it before the
// labels it serves, so its first frame comes before theirs.
class Localize_Manager : public engine::Component {
public:
    static engine::Ref<Localize_Manager> ins;
    static std::string lang;

    void Awake() override;
    void Start() override;
};
