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
    Send(Key(SDLK_SPACE));  // nor does the space bar in the middle of a touch
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(input().primaryPressed());
    EXPECT_TRUE(input().primaryHeld());

    touch.type = SDL_FINGERUP;
    touch.tfinger.fingerId = 7;
    Send(touch);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 125 + 10;
    motion.motion.y = 1000 - 20;
    Send(motion);
    Send(Key(SDLK_SPACE));  // presses and releases where the mouse pointer is
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(input().primaryPressed());
    EXPECT_TRUE(input().primaryReleased());
    EXPECT_FALSE(input().primaryHeld());
    EXPECT_EQ(input().pointerPosition(), (Vec2{10, 20}));
}

// While a field wants typing, typed text, Backspace (repeating as it is held) and Enter reach
// the frame and the space bar is a character, not a press; while none does, typing is dropped.
TEST_F(SdlInputTest, TypingReachesAFieldThatWantsItAndSpaceIsThenACharacter) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "Zo\xc3\xab ", sizeof text.text.text);
    Send(text);
    Send(Key(SDLK_BACKSPACE));
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(input().typedText(), "");
    EXPECT_EQ(input().backspacesTyped(), 0);

    input().SetTextWanted(true);
    Send(text);
    Send(Key(SDLK_SPACE));
    Send(Key(SDLK_BACKSPACE));
    Send(Key(SDLK_BACKSPACE, true));
    Send(Key(SDLK_RETURN));
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(input().typedText(), "Zo\xc3\xab ");
    EXPECT_EQ(input().backspacesTyped(), 2);
    EXPECT_TRUE(input().enterTyped());
    EXPECT_FALSE(input().primaryPressed());
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(input().typedText(), "");  // one frame only
    EXPECT_FALSE(input().enterTyped());

    input().SetTextWanted(false);
    Send(Key(SDLK_SPACE));
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(input().primaryPressed());
}

TEST_F(SdlInputTest, AHeldMouseButtonOrFingerDragsThePointer) {
    // Each event is a window point (the play area starts 125 pixels in) or, for a touch, the
    // same point as a fraction of the 1000x1000 window.
    struct Case {
        const char* name;
        Uint32 down, motion, up;
    };
    const Case cases[] = {
        {"mouse", SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP},
        {"finger", SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto event = [&](Uint32 type, int x, int y) {
            SDL_Event e{};
            e.type = type;
            if (type == SDL_FINGERDOWN || type == SDL_FINGERMOTION || type == SDL_FINGERUP) {
                e.tfinger.fingerId = 3;
                e.tfinger.x = static_cast<float>(x) / 1000;
                e.tfinger.y = static_cast<float>(y) / 1000;
            } else if (type == SDL_MOUSEMOTION) {
                e.motion.x = x;
                e.motion.y = y;
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = x;
                e.button.y = y;
            }
            return e;
        };
        Send(event(c.down, 125 + 100, 1000 - 500));
        engine.RunFrame(1.0 / 60);
        EXPECT_TRUE(input().primaryPressed());
        EXPECT_TRUE(input().primaryHeld());

        Send(event(c.motion, 125 + 200, 1000 - 500));
        Send(event(c.motion, 125 + 300, 1000 - 600));
        engine.RunFrame(1.0 / 60);
        EXPECT_FALSE(input().primaryPressed());
        EXPECT_TRUE(input().primaryHeld());
        EXPECT_EQ(input().pointerPosition(), (Vec2{300, 600}));

        // Onto the bar beside the play area and up there: still the same drag, and it ends.
        Send(event(c.motion, 50, 1000 - 600));
        Send(event(c.up, 40, 1000 - 600));
        engine.RunFrame(1.0 / 60);
        EXPECT_TRUE(input().primaryReleased());
        EXPECT_FALSE(input().primaryHeld());
        EXPECT_EQ(input().pointerPosition(), (Vec2{-85, 600}));

        // A press that started on the bar is no drag, and its up releases nothing.
        Send(event(c.down, 50, 500));
        Send(event(c.motion, 500, 500));
        engine.RunFrame(1.0 / 60);
        EXPECT_FALSE(input().primaryHeld());
        Send(event(c.up, 500, 500));
        engine.RunFrame(1.0 / 60);
        EXPECT_FALSE(input().primaryReleased());
    }
}

TEST_F(SdlInputTest, LosingFocusOrGoingToTheBackgroundEndsAHeldPress) {
    for (Uint8 away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        Send(MouseDown(500, 500));
        engine.RunFrame(1.0 / 60);
        Send(Window(away));  // the button's up goes to another window
        engine.RunFrame(1.0 / 60);
        EXPECT_TRUE(input().primaryReleased()) << int(away);
        EXPECT_FALSE(input().primaryHeld());
        Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
        Send(Window(SDL_WINDOWEVENT_RESTORED));
        Send(MouseDown(600, 500));  // and the next press is a press again
        engine.RunFrame(1.0 / 60);
        EXPECT_TRUE(input().primaryHeld());
        SDL_Event up = MouseDown(600, 500);
        up.type = SDL_MOUSEBUTTONUP;
        Send(up);
        engine.RunFrame(1.0 / 60);
    }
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

TEST_F(SdlInputTest, MinimisingPausesTheAppOnceAndComingBackResumesButFocusAloneDoesNot) {
    auto* probe = engine.CreateObject("probe")->AddComponent<PauseProbe>();
    Send(Window(SDL_WINDOWEVENT_SHOWN));  // already in front: nothing to resume
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(input().appPaused()) << "another window in front is not the background";
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    Send(Window(SDL_WINDOWEVENT_HIDDEN));  // still the same stay in the background
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(input().appPaused());
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(input().appPaused()) << "focus on a minimised window does not bring it back";
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    Send(Window(SDL_WINDOWEVENT_SHOWN));
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(input().appPaused());
    EXPECT_EQ(probe->changes, (std::vector<bool>{true, false}));
}


// A browser page put out of sight (another tab, the phone locked) is the app going to the
// background, and as the browser sends it only once, it must not need a focus change as well.
TEST_F(SdlInputTest, AHiddenPagePausesTheAppAndShowingItResumes) {
    auto* probe = engine.CreateObject("probe")->AddComponent<PauseProbe>();
    Send(Window(SDL_WINDOWEVENT_HIDDEN));
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(input().appPaused());
    Send(Window(SDL_WINDOWEVENT_SHOWN));
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(input().appPaused());
    EXPECT_EQ(probe->changes, (std::vector<bool>{true, false}));
}

}  // namespace
