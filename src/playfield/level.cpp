/*
 * Turns a level file into filled playfield tables: bricks first, then the ball, the paddle and the
 * walls. That order matters because removeBrick finds a brick's sprite and segments from its index
 * alone. Records are read one at a time, checked for type and position, and added until the list
 * ends, breaks off or reaches the brick limit. Faulty content is reported and loading goes on with
 * what it has; a file that cannot be opened ends it.
 */
#include "playfield/level.h"

#include <climits>
#include <cstdio>

#include "platform/services.h"
#include "platform/text_file.h"
#include "playfield/ball.h"
#include "playfield/bricks.h"
#include "playfield/geometry.h"
#include "playfield/kinds.h"
#include "playfield/level_format.h"
#include "playfield/paddle.h"
#include "playfield/playfield.h"

namespace {
// "0, 1 and 2": the types a level file may use.
void listBrickTypes(char* text, size_t size) {
    int used = 0;
    // snprintf returns the length it wanted to write, so used can pass size; the test ends the
    // loop before size - used would wrap around.
    for (int t = 0; t < BRICK_TYPE_COUNT && used >= 0 && static_cast<size_t>(used) < size; ++t) {
        const char* before = t == 0 ? "" : t == BRICK_TYPE_COUNT - 1 ? " and " : ", ";
        used += std::snprintf(text + used, size - used, "%s%d", before, t);
    }
}

// Every fault goes to the file's one box: the first is named, the rest
// counted there and listed on standard error.
void reportLevelFault(const char* text) {
    reportFault("Error", text, text);
}

// Keeps the bricks before the first unreadable record.
void readBricks(Playfield& pf, FILE* file, const char* path) {
    char text[768];
    long long count = 0;
    LevelReadStatus status = readLevelCount(file, &count);
    if (status != LevelReadOk) {
        std::snprintf(
            text, sizeof text, "Level file %s has no brick count: %s.", path,
            status == LevelReadEnd ? "the file is empty" : "it does not start with a number");
        reportLevelFault(text);
        return;
    }
    // Zero passes: the loop below then does nothing and the level has no bricks.
    if (count < 0 || count > INT_MAX) {
        std::snprintf(text, sizeof text, "Level file %s gives a %s brick count (%lld).", path,
                      count < 0 ? "negative" : "too large", count);
        reportLevelFault(text);
        return;
    }

    int added = 0;
    for (long long i = 0; i < count; ++i) {
        // added counts bricks placed, not records read: of 260 records with 5 skipped, 255 go in
        // and no fault is raised.
        if (added == MAX_LEVEL_BRICKS) {
            std::snprintf(text, sizeof text,
                          "Level file %s lists %lld bricks; only the first %d were loaded.", path,
                          count, MAX_LEVEL_BRICKS);
            reportLevelFault(text);
            break;
        }
        LevelRecord record;
        status = readLevelRecord(file, &record);
        // A failed read can stop in the middle of a record, so the numbers after it no longer line
        // up and reading ends here.
        if (status != LevelReadOk) {
            std::snprintf(text, sizeof text,
                          "Level file %s: brick record %lld of %lld cannot be read (%s); the "
                          "bricks from there on were not loaded.",
                          path, i + 1, count, describeLevelReadStatus(status));
            reportLevelFault(text);
            break;
        }
        // All four numbers are consumed by now, so skipping this record leaves the next one
        // readable.
        if (!isBrickType(record.type)) {
            char types[64];
            listBrickTypes(types, sizeof types);
            std::snprintf(text, sizeof text,
                          "Level file %s: brick record %lld has type %d (only %s exist) and was "
                          "skipped.",
                          path, i + 1, record.type, types);
            reportLevelFault(text);
            continue;
        }
        // A brick nobody can see or reach would keep the level from ever ending.
        if (!isBrickInPlayfield(record.x, record.y)) {
            std::snprintf(text, sizeof text,
                          "Level file %s: brick record %lld at (%g, %g) lies outside the "
                          "playfield and was skipped.",
                          path, i + 1, record.x, record.y);
            reportLevelFault(text);
            continue;
        }
        if (addBrick(pf, record.x, record.y, record.hits, record.type)) ++added;
    }
}
}  // namespace

// Returning true means only that the file was opened; with no usable brick the level still gets
// its ball, paddle and walls.
bool loadLevel(Playfield& pf, const char* path, int cursorX) {
    FILE* file = openTextFile(path);
    if (!file) {
        showMessageBox("File not found", path);
        requestQuit();
        return false;
    }
    beginFaultGroup(path);
    readBricks(pf, file, path);
    endFaultGroup();
    std::fclose(file);

    seedBrickWobble(pf);
    addLevelFrame(pf, mapCursorToPaddleX(cursorX));
    return true;
}

// Must follow the bricks, whose segments start at 0: 255 bricks take 1020, and the paddle's line
// and three walls fill the last four.
void addLevelFrame(Playfield& pf, float ballX, float ballY, float ballAngle, float ballSpeed) {
    addBall(pf, ballX, ballY, ballAngle, ballSpeed, 0, 0);
    // Placed on its line by the first frame.
    addPaddle(pf, -0.5f, 0, 0.25f, 0.1f, 0, -0.08f);
    // The side walls run up to y = 1, past the top wall at 0.85, so the upper corners have no gap.
    addSegment(pf.segments, PLAYFIELD_LEFT, PLAYFIELD_BOTTOM, PLAYFIELD_LEFT, 1);
    addSegment(pf.segments, PLAYFIELD_RIGHT, 1, PLAYFIELD_RIGHT, PLAYFIELD_BOTTOM);
    addSegment(pf.segments, PLAYFIELD_RIGHT, PLAYFIELD_TOP, PLAYFIELD_LEFT, PLAYFIELD_TOP);
}
