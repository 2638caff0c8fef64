#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/object/Engine.h"
#include "platform/object/Ref.h"
#include "platform/render/DrawList.h"
#include "platform/text/Font.h"

namespace engine {

class Canvas;
class Graphic;
class Input;
class RectTransform;
class Transform;
struct CanvasNode;
class PointerClickHandler;
class Slider;

// The UI service: keeps the canvases, routes this frame's press to the topmost control under
// the pointer (after the Input service, once the frame's Start calls have run), lets a slider that took the press
// follow the pointer until it is released, lays the canvases out once a frame after LateUpdate
// (and before routing a press, or when UI has appeared since), and gives the headless
// runner its handles on the UI by object name.
class UISystem : public EngineService {
public:
    explicit UISystem(Engine& engine);
    // After the Input service, so this frame's press is known.
    int Order() const override { return PhaseOrder::UI; }
    void OnPhase(FramePhase phase) override;
    void OnComponentDestroyed(Component& component) override;

    // --- canvases ---------------------------------------------------------------------
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Root canvases, bottom first (sortingOrder, then registration order).
    const std::vector<Canvas*>& canvases();
    // Updates every root canvas's layout (see Canvas::UpdateLayout).
    void UpdateLayout();

    // --- taps -------------------------------------------------------------------------
    struct Hit {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        PointerClickHandler* handler = nullptr;  // nearest active handler at or above the graphic
    };
    // The topmost raycast target under a screen point.
    Hit Raycast(Vec2 screenPoint);
    // Hands a press to the control under it; returns whether the press was taken (and so is not
    // a press for the world). The Input phase does this with the frame's press.
    bool RoutePress(Vec2 screenPoint);
    // The slider a held press is dragging, if any.
    Slider* draggedSlider() const { return dragged_.Get(); }

    // --- the runner's handles ---------------------------------------------------------
    // The active UI object with this name, the topmost one if several; null if none.
    SceneObject* FindActive(const std::string& name);
    // Where the object's rectangle centre is on the screen (pixels), after its scale.
    std::optional<Vec2> ScreenCenter(const SceneObject& object);
    // Each returns whether it was done; if not, error says what is wrong.
    // Click: a press on the object's centre, queued for the next Input phase, so it reaches
    // whatever a real tap there would (and is taken from the world the same way).
    bool Click(const std::string& name, std::string& error);
    // Slide: sets the slider on the object as a drag would (its onValueChanged runs).
    bool Slide(const std::string& name, float value, std::string& error);
    // Toggle: flips the toggle on the object (its onValueChanged runs).
    bool Toggle(const std::string& name, std::string& error);
    // What the object shows: a UITextSource's text, else a slider's value, a toggle's "on" /
    // "off", a label's text (as set, tags included). Nothing when it has none of these.
    std::optional<std::string> TextOf(const SceneObject& object) const;

    // Used by labels that have no font of their own.
    void SetDefaultFont(std::shared_ptr<Font> font) { defaultFont_ = std::move(font); }
    const std::shared_ptr<Font>& defaultFont() const { return defaultFont_; }

private:
    void SortCanvases();
    // The handler the press went to (null if none) and whether the press was taken.
    PointerClickHandler* Route(Vec2 screenPoint, bool& taken);
    void FollowDrag(const Input& input);
    Engine& engine_;
    std::vector<Canvas*> registered_;
    std::vector<Canvas*> roots_;
    bool dirty_ = true;
    // UI has appeared since the last layout.
    bool layoutStale_ = true;
    std::shared_ptr<Font> defaultFont_;
    Ref<Slider> dragged_;
};

}  // namespace engine
