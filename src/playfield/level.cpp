#include "playfield/level.h"

#include <cstdio>

#include "core/game_state.h"
#include "platform/services.h"
#include "playfield/ball.h"
#include "playfield/bricks.h"
#include "playfield/level_format.h"
#include "playfield/paddle.h"
#include "playfield/segments.h"

namespace {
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
        if (record.type < 0 || record.type > 2) {
            if (badTypes++ == 0) {
                firstBadType = i + 1;
                firstBadTypeValue = record.type;
            }
            continue;
        }
        if (addBrick(record.x, record.y, record.hits, record.type)) ++added;
    }
    if (badTypes == 1) {
        std::snprintf(text, sizeof text,
                      "Level file %s: brick record %d has type %d (only 0, 1 and 2 exist) and "
                      "was skipped.",
                      path, firstBadType, firstBadTypeValue);
        showMessageBox("Error", text);
    } else if (badTypes > 1) {
        std::snprintf(text, sizeof text,
                      "Level file %s: brick record %d has type %d (only 0, 1 and 2 exist) and "
                      "was skipped, and so were %d more records with a bad type.",
                      path, firstBadType, firstBadTypeValue, badTypes - 1);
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
    addBall(mapCursorToPaddleX(gameState.cursorX), -0.85f, 1.57f, 0.5f, 0, 0);
    addPaddle(-0.5f, 0, 0.25f, 0.1f, 0, -0.08f);
    addSegment(-1, -1, -1, 1);
    addSegment(1, 1, 1, -1);
    addSegment(1, 0.85f, -1, 0.85f);
}
