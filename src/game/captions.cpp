/*
 * Keeps the timers of the level, game-over and sound captions and draws at most one caption a
 * frame. The show functions start a timer, updateCaptions advances it from the frame's dt or
 * lastMs, and currentCaption picks the caption that has precedence and works out its opacity.
 * drawCaptions passes that to drawCaption, which lays the lines out in pixels and converts them to
 * device coordinates. The level-complete captions have no timer: they follow
 * gameState.levelComplete.
 */
#include "game/captions.h"

#include <cstdint>
#include <cstdio>

#include "assets/text.h"
#include "core/game_state.h"
#include "game/rules.h"
#include "render/draw.h"

// Centred on the playfield, which is open in the middle of every level.
const CaptionArea playCaptionArea = {-1.0f, -0.2f, 1.0f, 0.2f};
// Between the two rows of menu buttons, below the panel item (y -0.5 to 0.5).
const CaptionArea gameOverCaptionArea = {-1.0f, -0.72f, 1.0f, -0.5f};

namespace {
constexpr float LEVEL_START_SECONDS = 1.5f;
// Each fade is the last part of its total, not an addition to it: the level caption is solid for 1
// s and fades over the remaining 0.5 s.
constexpr float LEVEL_START_FADE = 0.5f;
constexpr float GAME_OVER_SECONDS = 3.0f;
constexpr float GAME_OVER_FADE = 0.5f;
constexpr float SOUND_SECONDS = 1.2f;
constexpr float SOUND_FADE = 0.4f;
// The font slots createFontsForWidth fills.
constexpr int SMALL_FONT = 0;
constexpr int LARGE_FONT = 1;

// The level caption has no flag of its own, as its age tells whether it is on. The other two pair
// a flag with a start reading of the clock, from which their age is worked out afresh each update.
struct Captions {
    int levelNumber;
    float levelStartAge;  // seconds of game time; the caption is off once it reaches the limit
    bool gameOverShown;
    uint32_t gameOverStartMs;
    float gameOverAge;  // seconds of the frame clock
    char gameOverResult[64];
    bool soundShown;
    bool soundOn;
    uint32_t soundStartMs;
    float soundAge;  // seconds of the frame clock
};

// The level age starts at its limit, so no level caption shows before showLevelStartCaption sets
// it to 0.
Captions captions = {0, LEVEL_START_SECONDS, false, 0, 0, {}, false, true, 0, 0};

// Gives the opacity, from 1 down to 0. With a total of 3 and a fade of 0.5, an age of 2.75 gives
// 0.25 / 0.5 = 0.5.
float fadeOut(float age, float total, float fade) {
    if (age >= total) return 0;
    if (age <= total - fade) return 1;
    return (total - age) / fade;
}

// Adds a thousands separator to a non-negative count.
void formatCount(char* out, size_t size, int value) {
    char digits[16];
    int length = std::snprintf(digits, sizeof digits, "%d", value < 0 ? 0 : value);
    size_t at = 0;
    for (int i = 0; i < length && at + 1 < size; ++i) {
        // A comma goes in wherever a multiple of three digits is left: in 1240 that is at i = 1,
        // giving 1,240. The size test leaves room for the digit after the comma and the
        // terminator.
        if (i > 0 && (length - i) % 3 == 0 && at + 2 < size) out[at++] = ',';
        out[at++] = digits[i];
    }
    out[at] = '\0';
}

// A dark halo one pixel around the glyphs and a drop below right, so the text
// reads on stars, bricks and the menu picture alike.
void drawShadowedLine(int fontSlot, float centreX, float baseline, const char* text, float r,
                      float g, float b, float alpha) {
    // Device coordinates span 2 units across the screen, so one pixel is 2 / size. drawCaption has
    // already returned if either size is 0.
    float pixelX = 2.0f / gameState.screenWidth, pixelY = 2.0f / gameState.screenHeight;
    float x = centreX - textPixelWidth(fontSlot, text) * pixelX / 2;
    static const int halo[][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                  {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    // The halo and the drop go first, because the coloured text must be drawn over them.
    setColour(0, 0, 0, 0.45f * alpha);
    for (const auto& d : halo)
        drawText(fontSlot, x + d[0] * pixelX, baseline + d[1] * pixelY, "%s", text);
    setColour(0, 0, 0, 0.6f * alpha);
    drawText(fontSlot, x + 2 * pixelX, baseline - 2 * pixelY, "%s", text);
    setColour(r, g, b, alpha);
    drawText(fontSlot, x, baseline, "%s", text);
}

// A large headline over a small second line, the pair centred on the area.
void drawCaption(const Caption& caption) {
    if (caption.alpha <= 0 || gameState.screenWidth == 0 || gameState.screenHeight == 0) return;
    const CaptionArea& area = *caption.area;
    bool hasSubline = caption.subline[0] != '\0';
    float pixelY = 2.0f / gameState.screenHeight;
    int large = fontHeight(LARGE_FONT), small = hasSubline ? fontHeight(SMALL_FONT) : 0;
    // The 2 is the gap in pixels between the lines. With cells of 17 and 15 pixels the block is 34
    // high, so its top lies 17 pixels above the area's centre, and the baselines fall 12.75 and
    // 30.25 pixels below that top.
    float blockPixels = large + (hasSubline ? 2 + small : 0);
    float top = (area.top + area.bottom) / 2 + blockPixels * pixelY / 2;
    float centreX = (area.left + area.right) / 2;
    // Each baseline lies about three quarters down its character cell.
    setTexturing(false);
    drawShadowedLine(LARGE_FONT, centreX, top - 0.75f * large * pixelY, caption.headline, 1, 0.85f,
                     0.35f, caption.alpha);
    if (hasSubline) {
        drawShadowedLine(SMALL_FONT, centreX, top - (large + 2 + 0.75f * small) * pixelY,
                         caption.subline, 1, 1, 1, 0.9f * caption.alpha);
    }
    setTexturing(true);
}

void setCaption(Caption* caption, const CaptionArea& area, const char* headline,
                const char* subline, float alpha) {
    // Only the address is kept, so the area must outlive the caption; the callers here pass the
    // two global areas. The texts are copied and cut to fit.
    caption->area = &area;
    std::snprintf(caption->headline, sizeof caption->headline, "%s", headline);
    std::snprintf(caption->subline, sizeof caption->subline, "%s", subline);
    caption->alpha = alpha;
}
}  // namespace

// A score of 1240 with 1 brick gives "1,240 points, 1 brick". The largest int takes 13 characters
// with its commas, so the 24-byte buffers hold any count.
void formatRunResult(char* out, size_t size, int score, int bricks) {
    char points[24], count[24];
    formatCount(points, sizeof points, score);
    formatCount(count, sizeof count, bricks);
    std::snprintf(out, size, "%s point%s, %s brick%s", points, score == 1 ? "" : "s", count,
                  bricks == 1 ? "" : "s");
}

void showLevelStartCaption(int levelNumber) {
    captions.levelNumber = levelNumber;
    captions.levelStartAge = 0;
}

void showGameOverCaption(int score, int bricks) {
    // Ends a level caption that is still running, which would otherwise be waiting when the menu
    // closes.
    captions.levelStartAge = LEVEL_START_SECONDS;
    captions.gameOverShown = true;
    captions.gameOverStartMs = gameState.lastMs;
    captions.gameOverAge = 0;
    // The text is made now, so later changes to the score or the brick count do not alter it.
    formatRunResult(captions.gameOverResult, sizeof captions.gameOverResult, score, bricks);
}

void dismissGameOverCaption() {
    captions.gameOverShown = false;
}

void showSoundCaption(bool soundOn) {
    captions.soundShown = true;
    captions.soundOn = soundOn;
    captions.soundStartMs = gameState.lastMs;
    captions.soundAge = 0;
}

void clearCaptions() {
    // An age at the limit is how the level caption is switched off.
    captions.levelStartAge = LEVEL_START_SECONDS;
    captions.gameOverShown = false;
    captions.soundShown = false;
}

void updateCaptions() {
    // The age stops growing once it reaches the limit, since the test comes before the addition.
    if (captions.levelStartAge < LEVEL_START_SECONDS) captions.levelStartAge += gameState.dt;
    if (captions.gameOverShown) {
        // Unsigned, so the clock's wrap does not matter.
        captions.gameOverAge = (gameState.lastMs - captions.gameOverStartMs) * 0.001f;
        if (captions.gameOverAge >= GAME_OVER_SECONDS) captions.gameOverShown = false;
    }
    if (captions.soundShown) {
        captions.soundAge = (gameState.lastMs - captions.soundStartMs) * 0.001f;
        if (captions.soundAge >= SOUND_SECONDS) captions.soundShown = false;
    }
}

bool currentCaption(Caption* caption) {
    // The order of the tests is the precedence: sound, then the menu with its game-over result,
    // then a finished level, then the level start. A caption passed over keeps ageing, so it may
    // have faded or ended by the time the sound caption is gone.
    if (captions.soundShown) {
        setCaption(caption, gameState.menuVisible ? gameOverCaptionArea : playCaptionArea,
                   captions.soundOn ? "Sound on" : "Sound off", "",
                   fadeOut(captions.soundAge, SOUND_SECONDS, SOUND_FADE));
        return true;
    }
    if (gameState.menuVisible) {
        if (!captions.gameOverShown) return false;
        setCaption(caption, gameOverCaptionArea, "Game over", captions.gameOverResult,
                   fadeOut(captions.gameOverAge, GAME_OVER_SECONDS, GAME_OVER_FADE));
        return true;
    }
    // A local buffer is enough, because setCaption copies the headline before this function
    // returns.
    char headline[48];
    if (gameState.levelComplete) {
        if (levelListExhausted()) {
            setCaption(caption, playCaptionArea, "All levels complete", "Click for the menu", 1);
        } else {
            std::snprintf(headline, sizeof headline, "Level %d complete", gameState.levelIndex);
            setCaption(caption, playCaptionArea, headline, "Click to go on", 1);
        }
        return true;
    }
    if (captions.levelStartAge >= LEVEL_START_SECONDS) return false;
    std::snprintf(headline, sizeof headline, "Level %d", captions.levelNumber);
    setCaption(caption, playCaptionArea, headline, "",
               fadeOut(captions.levelStartAge, LEVEL_START_SECONDS, LEVEL_START_FADE));
    return true;
}

void drawCaptions() {
    Caption caption;
    if (currentCaption(&caption)) drawCaption(caption);
}
