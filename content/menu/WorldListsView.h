#pragma once
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/RectTransform.h"
#include "platform/object/Ref.h"
#include "platform/ui/Text.h"

namespace content {

// The world lists on the records page: three tabs (the player's own records, "World" and
// "Today"), the shown list's ten rows with a Watch button each, its state (loading, offline,
// refused with the reason), the player's place and a run's refusal said once. It draws from
// content::WorldBoard whenever that changes; the tabs only exist with a server. While the front
// end is still finding out whether there is one (WorldBoard::pending), the page shows its title
// and the player's own rows, and the tabs come once the board is enabled. The lists are asked
// for when the page opens, and again when a tab is shown after kStaleSeconds.
class WorldListsView : public engine::Component {
public:
    struct Row {
        engine::SceneObject* object = nullptr;
        engine::Ref<engine::Text> place, name, score;
    };
    enum class Tab { Mine, World, Today };

    engine::SceneObject* mine = nullptr;   // the player's own rows and buttons
    engine::SceneObject* lists = nullptr;  // the world list's rows and states
    engine::SceneObject* loading = nullptr;
    engine::SceneObject* offline = nullptr;
    engine::SceneObject* refused = nullptr;
    engine::SceneObject* empty = nullptr;
    engine::Ref<engine::Text> reason;
    engine::SceneObject* placeLine = nullptr;
    engine::Ref<engine::Text> placeValue;
    engine::SceneObject* refusal = nullptr;  // a run's refusal, over the page's top
    engine::SceneObject* trophy = nullptr;   // hidden under the refusal
    engine::Ref<engine::Text> refusalText;
    engine::SceneObject* title = nullptr;    // shown instead of the tabs until the board is enabled
    engine::SceneObject* tabs[3] = {};
    engine::SceneObject* tabMarks[3] = {};
    // The page's close button, and where it stands on the player's own tab: beside Watch there,
    // centred on a world list (which has no Watch of its own below it).
    engine::RectTransform* close = nullptr;
    float closeXOnMine = 0;
    std::vector<Row> rows;

    void Start() override;
    void Update() override;
    void Show(Tab tab);
    void Watch(int row);

    static constexpr double kStaleSeconds = 30;

private:
    void Enable();
    void Ask();
    void Draw();
    bool enabled_ = false;
    Tab tab_ = Tab::Mine;
    int seen_ = -1;
    std::vector<long long> ids_;
};

}  // namespace content
