#pragma once
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Text.h"

namespace content {

class SceneKit;
namespace menu {
struct Fonts;
}

// The pop-up that asks once whether to send runs to the world lists, under a generated name the
// player can change with a tap (another generated one) or type (a tap on the name empties it and
// the platform's keyboard comes up; Enter or an answer ends it; only characters a name may hold
// are taken, at most PlayerNames::kMaxLength, and a name left empty goes back to the last one). On the records page (always) it asks whenever the question was
// never answered; on the menu it asks only once a finished run is held for the answer, so the
// first run is what brings it. It appears once the world board is enabled (at once on the desktop,
// when the page's server has said so in the browser), popping in as the menu's pop-ups do. One
// asks at a time: the records page's takes over from the menu's beneath it, which asks again
// if the page closes unanswered.
class JoinAsk : public engine::Component {
public:
    engine::SceneObject* join = nullptr;   // the pop-up with its shade
    engine::SceneObject* panel = nullptr;  // what pops in
    engine::Ref<engine::Text> joinName;
    bool always = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reroll();
    void Answer(bool yes);
    // Typing into the name, from a tap on it.
    void Edit();
    bool editing() const { return editing_; }
    const std::string& name() const { return name_; }

private:
    bool Wanted() const;
    void Hide();
    void StopEditing();
    void Type();
    void ShowName();
    bool shown_ = false;
    bool editing_ = false;
    std::string name_;
    std::string before_;  // the name when typing began, for a name typed away to nothing
};

namespace menu {
// Builds the pop-up (JoinPopup, JoinName, JoinReroll, JoinYes, JoinNo) over canvas, hidden.
JoinAsk* BuildJoinPopup(SceneKit& kit, const Fonts& fonts, engine::SceneObject* canvas, bool always);
}  // namespace menu

}  // namespace content
