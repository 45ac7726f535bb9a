#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/manifest.h"
#include "assets/sound.h"
#include "assets/starfield.h"
#include "assets/text.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "core/random.h"
#include "game/captions.h"
#include "game/flow.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/menu.h"
#include "gl_window.h"
#include "platform/gl.h"
#include "playfield/bricks.h"
#include "playfield/playfield.h"
#include "recorder.h"

namespace {
// The game's own playfield, which its frames play on.
Playfield& pf = game.playfield;
std::vector<uint8_t> readFrame() {
    std::vector<uint8_t> rgb(GL_TEST_WIDTH * GL_TEST_HEIGHT * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GL_TEST_WIDTH, GL_TEST_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// The pixels where two frames differ, in window pixels (top-left origin).
struct Changes {
    int count = 0, outside = 0;
    int left = GL_TEST_WIDTH, right = -1, top = GL_TEST_HEIGHT, bottom = -1;
    int bright = 0;  // changed to the light caption colours
};

Changes compare(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                const CaptionArea& area) {
    Changes c;
    int areaLeft = ndcToPixelX(area.left), areaRight = ndcToPixelX(area.right);
    int areaTop = ndcToPixelY(area.top), areaBottom = ndcToPixelY(area.bottom);
    for (int row = 0; row < GL_TEST_HEIGHT; ++row) {
        int y = GL_TEST_HEIGHT - 1 - row;
        for (int x = 0; x < GL_TEST_WIDTH; ++x) {
            const uint8_t* a = &before[(row * GL_TEST_WIDTH + x) * 3];
            const uint8_t* b = &after[(row * GL_TEST_WIDTH + x) * 3];
            if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
            ++c.count;
            if (x < areaLeft || x > areaRight || y < areaTop || y > areaBottom) ++c.outside;
            if (b[0] > 200 && b[1] > 150) ++c.bright;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.top = std::min(c.top, y);
            c.bottom = std::max(c.bottom, y);
        }
    }
    return c;
}

struct CaptionGlTest : testing::Test {
    std::filesystem::path previous;
    void SetUp() override {
        ensureGlWindow();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(QUORVEX_GAME_DIR);
        gameState = GameState{};
        gameState.screenWidth = GL_TEST_WIDTH;
        gameState.screenHeight = GL_TEST_HEIGHT;
        gameState.escTimer = 0;  // no Escape toggle in these frames
        media.textureCount = 0;
        media.soundCount = 0;
        resetServiceRecord();
        loadAssetManifest("Setting.ini");
        ASSERT_TRUE(serviceRecord.boxes.empty());
        media.fontCount = 0;
        createFontsForWidth(GL_TEST_WIDTH);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        seedRandom(7);
        buildStarfield();
        clearPlayfield(pf);
        clearCaptions();
        game.menuItems.clear();
        addMenuButtons();
        // A brick far from the middle keeps the level going.
        addBrick(pf, -0.9f, 0.7f, 1, 0);
    }
    void TearDown() override {
        clearCaptions();
        clearPlayfield(pf);
        game.menuItems.clear();
        media.fontCount = 0;
        media.fontBases[0] = media.fontBases[1] = 0;
        std::filesystem::current_path(previous);
    }
    // Next to the other tests' pictures, not into the game folder.
    void save(std::string name) {
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        saveBackBuffer((previous / name).string().c_str());
    }
    std::vector<uint8_t> frame() {
        drawFrame();
        return readFrame();
    }
};

// Each caption over a whole frame: it changes pixels only inside its own area
// (so the HUD, the playfield around it and the menu items stay as they were),
// and it shows as light text centred across the screen.
TEST_F(CaptionGlTest, EachCaptionDrawsCentredInsideItsAreaAndNowhereElse) {
    const struct {
        const char* name;
        bool menu;
        void (*show)();
        const CaptionArea* area;
        int minChars;  // characters of the longest line, at least
    } cases[] = {
        {"level start", false, [] { showLevelStartCaption(7); }, &playCaptionArea, 7},
        {"level complete", false,
         [] {
             gameState.levelIndex = 3;
             gameState.levelCount = 10;
             gameState.levelComplete = 1;
         },
         &playCaptionArea, 16},
        {"all levels complete", false,
         [] {
             gameState.levelIndex = 10;
             gameState.levelCount = 10;
             gameState.levelComplete = 1;
         },
         &playCaptionArea, 19},
        {"game over", true, [] { showGameOverCaption(1240, 61); }, &gameOverCaptionArea, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gameState.menuVisible = c.menu;
        gameState.levelComplete = 0;
        gameState.scoresPanelOpen = 0;
        clearCaptions();
        std::vector<uint8_t> without = frame();
        c.show();
        // Over the finished frame, as the frame's last step draws them.
        drawCaptions();
        std::vector<uint8_t> with = readFrame();
        save(std::string("caption_") + c.name + ".ppm");
        Changes changes = compare(without, with, *c.area);
        EXPECT_EQ(changes.outside, 0);
        EXPECT_GT(changes.bright, 40 * c.minChars / 2);
        // Centred: as much room on the left as on the right.
        int leftRoom = changes.left, rightRoom = GL_TEST_WIDTH - 1 - changes.right;
        EXPECT_NEAR(leftRoom, rightRoom, 3);
        EXPECT_GE(changes.right - changes.left + 1, (c.minChars - 1) * 14);
    }
}

TEST_F(CaptionGlTest, TheGameOverCaptionLeavesEveryMenuItemAsItWas) {
    gameState.menuVisible = 1;
    // Open the scores panel: its big item lies closest to the caption.
    gameState.cursorX = GL_TEST_WIDTH / 2;
    gameState.cursorY = GL_TEST_HEIGHT / 2;
    gameState.mouseHeld = 1;
    updateMenuHover();
    game.menuItems[ItemScores].hovered = 1;
    handleMenuClicks();
    gameState.mouseHeld = 0;
    ASSERT_EQ(game.menuItems.count, 5);
    std::vector<uint8_t> without = frame();
    showGameOverCaption(2147483647, 2147483647);  // the longest line there is
    std::vector<uint8_t> with = frame();
    save("caption_game_over_panel.ppm");
    Changes changes = compare(without, with, gameOverCaptionArea);
    EXPECT_GT(changes.count, 0);
    for (int i = 0; i < game.menuItems.count; ++i) {
        const MenuItem& item = game.menuItems[i];
        // The outline is 3 pixels wide around the item's edge.
        int itemBottom = ndcToPixelY(item.y - item.height / 2) + 2;
        int itemTop = ndcToPixelY(item.y + item.height / 2) - 2;
        bool rowsApart = changes.bottom < itemTop || changes.top > itemBottom;
        EXPECT_TRUE(rowsApart) << "caption rows " << changes.top << ".." << changes.bottom
                               << " meet item " << i << " rows " << itemTop << ".." << itemBottom;
    }
}

TEST_F(CaptionGlTest, AFadedCaptionDrawsLessAndAGoneOneNothing) {
    gameState.menuVisible = 0;
    gameState.bricksLeft = 1;
    std::vector<uint8_t> without = frame();
    showLevelStartCaption(2);
    Changes full = compare(without, frame(), playCaptionArea);
    gameState.dt = 1.3f;
    updateCaptions();
    gameState.dt = 0;
    Changes faded = compare(without, frame(), playCaptionArea);
    EXPECT_GT(faded.count, 0);
    EXPECT_LT(faded.bright, full.bright / 2);
    gameState.dt = 0.3f;
    updateCaptions();
    gameState.dt = 0;
    EXPECT_EQ(compare(without, frame(), playCaptionArea).count, 0);
}
}  // namespace
