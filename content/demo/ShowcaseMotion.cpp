/*
 * Animates the showcase each frame and answers its button. Camera, bobbing and bar are computed
 * from unscaled time, so they do not drift with the frame rate; the wall scroll adds up deltaTime,
 * and the fireball counts frames.
 */
#include "content/demo/ShowcaseMotion.h"

#include <cmath>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Maths.h"
#include "platform/object/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content {

namespace {
float Smooth(float x) {
    x = engine::Mathf::Clamp01(x);
    // Eases in and out with no slope at either end: 0.25 gives about 0.16, 0.5 gives 0.5.
    return x * x * (3 - 2 * x);
}
}  // namespace

float ShowcaseMotion::CameraRotationAt(double t) {
    // A 12-second cycle: 4 s upright, 2 s turning over, 4 s upside down, 2 s turning back.
    const double c = std::fmod(t, 12.0);
    if (c < 4) return 0;
    if (c < 6) return 180 * Smooth(static_cast<float>((c - 4) / 2));
    if (c < 10) return 180;
    // Runs on to 360 instead of back to 0, so the camera keeps turning the same way: 11 seconds
    // in, it stands at 270.
    return 180 + 180 * Smooth(static_cast<float>((c - 10) / 2));
}

void ShowcaseMotion::Update() {
    auto& clock = engine().clock();
    const double t = clock.unscaledTime();
    const float dt = clock.deltaTime();
    if (camera) camera->transform()->SetRotation(engine::Maths::Fmod(CameraRotationAt(t), 360.0f));

    for (auto& r : scrolling)
        if (r) r->material().mainTextureOffset.y += dt * 0.38f;

    // Resting heights are recorded before the first bob is added; otherwise each frame's offset
    // would pile onto the last.
    if (baseY_.size() != bobbing.size()) {
        baseY_.clear();
        for (auto& r : bobbing) baseY_.push_back(r ? r->transform()->position().y : 0);
    }
    for (size_t i = 0; i < bobbing.size(); ++i) {
        if (!bobbing[i]) continue;
        engine::Transform& tr = *bobbing[i]->transform();
        const float phase = static_cast<float>(t) * 3 + static_cast<float>(i) * 0.9f;
        tr.SetPosition({tr.position().x, baseY_[i] + 0.12f * engine::Maths::Sin(phase)});
        tr.SetRotation(6 * engine::Maths::Sin(phase * 0.5f));
    }

    if (fireball && clock.frameCount() % 4 == 0) fireball->flipX = !fireball->flipX;

    if (bar) {
        const float fill = 0.5f + 0.5f * engine::Maths::Sin(static_cast<float>(t) * 0.8f);
        bar->fillAmount = fill;
        if (barLabel) barLabel->text = std::to_string(static_cast<int>(std::lround(fill * 100))) + "%";
    }
}

void ShowcaseMotion::OnButton() {
    ++presses_;
    if (buttonLabel) buttonLabel->text = "Pressed " + std::to_string(presses_);
    // The count has already gone up, so one is taken off: with three sounds, press 1 plays entry 0
    // and press 4 plays it again. The empty test also prevents a modulo by zero.
    if (sfx && !buttonSounds.empty())
        sfx->PlayOneShot(buttonSounds[static_cast<size_t>(presses_ - 1) % buttonSounds.size()]);
    engine::Log::Info("Showcase: button pressed " + std::to_string(presses_));
}

}  // namespace content
