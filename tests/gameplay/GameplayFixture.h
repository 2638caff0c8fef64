/*
 * Supplies the gameplay tests with an engine, scene loading, frame stepping and a simulated tap.
 * SetUp registers the scenes that StartRun loads, and after that the game advances as a test calls
 * Frame or Frames. Game state is partly static, so it is reset on both sides of a test.
 */
#pragma once
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "game/core/GameManager.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"

// The real gameplay scene on a headless engine, stepped at 60 frames a second.
class GameplayScene : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetClassFields();
        engine.Service<engine::Screen>().SetSize(1080, 1920);
        engine.Service<engine::Input>();
        engine.Service<engine::UISystem>();
        // The seed is read here, so a derived fixture must change it before this runs.
        engine.random().Seed(seed);
        content::RegisterScenes(engine.Service<engine::SceneManager>());
    }
    void TearDown() override { GameManager::ResetClassFields(); }

    // Opens scene 5 and runs until the penguin has entered and rests on the ice side.
    void StartRun(bool firstGameDone = true) {
        if (firstGameDone) engine::PlayerPrefs::SetInt("FirstGame", 1);
        engine.Service<engine::SceneManager>().LoadSceneNow(5);
        // Gives up after 200 frames, about 3.3 seconds, without reporting a failure.
        for (int i = 0; i < 200 && !Resting(); ++i) Frame();
    }
    void Frame() { engine.RunFrame(1.0 / 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Tap() { engine.Service<engine::Input>().QueuePress({540, 500}); }
    // Null until a GameManager exists and has let a penguin in.
    engine::SceneObject* Player() { return GameManager::Instance ? GameManager::Instance->_player.Get() : nullptr; }
    bool Resting();

    uint64_t seed = 7;
    engine::Engine engine;
};
