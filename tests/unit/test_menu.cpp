/*
 * Builds the menu's four buttons on a pretend 800 x 600 screen and checks how the cursor, the held
 * mouse button and Escape change the menu. The tests write straight into the shared gameState,
 * game and keyDown, then call the handlers that read them. A frame runs hover before clicks,
 * because a click acts on the item that hover has just marked. An open panel is one more item
 * behind the four buttons, so a count of 5 means open and 4 means closed.
 */
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "game/game.h"
#include "game/menu.h"

namespace {
// 800 x 600: one NDC unit is 400 pixels across and 300 down.
struct MenuTest : testing::Test {
    // The item list lives outside gameState, so resetting gameState does not empty it. Without the
    // clear, items left by the previous test would stay and the counts and indexes would be off.
    void SetUp() override {
        gameState = GameState{};
        gameState.screenWidth = 800;
        gameState.screenHeight = 600;
        gameState.menuVisible = 1;
        game.menuItems.clear();
        addMenuButtons();
    }
    // Converts a menu position to a pixel by undoing the scaling, with y turned over because
    // pixels count downwards. For (0, 0.5) this gives x = 1 * 400 = 400 and y = 0.5 * 300 = 150.
    // The factors hold only for the screen size set above.
    void pointAtNdc(float x, float y) {
        gameState.cursorX = static_cast<int>((x + 1) * 400);
        gameState.cursorY = static_cast<int>((1 - y) * 300);
    }
    // One menu frame without drawing: hover, then the clicks.
    void menuFrame() {
        updateMenuHover();
        handleMenuClicks();
    }
};

TEST_F(MenuTest, ButtonsStandWhereTheyBelong) {
    struct Expected {
        float x, y, offsetX, offsetY;
        const char* label;
    };
    const Expected expected[] = {{-0.7125f, -0.35f, -0.135f, -0.0125f, "New game"},
                                 {-0.235f, -0.8f, -0.1125f, -0.0135f, "Credits"},
                                 {0.275f, -0.8f, -0.105f, -0.0125f, "Scores"},
                                 {0.7125f, -0.35f, -0.075f, -0.0125f, "Exit"}};
    ASSERT_EQ(game.menuItems.count, 4);
    for (int i = 0; i < 4; ++i) {
        const MenuItem& item = game.menuItems[i];
        EXPECT_EQ(item.x, expected[i].x);
        EXPECT_EQ(item.y, expected[i].y);
        EXPECT_EQ(item.width, 0.35f);
        EXPECT_EQ(item.height, 0.15f);
        EXPECT_EQ(item.labelOffsetX, expected[i].offsetX);
        EXPECT_EQ(item.labelOffsetY, expected[i].offsetY);
        EXPECT_EQ(item.a, 0.45f);
        EXPECT_STREQ(item.label, expected[i].label);
        EXPECT_FALSE(item.hovered);
    }
}

TEST_F(MenuTest, CursorExactlyOnAnEdgeDoesNotHover) {
    gameState.scoresPanelOpen = 1;
    // Centred on 0,0 because no position is given, and added behind the four buttons, which makes
    // it the item at ItemPanel. Pixel 200 maps to 200 / 400 - 1 = -0.5, exactly the left edge, and
    // 201 is the first pixel inside.
    addMenuItem({.width = 1,
                 .height = 1,
                 .r = 1,
                 .a = 0.5f,
                 .label = ""});  // edges at exactly -0.5 and 0.5
    const struct {
        int x, y;
        bool hovered;
    } cases[] = {{200, 300, false}, {201, 300, true}, {600, 300, false}, {599, 300, true},
                 {400, 150, false}, {400, 151, true}, {400, 450, false}, {400, 449, true}};
    for (const auto& c : cases) {
        gameState.cursorX = c.x;
        gameState.cursorY = c.y;
        updateMenuHover();
        EXPECT_EQ(game.menuItems[ItemPanel].hovered, c.hovered) << c.x << "," << c.y;
    }
}

TEST_F(MenuTest, APressDraggedOntoAButtonTriggersIt) {
    // The button counts as held, not as newly pressed, so it may go down on empty ground and still
    // act later.
    gameState.mouseHeld = 1;
    pointAtNdc(0, 0.5f);  // on no item
    menuFrame();
    EXPECT_FALSE(gameState.scoresPanelOpen);
    pointAtNdc(0.275f, -0.8f);  // still held, now over Scores
    menuFrame();
    EXPECT_TRUE(gameState.scoresPanelOpen);
    EXPECT_EQ(game.menuItems.count, 5);
    // Held on: the open panel's own button does nothing more.
    menuFrame();
    EXPECT_EQ(game.menuItems.count, 5);
}

TEST_F(MenuTest, NothingActsWithoutTheButtonHeld) {
    pointAtNdc(0.275f, -0.8f);
    menuFrame();
    EXPECT_FALSE(gameState.scoresPanelOpen);
    EXPECT_TRUE(game.menuItems[ItemScores].hovered);
}

TEST_F(MenuTest, OpeningOnePanelReplacesTheOtherInTheSameFrame) {
    gameState.mouseHeld = 1;
    pointAtNdc(-0.235f, -0.8f);
    menuFrame();
    EXPECT_TRUE(gameState.creditsPanelOpen);
    EXPECT_EQ(game.menuItems.count, 5);

    // The button is still held from opening Credits. The count must stay at 5, so the old panel
    // has to go before the new one is added; its colour shows which one is there.
    pointAtNdc(0.275f, -0.8f);
    menuFrame();
    EXPECT_TRUE(gameState.scoresPanelOpen);
    EXPECT_FALSE(gameState.creditsPanelOpen);
    EXPECT_EQ(game.menuItems.count, 5);
    EXPECT_EQ(game.menuItems[ItemPanel].r, 1.0f);
    EXPECT_EQ(game.menuItems[ItemPanel].a, 0.5f);
}

TEST_F(MenuTest, ClickingThePanelClosesIt) {
    gameState.mouseHeld = 1;
    pointAtNdc(0.275f, -0.8f);
    menuFrame();
    ASSERT_EQ(game.menuItems.count, 5);
    pointAtNdc(0.1f, 0.1f);  // inside the panel square
    menuFrame();
    EXPECT_EQ(game.menuItems.count, 4);
    EXPECT_FALSE(gameState.scoresPanelOpen);
    EXPECT_FALSE(gameState.creditsPanelOpen);
}

// Escape: the timer allows a toggle once it has gathered 20 frames.
TEST_F(MenuTest, EscapeHeldTogglesOnTheTwentyFirstFrameThenEveryTwenty) {
    gameState.menuVisible = 1;
    keyDown[27] = 1;
    std::vector<int> toggles;
    uint8_t previous = gameState.menuVisible;
    // Each frame adds 0.05 to the timer after checking it. Twenty frames gather 1.0, so frame 21
    // is the first to toggle; it starts the timer over and adds its own step, which puts the next
    // toggles at 41 and 61.
    for (int frame = 1; frame <= 70; ++frame) {
        handleEscape();
        if (gameState.menuVisible != previous) toggles.push_back(frame);
        previous = gameState.menuVisible;
    }
    // SetUp does not reset keyDown, so a key left down here would still be held in later tests.
    keyDown[27] = 0;
    EXPECT_EQ(toggles, (std::vector<int>{21, 41, 61}));
}

TEST_F(MenuTest, ClosingWithEscapeClosesAnOpenPanel) {
    gameState.mouseHeld = 1;
    pointAtNdc(-0.235f, -0.8f);
    menuFrame();
    ASSERT_TRUE(gameState.creditsPanelOpen);
    // A full timer lets the very first call toggle, with no need to run twenty frames.
    gameState.escTimer = 1.0f;
    keyDown[27] = 1;
    handleEscape();
    keyDown[27] = 0;
    EXPECT_FALSE(gameState.menuVisible);
    EXPECT_FALSE(gameState.creditsPanelOpen);
    EXPECT_EQ(game.menuItems.count, 4);
}

TEST_F(MenuTest, OpeningWithEscapeSavesTheCursorOfThePreviousFrame) {
    gameState.menuVisible = 0;
    gameState.cursorX = 123;
    gameState.cursorY = 456;
    gameState.escTimer = 1.0f;
    keyDown[27] = 1;
    handleEscape();
    keyDown[27] = 0;
    EXPECT_TRUE(gameState.menuVisible);
    EXPECT_EQ(gameState.savedCursorX, 123);
    EXPECT_EQ(gameState.savedCursorY, 456);
    EXPECT_FLOAT_EQ(gameState.escTimer, 0.05f);
}
}  // namespace
