#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/backend/sdl/SdlInput.h"
#include "platform/object/Engine.h"

using namespace engine;

namespace {

class PauseProbe : public Component {
public:
    void OnApplicationPause(bool paused) override { changes.push_back(paused); }
    std::vector<bool> changes;
};

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 1000x1000 window: a 750x1000 play area with bars 125 pixels wide.
        sdlInput.SetGeometry(PlayArea::Fit(1000, 1000), 1, 1);
        sdlInput.SetOutputSize(1000, 1000);
    }
    void Send(const SDL_Event& e) { sdlInput.Handle(e, engine.Service<Input>(), requests); }
    static SDL_Event MouseDown(int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Key(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    Input& input() { return engine.Service<Input>(); }
    Engine engine;
    SdlInput sdlInput;
    WindowRequests requests;
};

TEST_F(SdlInputTest, LeftClickIsThePrimaryPressInScreenPoints) {
    Send(MouseDown(125 + 300, 1000 - 400));
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(input().primaryPressed());
    EXPECT_EQ(input().pointerPosition(), (Vec2{300, 400}));
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(input().primaryPressed());  // one frame only
}

TEST_F(SdlInputTest, IgnoredPresses) {
    Send(MouseDown(50, 500));                        // on the bar
    Send(MouseDown(500, 500, 0, SDL_BUTTON_RIGHT));  // another button
    Send(MouseDown(500, 500, SDL_TOUCH_MOUSEID));    // SDL's mouse copy of a touch
    Send(Key(SDLK_SPACE, true));                     // key repeat
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(input().primaryPressed());
}

TEST_F(SdlInputTest, FirstTouchAndSpacePress) {
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 7;
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    Send(touch);
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(input().primaryPressed());
    EXPECT_EQ(input().pointerPosition(), (Vec2{375, 750}));

    touch.tfinger.fingerId = 8;  // a second finger while the first is down
    Send(touch);
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(input().primaryPressed());

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 125 + 10;
    motion.motion.y = 1000 - 20;
    Send(motion);
    Send(Key(SDLK_SPACE));  // presses where the mouse pointer is
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(input().primaryPressed());
    EXPECT_EQ(input().pointerPosition(), (Vec2{10, 20}));
}

TEST_F(SdlInputTest, BackKeysAndWindowRequests) {
    Send(Key(SDLK_ESCAPE));
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(input().backPressed());
    Send(Key(SDLK_AC_BACK));
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(input().backPressed());

    Send(Key(SDLK_F11));
    EXPECT_TRUE(requests.toggleFullscreen);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_TRUE(requests.quit);
}

TEST_F(SdlInputTest, LosingTheWindowPausesTheAppOnceAndComingBackResumes) {
    auto* probe = engine.CreateObject("probe")->AddComponent<PauseProbe>();
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));  // already in front: nothing to resume
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));  // still the same stay in the background
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(input().appPaused());
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(input().appPaused());
    EXPECT_EQ(probe->changes, (std::vector<bool>{true, false}));
}

}  // namespace
