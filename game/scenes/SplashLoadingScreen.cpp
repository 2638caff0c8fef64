#include "game/scenes/SplashLoadingScreen.h"

#include <algorithm>
#include <cstdio>

#include "game/core/PreferenceKeys.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "game/core/SceneIndexes.h"

void SplashLoadingScreen::Start() {
    slider = GetComponent<engine::Image>();
    int idx = engine::PlayerPrefs::HasKey(PreferenceKeys::Story) ? ToIndex(SceneIndexes::MAIN_MENU) : ToIndex(SceneIndexes::STORY);
    StartRoutine(LoadScene(idx));
}

engine::Routine SplashLoadingScreen::LoadScene(int idx) {
    auto op = engine().Service<engine::SceneManager>().LoadSceneAsync(idx, engine::LoadSceneMode::Single);
    op->allowSceneActivation = false;
    // The fill is the game time spent over the fill time. Summed in double and read as full
    // within a hair of the end, so 300 steps of 1/60 s fill it on the 300th step rather than
    // leaving a rounding crumb for a 301st.
    double elapsed = 0;
    float p = 0;
    while (!op->isDone()) {
        elapsed += engine().clock().deltaTimeExact();
        double fraction = elapsed / kFillSeconds;
        p = fraction >= 1 - 1e-9 ? 1.0f : std::clamp(static_cast<float>(fraction), 0.0f, 1.0f);
        if (slider) slider->fillAmount = p;
        if (op->progress() >= 0.9f && p == 1) op->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}

std::string SplashLoadingScreen::UIText() const {
    char text[16];
    std::snprintf(text, sizeof text, "%.4g", slider ? static_cast<double>(slider->fillAmount) : 0.0);
    return text;
}
