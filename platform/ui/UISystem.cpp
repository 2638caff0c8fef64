/*
 * Connects pointer input, canvases and controls. Once per frame phase it refreshes layouts, sends
 * a new press to the topmost graphic's handler, or moves the slider being dragged. Hit tests walk
 * the root canvases and their nodes from last to first, so what is drawn on top is found first.
 * The queries and actions by name, such as Click and Slide, use the same layout data. UpdateLayout
 * refills roots_, the sorted list that the other methods read, so it has to run before they use
 * it.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Quoted.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/RectTransform.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace engine {

namespace {

// A determinant near zero means that the element has no usable area on the screen, and inverting
// the matrix would divide by almost nothing.
bool Invertible(const Affine2& m) { return std::fabs(m.a * m.d - m.b * m.c) > 1e-12f; }

// The nearest active, enabled click handler at or above an object.
PointerClickHandler* HandlerFor(SceneObject* object) {
    // Climbing the parents lets a label or icon inside a button pass its tap on to the button.
    // Disabled handlers are passed over and the climb continues.
    for (SceneObject* o = object; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
        for (auto& c : o->components())
            if (auto* h = c->As<PointerClickHandler>(); h && c->isActiveAndEnabled()) return h;
    return nullptr;
}


// Returns false so that a caller can set the message and leave in one statement.
bool Fail(std::string& error, std::string what) {
    error = std::move(what);
    return false;
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) {
    // A RectTransform that joins has no place yet. The flag makes the next Input phase lay it out,
    // and the structure mark tells its transform that the hierarchy has changed.
    engine.Registry<RectTransform>().onJoin = [this](Component& c) {
        layoutStale_ = true;
        if (SceneObject* o = c.gameObject()) o->transform().MarkLayoutStructure();
    };
    // Made now, not in the middle of a phase: a service created while the engine walks its
    // services would shift this one and have it called twice.
    engine.Service<Input>();
    engine.Service<Screen>();
    engine.Service<RenderSystem>();
}

void UISystem::OnPhase(FramePhase phase) {
    switch (phase) {
        // UI that appeared since the last layout is placed before its Start runs.
        case FramePhase::Input:
            // Skipped when nothing has joined, since the Visibility phase already lays everything
            // out once a frame.
            if (layoutStale_) UpdateLayout();
            break;
        // After the frame's Start calls, so a control's listeners find their components started.
        case FramePhase::InputDelivery: {
            Input& input = engine_.Service<Input>();
            // A press needs no separate layout update, because Route's raycast does one.
            if (input.primaryPressed()) {
                bool taken = false;
                PointerClickHandler* handler = Route(input.pressPosition(), taken);
                // Consuming the press keeps game code from also treating it as a tap on the world.
                if (taken) input.ConsumePress();
                // Only a press that lands on a slider drags it; one that started elsewhere and
                // slides over it does not.
                dragged_ = dynamic_cast<Slider*>(handler);
            } else if (dragged_) {
                UpdateLayout();  // the drag follows the current rects
            }
            // Runs on the press frame too, and does nothing when no slider is held.
            FollowDrag(input);
            break;
        }
        // Once a frame, after LateUpdate: wherever game code moved things during the frame,
        // Transforms and RectTransforms are brought back into step, and drawing uses this.
        case FramePhase::Visibility:
            // This also refills roots_, so the loop below marks the canvases that are active now.
            UpdateLayout();
            if (engine_.drawEnabled())
                for (Canvas* c : roots_) c->freshLayout_ = true;
            break;
        default:
            break;
    }
}

void UISystem::OnComponentDestroyed(Component& component) {
    // Without this, registered_ would keep a pointer to a destroyed canvas.
    if (auto* canvas = component.As<Canvas>()) Unregister(canvas);
}

void UISystem::Register(Canvas* canvas) {
    // Registering twice is harmless: a canvas keeps its first place, which decides ties in sorting
    // order.
    if (std::find(registered_.begin(), registered_.end(), canvas) == registered_.end()) registered_.push_back(canvas);
}

void UISystem::Unregister(Canvas* canvas) {
    registered_.erase(std::remove(registered_.begin(), registered_.end(), canvas), registered_.end());
}

// Refills and returns the shared roots_ vector, so the result changes with the next call. Inactive
// and nested canvases are left out.
const std::vector<Canvas*>& UISystem::canvases() {
    roots_.clear();
    for (Canvas* c : registered_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots_.push_back(c);
    // Stable: equal orders keep registration order, the later one on top.
    for (size_t i = 1; i < roots_.size(); ++i)
        for (size_t j = i; j > 0 && roots_[j - 1]->sortingOrder > roots_[j]->sortingOrder; --j)
            std::swap(roots_[j - 1], roots_[j]);
    return roots_;
}

void UISystem::UpdateLayout() {
    // Cleared before the work, so an element that joins during the layout sets it again for the
    // next Input phase.
    layoutStale_ = false;
    for (Canvas* c : canvases()) c->UpdateLayout();
}

// The first graphic hit ends the search even if it has no handler, so a plain panel covers the
// buttons beneath it. To let taps through, a graphic must have raycastTarget off.
UISystem::Hit UISystem::Raycast(Vec2 screenPoint) {
    UpdateLayout();
    const std::vector<Canvas*>& list = roots_;
    // The index is unsigned, so it is tested before it is decreased. This visits the last element
    // first and stops cleanly at zero, also for an empty list.
    for (size_t ci = list.size(); ci-- > 0;) {
        Canvas* canvas = list[ci];
        const std::vector<CanvasNode>& nodes = canvas->nodes();
        for (size_t i = nodes.size(); i-- > 0;) {
            const CanvasNode& node = nodes[i];
            Affine2 toScreen = canvas->NodeToScreen(node);
            if (!Invertible(toScreen)) continue;  // scaled to nothing
            // The point is brought into the node's own space, so rotated and scaled elements are
            // tested against a plain rectangle.
            Vec2 p = toScreen.Inverse().Apply(screenPoint);
            for (auto& c : node.object->components()) {
                auto* g = c->As<Graphic>();
                if (!g || !g->isActiveAndEnabled() || !g->raycastTarget) continue;
                if (g->HitTest(p, node.canvasRect)) return {g, canvas, HandlerFor(node.object)};
            }
        }
    }
    return {};
}

// Delivers the tap like a real press but starts no slider drag, since only OnPhase sets dragged_.
bool UISystem::RoutePress(Vec2 screenPoint) {
    bool taken = false;
    Route(screenPoint, taken);
    return taken;
}

// Sends the tap to the handler and reports through taken whether the UI keeps the press. The
// returned handler, null if there is none, lets OnPhase see whether a slider was pressed.
PointerClickHandler* UISystem::Route(Vec2 screenPoint, bool& taken) {
    Hit hit = Raycast(screenPoint);
    taken = false;
    if (!hit.graphic) return nullptr;
    // Without a handler, the graphic itself decides whether the world still gets the press.
    taken = hit.graphic->blocksWorldTaps;
    if (hit.handler) {
        hit.handler->OnPointerClick({screenPoint, hit.graphic->gameObject()});
        // A handler keeps the press even if its control is not interactable and ignores the click.
        taken = true;
    }
    return hit.handler;
}

void UISystem::FollowDrag(const Input& input) {
    Slider* slider = dragged_.Get();
    if (!slider) return;
    // The release frame moves it too: the pointer may have gone on before it came up.
    if (input.primaryHeld() || input.primaryReleased()) slider->SetValueFromScreenPoint(input.pointerPosition());
    // Checked after the move, so the release frame still sets the final value before the drag
    // ends.
    if (!input.primaryHeld()) dragged_.Reset();
}

// When several objects share a name, the topmost one is returned, by the same back-to-front walk
// as the raycast. Only objects with a node on an active root canvas can be found.
SceneObject* UISystem::FindActive(const std::string& name) {
    UpdateLayout();
    for (size_t ci = roots_.size(); ci-- > 0;) {
        const std::vector<CanvasNode>& nodes = roots_[ci]->nodes();
        for (size_t i = nodes.size(); i-- > 0;)
            if (nodes[i].object->name() == name) return nodes[i].object;
    }
    return nullptr;
}

std::optional<Vec2> UISystem::ScreenCenter(const SceneObject& object) {
    UpdateLayout();
    Canvas* canvas = Canvas::RootOf(object);
    const CanvasNode* node = canvas ? canvas->FindNode(object) : nullptr;
    // An object without a canvas or a node has no position on the screen.
    if (!node) return std::nullopt;
    return canvas->NodeToScreen(*node).Apply(node->canvasRect.center());
}

// Queues a press at the object's centre rather than calling its handler. The control reacts when
// that press is routed, so true means queued, not clicked.
bool UISystem::Click(const std::string& name, std::string& error) {
    SceneObject* object = FindActive(name);
    if (!object) return Fail(error, "no active UI object named " + Quoted(name));
    if (!HandlerFor(object)) return Fail(error, "UI object " + Quoted(name) + " has no button or other control to click");
    std::optional<Vec2> center = ScreenCenter(*object);
    if (!center) return Fail(error, "UI object " + Quoted(name) + " is not on a canvas");
    Hit hit = Raycast(*center);
    // Handlers are compared, not objects, so hitting the label inside a button counts as hitting
    // the button. If something else lies on top, the click is still sent and goes there, as a real
    // tap would, with a warning in the log.
    if (!hit.graphic || HandlerFor(hit.graphic->gameObject()) != HandlerFor(object)) {
        std::string what = hit.graphic ? Quoted(hit.graphic->gameObject()->name()) : "nothing";
        Log::Warning("UI: a click on " + Quoted(name) + " lands on " + what + " at its centre");
    }
    Input& input = engine_.Service<Input>();
    input.SetPointerPosition(*center);
    input.QueuePress(*center);
    return true;
}

// Sets the value directly, without a press, so a graphic covering the slider does not matter.
// Listeners run before it returns if the value changes.
bool UISystem::Slide(const std::string& name, float value, std::string& error) {
    SceneObject* object = FindActive(name);
    if (!object) return Fail(error, "no active UI object named " + Quoted(name));
    auto* slider = object->GetComponent<Slider>();
    if (!slider || !slider->enabled()) return Fail(error, "UI object " + Quoted(name) + " has no slider");
    // Written as a negated range test so that NaN is refused too.
    if (!(value >= 0 && value <= 1)) return Fail(error, "slider value for " + Quoted(name) + " must be between 0 and 1");
    if (!slider->IsInteractable()) return Fail(error, "slider " + Quoted(name) + " is not interactable");
    slider->SetNormalizedValue(value);
    return true;
}

bool UISystem::Toggle(const std::string& name, std::string& error) {
    SceneObject* object = FindActive(name);
    if (!object) return Fail(error, "no active UI object named " + Quoted(name));
    // The method's own name hides the class here, hence the engine:: prefix.
    auto* toggle = object->GetComponent<engine::Toggle>();
    if (!toggle || !toggle->enabled()) return Fail(error, "UI object " + Quoted(name) + " has no toggle");
    if (!toggle->IsInteractable()) return Fail(error, "toggle " + Quoted(name) + " is not interactable");
    // Goes around OnPointerClick, so it runs the listeners but starts no knob slide.
    toggle->SetIsOn(!toggle->isOn());
    return true;
}

// The order of the checks sets the precedence: a component's own UIText first, then a slider's
// value, a toggle's state and a label's text. Nothing is returned for an object with none of
// these.
std::optional<std::string> UISystem::TextOf(const SceneObject& object) const {
    for (auto& c : object.components())
        if (auto* source = c->As<UITextSource>()) return source->UIText();
    if (auto* slider = object.GetComponent<Slider>()) {
        std::ostringstream out;
        out.precision(6);
        out << (slider->value() == 0 ? 0.0f : slider->value());  // no "-0", as the state lines print it
        return out.str();
    }
    // Reports the stored state, so a toggle with showInverted reads "off" while it is drawn on.
    if (auto* toggle = object.GetComponent<engine::Toggle>()) return std::string(toggle->isOn() ? "on" : "off");
    if (auto* text = object.GetComponent<Text>()) return text->text;
    return std::nullopt;
}

}  // namespace engine
