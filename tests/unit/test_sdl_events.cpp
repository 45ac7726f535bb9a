// The SDL back end's translation of keyboard and mouse events into the game's
// messages, driven through SDL's own event queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/events.h"

namespace {
static_assert(KeyEscape == 27, "keyDown is indexed by virtual-key code, and Escape is 27");

class SdlEventTest : public ::testing::Test {
protected:
    // The event queue alone: no window and no display needed.
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
    void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

    // The message the game gets for one event pushed on an empty queue.
    static Message translate(const SDL_Event& event) {
        SDL_Event copy = event;
        EXPECT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
        Message message{MsgOther, KeyA};
        EXPECT_TRUE(pollMessage(&message));
        Message none;
        EXPECT_FALSE(pollMessage(&none)) << "one event gives one message";
        return message;
    }
    static SDL_Event keyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event event = {};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        return event;
    }
};

TEST_F(SdlEventTest, KeysTheGameHasNamesForKeepTheirNames) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, KeyEscape},
        {SDLK_a, KeyA},
        {SDLK_m, static_cast<Key>('M')},
        {SDLK_z, KeyZ},
        {SDLK_0, Key0},
        {SDLK_9, Key9},
        {SDLK_SPACE, KeySpace},
        {SDLK_RETURN, KeyReturn},
        {SDLK_BACKSPACE, KeyBackspace},
        {SDLK_TAB, KeyTab},
        {SDLK_LEFT, KeyLeft},
        {SDLK_UP, KeyUp},
        {SDLK_RIGHT, KeyRight},
        {SDLK_DOWN, KeyDown},
        // Down and up all the same, but with no name the game could read.
        {SDLK_F1, KeyNone},
        {SDLK_LSHIFT, KeyNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl));
        Message down = translate(keyEvent(SDL_KEYDOWN, c.sdl));
        EXPECT_EQ(down.kind, MsgKeyDown);
        EXPECT_EQ(down.key, c.key);
        Message up = translate(keyEvent(SDL_KEYUP, c.sdl));
        EXPECT_EQ(up.kind, MsgKeyUp);
        EXPECT_EQ(up.key, c.key);
    }
}

// System keys belong to the window system: with either Alt held, or F10,
// neither the press nor the release reaches the game.
TEST_F(SdlEventTest, AltCombinationsAndF10NeverReachTheGame) {
    struct Case {
        SDL_Keycode sdl;
        Uint16 mod;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, KMOD_LALT},         {SDLK_ESCAPE, KMOD_RALT}, {SDLK_F4, KMOD_LALT},
        {SDLK_a, KMOD_LALT | KMOD_SHIFT}, {SDLK_F10, KMOD_NONE},    {SDLK_F10, KMOD_SHIFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << SDL_GetKeyName(c.sdl) << " mod " << c.mod);
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            Message message = translate(keyEvent(type, c.sdl, c.mod));
            EXPECT_EQ(message.kind, MsgOther);
            EXPECT_EQ(message.key, KeyNone);
        }
    }
    // Shift and Control are not system keys.
    EXPECT_EQ(translate(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_LCTRL | KMOD_SHIFT)).kind,
              MsgKeyDown);
}

TEST_F(SdlEventTest, OnlyTheLeftButtonIsAButtonMessage) {
    struct Case {
        Uint32 type;
        Uint8 button;
        MessageKind kind;
    };
    const Case cases[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, MsgLeftButtonDown},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, MsgLeftButtonUp},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, MsgOther},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, MsgOther},
    };
    for (const Case& c : cases) {
        SDL_Event event = {};
        event.type = c.type;
        event.button.button = c.button;
        EXPECT_EQ(translate(event).kind, c.kind) << "button " << int(c.button);
    }
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    EXPECT_EQ(translate(quit).kind, MsgQuit);
}
}  // namespace
