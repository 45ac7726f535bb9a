#include "playfield/level.h"

#include <cstdio>

#include "core/game_state.h"
#include "platform/services.h"
#include "playfield/ball.h"
#include "playfield/bricks.h"
#include "playfield/geometry.h"
#include "playfield/kinds.h"
#include "playfield/level_format.h"
#include "playfield/paddle.h"
#include "playfield/segments.h"

namespace {
// "0, 1 and 2": the types a level file may use.
void listBrickTypes(char* text, size_t size) {
    int used = 0;
    for (int t = 0; t < BRICK_TYPE_COUNT && used >= 0 && static_cast<size_t>(used) < size; ++t) {
        const char* before = t == 0 ? "" : t == BRICK_TYPE_COUNT - 1 ? " and " : ", ";
        used += std::snprintf(text + used, size - used, "%s%d", before, t);
    }
}

// Keeps the bricks before the first unreadable record. Each kind of fault
// shows one box, so a badly broken file costs a click or two, not one a record.
void readBricks(FILE* file, const char* path) {
    char text[768];
    int count = 0;
    LevelReadStatus status = readLevelCount(file, &count);
    if (status != LevelReadOk) {
        std::snprintf(
            text, sizeof text, "Level file %s has no brick count: %s.", path,
            status == LevelReadEnd ? "the file is empty" : "it does not start with a number");
        showMessageBox("Error", text);
        return;
    }
    if (count < 0) {
        std::snprintf(text, sizeof text, "Level file %s gives a negative brick count (%d).", path,
                      count);
        showMessageBox("Error", text);
        return;
    }

    int added = 0;
    int badTypes = 0;
    int firstBadType = 0;
    int firstBadTypeValue = 0;
    for (int i = 0; i < count; ++i) {
        if (added == MAX_LEVEL_BRICKS) {
            std::snprintf(text, sizeof text,
                          "Level file %s lists %d bricks; only the first %d were loaded.", path,
                          count, MAX_LEVEL_BRICKS);
            showMessageBox("Error", text);
            break;
        }
        LevelRecord record;
        status = readLevelRecord(file, &record);
        if (status != LevelReadOk) {
            std::snprintf(text, sizeof text,
                          "Level file %s: brick record %d of %d cannot be read (%s); the bricks "
                          "from there on were not loaded.",
                          path, i + 1, count, describeLevelReadStatus(status));
            showMessageBox("Error", text);
            break;
        }
        if (!isBrickType(record.type)) {
            if (badTypes++ == 0) {
                firstBadType = i + 1;
                firstBadTypeValue = record.type;
            }
            continue;
        }
        if (addBrick(record.x, record.y, record.hits, record.type)) ++added;
    }
    char types[64];
    listBrickTypes(types, sizeof types);
    if (badTypes == 1) {
        std::snprintf(text, sizeof text,
                      "Level file %s: brick record %d has type %d (only %s exist) and was skipped.",
                      path, firstBadType, firstBadTypeValue, types);
        showMessageBox("Error", text);
    } else if (badTypes > 1) {
        std::snprintf(text, sizeof text,
                      "Level file %s: brick record %d has type %d (only %s exist) and was "
                      "skipped, and so were %d more records with a bad type.",
                      path, firstBadType, firstBadTypeValue, types, badTypes - 1);
        showMessageBox("Error", text);
    }
}
}  // namespace

void loadLevel(const char* path) {
    FILE* file = std::fopen(path, "r");
    if (!file) {
        showMessageBox("File not found", path);
        requestQuit();
        return;
    }
    readBricks(file, path);
    std::fclose(file);

    seedBrickWobble();
    addLevelFrame(mapCursorToPaddleX(gameState.cursorX));
}

void addLevelFrame(float ballX, float ballY, float ballAngle, float ballSpeed) {
    addBall(ballX, ballY, ballAngle, ballSpeed, 0, 0);
    // Placed on its line by the first frame.
    addPaddle(-0.5f, 0, 0.25f, 0.1f, 0, -0.08f);
    addSegment(PLAYFIELD_LEFT, PLAYFIELD_BOTTOM, PLAYFIELD_LEFT, 1);
    addSegment(PLAYFIELD_RIGHT, 1, PLAYFIELD_RIGHT, PLAYFIELD_BOTTOM);
    addSegment(PLAYFIELD_RIGHT, PLAYFIELD_TOP, PLAYFIELD_LEFT, PLAYFIELD_TOP);
}
