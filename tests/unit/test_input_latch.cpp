#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include "app/input_latch.h"
#include "core/game_state.h"
#include "game/game.h"
#include "game/menu.h"

namespace {
enum Step { Press, Release };

// Presses and releases through the window procedure, as the event loop
// delivers them between two frames.
struct InputLatchTest : testing::Test {
    void SetUp() override {
        finishInputFrame();  // nothing left over from another test
        gameState = GameState{};
        gameState.screenWidth = 800;
        gameState.screenHeight = 600;
        gameState.menuVisible = 1;
        keyDown[KeyEscape] = 0;
        game.menuItems.clear();
        addMenuButtons();
    }
    void TearDown() override {
        finishInputFrame();
        keyDown[KeyEscape] = 0;
    }
    static void send(bool button, Step step) {
        MessageKind kind = button ? (step == Press ? MsgLeftButtonDown : MsgLeftButtonUp)
                                  : (step == Press ? MsgKeyDown : MsgKeyUp);
        windowProc(Message{kind, button ? KeyNone : KeyEscape});
    }
    static uint8_t held(bool button) { return button ? gameState.mouseHeld : keyDown[KeyEscape]; }
};

TEST_F(InputLatchTest, WhatTheNextTwoFramesSeeAfterEachSequence) {
    struct Case {
        bool heldBefore;
        std::vector<Step> between;
        uint8_t firstFrame, secondFrame;
    };
    const Case cases[] = {
        {false, {Press, Release}, 1, 0},  // a tap between two frames
        {false, {Press}, 1, 1},
        {false, {Press, Release, Press}, 1, 1},
        {false, {Press, Release, Press, Release}, 1, 0},
        {true, {Release}, 0, 0},  // a release after a frame saw the press: at once
        {true, {Release, Press}, 1, 1},
        {true, {Release, Press, Release}, 1, 0},
        {true, {}, 1, 1},
    };
    for (bool button : {true, false}) {
        for (const Case& c : cases) {
            SetUp();
            if (c.heldBefore) {
                send(button, Press);
                finishInputFrame();
            }
            for (Step step : c.between) send(button, step);
            EXPECT_EQ(held(button), c.firstFrame)
                << (button ? "button" : "Escape") << ", case " << (&c - cases);
            finishInputFrame();
            EXPECT_EQ(held(button), c.secondFrame)
                << (button ? "button" : "Escape") << ", case " << (&c - cases);
            finishInputFrame();
        }
    }
}

TEST_F(InputLatchTest, AQuickClickOnAButtonActsInTheNextFrame) {
    gameState.cursorX = static_cast<int>((0.275f + 1) * 400);  // on "Scores"
    gameState.cursorY = static_cast<int>((1 + 0.8f) * 300);
    send(true, Press);
    send(true, Release);
    updateMenuHover();
    handleMenuClicks();
    finishInputFrame();
    EXPECT_TRUE(gameState.scoresPanelOpen);
    EXPECT_EQ(game.menuItems.count, 5);
    EXPECT_FALSE(gameState.mouseHeld);
}

// The timer still allows one toggle in 20 frames: a tap toggles once, and a
// key held down toggles every 20 frames as it did.
TEST_F(InputLatchTest, EscapeTapsAndHoldsToggleAsOften) {
    struct Case {
        int pressFrame, releaseFrame;  // events arrive before these frames
        std::vector<int> toggles;
    };
    const Case cases[] = {
        {25, 25, {25}},          // a tap between frames 24 and 25
        {5, 5, {}},              // too soon after start-up: the timer has not run out
        {25, 66, {25, 45, 65}},  // held from 25 up to 65 included
        {25, 26, {25}},          // held for one frame
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<int> toggles;
        for (int frame = 1; frame <= 80; ++frame) {
            if (frame == c.pressFrame) send(false, Press);
            if (frame == c.releaseFrame) send(false, Release);
            uint8_t before = gameState.menuVisible;
            handleEscape();
            if (gameState.menuVisible != before) toggles.push_back(frame);
            finishInputFrame();
        }
        EXPECT_EQ(toggles, c.toggles) << "pressed before frame " << c.pressFrame;
    }
}
}  // namespace
