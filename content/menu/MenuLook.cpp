/*
 * Builds the shared pieces from which the menu screens are put together: labels, sliders,
 * switches, shades, canvases and the objects that outlive a scene. Each builder makes its element
 * through SceneKit, sets it up and hands back a pointer for the caller to wire further, except the
 * few that return nothing. Localised labels go through two steps: a common style, then a component
 * that holds the translations and points back at the label. Nothing is kept here between calls;
 * the click sound looks up its controller at each press.
 */
#include "content/menu/MenuLook.h"

#include "content/gameplay/GameControl.h"
#include "game/localization/ChangeNumFont.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/RichText_Localization.h"
#include "game/localization/UI_Localization.h"
#include "game/menus/MainUIController.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/text/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLayer.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "game/scenes/SceneController.h"
#include "game/scenes/SceneFader.h"

namespace content::menu {

Fonts::Fonts(const SceneKit& kit)
    : latin(kit.Load<engine::Font>("Default_Font")),
      other(kit.Load<engine::Font>("OtherLanguageFont")),
      arabic(kit.Load<engine::Font>("ArabicFont")) {}

namespace {
// Common base of LocalLabel and NumberLabel. It sets no text and no language component, so each
// caller must add its own.
engine::RichText* StyledLabel(SceneKit& kit, const std::string& name, engine::SceneObject* parent,
                              const UIPlace& place, const std::shared_ptr<engine::Font>& font, float size,
                              engine::Color color, engine::TextAnchor alignment) {
    auto* label = kit.Element(name, parent, place)->AddComponent<engine::RichText>();
    label->font = font;
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    // Translations differ in length, so the text may shrink from size down to size * kSmallestFit
    // to stay inside its box.
    label->bestFit = true;
    label->minSize = size * kSmallestFit;
    // Labels often lie on buttons, as in the shop; if they took taps, they would catch presses
    // meant for the button below.
    label->raycastTarget = false;
    return label;
}
}  // namespace

engine::RichText* LocalLabel(SceneKit& kit, const Fonts& fonts, const std::string& name, engine::SceneObject* parent,
                             const UIPlace& place, const Words& words, float size, engine::Color color,
                             engine::TextAnchor alignment) {
    engine::RichText* label = StyledLabel(kit, name, parent, place, fonts.latin, size, color, alignment);
    FollowLanguage(label, words, fonts.other);
    return label;
}

// Split from LocalLabel so that a label made elsewhere can be translated too. Each call adds
// another component, so call it once per label.
void FollowLanguage(engine::RichText* label, const Words& words, const std::shared_ptr<engine::Font>& other) {
    // English stands in the label from the start, matching the latin font it was styled with.
    label->text = words.en;
    auto* local = label->gameObject()->AddComponent<RichText_Localization>();
    local->text_EN = words.en, local->text_FR = words.fr, local->text_PT = words.pt, local->text_ES = words.es,
    local->text_DE = words.de;
    local->Localize_Text = label;
    local->OtherLanguageFont = other;
}

// Leaves the text empty: the caller keeps the returned pointer and has the number written later,
// as the shop does with its prices and purse.
engine::RichText* NumberLabel(SceneKit& kit, const Fonts& fonts, const std::string& name, engine::SceneObject* parent,
                              const UIPlace& place, float size, engine::Color color, engine::TextAnchor alignment) {
    engine::RichText* label = StyledLabel(kit, name, parent, place, fonts.latin, size, color, alignment);
    label->gameObject()->AddComponent<ChangeNumFont>()->Localize_Num = label;
    return label;
}

// Unlike LocalLabel, this carries a font for each of its two texts, because Arabic needs its own.
engine::Text* EnglishArabicLabel(SceneKit& kit, const Fonts& fonts, const std::string& name,
                                 engine::SceneObject* parent, const UIPlace& place, const std::string& english,
                                 const std::string& arabic, float size, engine::Color color) {
    engine::Text* label =
        kit.Label(name, parent, place, english, {.size = size, .color = color, .font = fonts.latin, .bestFit = true});
    auto* local = label->gameObject()->AddComponent<UI_Localization>();
    local->text_EN = english;
    local->text_AR = arabic;
    local->font_EN = fonts.latin;
    local->font_AR = fonts.arabic;
    return label;
}

engine::Slider* VolumeSlider(SceneKit& kit, const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                             float value) {
    engine::Slider* slider = kit.Slider(name, parent, place, {.sprite = "ui/bar_back"}, {.sprite = "ui/bar_fill"}, value);
    // The knob rides the fill's end, so it is wherever the value is, under the finger while
    // it drags.
    const float knob = place.size.y * 1.6f;
    // The parent is the fill, not the slider: anchor x = 1 is the fill's right edge, so the knob
    // moves as the fill grows. A slider 50 high gets a knob of 80.
    kit.Panel(name + "Knob", slider->fillRect.Get()->gameObject(), {.size = {knob, knob}, .anchor = {1, 0.5f}},
              {.sprite = "ui/slider_handle"});
    return slider;
}

engine::Toggle* Switch(SceneKit& kit, const std::string& name, engine::SceneObject* parent, const UIPlace& place) {
    engine::Toggle* toggle =
        kit.Toggle(name, parent, place, {.sprite = "ui/switch_track"}, {.sprite = "ui/switch_track_on"}, place.size);
    // On the lit track, so it is drawn over both tracks.
    const float knob = place.size.y * 0.84f;
    engine::Image* k = kit.Panel(name + "Knob", toggle->graphic.Get()->gameObject(), {.size = {knob, knob}}, {.sprite = "ui/switch_knob"});
    // The toggle needs the knob's transform to slide it. At a height of 100 the knob is 84,
    // leaving 8 above and below.
    toggle->knob = k->rectTransform();
    return toggle;
}

// A null button is ignored. The controller is looked up when the press comes, so a screen may be
// built before it exists; without one the press is silent.
void ClickSound(engine::Button* button) {
    if (!button) return;
    button->onClick.AddListener(*button, [] {
        if (MainUIController* ui = MainUIController::ins.Get()) ui->UIclickSFX();
    });
}

engine::Image* Backdrop(SceneKit& kit, engine::SceneObject* canvas, const std::string& sprite) {
    engine::Image* image = kit.Panel("Backdrop", canvas, UIPlace::Fill(), {.sprite = sprite});
    return image;
}

engine::Image* TapShield(SceneKit& kit, const std::string& name, engine::SceneObject* parent, engine::Color color) {
    engine::Image* shade = kit.Panel(name, parent, UIPlace::Fill(), {.color = color});
    shade->raycastTarget = true;
    // Set beside raycastTarget because a tap can also be meant for the world behind the interface,
    // not just for other elements.
    shade->blocksWorldTaps = true;
    return shade;
}

void AddSurvivors(SceneKit& kit) {
    AddGameControl(kit.engine());
    // Together on one object: a later copy of the language keeper takes its whole object with
    // it, so the scene controller's copy (which removes only itself) leaves no empty object
    // behind among the survivors at every menu visit.
    engine::SceneObject* keepers = kit.Object("SceneControl");
    keepers->AddComponent<SceneController>();
    keepers->AddComponent<LocalizationManager>();
}

engine::SceneObject* FittedCanvas(SceneKit& kit, const std::string& name) {
    engine::SceneObject* canvas = kit.Canvas(name);
    // Expand takes the smaller of the two scale ratios. On 1080x2400 they are 1 and 1.25, so the
    // scale is 1 and 480 units are gained in height.
    canvas->GetComponent<engine::CanvasScaler>()->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    return canvas;
}

// Returning the element lets the call wrap the expression that creates it.
engine::SceneObject* Layer(engine::SceneObject* element, bool partsOverlap) {
    element->AddComponent<engine::LayoutLayer>()->partsOverlap = partsOverlap;
    return element;
}

void AddFader(SceneKit& kit, engine::SceneObject* canvas) {
    // Full alpha at the start, so the scene begins covered and SceneFader has something to fade
    // out.
    engine::Image* overlay = kit.Panel("Fade", canvas, UIPlace::Fill(), {.color = {0.55f, 0.8f, 1, 1}, .sprite = "ui/vignette"});
    overlay->gameObject()->AddComponent<SceneFader>()->fadeIMG = overlay;
}

}  // namespace content::menu
