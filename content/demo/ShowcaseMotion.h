#pragma once
#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class AudioSource;
class Camera;
class Image;
class SpriteRenderer;
class Text;
struct AudioClip;
}  // namespace engine

namespace content {

// Drives the showcase: turns the camera over and back (as the reversed power mode does),
// flickers the fireball, fills and empties the bar, scrolls the walls' textures, bobs the penguins, and answers the
// button with a sound and a new label.
class ShowcaseMotion : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;
    std::vector<engine::Ref<engine::SpriteRenderer>> scrolling;
    std::vector<engine::Ref<engine::SpriteRenderer>> bobbing;
    // Mirrored every fourth frame, as the penguin's fireball look flickers.
    engine::Ref<engine::SpriteRenderer> fireball;
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::Text> buttonLabel;
    engine::Ref<engine::Text> barLabel;
    engine::Ref<engine::AudioSource> sfx;
    std::vector<std::shared_ptr<const engine::AudioClip>> buttonSounds;

    void Update() override;
    void OnButton();
    int presses() const { return presses_; }

    // The camera's turn at real time t: upright, turning over, upside down, turning back.
    static float CameraRotationAt(double t);

private:
    std::vector<float> baseY_;
    int presses_ = 0;
};

}  // namespace content
