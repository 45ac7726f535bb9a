// The XInput pad: which DLL is loaded, and how its state becomes the pad's
// keys, with the DLLs and the pad stood in for.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/xinput_pad.h"

namespace {
// The finder's stand-in: the libraries it was asked for, and the one that has
// XInputGetState (none when empty).
std::vector<std::string> asked;
std::string present;
XInputState padState;
bool padThere;
uint32_t padUser;
int lookups;

uint32_t fakeGetState(uint32_t user, XInputState* state) {
    ++lookups;
    if (!padThere || user != padUser) return 1167;  // ERROR_DEVICE_NOT_CONNECTED
    *state = padState;
    return 0;
}

void* fakeFind(const char* library, const char* entry) {
    asked.push_back(std::string(library) + ":" + entry);
    return present == library ? reinterpret_cast<void*>(fakeGetState) : nullptr;
}

TEST(XInputLoading, TheNewestLibraryThereIsTaken) {
    struct Case {
        const char* present;
        std::vector<std::string> asked;
        bool found;
    };
    const Case cases[] = {
        {"xinput1_4.dll", {"xinput1_4.dll:XInputGetState"}, true},
        {"xinput1_3.dll", {"xinput1_4.dll:XInputGetState", "xinput1_3.dll:XInputGetState"}, true},
        {"xinput9_1_0.dll",
         {"xinput1_4.dll:XInputGetState", "xinput1_3.dll:XInputGetState",
          "xinput9_1_0.dll:XInputGetState"},
         true},
        {"",
         {"xinput1_4.dll:XInputGetState", "xinput1_3.dll:XInputGetState",
          "xinput9_1_0.dll:XInputGetState"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.present);
        asked.clear();
        present = c.present;
        XInputGetStateFunction found = loadXInput(fakeFind);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(found == fakeGetState, c.found);
        EXPECT_EQ(found == nullptr, !c.found);
    }
}

using Messages = std::vector<std::pair<MessageKind, Key>>;

struct PadWatchTest : testing::Test {
    PadWatch watch{};
    uint32_t now = 1000;
    void SetUp() override {
        padState = {};
        padThere = true;
        padUser = 0;
        lookups = 0;
    }
    Messages look(uint32_t later = PAD_LOOK_MS) {
        now += later;
        Message out[PAD_MESSAGES_MAX];
        int count = watchPad(&watch, fakeGetState, now, out);
        Messages messages;
        for (int i = 0; i < count; ++i) messages.push_back({out[i].kind, out[i].key});
        return messages;
    }
};

TEST_F(PadWatchTest, ButtonsArriveAsPadKeys) {
    struct Case {
        uint16_t button;
        Key key;
    };
    const Case cases[] = {
        {XINPUT_BUTTON_A, KeyPadA},
        {XINPUT_BUTTON_START, KeyPadStart},
        {XINPUT_BUTTON_DPAD_LEFT, KeyPadLeft},
        {XINPUT_BUTTON_DPAD_RIGHT, KeyPadRight},
    };
    EXPECT_EQ(look(), Messages());
    for (const Case& c : cases) {
        padState.gamepad.buttons = c.button;
        EXPECT_EQ(look(), Messages({{MsgKeyDown, c.key}})) << c.button;
        EXPECT_EQ(look(), Messages()) << "held: no repeat";
        padState.gamepad.buttons = 0;
        EXPECT_EQ(look(), Messages({{MsgKeyUp, c.key}})) << c.button;
    }
    // The other buttons (B is 0x2000) mean nothing to the game.
    padState.gamepad.buttons = 0x2000;
    EXPECT_EQ(look(), Messages());
    // Two at once, and a change of both in one look: releases first.
    padState.gamepad.buttons = XINPUT_BUTTON_A | XINPUT_BUTTON_DPAD_LEFT;
    EXPECT_EQ(look(), Messages({{MsgKeyDown, KeyPadA}, {MsgKeyDown, KeyPadLeft}}));
    padState.gamepad.buttons = XINPUT_BUTTON_DPAD_RIGHT;
    EXPECT_EQ(look(),
              Messages({{MsgKeyUp, KeyPadA}, {MsgKeyUp, KeyPadLeft}, {MsgKeyDown, KeyPadRight}}));
}

TEST_F(PadWatchTest, TheStickLeansLikeAHeldKey) {
    const std::pair<int16_t, Messages> steps[] = {
        {-20000, {{MsgKeyDown, KeyStickLeft}}},
        {-14000, {}},  // between the marks it stays leaning
        {-5000, {{MsgKeyUp, KeyStickLeft}}},
        {14000, {}},  // not yet past half
        {32767, {{MsgKeyDown, KeyStickRight}}},
        {-32768, {{MsgKeyUp, KeyStickRight}, {MsgKeyDown, KeyStickLeft}}},
        {0, {{MsgKeyUp, KeyStickLeft}}},
    };
    for (const auto& [x, messages] : steps) {
        padState.gamepad.thumbLX = x;
        EXPECT_EQ(look(), messages) << x;
    }
}

TEST_F(PadWatchTest, UnpluggedThePadLetsGoAndIsSoughtEveryTwoSeconds) {
    padState.gamepad.buttons = XINPUT_BUTTON_DPAD_RIGHT;
    padState.gamepad.thumbLX = 30000;
    look();
    padThere = false;
    EXPECT_EQ(look(), Messages({{MsgKeyUp, KeyPadRight}, {MsgKeyUp, KeyStickRight}}));
    // Asking for an absent pad is slow: the four users only every two seconds.
    lookups = 0;
    EXPECT_EQ(look(PAD_SEARCH_MS - 1), Messages());
    EXPECT_EQ(lookups, 0);
    padThere = true;
    padUser = 2;  // plugged in again, as the third pad
    padState.gamepad.buttons = XINPUT_BUTTON_A;
    padState.gamepad.thumbLX = 0;
    EXPECT_EQ(look(1), Messages({{MsgKeyDown, KeyPadA}}));
    EXPECT_EQ(lookups, 3);
    // Once there it is looked at every few milliseconds, and only it.
    lookups = 0;
    EXPECT_EQ(look(PAD_LOOK_MS - 1), Messages());
    EXPECT_EQ(lookups, 0);
    look(1);
    EXPECT_EQ(lookups, 1);
}

TEST(PadWatch, WithoutXInputNothingHappens) {
    PadWatch watch{};
    Message out[PAD_MESSAGES_MAX];
    EXPECT_EQ(watchPad(&watch, nullptr, 5000, out), 0);
}
}  // namespace
