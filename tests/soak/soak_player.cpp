// A player inside the process: the real start-up and frame driver in a copy
// of the game folder, a fixed step of 1/60 s, and after every frame the rules
// that hold the tables together. It steers from the game state, aims the
// ball at bricks, finishes levels, loses lives and whole games on purpose and
// walks the menu, for at least QUORVEX_SOAK_MINUTES (default 30) of play.
// QUORVEX_SOAK_SEED plays another game than the default one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/app.h"
#include "app/input_latch.h"
#include "app/video_settings.h"
#include "assets/manifest.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "core/random.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/menu.h"
#include "platform/cursor.h"
#include "platform/events.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "playfield_checks.h"
#include "recorder.h"
#include "temp_dir.h"

namespace {
// The game's own playfield, which its frames play on.
Playfield& pf = game.playfield;

constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;
constexpr float STEP = 1.0f / 60;
constexpr long FRAMES_PER_MINUTE = 60 * 60;

struct Largest {
    int sprites, segments, bricks, balls, paddles, bonuses, particles, menuItems;
};

struct Figures {
    long frames;
    long playFrames;  // frames with the menu hidden: game time
    int levelsFinished;
    int levelsSeen[MAX_LEVELS];
    int livesLost;
    int extraLives;
    int gameOvers;
    int listsFinished;
    int menuOpenings;
    int panelsOpened;
    int bricksDestroyed;
    Largest largest;
};

// A step of a menu visit: wait some frames, press a button, or press Escape.
enum StepKind { StepWait, StepPress, StepEscape };
struct MenuStep {
    StepKind kind;
    int value;  // frames for StepWait, a MenuItemIndex for StepPress
};

struct Soak {
    long playFramesWanted;
    std::mt19937 choices;
    Figures figures;
    std::string fault;

    // The plan.
    int missesWanted;
    bool throwGame;  // lose every life of this game, to reach a game over
    long nextMissAt;
    long nextMenuAt;
    int menuVisits;
    MenuStep steps[16];
    int stepCount, stepAt, waitLeft;
    int restFrames;
    float restX;
    long levelFrames;
    bool pressBeforeFrame;
    long idleFrames;

    // What the previous frame left.
    int lastLives;
    uint8_t lastLevelComplete;
    uint8_t lastPanelOpen;
    int lastTotalScore, lastTotalBricks;
};

void startSoak(Soak& soak, double minutes, uint32_t seed) {
    soak = Soak{};
    soak.playFramesWanted = static_cast<long>(minutes * FRAMES_PER_MINUTE);
    soak.choices.seed(seed);
    soak.nextMissAt = 4 * FRAMES_PER_MINUTE;
    soak.nextMenuAt = 40 * 60;
    soak.lastLives = gameState.lives;
    soak.lastTotalScore = gameState.totalScore;
    soak.lastTotalBricks = gameState.totalBricks;
}

int uniform(Soak& soak, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(soak.choices);
}

bool goalsReached(const Soak& soak) {
    const Figures& f = soak.figures;
    for (int i = 0; i < gameState.levelCount; ++i) {
        if (!f.levelsSeen[i]) return false;
    }
    return f.playFrames >= soak.playFramesWanted && f.gameOvers > 0 && f.listsFinished > 0 &&
           f.menuOpenings > 0;
}

void pointAt(float ndcX, float ndcY) {
    int x = static_cast<int>(std::lround((ndcX + 1) * 0.5f * WIDTH));
    int y = static_cast<int>(std::lround((1 - ndcY) * 0.5f * HEIGHT));
    setCursorPosition(std::clamp(x, 0, WIDTH), std::clamp(y, 0, HEIGHT - 1));
}

// The cursor that puts the paddle's centre at x: the paddle's mapping turned round.
void putPaddleAt(float x) {
    float half = WIDTH * 0.5f;
    int cx = static_cast<int>(std::lround(x * half * 1.17f + half));
    setCursorPosition(std::clamp(cx, 0, WIDTH), HEIGHT - 10);
}

// Whether the straight path from (x0, y0) to (x1, y1) stays clear of box b
// widened by the ball's radius (the slab test).
bool pathMeetsBox(float x0, float y0, float x1, float y1, float cx, float cy) {
    const float halfW = 0.085f + 0.03f, halfH = 0.035f + 0.03f;
    float enter = 0, leave = 1;
    float from[2] = {x0, y0}, delta[2] = {x1 - x0, y1 - y0};
    float low[2] = {cx - halfW, cy - halfH}, high[2] = {cx + halfW, cy + halfH};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(delta[axis]) < 1e-9f) {
            if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
            continue;
        }
        float t0 = (low[axis] - from[axis]) / delta[axis];
        float t1 = (high[axis] - from[axis]) / delta[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// Unfolded across the side walls: a target seen in a mirror is reached by one
// wall bounce, and the unbreakable bricks are mirrored with it.
bool pathIsClear(float x0, float y0, float x1, float y1) {
    for (int b = 0; b < pf.bricks.count; ++b) {
        if (pf.bricks[b].type != 2) continue;
        float x = pf.bricks[b].x, y = pf.bricks[b].y;
        if (pathMeetsBox(x0, y0, x1, y1, x, y) || pathMeetsBox(x0, y0, x1, y1, 2 - x, y) ||
            pathMeetsBox(x0, y0, x1, y1, -2 - x, y)) {
            return false;
        }
    }
    return true;
}

// The angle from straight up at which a ball leaving the paddle at x reaches
// the lowest breakable brick with nothing unbreakable in the way (short trips
// make the most hits); a plain guess when none can be reached.
float aimAngle(Soak& soak, float x) {
    const float widest = 0.8f;
    const float paddleY = -0.87f;
    const float mirrors[3][2] = {{1, 0}, {-1, 2}, {-1, -2}};  // x' = a x + b
    float bestAngle = 0, bestY = 2;
    for (int mirror = 0; mirror < 3 && bestY > 1; ++mirror) {
        for (int b = 0; b < pf.bricks.count; ++b) {
            if (pf.bricks[b].type == 2 || pf.bricks[b].y >= bestY) continue;
            float tx = mirrors[mirror][0] * pf.bricks[b].x + mirrors[mirror][1];
            float ty = pf.bricks[b].y;
            float angle = std::atan2(tx - x, ty - paddleY);
            if (std::fabs(angle) > widest || !pathIsClear(x, paddleY, tx, ty)) continue;
            bestAngle = angle;
            bestY = ty;
        }
    }
    return bestY > 1 ? widest * uniform(soak, -100, 100) / 100.0f : bestAngle;
}

// A bonus of the kind wanted, low enough to be caught before it drops out.
bool findBonus(int kind, float* x) {
    for (int i = 0; i < pf.bonuses.count; ++i) {
        if (pf.bonuses[i].kind == kind && pf.bonuses[i].y < -0.4f && pf.bonuses[i].y > -0.95f) {
            *x = pf.bonuses[i].x;
            return true;
        }
    }
    return false;
}

void steer(Soak& soak) {
    if (pf.balls.count == 0 || pf.paddles.count == 0) return;
    const Ball& ball = pf.balls[0];
    if (!gameState.ballLaunched) {
        putPaddleAt(soak.restX);
        if (++soak.restFrames == 20) soak.pressBeforeFrame = true;
        return;
    }
    soak.restFrames = 0;
    bool falling = ball.dirY < 0;
    // The ball update meets the paddle where this frame's cursor puts it, so
    // aim from where the ball will be then.
    float nextX = ball.x + ball.dirX * ball.speed * 100 * STEP;
    if (soak.missesWanted > 0 && falling && ball.y < 0) {
        putPaddleAt(nextX + (nextX > 0 ? -0.6f : 0.6f));
        return;
    }
    // A slow ball makes long levels, a very fast one is hard to aim: catch
    // the bonus that brings the speed towards the middle.
    if (!falling || ball.y > -0.5f) {
        float bonusX;
        putPaddleAt(findBonus(ball.speed > 1.5f ? 0 : 1, &bonusX) ? bonusX : nextX);
        return;
    }
    // The paddle sends the ball off at 10 x (ball - paddle) radians from straight up.
    putPaddleAt(nextX - aimAngle(soak, nextX) / 10);
}

void addStep(Soak& soak, StepKind kind, int value) {
    soak.steps[soak.stepCount++] = MenuStep{kind, value};
}

void planMenuVisit(Soak& soak, bool openedByEscape) {
    soak.stepCount = soak.stepAt = soak.waitLeft = 0;
    addStep(soak, StepWait, uniform(soak, 2, 30));
    switch (soak.menuVisits++ % 4) {
        case 1:
            addStep(soak, StepPress, ItemScores);
            addStep(soak, StepWait, 5);
            addStep(soak, StepPress, ItemPanel);  // a press on the panel closes it
            addStep(soak, StepWait, 5);
            break;
        case 2:
            addStep(soak, StepPress, ItemCredits);
            addStep(soak, StepWait, 5);
            addStep(soak, StepPress, ItemScores);  // one panel takes the other's place
            addStep(soak, StepWait, 5);
            break;  // and Escape closes the menu with the panel open
        case 3:
            if (!openedByEscape) {
                addStep(soak, StepPress, ItemNewGame);
                return;
            }
            addStep(soak, StepPress, ItemCredits);
            break;
    }
    addStep(soak, StepEscape, 0);
}

// One frame of the current menu visit; returns whether Escape is down.
bool walkMenu(Soak& soak) {
    if (soak.stepAt >= soak.stepCount) planMenuVisit(soak, false);
    const MenuStep& step = soak.steps[soak.stepAt];
    switch (step.kind) {
        case StepWait:
            if (soak.waitLeft == 0) soak.waitLeft = step.value;
            if (--soak.waitLeft == 0) ++soak.stepAt;
            return false;
        case StepPress: {
            const MenuItem& item = game.menuItems[std::min(step.value, game.menuItems.count - 1)];
            pointAt(item.x, item.y);
            soak.pressBeforeFrame = true;
            if (step.value == ItemNewGame) soak.levelFrames = 0;
            ++soak.stepAt;
            return false;
        }
        case StepEscape:
            // The key is only noticed once its timer has run 20 frames.
            if (gameState.escTimer < 1.0f) return false;
            ++soak.stepAt;
            return true;
    }
    return false;
}

void decide(Soak& soak) {
    keyDown[KeyEscape] = 0;
    if (gameState.menuVisible) {
        keyDown[KeyEscape] = walkMenu(soak);
        return;
    }
    if (gameState.levelComplete) {
        if (++soak.restFrames == 30) soak.pressBeforeFrame = true;
        return;
    }
    long now = soak.figures.playFrames;
    if (now >= soak.nextMenuAt && gameState.escTimer >= 1.0f) {
        soak.nextMenuAt = now + uniform(soak, 20, 60) * 60;
        planMenuVisit(soak, true);
        keyDown[KeyEscape] = 1;
        return;
    }
    if (now >= soak.nextMissAt && soak.missesWanted == 0 && !soak.throwGame) {
        // Seldom: a lost ball also loses the speed the ball has gathered.
        soak.nextMissAt = now + uniform(soak, 4, 8) * FRAMES_PER_MINUTE;
        if (gameState.lives >= 2) soak.missesWanted = 1;
    }
    steer(soak);
}

// A left-button press goes through the window procedure like the real one.
void pressLeftButton(Soak& soak) {
    bool finishedLevel = gameState.levelComplete && !gameState.menuVisible;
    bool listEnds = finishedLevel && gameState.levelIndex >= gameState.levelCount;
    if (finishedLevel || !gameState.ballLaunched) soak.restX = uniform(soak, -80, 80) / 100.0f;
    soak.restFrames = 0;
    windowProc(Message{MsgLeftButtonDown, KeyNone});
    if (finishedLevel) soak.levelFrames = 0;
    if (listEnds && gameState.menuVisible) {
        ++soak.figures.listsFinished;
        soak.throwGame = true;
        soak.missesWanted = 1;
        planMenuVisit(soak, false);
    }
}

void fail(Soak& soak, const std::string& what) {
    soak.fault = "frame " + std::to_string(soak.figures.frames) + ": " + what;
}

void checkFrame(Soak& soak) {
    std::string fault = findPlayfieldFault(pf);
    if (fault.empty()) fault = findBricksLeftFault(pf);
    if (!fault.empty()) return fail(soak, fault);
    if (pf.balls.count == 0) return fail(soak, "no ball");
    const Ball& ball = pf.balls[0];
    if (std::fabs(ball.x) > 1.1f || ball.y > 0.95f || ball.y < -1.0f) {
        return fail(soak, "the ball left the playfield at " + std::to_string(ball.x) + ", " +
                              std::to_string(ball.y));
    }
    // A flying ball comes down to the paddle or breaks something within
    // seconds; one that does neither for 30 s of play is stuck, standing,
    // shaking in place or circling where the paddle cannot reach it.
    bool inPlay = gameState.ballLaunched && !gameState.levelComplete && !gameState.menuVisible;
    if (!inPlay || ball.y < -0.6f || gameState.totalScore != soak.lastTotalScore) {
        soak.idleFrames = 0;
    } else if (++soak.idleFrames == 30 * 60) {
        return fail(soak,
                    "the ball has flown 30 s without coming down or breaking anything; now at " +
                        std::to_string(ball.x) + ", " + std::to_string(ball.y) + ", direction " +
                        std::to_string(ball.dirX) + ", " + std::to_string(ball.dirY) + ", speed " +
                        std::to_string(ball.speed));
    }
    if (gameState.lives < 0) return fail(soak, "lives below 0 after the frame");
    if (gameState.levelIndex < 0 || gameState.levelIndex > gameState.levelCount) {
        return fail(soak, "level index " + std::to_string(gameState.levelIndex));
    }
    if (gameState.totalScore < soak.lastTotalScore ||
        gameState.totalBricks < soak.lastTotalBricks) {
        return fail(soak, "an all-time total went down");
    }
    if (!serviceRecord.boxes.empty()) return fail(soak, "message: " + serviceRecord.boxes[0].text);
    if (serviceRecord.quitRequests || serviceRecord.processExits) return fail(soak, "quit");
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) return fail(soak, "OpenGL error " + std::to_string(error));
    // Slow levels take the player five minutes; a stuck ball never ends one.
    if (soak.levelFrames > 20 * FRAMES_PER_MINUTE) {
        return fail(soak, "level " + std::to_string(gameState.levelIndex + 1) +
                              " lasted twenty minutes of play");
    }
}

void noteLargest(Largest& l) {
    l.sprites = std::max(l.sprites, pf.sprites.count);
    l.segments = std::max(l.segments, pf.segments.count);
    l.bricks = std::max(l.bricks, pf.bricks.count);
    l.balls = std::max(l.balls, pf.balls.count);
    l.paddles = std::max(l.paddles, pf.paddles.count);
    l.bonuses = std::max(l.bonuses, pf.bonuses.count);
    l.particles = std::max(l.particles, pf.particles.count);
    l.menuItems = std::max(l.menuItems, game.menuItems.count);
}

void account(Soak& soak, bool menuBefore) {
    Figures& f = soak.figures;
    noteLargest(f.largest);
    // Game over: the last ball lost at 0 lives starts a new game with 3, menu shown.
    if (!menuBefore && gameState.menuVisible && soak.lastLives == 0 && gameState.lives == 3) {
        ++f.gameOvers;
        ++f.livesLost;
        soak.throwGame = false;
        soak.missesWanted = 0;
        soak.levelFrames = 0;
        planMenuVisit(soak, false);
    } else if (gameState.lives == soak.lastLives - 1) {
        ++f.livesLost;
        if (soak.missesWanted > 0) --soak.missesWanted;
        if (soak.throwGame) soak.missesWanted = 1;
    } else if (gameState.lives > soak.lastLives) {
        f.extraLives += gameState.lives - soak.lastLives;
    }
    if (!menuBefore && gameState.menuVisible && keyDown[KeyEscape]) ++f.menuOpenings;
    uint8_t panelOpen = gameState.scoresPanelOpen | gameState.creditsPanelOpen;
    if (panelOpen && !soak.lastPanelOpen) ++f.panelsOpened;
    if (gameState.levelComplete && !soak.lastLevelComplete) {
        ++f.levelsFinished;
        f.levelsSeen[gameState.levelIndex - 1] = 1;
        soak.restFrames = 0;
    }
    f.bricksDestroyed += gameState.totalBricks - soak.lastTotalBricks;
    soak.lastLives = gameState.lives;
    soak.lastLevelComplete = gameState.levelComplete;
    soak.lastPanelOpen = panelOpen;
    soak.lastTotalScore = gameState.totalScore;
    soak.lastTotalBricks = gameState.totalBricks;
}

void playOneFrame(Soak& soak) {
    Message message;
    while (pollMessage(&message)) windowProc(message);
    decide(soak);
    bool pressed = soak.pressBeforeFrame;
    soak.pressBeforeFrame = false;
    if (pressed) pressLeftButton(soak);
    bool menuBefore = gameState.menuVisible;
    gameState.dt = gameState.menuVisible ? 0.0f : STEP;
    renderFrame();
    finishInputFrame();
    ++soak.figures.frames;
    if (gameState.dt > 0) {
        ++soak.figures.playFrames;
        ++soak.levelFrames;
    }
    // The menu acts while the button is held, so it is let go after the frame.
    if (pressed) windowProc(Message{MsgLeftButtonUp, KeyNone});
    checkFrame(soak);
    account(soak, menuBefore);
}

void playSoak(Soak& soak) {
    // Room for the ten levels, a game over and the end of the list to come
    // round, but no endless game when the player gets stuck.
    long frameLimit = 4 * soak.playFramesWanted + 60 * FRAMES_PER_MINUTE;
    while (!goalsReached(soak) && soak.fault.empty()) {
        if (soak.figures.frames >= frameLimit) {
            return fail(soak,
                        "the goals were not reached in " + std::to_string(frameLimit) + " frames");
        }
        playOneFrame(soak);
    }
}

double soakMinutes() {
    const char* text = std::getenv("QUORVEX_SOAK_MINUTES");
    return text ? std::atof(text) : 30.0;
}

uint32_t soakSeed() {
    const char* text = std::getenv("QUORVEX_SOAK_SEED");
    return text ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : 20240601;
}

TEST(Soak, EveryTableStaysSoundThroughLongPlay) {
    TempDir folder;
    std::filesystem::copy(QUORVEX_GAME_DIR, folder.path, std::filesystem::copy_options::recursive);
    folder.write("Video.ini", "32 320 240 0");
    // OpenAL Soft's silent back end keeps every sound call live without a card.
    setenv("ALSOFT_DRIVERS", "null", 1);
    resetServiceRecord();

    ASSERT_TRUE(initVideo());
    readVideoSettings("Video.ini");
    ASSERT_EQ(gameState.screenWidth, static_cast<uint32_t>(WIDTH));
    ASSERT_TRUE(createGameWindow("Quorvex", WIDTH, HEIGHT));
    windowProc(Message{MsgCreate, KeyNone});
    showGameWindow();
    ASSERT_TRUE(serviceRecord.boxes.empty()) << serviceRecord.boxes[0].text;
    ASSERT_EQ(gameState.levelCount, MAX_LEVELS);
    // The same game on every run; start-up seeds from the clock.
    uint32_t seed = soakSeed();
    seedRandom(seed);

    static Soak soak;
    startSoak(soak, soakMinutes(), seed);
    playSoak(soak);
    const Figures& f = soak.figures;
    const Largest& l = f.largest;
    std::printf(
        "soak: seed %u, %ld frames, %.1f minutes of play; %d levels finished, %d bricks destroyed, "
        "%d "
        "lives lost, %d extra lives, %d game overs, %d times through the level list, %d menu "
        "openings, %d panels\n"
        "soak: largest tables: sprites %d, segments %d, bricks %d, balls %d, paddles %d, bonuses "
        "%d, particles %d, menu items %d\n",
        seed, f.frames, static_cast<double>(f.playFrames) / FRAMES_PER_MINUTE, f.levelsFinished,
        f.bricksDestroyed, f.livesLost, f.extraLives, f.gameOvers, f.listsFinished, f.menuOpenings,
        f.panelsOpened, l.sprites, l.segments, l.bricks, l.balls, l.paddles, l.bonuses, l.particles,
        l.menuItems);
    EXPECT_EQ(soak.fault, "");
}

}  // namespace
