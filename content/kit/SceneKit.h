#pragma once
#include <memory>
#include <string>

#include "content/kit/ParticlePreset.h"
#include "content/kit/UIPlace.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/Math.h"
#include "platform/object/Ref.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/UIEvent.h"

namespace engine {
class BoxCollider;
class Button;
class Camera;
class Engine;
class Font;
class Image;
class ParticleSystem;
class Scene;
class SceneObject;
class Slider;
class SpriteRenderer;
class Text;
class Toggle;
class UISkeleton;
class WorldSkeleton;
class SkeletonData;
}  // namespace engine

namespace content {

// How a label looks. A null font is the UI's default font.
struct TextLook {
    float size = 40;
    engine::Color color = engine::Color::White();
    std::shared_ptr<engine::Font> font;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    bool wrap = true;
    // Shrinks a text that does not fit, down to kSmallestFit of its size (then it wraps at spaces).
    bool bestFit = false;
    // A rim around the glyphs (canvas units; 0 for none), for text over the moving play field.
    float outlineWidth = 0;
    engine::Color outlineColor{0, 0, 0, 1};
};
// The smallest a best-fit label gets, as a share of its design size: smaller stops being read.
inline constexpr float kSmallestFit = 0.7f;

// How a control's face looks: a sprite from the catalogue tinted by color, or without an
// address a plain coloured rectangle.
struct Look {
    engine::Color color = engine::Color::White();
    std::string sprite;
};

// What every scene builder and template needs, so a builder reads as a layout: what is where,
// with which values. It builds into the scene it is given (or under a template's root); every
// object it makes takes part in the scene's wake-up as usual. Pictures, panels and labels do
// not take taps, so a press goes through them to the control beneath. Listen() wires a UI
// event to a component's method through a weak handle.
class SceneKit {
public:
    explicit SceneKit(engine::Scene& scene);
    // For a template: objects without a parent go under root.
    explicit SceneKit(engine::SceneObject& root);

    engine::Engine& engine() const { return engine_; }
    engine::AssetCatalogue& assets() const { return assets_; }
    template <class T>
    std::shared_ptr<T> Load(const std::string& address) const {
        return assets_.Load<T>(address);
    }

    // --- the world ------------------------------------------------------------------------
    engine::SceneObject* Object(const std::string& name, engine::Vec2 at = {}, engine::SceneObject* parent = nullptr);
    // The view, named "Main Camera" and tagged "MainCamera".
    engine::Camera* MainCamera(float orthographicSize, engine::Color background);
    // A sprite from the catalogue on an object of the same name.
    engine::SpriteRenderer* Sprite(const std::string& address, engine::Vec2 at, float scale = 1, int layer = 0,
                                   int order = 0, engine::SceneObject* parent = nullptr);
    // A sprite whose texture repeats along size and can scroll (its own material).
    engine::SpriteRenderer* Strip(const std::string& address, engine::Vec2 at, engine::Vec2 size, int layer = 0);
    engine::BoxCollider* Collider(engine::SceneObject& object, engine::Vec2 size, bool trigger = false,
                                  engine::Vec2 offset = {});
    // An effect from a preset; rotation turns the emitter's cone (0 points up).
    engine::ParticleSystem* Particles(const std::string& name, const ParticlePreset& preset, engine::Vec2 at,
                                      float rotation = 0, int layer = 0, engine::SceneObject* parent = nullptr);
    // The same effect on an object of one's own (a template's root).
    engine::ParticleSystem* AddParticles(engine::SceneObject& object, const ParticlePreset& preset, int layer = 0);
    // A skeleton from the catalogue in the world; null (and named on the log) if it is missing.
    engine::WorldSkeleton* Skeleton(const std::string& name, const std::shared_ptr<engine::SkeletonData>& data,
                                    const std::string& skin, engine::Vec2 at, float scale = 1);

    // --- the interface --------------------------------------------------------------------
    // A screen canvas scaled from the 1080x1920 reference screen (see CanvasScaler).
    engine::SceneObject* Canvas(const std::string& name, float matchWidthOrHeight = 0);
    // An empty UI element.
    engine::SceneObject* Element(const std::string& name, engine::SceneObject* parent, const UIPlace& place);
    // A rectangle or picture that does not take taps.
    engine::Image* Panel(const std::string& name, engine::SceneObject* parent, const UIPlace& place, const Look& look);
    engine::Text* Label(const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                        const std::string& text, const TextLook& look);
    // A label filling its parent, named after it with "Label" added.
    engine::Text* Caption(engine::SceneObject* parent, const std::string& text, const TextLook& look);
    // A button with an optional caption (see Caption).
    engine::Button* Button(const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                           const Look& look, const std::string& caption = {}, const TextLook& captionLook = {});
    // A slider with a fill that follows its value (named name + "Fill").
    engine::Slider* Slider(const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                           const Look& back, const Look& fill, float value);
    // A toggle with a check mark of checkSize in its middle (named name + "Check").
    engine::Toggle* Toggle(const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                           const Look& back, const Look& check, engine::Vec2 checkSize, bool on = false);
    // A bar: a back picture and a fill picture (named name + "Fill") of fillSize in its middle
    // whose fillAmount shows progress.
    struct Bar {
        engine::SceneObject* object;
        engine::Image* fill;
    };
    Bar FillBar(const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                           const Look& back, const Look& fill, engine::Vec2 fillSize, float amount = 1);
    // A skeleton drawn in the interface, its feet at the element's pivot.
    engine::UISkeleton* UISkeleton(const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                                   const std::shared_ptr<engine::SkeletonData>& data, const std::string& skin);

    // Runs owner.method(args...) on every raise while owner lives.
    template <class C, class... Args>
    static void Listen(engine::UIEvent<Args...>& event, C& owner, void (C::*method)(Args...)) {
        event.AddListener(owner, [target = engine::Ref<C>(&owner), method](Args... args) {
            if (C* o = target.Get()) (o->*method)(args...);
        });
    }

private:
    engine::SceneObject* Make(const std::string& name, engine::SceneObject* parent);
    engine::Image* AddImage(engine::SceneObject& object, const Look& look, bool takesTaps);

    engine::Engine& engine_;
    engine::AssetCatalogue& assets_;
    engine::Scene& scene_;
    engine::SceneObject* root_ = nullptr;
};

}  // namespace content
