#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/device/Device.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"

// An engine with scenes registered from lambdas, an in-memory preference store and the headless
// device, stepped at 60 frames a second.
class SceneFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60;

    void Register(int number, const std::string& name, std::function<void()> build = {}) {
        scenes().Register(number, name, [build](engine::Scene&) {
            if (build) build();
        });
    }
    engine::SceneManager& scenes() { return engine.Service<engine::SceneManager>(); }
    engine::PreferenceStore& prefs() { return engine.Service<engine::PreferenceStore>(); }
    engine::HeadlessDevice& device() { return *engine.Service<engine::DeviceService>().headless(); }

    std::vector<int> Open() {
        std::vector<int> out;
        for (int i = 0; i < scenes().sceneCount(); ++i) out.push_back(scenes().GetSceneAt(i)->buildIndex());
        return out;
    }
    int MainScene() { return scenes().GetActiveScene() ? scenes().GetActiveScene()->buildIndex() : -1; }
    void Frame() { engine.RunFrame(kStep); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until the main scene is `number` (at most `limit`); returns how many ran.
    int FramesUntilMain(int number, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (MainScene() == number) return i;
        }
        return -1;
    }

    engine::Engine engine;
};
