#include <gtest/gtest.h>

#include "core/game_state.h"
#include "game/menu.h"
#include "gl_window.h"
#include "platform/cursor.h"

namespace {
// The frame's pointer step, after its Escape toggle.
void readCursor() {
    int x, y;
    getCursorPosition(&x, &y);
    setMenuCursor(x, y);
}

// The real pointer of the X server: closing the menu puts it back where it
// was when the menu opened, and that same frame already reads it.
TEST(EscapeCursor, ClosingTheStartUpMenuMovesThePointerToTheCorner) {
    ensureGlWindow();
    gameState.menuVisible = 1;
    gameState.savedCursorX = gameState.savedCursorY = 0;
    setCursorPosition(300, 200);
    gameState.escTimer = 1.0f;
    keyDown[27] = 1;
    handleEscape();
    readCursor();
    keyDown[27] = 0;
    EXPECT_FALSE(gameState.menuVisible);
    EXPECT_EQ(gameState.cursorX, 0);
    EXPECT_EQ(gameState.cursorY, 0);
}

TEST(EscapeCursor, ThePositionSavedOnOpeningIsRestoredOnClosing) {
    ensureGlWindow();
    gameState.menuVisible = 0;
    gameState.escTimer = 1.0f;
    setCursorPosition(250, 320);
    handleEscape();
    readCursor();  // for the next frame
    keyDown[27] = 1;
    gameState.escTimer = 1.0f;
    handleEscape();  // opens, saving the position read before
    readCursor();
    keyDown[27] = 0;
    ASSERT_TRUE(gameState.menuVisible);
    setCursorPosition(700, 500);  // the player roams over the menu
    handleEscape();
    readCursor();
    EXPECT_EQ(gameState.cursorX, 700);
    gameState.escTimer = 1.0f;
    keyDown[27] = 1;
    handleEscape();  // closes
    readCursor();
    keyDown[27] = 0;
    EXPECT_FALSE(gameState.menuVisible);
    EXPECT_EQ(gameState.cursorX, 250);
    EXPECT_EQ(gameState.cursorY, 320);
}
}  // namespace
