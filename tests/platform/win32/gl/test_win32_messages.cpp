// The Windows back end's window procedure: which window messages become the
// game's messages. Each is sent straight to the procedure of the game window,
// as the system does, so neither the keyboard nor TranslateMessage is involved.
#include <gtest/gtest.h>

#include "gl_window.h"
#include "platform/events.h"
#include "platform/win32/win32.h"

namespace {
class Win32MessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGlWindow();
        drain();
    }

    // Whatever the game would still get: anything but MsgOther is a fault of
    // the message sent before.
    static void expectNothingForTheGame() {
        Message message;
        for (int i = 0; i < 256 && pollMessage(&message); ++i) {
            EXPECT_EQ(message.kind, MsgOther);
            EXPECT_EQ(message.key, KeyNone);
        }
    }
    static void drain() {
        Message message;
        for (int i = 0; i < 256 && pollMessage(&message); ++i) {
        }
    }
    static Message translate(UINT kind, WPARAM wParam, LPARAM lParam = 0) {
        SendMessageA(gameWindowHandle(), kind, wParam, lParam);
        Message message{MsgOther, KeyA};
        EXPECT_TRUE(pollMessage(&message));
        return message;
    }
};

TEST_F(Win32MessageTest, KeysTheGameHasNamesForKeepTheirVirtualKeyCodes) {
    struct Case {
        WPARAM virtualKey;
        Key key;
    };
    const Case cases[] = {
        {VK_ESCAPE, KeyEscape},
        {'A', KeyA},
        {'M', static_cast<Key>('M')},
        {'Z', KeyZ},
        {'0', Key0},
        {'9', Key9},
        {VK_SPACE, KeySpace},
        {VK_RETURN, KeyReturn},
        {VK_BACK, KeyBackspace},
        {VK_TAB, KeyTab},
        {VK_LEFT, KeyLeft},
        {VK_UP, KeyUp},
        {VK_RIGHT, KeyRight},
        {VK_DOWN, KeyDown},
        // Down and up all the same, but with no name the game could read.
        {VK_F1, KeyNone},
        {VK_SHIFT, KeyNone},
        {VK_NUMPAD5, KeyNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "virtual key " << c.virtualKey);
        Message down = translate(WM_KEYDOWN, c.virtualKey);
        EXPECT_EQ(down.kind, MsgKeyDown);
        EXPECT_EQ(down.key, c.key);
        Message up = translate(WM_KEYUP, c.virtualKey);
        EXPECT_EQ(up.kind, MsgKeyUp);
        EXPECT_EQ(up.key, c.key);
    }
}

// Windows sends Alt combinations and F10 as system keys, to the default
// procedure: neither the press nor the release reaches the game.
TEST_F(Win32MessageTest, SystemKeysNeverReachTheGame) {
    constexpr LPARAM ALT_HELD = LPARAM(1) << 29;
    struct Case {
        UINT kind;
        WPARAM virtualKey;
        LPARAM lParam;
    };
    const Case cases[] = {
        {WM_SYSKEYDOWN, VK_ESCAPE, ALT_HELD},
        {WM_SYSKEYDOWN, 'A', ALT_HELD},
        {WM_SYSKEYDOWN, VK_F10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.kind << " key " << c.virtualKey);
        SendMessageA(gameWindowHandle(), c.kind, c.virtualKey, c.lParam);
        expectNothingForTheGame();
    }
}

TEST_F(Win32MessageTest, OnlyTheLeftButtonIsAButtonMessage) {
    EXPECT_EQ(translate(WM_LBUTTONDOWN, MK_LBUTTON).kind, MsgLeftButtonDown);
    EXPECT_EQ(translate(WM_LBUTTONUP, 0).kind, MsgLeftButtonUp);
    for (UINT kind : {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MOUSEMOVE}) {
        SCOPED_TRACE(testing::Message() << "message " << kind);
        SendMessageA(gameWindowHandle(), kind, 0, 0);
        expectNothingForTheGame();
    }
}
}  // namespace
