/*
 * Runs the menu on a shared item table: buttons sit at fixed indices, and an open Credits or
 * Scores panel is one more item at the end. In a frame, the cursor in gameState sets the hover
 * flags, currentMenuView copies what is to be drawn, and only then does a held button act on those
 * flags. Escape and a lost focus both save the cursor position, which holds the paddle still until
 * the menu closes.
 */
#include "game/menu.h"

#include <cstring>

#include "assets/text.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "game/flow.h"
#include "game/game.h"
#include "game/totals.h"
#include "platform/cursor.h"
#include "platform/lines.h"
#include "platform/services.h"
#include "playfield/kinds.h"
#include "render/draw.h"
#include "render/quad.h"

namespace {
struct PanelText {
    float x, y;
    const char* text;
};

const PanelText creditsTexts[] = {
    {-0.125f, 0.35f, "Credits : "}, {-0.45f, 0.25f, "Main programmer : "},
    {-0.35f, 0.2f, "Vakkarin"},     {-0.45f, 0.1f, "3D/2D & Sound effects : "},
    {-0.35f, 0.05f, "Vakkarin"},    {-0.45f, -0.05f, "Level design : "},
    {-0.35f, -0.1f, "Vakkarin"},    {-0.35f, -0.15f, "Oddum"},
};

// Maps client pixels to the -1 to 1 square with y pointing up. In a window 800 wide, cx 600 gives
// 600 / 400 - 1 = 0.5; cy 0 gives 1, the top edge. Halving in double keeps the half pixel of an
// odd size.
void cursorToNdc(int cx, int cy, double* mx, double* my) {
    *mx = cx / (gameState.screenWidth * 0.5) - 1.0;
    *my = 1.0 - cy / (gameState.screenHeight * 0.5);
}

// The fill takes the colour the caller has set. The outline then sets its own, and drawItem sets
// no other before it draws the label.
void drawItemBox(const MenuItem& item, float lineAlpha) {
    float left = item.x - item.width / 2, right = item.x + item.width / 2;
    float bottom = item.y - item.height / 2, top = item.y + item.height / 2;
    const float corners[4][2] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    beginQuads();
    for (const auto& corner : corners) vertex(corner[0], corner[1]);
    endQuads();
    setColour(item.r, item.g, item.b, lineAlpha);
    drawLineLoop(corners, 4, 3);
}

void drawItem(const MenuItem& item) {
    // Hovering doubles both alphas: a button with a = 0.45 goes from 0.225 to 0.45 in its fill and
    // from 0.45 to 0.9 in its outline.
    float fillAlpha = item.hovered ? item.a : item.a / 2;
    float lineAlpha = item.hovered ? 2 * item.a : item.a;
    setColour(item.r, item.g, item.b, fillAlpha);
    drawItemBox(item, lineAlpha);
    drawText(1, item.x + item.labelOffsetX, item.y + item.labelOffsetY, "%s", item.label);
}

void drawPanelTexts(const MenuView& view) {
    setColour(1, 0, 0, 1);
    if (view.scoresPanelOpen) {
        drawText(0, -0.125f, 0.35f, "Scores : ");
        drawText(0, -0.45f, 0.25f, "All count scores : ");
        drawText(0, 0.25f, 0.25f, "%d", view.totalScore);
        drawText(0, -0.45f, 0.2f, "All destroy bricks : ");
        drawText(0, 0.25f, 0.2f, "%d", view.totalBricks);
    }
    if (view.creditsPanelOpen) {
        for (const PanelText& line : creditsTexts) drawText(0, line.x, line.y, "%s", line.text);
    }
}

void drawFooter() {
    // Below the Credits and Scores buttons, clear of them.
    setColour(1, 1, 1, 0.45f);
    drawText(1, -0.19f, -0.96f, "Quorvex %s", QUORVEX_VERSION);
}

void drawMenuCursor(const MenuView& view) {
    double px, py;
    cursorToNdc(view.cursorX, view.cursorY, &px, &py);
    float x = static_cast<float>(px), y = static_cast<float>(py);
    setTexturing(true);
    bindTextureSlotForQuad(TextureBall, 1.0f / textureFrames[TextureBall], 0.1f, 0.1f);
    setColour(1, 1, 1, 1);
    // The ball's first frame, upside down.
    drawTexturedQuad(x - 0.05f, y + 0.05f, x + 0.05f, y - 0.05f, 0,
                     1.0f / textureFrames[TextureBall]);
}

// True in every frame the button is held, not just at the press, so each action must bear being
// asked for again. The count is tested before the item is read because ItemPanel, index 4, exists
// only while a panel is open.
bool pressedOn(int index) {
    return gameState.mouseHeld && index < game.menuItems.count && game.menuItems[index].hovered;
}

// Call it only while this panel is closed, or a second panel item is added. The other panel's item
// goes first, so there is at most one and it stays last, where count - 1 finds it.
void openPanel(bool* thisPanel, bool* otherPanel) {
    *thisPanel = true;
    if (*otherPanel) removeMenuItem(game.menuItems.count - 1);
    *otherPanel = false;
    // The panel is an item of its own, so a click on it closes it.
    addMenuItem({.width = 1, .height = 1, .r = 1, .a = 0.5f});
}
}  // namespace

void addMenuItem(const NewMenuItem& item) {
    MenuItem* added = game.menuItems.add();
    // A full table drops the new item without a word.
    if (!added) return;
    *added = MenuItem{item.x,
                      item.y,
                      item.width,
                      item.height,
                      item.labelOffsetX,
                      item.labelOffsetY,
                      item.r,
                      item.g,
                      item.b,
                      item.a,
                      {},
                      false};
    // Copies at most 255 characters. The label was zeroed just above, so its last byte stays 0 and
    // a longer text is cut but still terminated.
    std::strncpy(added->label, item.label, sizeof added->label - 1);
}

void removeMenuItem(int index) {
    game.menuItems.removeAt(index);
}

// Meant for an empty table, and once: clicks find a button by its position, and ItemPanel is right
// only with exactly four items before it.
void addMenuButtons() {
    struct Button {
        float x, y, labelOffsetX, labelOffsetY;
        const char* label;
    };
    static const Button buttons[] = {
        {-0.7125f, -0.35f, -0.135f, -0.0125f, "New game"},
        {-0.235f, -0.8f, -0.1125f, -0.0135f, "Credits"},
        {0.275f, -0.8f, -0.105f, -0.0125f, "Scores"},
        {0.7125f, -0.35f, -0.075f, -0.0125f, "Exit"},
    };
    // In the order of MenuItemIndex.
    for (const Button& b : buttons) {
        addMenuItem({.x = b.x,
                     .y = b.y,
                     .width = 0.35f,
                     .height = 0.15f,
                     .labelOffsetX = b.labelOffsetX,
                     .labelOffsetY = b.labelOffsetY,
                     .r = 1,
                     .g = 1,
                     .b = 1,
                     .a = 0.45f,
                     .label = b.label});
    }
}

void updateMenuHover() {
    double mx, my;
    // The same mapping places the drawn cursor, so what hovers is what the ball's centre points
    // at. Exit, for example, hovers for x between 0.5375 and 0.8875.
    cursorToNdc(gameState.cursorX, gameState.cursorY, &mx, &my);
    for (int i = 0; i < game.menuItems.count; ++i) {
        MenuItem& item = game.menuItems[i];
        // Strict on every side: a cursor exactly on an edge does not hover.
        item.hovered = item.x - item.width / 2 < mx && mx < item.x + item.width / 2 &&
                       item.y - item.height / 2 < my && my < item.y + item.height / 2;
    }
}

// The items are copied with their hover flags, so take the view after updateMenuHover. A panel
// that a click then removes is still drawn in this frame.
MenuView currentMenuView() {
    return MenuView{.items = game.menuItems,
                    .scoresPanelOpen = gameState.scoresPanelOpen,
                    .creditsPanelOpen = gameState.creditsPanelOpen,
                    .totalScore = gameState.totalScore,
                    .totalBricks = gameState.totalBricks,
                    .cursorX = gameState.cursorX,
                    .cursorY = gameState.cursorY};
}

void drawMenu(const MenuView& view) {
    // Opaque: the picture hides the frozen playfield and the HUD.
    setBlending(false);
    bindTextureSlotForQuad(TextureMenu, 1.0f, 2.0f, 2.0f);
    setColour(1, 1, 1, 1);
    drawFullScreenQuad();
    // The items are translucent, so blending must be back before they are drawn over the picture.
    setBlending(true);
    setTexturing(false);

    for (int i = 0; i < view.items.count; ++i) drawItem(view.items[i]);
    drawPanelTexts(view);
    drawFooter();
    // Last, so the pointer lies over the buttons and panel texts. It also turns texturing on
    // again.
    drawMenuCursor(view);
}

void handleMenuClicks() {
    // A save that failed keeps the game, and the run with it, so the player
    // can free space and choose "Exit" again; a file that must not be
    // replaced was named at start-up.
    if (pressedOn(ItemExit) && (writeTotals() || !totalsCanBeSaved())) requestQuit();
    if (pressedOn(ItemNewGame)) startNewGame(false);
    // Without the open check, a button held for several frames would add a panel item in each of
    // them.
    if (pressedOn(ItemScores) && !gameState.scoresPanelOpen) {
        openPanel(&gameState.scoresPanelOpen, &gameState.creditsPanelOpen);
    }
    if (pressedOn(ItemCredits) && !gameState.creditsPanelOpen) {
        openPanel(&gameState.creditsPanelOpen, &gameState.scoresPanelOpen);
    }
    // A panel opened just above starts with hovered false, so it cannot close in the same pass.
    // Nor does holding the button close it in the next frame: the panel spans -0.5 to 0.5, and the
    // Credits and Scores buttons end at y = -0.725.
    if (pressedOn(ItemPanel)) {
        gameState.creditsPanelOpen = false;
        gameState.scoresPanelOpen = false;
        removeMenuItem(game.menuItems.count - 1);
    }
}

bool menuKeyHeld() {
    return keyDown[KeyEscape] || keyDown[KeyPadStart];
}

void handleEscape() {
    // The timer spaces the toggles: it restarts at 0 and gains 0.05 a frame, so a key kept down
    // toggles again only after about 20 frames.
    if (menuKeyHeld() && gameState.escTimer >= 1.0f) {
        gameState.escTimer = 0;
        if (!gameState.menuVisible) {
            gameState.menuVisible = true;
            gameState.savedCursorX = gameState.cursorX;
            gameState.savedCursorY = gameState.cursorY;
        } else {
            gameState.menuVisible = false;
            // The paddle stood at the saved x while the menu was up. Putting the pointer back
            // keeps it from jumping now that playCursorX passes the live x again.
            setCursorPosition(gameState.savedCursorX, gameState.savedCursorY);
            // Only an open panel has an item to remove; without this test, the last item would be
            // the Exit button.
            if (gameState.creditsPanelOpen || gameState.scoresPanelOpen) {
                removeMenuItem(game.menuItems.count - 1);
                gameState.creditsPanelOpen = false;
                gameState.scoresPanelOpen = false;
            }
        }
    }
    gameState.escTimer += 0.05f;
}

void openMenuOnFocusLoss() {
    // With the menu already up, saving again would replace the play position with the menu's
    // cursor and move the held paddle.
    if (gameState.menuVisible) return;
    gameState.menuVisible = true;
    gameState.savedCursorX = gameState.cursorX;
    gameState.savedCursorY = gameState.cursorY;
}

void setMenuCursor(int x, int y) {
    gameState.cursorX = x;
    gameState.cursorY = y;
}

int playCursorX(int cursorX) {
    return gameState.menuVisible ? gameState.savedCursorX : cursorX;
}
