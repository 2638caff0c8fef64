/*
 * Measures the sprite at scale 1 and divides the camera's view size by that to get the scale that
 * fills it.
 */
#include "game/hazards/ScaleSpriteToFillOrthographicCamera.h"

#include "game/core/Vector3Extensions.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Renderer.h"

void ScaleSpriteToFillOrthographicCamera::Awake() {
    if (!camToMatch || !camToMatch->orthographic) return;
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) return;
    engine::Transform& t = *transform();
    // WorldBounds includes the current scale, so a scale left on would distort the division below.
    t.SetLocalScale({1, 1});
    engine::Rect bounds = renderer->WorldBounds();
    float H = 2 * camToMatch->orthographicSize;
    float W = H * camToMatch->aspect();
    Vector3 s = Vector3Extensions::ComponentDivide({W, H, 0}, {bounds.width, bounds.height, 0});
    if (scaleType == ScaleToScreen::FullScreen) {
        t.SetLocalScale({s.x, s.y});
        return;
    }
    t.SetLocalScale({s.x / 2, s.y});
    // A view 8 wide puts the half's centre at x -2 or 2.
    t.SetPosition({scaleType == ScaleToScreen::LeftSide ? -W / 4 : W / 4, 0});
}
