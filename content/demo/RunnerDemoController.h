#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace content {

// Drives the runner's demo scene: every kind of input the runner can send has a visible,
// stored or audible effect, so a script can check that each one arrived.
//   world tap: "DemoTaps" + 1, a random "DemoRoll", the jump sound
//   button: "DemoClicks" + 1, the counter's text, the click sound
//   slider: music volume and "DemoMusic"
//   toggle: "DemoToggle", a vibration when on
//   link button: opens an address
//   back key: quits
//   background: "DemoPauses" counts the times the app went to the background
//   start: music, and every "sfx" clip through an asynchronous catalogue load ("DemoClipsLoaded")
class RunnerDemoController : public engine::Component {
public:
    engine::Ref<engine::Text> counter;
    engine::Ref<engine::AudioSource> music;
    engine::Ref<engine::AudioSource> sfx;
    std::shared_ptr<const engine::AudioClip> clickClip;
    std::shared_ptr<const engine::AudioClip> jumpClip;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void OnButton();
    void OnSlider(float value);
    void OnToggle(bool on);
    void OnLink();

    static constexpr const char* kAddress = "https://example.org/penguin-shaft";

private:
    void ShowCount();
    int clicks_ = 0;
};

}  // namespace content
