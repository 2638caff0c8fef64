/*
 * Builds scene objects with their components already set, for world scenes, interface screens and
 * templates alike. Each new object comes from Make, which picks its parent. The interface half is
 * layered: Element adds the rectangle, Panel and Label put a picture or text on it, and the
 * controls combine these with a component of their own. What is returned is mostly the component a
 * builder goes on to wire or adjust. Sprites come from the asset catalogue the kit looks up when
 * it is constructed.
 */
#include "content/kit/SceneKit.h"

#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/UISkeleton.h"
#include "platform/skeleton/WorldSkeleton.h"
#include "platform/text/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace content {

// root_ stays null here, so an object made without a parent is created in the scene with no parent
// at all.
SceneKit::SceneKit(engine::Scene& scene)
    : engine_(scene.engine()), assets_(engine_.Service<engine::AssetCatalogue>()), scene_(scene) {}

// The root must already belong to a scene, since root.scene() is dereferenced here to know where
// new objects go.
SceneKit::SceneKit(engine::SceneObject& root)
    : engine_(root.engine()), assets_(engine_.Service<engine::AssetCatalogue>()), scene_(*root.scene()), root_(&root) {}

// An explicit parent wins over root_. Passing null therefore means "under the template's root" in
// a template kit, and that holds for MainCamera, Canvas and Skeleton too, which have no parent
// argument.
engine::SceneObject* SceneKit::Make(const std::string& name, engine::SceneObject* parent) {
    return engine_.CreateObjectIn(scene_, name, parent ? parent : root_);
}

// The one place where a picture's taps are decided: Button, Slider and Toggle pass true for their
// face, while panels, fills and check marks pass false. An empty address leaves the sprite unset
// and only the colour is applied.
engine::Image* SceneKit::AddImage(engine::SceneObject& object, const Look& look, bool takesTaps) {
    auto* image = object.AddComponent<engine::Image>();
    if (!look.sprite.empty()) image->sprite = assets_.Load<engine::Sprite>(look.sprite);
    image->color = look.color;
    image->raycastTarget = takesTaps;
    return image;
}

// --- the world ----------------------------------------------------------------------------

engine::SceneObject* SceneKit::Object(const std::string& name, engine::Vec2 at, engine::SceneObject* parent) {
    engine::SceneObject* o = Make(name, parent);
    // A zero position is not written, so the object keeps the local position it was created with.
    if (at != engine::Vec2{}) o->transform().SetLocalPosition(at);
    return o;
}

engine::Camera* SceneKit::MainCamera(float orthographicSize, engine::Color background) {
    engine::SceneObject* o = Make("Main Camera", nullptr);
    o->SetTag("MainCamera");
    auto* camera = o->AddComponent<engine::Camera>();
    camera->orthographicSize = orthographicSize;
    camera->backgroundColor = background;
    return camera;
}

// The address doubles as the object's name, so two sprites of one address under the same parent
// share a name. The sprite may be null if the load fails, which is why Strip checks it before use.
engine::SpriteRenderer* SceneKit::Sprite(const std::string& address, engine::Vec2 at, float scale, int layer, int order,
                                         engine::SceneObject* parent) {
    engine::SceneObject* o = Make(address, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalScale({scale, scale});
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = assets_.Load<engine::Sprite>(address);
    r->sortingLayer = layer;
    r->sortingOrder = order;
    return r;
}

engine::SpriteRenderer* SceneKit::Strip(const std::string& address, engine::Vec2 at, engine::Vec2 size, int layer) {
    engine::SpriteRenderer* r = Sprite(address, at, 1, layer);
    // The flag sits on the texture, not on this renderer, so whatever else draws with the same
    // texture object is set to repeat as well.
    if (r->sprite && r->sprite->texture) r->sprite->texture->repeat = true;
    r->drawMode = engine::SpriteRenderer::DrawMode::Tiled;
    r->size = size;
    r->SetMaterial(engine::Material::Create(address));
    return r;
}

engine::BoxCollider* SceneKit::Collider(engine::SceneObject& object, engine::Vec2 size, bool trigger,
                                        engine::Vec2 offset) {
    // Size and offset go in as constructor arguments; only the trigger flag is set afterwards.
    auto* collider = object.AddComponent<engine::BoxCollider>(size, offset);
    collider->isTrigger = trigger;
    return collider;
}

engine::ParticleSystem* SceneKit::Particles(const std::string& name, const ParticlePreset& preset, engine::Vec2 at,
                                            float rotation, int layer, engine::SceneObject* parent) {
    engine::SceneObject* o = Make(name, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalRotation(rotation);
    return AddParticles(*o, preset, layer);
}

engine::ParticleSystem* SceneKit::AddParticles(engine::SceneObject& object, const ParticlePreset& preset, int layer) {
    // The particle limit has to be given at creation because ApplyTo does not set it. The sorting
    // layer is not part of a preset either, so it is set here.
    auto* system = object.AddComponent<engine::ParticleSystem>(preset.maxParticles);
    preset.ApplyTo(*system, assets_);
    system->sortingLayer = layer;
    return system;
}

engine::WorldSkeleton* SceneKit::Skeleton(const std::string& name, const std::shared_ptr<engine::SkeletonData>& data,
                                          const std::string& skin, engine::Vec2 at, float scale) {
    // Checked before Make, so missing data leaves no empty object behind. Callers have to expect
    // null.
    if (!data) return nullptr;
    engine::SceneObject* o = Make(name, nullptr);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalScale({scale, scale});
    auto* s = o->AddComponent<engine::WorldSkeleton>();
    s->SetSkeletonData(data, skin);
    return s;
}

// --- the interface ------------------------------------------------------------------------

engine::SceneObject* SceneKit::Canvas(const std::string& name, float matchWidthOrHeight) {
    engine::SceneObject* o = Make(name, nullptr);
    o->AddComponent<engine::RectTransform>();
    o->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = matchWidthOrHeight;
    o->AddComponent<engine::Canvas>();
    return o;
}

// The base of the interface pieces: the rectangle is added and placed before the caller puts an
// image, text or control on the same object.
engine::SceneObject* SceneKit::Element(const std::string& name, engine::SceneObject* parent, const UIPlace& place) {
    engine::SceneObject* o = Make(name, parent);
    place.ApplyTo(*o->AddComponent<engine::RectTransform>());
    return o;
}

engine::Image* SceneKit::Panel(const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                               const Look& look) {
    return AddImage(*Element(name, parent, place), look, false);
}

engine::Text* SceneKit::Label(const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                              const std::string& text, const TextLook& look) {
    auto* label = Element(name, parent, place)->AddComponent<engine::Text>();
    label->text = text;
    label->font = look.font;
    label->fontSize = look.size;
    label->color = look.color;
    label->alignment = look.alignment;
    label->wrap = look.wrap;
    label->bestFit = look.bestFit;
    // Worked out from the design size: a look of size 40 gets a minimum of 28. It is set even when
    // bestFit is off, so bestFit can be turned on later with a fitting minimum.
    label->minSize = look.size * kSmallestFit;
    label->outlineWidth = look.outlineWidth;
    label->outlineColor = look.outlineColor;
    // Labels lie over the faces of buttons, so one that took taps would catch the press meant for
    // the button.
    label->raycastTarget = false;
    return label;
}

// The name is derived from the parent: a button "Play" gets a caption "PlayLabel". Two captions on
// one parent would have the same name.
engine::Text* SceneKit::Caption(engine::SceneObject* parent, const std::string& text, const TextLook& look) {
    return Label(parent->name() + "Label", parent, UIPlace::Fill(), text, look);
}

engine::Button* SceneKit::Button(const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                                 const Look& look, const std::string& caption, const TextLook& captionLook) {
    engine::SceneObject* o = Element(name, parent, place);
    // This image is what a press lands on, so the button needs it even when the look has no
    // sprite. The caption comes after it and lets presses through.
    AddImage(*o, look, true);
    if (!caption.empty()) Caption(o, caption, captionLook);
    return o->AddComponent<engine::Button>();
}

engine::Slider* SceneKit::Slider(const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                                 const Look& back, const Look& fill, float value) {
    engine::SceneObject* o = Element(name, parent, place);
    AddImage(*o, back, true);
    auto* slider = o->AddComponent<engine::Slider>();
    // The fill is stretched over the whole back picture first and then handed to the slider as
    // fillRect, before the starting value is set. It takes no taps, so a press on the filled part
    // still reaches the back picture.
    engine::SceneObject* fillObject = Make(name + "Fill", o);
    auto* fillRect = fillObject->AddComponent<engine::RectTransform>();
    fillRect->Stretch();
    AddImage(*fillObject, fill, false);
    slider->fillRect = fillRect;
    // The starting value is set without raising the change event, as it is no choice of the
    // player's.
    slider->SetValueWithoutNotify(value);
    return slider;
}

engine::Toggle* SceneKit::Toggle(const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                                 const Look& back, const Look& check, engine::Vec2 checkSize, bool on) {
    engine::SceneObject* o = Element(name, parent, place);
    AddImage(*o, back, true);
    auto* toggle = o->AddComponent<engine::Toggle>();
    engine::SceneObject* checkObject = Make(name + "Check", o);
    // Only the size is given; anchors, pivot and position keep the rectangle's defaults. The mark
    // takes no taps, so pressing it counts as pressing the toggle's face.
    checkObject->AddComponent<engine::RectTransform>()->SetSizeDelta(checkSize);
    toggle->graphic = AddImage(*checkObject, check, false);
    // Set quietly, and only for true; for false the toggle keeps the state it was created with.
    if (on) toggle->SetIsOnWithoutNotify(true);
    return toggle;
}

SceneKit::Bar SceneKit::FillBar(const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                                 const Look& back, const Look& fill, engine::Vec2 fillSize, float amount) {
    engine::SceneObject* o = Element(name, parent, place);
    AddImage(*o, back, false);
    // Only size is named in the place, so the other UIPlace defaults centre the fill on the back
    // picture. The object returned is for moving or hiding the whole bar, the image for changing
    // fillAmount.
    engine::Image* bar = Panel(name + "Fill", o, {.size = fillSize}, fill);
    bar->fillAmount = amount;
    return {o, bar};
}

engine::UISkeleton* SceneKit::UISkeleton(const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                                         const std::shared_ptr<engine::SkeletonData>& data, const std::string& skin) {
    // As with Skeleton, null data makes no object and returns null, which callers must check.
    if (!data) return nullptr;
    engine::SceneObject* o = Element(name, parent, place);
    auto* s = o->AddComponent<engine::UISkeleton>();
    s->SetSkeletonData(data, skin);
    return s;
}

}  // namespace content
