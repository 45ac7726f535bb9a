#include "playfield/level.h"

#include <climits>
#include <cstdio>

#include "core/game_state.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "playfield/ball.h"
#include "playfield/bricks.h"
#include "playfield/level_format.h"
#include "playfield/paddle.h"
#include "playfield/segments.h"

namespace {
// Records left out for one reason: the first is named, the rest counted, so
// a badly broken file costs one box per reason, not one a record.
struct SkippedRecords {
    int count = 0;
    char first[256] = "";
};

void reportSkipped(const char* path, const SkippedRecords& skipped, const char* others) {
    if (skipped.count == 0) return;
    char text[768];
    if (skipped.count == 1) {
        std::snprintf(text, sizeof text, "Level file %s: %s and was skipped.", path, skipped.first);
    } else {
        std::snprintf(text, sizeof text,
                      "Level file %s: %s and was skipped, and so were %d more %s.", path,
                      skipped.first, skipped.count - 1, others);
    }
    showMessageBox("Error", text);
}

// Keeps the bricks before the first unreadable record.
void readBricks(FILE* file, const char* path) {
    char text[768];
    long long count = 0;
    LevelReadStatus status = readLevelCount(file, &count);
    if (status != LevelReadOk) {
        std::snprintf(
            text, sizeof text, "Level file %s has no brick count: %s.", path,
            status == LevelReadEnd ? "the file is empty" : "it does not start with a number");
        showMessageBox("Error", text);
        return;
    }
    if (count < 0 || count > INT_MAX) {
        std::snprintf(text, sizeof text, "Level file %s gives a %s brick count (%lld).", path,
                      count < 0 ? "negative" : "too large", count);
        showMessageBox("Error", text);
        return;
    }

    int added = 0;
    SkippedRecords badTypes, outside;
    for (long long i = 0; i < count; ++i) {
        if (added == MAX_LEVEL_BRICKS) {
            std::snprintf(text, sizeof text,
                          "Level file %s lists %lld bricks; only the first %d were loaded.", path,
                          count, MAX_LEVEL_BRICKS);
            showMessageBox("Error", text);
            break;
        }
        LevelRecord record;
        status = readLevelRecord(file, &record);
        if (status != LevelReadOk) {
            std::snprintf(text, sizeof text,
                          "Level file %s: brick record %lld of %lld cannot be read (%s); the "
                          "bricks from there on were not loaded.",
                          path, i + 1, count, describeLevelReadStatus(status));
            showMessageBox("Error", text);
            break;
        }
        if (record.type < 0 || record.type > 2) {
            if (badTypes.count++ == 0) {
                std::snprintf(badTypes.first, sizeof badTypes.first,
                              "brick record %lld has type %d (only 0, 1 and 2 exist)", i + 1,
                              record.type);
            }
            continue;
        }
        // A brick nobody can see or reach would keep the level from ever ending.
        if (!isCentreInPlayfield(record.x, record.y)) {
            if (outside.count++ == 0) {
                std::snprintf(outside.first, sizeof outside.first,
                              "brick record %lld at (%g, %g) lies outside the playfield", i + 1,
                              record.x, record.y);
            }
            continue;
        }
        if (addBrick(record.x, record.y, record.hits, record.type)) ++added;
    }
    reportSkipped(path, badTypes, "records with a bad type");
    reportSkipped(path, outside, "records outside the playfield");
}
}  // namespace

bool loadLevel(const char* path) {
    FILE* file = openTextFile(path);
    if (!file) {
        showMessageBox("File not found", path);
        requestQuit();
        return false;
    }
    readBricks(file, path);
    std::fclose(file);

    seedBrickWobble();
    addBall(mapCursorToPaddleX(gameState.cursorX), -0.85f, 1.57f, 0.5f, 0, 0);
    addPaddle(-0.5f, 0, 0.25f, 0.1f, 0, -0.08f);
    addSegment(-1, -1, -1, 1);
    addSegment(1, 1, 1, -1);
    addSegment(1, 0.85f, -1, 0.85f);
    return true;
}
