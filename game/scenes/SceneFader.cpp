/*
 * Drives a full-screen image's alpha from routines that advance once a frame, and loads scenes.
 * Awake starts FadeOut; FadeInToScene starts FadeIn, which hands over to FadeTo once the alpha
 * reaches 0. SetAlpha is the one place that writes the image, and it does nothing without one, so
 * the timing and the load still go ahead.
 */
#include "game/scenes/SceneFader.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

void SceneFader::Awake() { StartRoutine(FadeOut()); }

void SceneFader::SetAlpha(engine::Color color, float t) {
    if (!fadeIMG) return;
    // 8-bit alpha, the fraction dropped.
    float steps = std::clamp(std::trunc(t), 0.0f, 255.0f);
    // For example, 140.6 is cut to 140 and stored as 140/255, about 0.55.
    color.a = steps / 255.0f;
    fadeIMG->color = color;
}

engine::Routine SceneFader::FadeOut() {
    float t = 255;
    engine::Color color = fadeIMG ? fadeIMG->color : engine::Color::Black();
    while (t > 140) {
        // At 60 frames a second each step takes off 4.25, so the loop ends after 28 steps with t
        // at 136.
        t -= 255 * engine::Time::deltaTime();
        SetAlpha(color, t);
        co_await engine::NextFrame{};
    }
}

void SceneFader::FadeInToScene(int sceneIdx) {
    if (fadingIn_) {
        engine::Log::Info("SceneFader: already fading into a scene; ignored");
        return;
    }
    fadingIn_ = true;
    StartRoutine(FadeIn(sceneIdx));
}

engine::Routine SceneFader::FadeIn(int sceneIdx) {
    float t = 180;
    engine::Color color = fadeIMG ? fadeIMG->color : engine::Color::Black();
    while (true) {
        // Tested before the next step, so alpha 0 stays up for a frame before the load begins.
        if (t <= 0) {
            StartRoutine(FadeTo(sceneIdx));
            co_return;
        }
        t = std::clamp(t - 180 * engine::Time::deltaTime(), 0.0f, 180.0f);
        SetAlpha(color, t);
        co_await engine::NextFrame{};
    }
}

engine::Routine SceneFader::FadeTo(int sceneIdx) {
    auto op = engine().Service<engine::SceneManager>().LoadSceneAsync(sceneIdx, engine::LoadSceneMode::Single);
    co_await op;
}

void SceneFader::LoadExtraScene(int sceneIdx) {
    engine().Service<engine::SceneManager>().LoadScene(sceneIdx, engine::LoadSceneMode::Additive);
}

void SceneFader::UnloadExtraScene(int sceneIdx) {
    engine().Service<engine::SceneManager>().UnloadSceneAsync(sceneIdx);
}
