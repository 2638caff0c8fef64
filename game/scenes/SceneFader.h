#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"

// The full-screen overlay of a scene. When the scene starts it goes from opaque (alpha 255) to a
// little over half opaque (the first alpha at or below 140) and stays there; before the game
// scene loads, FadeInToScene runs its alpha from 180 to 0 over one second and then loads the
// scene. Alphas are 8-bit steps with the fraction dropped; only the alpha changes. All on game
// time, so a fade stands still while the time scale is 0.
class SceneFader : public engine::Component {
public:
    engine::Ref<engine::Image> fadeIMG;

    // Fades, then replaces the open scenes with sceneIdx. A second call while a fade into a
    // scene is already under way is ignored, so a double tap on the play button loads the game
    // once.
    void FadeInToScene(int sceneIdx);
    // Opens a scene over the open ones at the end of this frame.
    void LoadExtraScene(int sceneIdx);
    // Starts closing an added scene.
    void UnloadExtraScene(int sceneIdx);

    engine::Routine FadeOut();
    engine::Routine FadeIn(int sceneIdx);
    engine::Routine FadeTo(int sceneIdx);

    // A fade into a scene has been asked for.
    bool fadingIn() const { return fadingIn_; }

    void Awake() override;

private:
    void SetAlpha(engine::Color color, float t);
    bool fadingIn_ = false;
};
