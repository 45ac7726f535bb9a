// The SDL back end's translation of keyboard and mouse events into the game's
// messages, driven through SDL's own event queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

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

// A pad through SDL's own virtual device, as a real one arrives: added, its
// buttons and its stick reported as the game's pad keys.
class SdlGamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        int device =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        EXPECT_TRUE(SDL_IsGameController(device));
        drain();
    }
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(0);
        drain();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // The messages of everything the device reported since the last call.
    using Messages = std::vector<std::pair<MessageKind, Key>>;
    static Messages drain() {
        Messages messages;
        Message message;
        while (pollMessage(&message)) {
            if (message.kind != MsgOther) messages.push_back({message.kind, message.key});
        }
        return messages;
    }
    Messages button(SDL_GameControllerButton which, bool down) {
        SDL_JoystickSetVirtualButton(joystick, which, down ? 1 : 0);
        return drain();
    }
    Messages stick(Sint16 x) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
        return drain();
    }
    SDL_Joystick* joystick = nullptr;
};

TEST_F(SdlGamepadTest, ButtonsArriveAsPadKeys) {
    struct Case {
        SDL_GameControllerButton button;
        Key key;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, KeyPadA},
        {SDL_CONTROLLER_BUTTON_START, KeyPadStart},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyPadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyPadRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        EXPECT_EQ(button(c.button, true), Messages({{MsgKeyDown, c.key}}));
        EXPECT_EQ(button(c.button, false), Messages({{MsgKeyUp, c.key}}));
    }
    // The others mean nothing to the game.
    EXPECT_TRUE(button(SDL_CONTROLLER_BUTTON_B, true).empty());
    EXPECT_TRUE(button(SDL_CONTROLLER_BUTTON_B, false).empty());
}

// Past half its travel the stick leans; it straightens below a third, and a
// swing from side to side between two looks is a release and a press.
TEST_F(SdlGamepadTest, TheStickLeansLikeAHeldKey) {
    using M = Messages;
    EXPECT_EQ(stick(-20000), M({{MsgKeyDown, KeyStickLeft}}));
    EXPECT_EQ(stick(-14000), M()) << "between the marks it stays leaning";
    EXPECT_EQ(stick(-5000), M({{MsgKeyUp, KeyStickLeft}}));
    EXPECT_EQ(stick(14000), M()) << "not yet past half";
    EXPECT_EQ(stick(32767), M({{MsgKeyDown, KeyStickRight}}));
    EXPECT_EQ(stick(-32768), M({{MsgKeyUp, KeyStickRight}, {MsgKeyDown, KeyStickLeft}}));
    EXPECT_EQ(stick(0), M({{MsgKeyUp, KeyStickLeft}}));
}

// A pad unplugged with a button held lets it go: nothing stays held for good.
TEST_F(SdlGamepadTest, UnpluggedThePadLetsGoOfItsButtons) {
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(0);
    Messages messages = drain();
    EXPECT_NE(std::find(messages.begin(), messages.end(), std::pair{MsgKeyUp, KeyPadRight}),
              messages.end());
}
}  // namespace
