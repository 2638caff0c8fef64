#pragma once
#include <memory>
#include <string>

#include "content/kit/SceneKit.h"
#include "platform/core/Math.h"

namespace engine {
class Button;
class Font;
class RichText;
class Slider;
class Toggle;
}  // namespace engine

namespace content::menu {

// A text in the five interface languages, in the language table's order.
struct Words {
    std::string en, fr, pt, es, de;
};

// The menus' colours.
inline constexpr engine::Color kSnow{0.95f, 0.98f, 1, 1};
inline constexpr engine::Color kIce{0.62f, 0.86f, 1, 1};
inline constexpr engine::Color kInk{0.06f, 0.14f, 0.27f, 1};
inline constexpr engine::Color kGold{1, 0.84f, 0.3f, 1};
inline constexpr engine::Color kDim{0.02f, 0.06f, 0.14f, 0.72f};
inline constexpr engine::Color kDeepSea{0.03f, 0.09f, 0.2f, 1};

// The two fonts of the language table, and the Arabic one.
struct Fonts {
    std::shared_ptr<engine::Font> latin;  // Default_Font: English
    std::shared_ptr<engine::Font> other;  // OtherLanguageFont: French, Portuguese, Spanish, German
    std::shared_ptr<engine::Font> arabic;
    explicit Fonts(const SceneKit& kit);
};

// Makes a styled label show `words` in the stored language (RichText_Localization), in `other`
// for the four languages after English.
void FollowLanguage(engine::RichText* label, const Words& words, const std::shared_ptr<engine::Font>& other);

// A styled label that shows `words` in the stored language (RichText_Localization).
engine::RichText* LocalLabel(SceneKit& kit, const Fonts& fonts, const std::string& name, engine::SceneObject* parent,
                             const UIPlace& place, const Words& words, float size, engine::Color color = kSnow,
                             engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A label of numbers whose font follows the language (ChangeNumFont).
engine::RichText* NumberLabel(SceneKit& kit, const Fonts& fonts, const std::string& name, engine::SceneObject* parent,
                              const UIPlace& place, float size, engine::Color color = kSnow,
                              engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A basic label with an English and an Arabic text (UI_Localization).
engine::Text* EnglishArabicLabel(SceneKit& kit, const Fonts& fonts, const std::string& name,
                                 engine::SceneObject* parent, const UIPlace& place, const std::string& english,
                                 const std::string& arabic, float size, engine::Color color = kSnow);
// A volume slider with a knob at the value's end.
engine::Slider* VolumeSlider(SceneKit& kit, const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                             float value);
// An on/off switch whose knob slides to the side it shows, over a track that lights up when on.
engine::Toggle* Switch(SceneKit& kit, const std::string& name, engine::SceneObject* parent, const UIPlace& place);
// Plays the menu's click when the button is pressed (the menu's own operations that already
// click are not given one).
void ClickSound(engine::Button* button);
// A full-screen picture behind a page.
engine::Image* Backdrop(SceneKit& kit, engine::SceneObject* canvas, const std::string& sprite);
// A full-screen shade that takes every tap, so nothing beneath it can be pressed.
engine::Image* TapShield(SceneKit& kit, const std::string& name, engine::SceneObject* parent, engine::Color color = kDim);
// The app's survivors: game controller and audio, scene controller, language keeper. Every
// scene the app may start in brings them; the first copies stay.
void AddSurvivors(SceneKit& kit);
// A canvas on which the whole 1080x1920 reference screen fits at every shape: a tall phone
// gains room above and below, a desktop's 3:4 at the sides.
engine::SceneObject* FittedCanvas(SceneKit& kit, const std::string& name);
// Marks an element as a layer (engine::LayoutLayer): a pop-up, or with partsOverlap a drawing
// of several pieces, that is meant to lie over what is around it. Returns the element.
engine::SceneObject* Layer(engine::SceneObject* element, bool partsOverlap = false);
// The overlay every start-up and menu scene fades from: a frosty vignette.
void AddFader(SceneKit& kit, engine::SceneObject* canvas);

}  // namespace content::menu
