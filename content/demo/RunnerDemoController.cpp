/*
 * Turns each input into a change in the preference store, a sound or a device call. Start restores
 * the click count and starts the music, Update polls taps and the back key, and the On methods are
 * called by the scene's controls. Sources, label and device are tested before use, so a count is
 * stored even when nothing can be heard or shown.
 */
#include "content/demo/RunnerDemoController.h"

#include <climits>
#include <string>

#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace content {

namespace {

// Stored counts are outside input (a --pref, an edited store): one at the int limit stays there.
int CountedOnce(int count) { return count < INT_MAX ? count + 1 : count; }

void CountStored(const char* key) { engine::PlayerPrefs::SetInt(key, CountedOnce(engine::PlayerPrefs::GetInt(key, 0))); }

}  // namespace

void RunnerDemoController::Start() {
    // Read before ShowCount, so the label carries on from the stored total: with 7 stored it shows
    // "clicks 7", and the next press stores 8.
    clicks_ = engine::PlayerPrefs::GetInt("DemoClicks", 0);
    ShowCount();
    if (music) music->Play();
    // Through the catalogue's asynchronous path, so a run shows when it completes.
    engine().Service<engine::AssetCatalogue>().LoadAssetsAsync<engine::AudioClip>(
        "sfx", [](const std::shared_ptr<engine::AudioClip>&) {
            // The callback captures nothing, so a late call does not depend on this component
            // still existing.
            CountStored("DemoClipsLoaded");
        });
}

void RunnerDemoController::Update() {
    engine::Input& input = engine().Service<engine::Input>();
    if (input.primaryPressedForWorld()) {
        CountStored("DemoTaps");
        // From the seeded source, so --seed shows in the run.
        engine::PlayerPrefs::SetInt("DemoRoll", engine().random().Range(0, 1000000));
        if (sfx) sfx->PlayOneShot(jumpClip);
    }
    if (input.backPressed())
        if (engine::Device* device = engine::Device::Current()) device->Quit();
}

void RunnerDemoController::OnApplicationPause(bool paused) {
    // Only the way into the background counts; the call on return changes nothing.
    if (paused) CountStored("DemoPauses");
}

void RunnerDemoController::OnButton() {
    // The member is the working copy and the store follows it, whereas taps are read back from the
    // store each time.
    clicks_ = CountedOnce(clicks_);
    engine::PlayerPrefs::SetInt("DemoClicks", clicks_);
    ShowCount();
    if (sfx) sfx->PlayOneShot(clickClip);
}

void RunnerDemoController::OnSlider(float value) {
    if (music) music->SetVolume(value);
    engine::PlayerPrefs::SetFloat("DemoMusic", value);
}

void RunnerDemoController::OnToggle(bool on) {
    engine::PlayerPrefs::SetInt("DemoToggle", on ? 1 : 0);
    if (on)
        if (engine::Device* device = engine::Device::Current()) device->Vibrate(40);
}

void RunnerDemoController::OnLink() {
    if (engine::Device* device = engine::Device::Current()) device->OpenURL(kAddress);
}

void RunnerDemoController::ShowCount() {
    if (counter) counter->text = "clicks " + std::to_string(clicks_);
}

}  // namespace content
