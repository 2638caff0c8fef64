/*
 * Gives UI tests a live engine with an opened scene and one canvas, then lets them build elements
 * under it, queue input and collect what the canvas submits for drawing. A derived fixture that
 * overrides SetUp must call this one first, because Element falls back to canvasObject as the
 * parent and Draw goes through canvas. Draw submits the canvas without running a frame, while
 * TapAt runs one, and both act on the same engine.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISystem.h"

// A scene with one canvas scaled from the 1080x1920 reference screen, and helpers to add
// elements and draw.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine.OpenScene(0, "ui", false);
        canvasObject = engine.CreateObject("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        scaler = canvasObject->AddComponent<engine::CanvasScaler>();
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }

    engine::SceneObject* Element(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchorMin,
                                 engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position,
                                 engine::Vec2 size) {
        engine::SceneObject* o = engine.CreateObject(name, parent ? parent : canvasObject);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return o;
    }
    // A centred square image of the given size.
    engine::Image* Box(const std::string& name, engine::Vec2 position, float side, engine::SceneObject* parent = nullptr) {
        auto* o = Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {side, side});
        return o->AddComponent<engine::Image>();
    }

    engine::UISystem& ui() { return engine.Service<engine::UISystem>(); }
    engine::Input& input() { return engine.Service<engine::Input>(); }
    void SetScreen(int w, int h) { engine.Service<engine::Screen>().SetSize(w, h); }

    // The returned reference is to the shared list, which the next Draw clears and refills. Copy
    // the items before drawing again if two results are to be compared.
    const engine::DrawList& Draw() {
        list.Clear();
        canvas->SubmitOverlay(list);
        return list;
    }
    // Screen rectangle of one axis-aligned quad.
    static engine::Rect Bounds(const engine::DrawItem& item) {
        // Takes corner 0 as the minimum and corner 2 as the opposite one: (50, 100) and (350, 200)
        // give {50, 100, 300, 100}.
        return {item.corners[0].x, item.corners[0].y, item.corners[2].x - item.corners[0].x,
                item.corners[2].y - item.corners[0].y};
    }
    // Runs a frame with a press at a screen point.
    void TapAt(engine::Vec2 p) {
        // Queued before the frame runs, so that this frame can handle the press.
        input().QueuePress(p);
        engine.RunFrame(1.0 / 60);
    }

    engine::Engine engine;
    engine::SceneObject* canvasObject = nullptr;
    engine::CanvasScaler* scaler = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::DrawList list;
};

// Evaluates actual once, so a call with side effects can be passed.
#define EXPECT_RECT_NEAR(actual, ex, ey, ew, eh, tol) \
    do {                                               \
        engine::Rect r_ = (actual);                    \
        EXPECT_NEAR(r_.x, ex, tol);                    \
        EXPECT_NEAR(r_.y, ey, tol);                    \
        EXPECT_NEAR(r_.width, ew, tol);                \
        EXPECT_NEAR(r_.height, eh, tol);               \
    } while (0)
