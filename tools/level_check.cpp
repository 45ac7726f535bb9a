/*
 * Reads a level's brick records and collects what would spoil play: unreadable or odd records,
 * bricks out of place or overlapping, nothing to break, and bricks the ball cannot get to. The
 * file and text entries only open a stream for checkLevelStream, which does the work on one
 * LevelCheck. Its bricks and flawed lists grow together, one entry per record read, and addProblem
 * sets the flag by record number. The reachability check passes over flagged bricks, so it has to
 * run after the others.
 */
#include "level_check.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/text_file.h"
#include "playfield/kinds.h"

namespace {
// Room for float rounding: a brick on the grid may touch a wall or a neighbour.
constexpr float SLACK = 1e-4f;

// "0 plain, 1 tough or 2 unbreakable".
std::string describeBrickTypes() {
    std::string text;
    for (int t = 0; t < BRICK_TYPE_COUNT; ++t) {
        if (t > 0) text += t == BRICK_TYPE_COUNT - 1 ? " or " : ", ";
        text += std::to_string(t) + " " + brickTypes[t].name;
    }
    return text;
}

// Longer text is cut to 255 characters. The arguments go to a C variadic function, so strings must
// be passed as c_str().
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// Records count from 1, and 0 stands for the level as a whole. A record that could not be read has
// no entry to flag: after two good bricks, a failure on the third passes 3 while flawed holds two.
void addProblem(LevelCheck* check, int record, const std::string& message) {
    check->problems.push_back({record, message});
    if (record >= 1 && record <= static_cast<int>(check->flawed.size()))
        check->flawed[record - 1] = 1;
}

// The type is checked before it indexes the table. An unknown type is thus neither breakable nor
// blocking.
bool breakable(const LevelRecord& b) {
    return isBrickType(b.type) && brickTypes[b.type].breakable;
}

// Steel that holds for the whole level; one with no hits breaks at its first hit.
bool blocking(const LevelRecord& b) {
    return isBrickType(b.type) && !brickTypes[b.type].takesDamage && b.hits >= 1;
}

// Distance from a point to the nearest point of the brick's box, 0 inside it. Each axis counts
// only what lies beyond the half size: 0.3 past the side and 0.4 above the top give 0.5.
float boxDistance(float x, float y, const LevelRecord& b) {
    float dx = std::max(std::fabs(x - b.x) - BRICK_HALF_WIDTH, 0.0f);
    float dy = std::max(std::fabs(y - b.y) - BRICK_HALF_HEIGHT, 0.0f);
    return std::sqrt(dx * dx + dy * dy);
}

// Gives a brick at most one placement problem: the paddle's zone is tested only when the box is
// inside the playfield.
void checkPlacement(LevelCheck* check, int record, const LevelRecord& b) {
    float left = b.x - BRICK_HALF_WIDTH, right = b.x + BRICK_HALF_WIDTH;
    float bottom = b.y - BRICK_HALF_HEIGHT, top = b.y + BRICK_HALF_HEIGHT;
    if (left < PLAYFIELD_LEFT - SLACK || right > PLAYFIELD_RIGHT + SLACK ||
        top > PLAYFIELD_TOP + SLACK || bottom < PLAYFIELD_BOTTOM - SLACK) {
        addProblem(check, record,
                   format("brick at (%g, %g) lies outside the playfield "
                          "(its box must stay within x -1..1 and below the top wall at y %g)",
                          b.x, b.y, PLAYFIELD_TOP));
    } else if (bottom < PADDLE_TOP - SLACK) {
        addProblem(check, record,
                   format("brick at (%g, %g) reaches down into the paddle's zone below y %g", b.x,
                          b.y, PADDLE_TOP));
    }
}

// The later brick of a pair gets the report, and only for the first earlier one it meets. With
// three bricks on one spot, records 2 and 3 are each said to overlap record 1.
void checkOverlaps(LevelCheck* check) {
    const std::vector<LevelRecord>& bricks = check->bricks;
    for (size_t j = 1; j < bricks.size(); ++j) {
        for (size_t i = 0; i < j; ++i) {
            if (std::fabs(bricks[i].x - bricks[j].x) < 2 * BRICK_HALF_WIDTH - SLACK &&
                std::fabs(bricks[i].y - bricks[j].y) < 2 * BRICK_HALF_HEIGHT - SLACK) {
                addProblem(check, static_cast<int>(j + 1),
                           format("brick at (%g, %g) overlaps record %d", bricks[j].x, bricks[j].y,
                                  static_cast<int>(i + 1)));
                break;
            }
        }
    }
}

// Floods the room the ball's centre can reach from the paddle, going round
// unbreakable bricks, and reports every breakable brick it never touches.
void checkReachable(LevelCheck* check) {
    const std::vector<LevelRecord>& bricks = check->bricks;
    // With no steel in the level nothing can be walled in, so the grid is not built.
    if (std::none_of(bricks.begin(), bricks.end(), blocking)) return;
    const float cell = 0.005f;
    // The grid holds positions of the ball's centre, so walls and ceiling are moved in by its
    // radius.
    const float minX = PLAYFIELD_LEFT + BALL_RADIUS, maxX = PLAYFIELD_RIGHT - BALL_RADIUS;
    const float minY = PADDLE_Y, maxY = PLAYFIELD_TOP - BALL_RADIUS;
    // One more than the number of steps, as both ends are points: a span of 0.022 has 4 whole
    // steps and 5 points.
    const int columns = static_cast<int>((maxX - minX) / cell) + 1;
    const int rows = static_cast<int>((maxY - minY) / cell) + 1;
    std::vector<char> state(static_cast<size_t>(columns) * rows, 0);  // 0 unknown, 1 free, 2 seen
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Only steel closes a point. Breakable bricks are flooded through, since the ball can
            // clear them out of its way.
            bool free = true;
            for (const LevelRecord& b : bricks) {
                if (blocking(b) &&
                    boxDistance(minX + c * cell, minY + r * cell, b) <= BALL_RADIUS) {
                    free = false;
                    break;
                }
            }
            state[static_cast<size_t>(r) * columns + c] = free ? 1 : 0;
        }
    }
    std::vector<int> stack;
    // Row 0 lies at PADDLE_Y, so c alone is the index. Every free point along it starts the flood.
    for (int c = 0; c < columns; ++c) {
        if (state[c] == 1) {
            state[c] = 2;
            stack.push_back(c);
        }
    }
    while (!stack.empty()) {
        int at = stack.back();
        stack.pop_back();
        // Undoes r * columns + c: with 5 columns, 13 is row 2, column 3.
        int r = at / columns, c = at % columns;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
            int nr = r + step[1], nc = c + step[0];
            if (nr < 0 || nr >= rows || nc < 0 || nc >= columns) continue;
            size_t next = static_cast<size_t>(nr) * columns + nc;
            if (state[next] != 1) continue;
            // Marked when pushed, not when popped, so no point enters the stack twice.
            state[next] = 2;
            stack.push_back(static_cast<int>(next));
        }
    }
    for (size_t i = 0; i < bricks.size(); ++i) {
        const LevelRecord& b = bricks[i];
        // A flagged brick already has its report. One outside the playfield, for example, would
        // otherwise be called walled in as well.
        if (!breakable(b) || check->flawed[i]) continue;
        // The ball may touch a brick between two grid points, so two cells are allowed on top of
        // its radius.
        float reach = BALL_RADIUS + 2 * cell;
        // Only points around the brick are looked at, with the window clamped to the grid. Its
        // corners lie farther off than reach, so the distance is still tested below.
        int c0 = std::max(0, static_cast<int>((b.x - BRICK_HALF_WIDTH - reach - minX) / cell));
        int c1 = std::min(columns - 1,
                          static_cast<int>((b.x + BRICK_HALF_WIDTH + reach - minX) / cell) + 1);
        int r0 = std::max(0, static_cast<int>((b.y - BRICK_HALF_HEIGHT - reach - minY) / cell));
        int r1 = std::min(rows - 1,
                          static_cast<int>((b.y + BRICK_HALF_HEIGHT + reach - minY) / cell) + 1);
        bool reached = false;
        for (int r = r0; r <= r1 && !reached; ++r) {
            for (int c = c0; c <= c1 && !reached; ++c) {
                reached = state[static_cast<size_t>(r) * columns + c] == 2 &&
                          boxDistance(minX + c * cell, minY + r * cell, b) <= reach;
            }
        }
        if (!reached) {
            addProblem(check, static_cast<int>(i + 1),
                       format("brick at (%g, %g) is walled in by unbreakable bricks; the ball "
                              "cannot reach it",
                              b.x, b.y));
        }
    }
}
}  // namespace

// Goes by type alone: a breakable brick with 0 hits is counted too.
int countBreakable(const LevelCheck& check) {
    return static_cast<int>(std::count_if(check.bricks.begin(), check.bricks.end(), breakable));
}

LevelCheck checkLevelFile(const char* path) {
    FILE* file = openTextFile(path);
    if (!file) {
        LevelCheck check = {};
        addProblem(&check, 0, "cannot be opened");
        return check;
    }
    LevelCheck check = checkLevelStream(file);
    std::fclose(file);
    return check;
}

LevelCheck checkLevelText(const std::string& text) {
    // The same start as a file's: a byte-order mark is passed over.
    size_t skip = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // This copy must outlive the stream, which reads from it in place. The stream is opened for
    // reading only, so the const_cast leads to no write.
    std::string body = text.substr(skip);
    // fmemopen refuses an empty buffer; an empty stream reads the same.
    FILE* stream =
        body.empty() ? std::tmpfile() : fmemopen(const_cast<char*>(body.data()), body.size(), "r");
    if (!stream) {
        LevelCheck check = {};
        addProblem(&check, 0, "cannot be read");
        return check;
    }
    LevelCheck check = checkLevelStream(stream);
    std::fclose(stream);
    return check;
}

LevelCheck checkLevelStream(FILE* file) {
    LevelCheck check = {};
    check.opened = true;
    long long wideCount = 0;
    LevelReadStatus status = readLevelCount(file, &wideCount);
    if (status != LevelReadOk) {
        addProblem(&check, 0,
                   status == LevelReadEnd
                       ? std::string("the brick count is missing: the file is empty")
                       : std::string("brick count: ") + describeLevelReadStatus(status));
        return check;
    }
    // Stops before the count is narrowed to int. The negative and too-many cases below are
    // reported but go on.
    if (wideCount > INT_MAX) {
        addProblem(&check, 0, format("brick count %lld is too large", wideCount));
        return check;
    }
    if (wideCount < 0) addProblem(&check, 0, format("brick count %lld is negative", wideCount));
    // A negative count makes the loop read nothing, so -3 is reported both as negative and as
    // having no breakable brick.
    int count = wideCount < INT_MIN ? INT_MIN : static_cast<int>(wideCount);
    check.declaredCount = count;
    if (count > MAX_LEVEL_BRICKS) {
        addProblem(&check, 0,
                   format("%d bricks; the playfield holds at most %d", count, MAX_LEVEL_BRICKS));
    }
    // Cleared when a record cannot be read, because the bricks after it might have included a
    // breakable one.
    bool complete = true;
    for (int i = 0; i < count; ++i) {
        LevelRecord record = {};
        status = readLevelRecord(file, &record);
        if (status != LevelReadOk) {
            complete = false;
            std::string message = describeLevelReadStatus(status);
            if (status == LevelReadEnd) {
                message += format(": the count promises %d bricks, the file holds %d", count, i);
            }
            addProblem(&check, i + 1, message);
            break;
        }
        // Both lists grow before any problem of this record is added, or addProblem would find no
        // entry to flag.
        check.bricks.push_back(record);
        check.flawed.push_back(0);
        if (!isBrickType(record.type)) {
            addProblem(&check, i + 1,
                       format("unknown type %d (%s)", record.type, describeBrickTypes().c_str()));
        } else if (breakable(record) && record.hits < 1) {
            addProblem(&check, i + 1,
                       format("%d hits on a breakable brick; it needs at least 1", record.hits));
        }
        checkPlacement(&check, i + 1, record);
    }
    checkOverlaps(&check);
    if (complete && countBreakable(check) == 0) {
        addProblem(&check, 0, "no breakable brick: the level would be over before it starts");
    }
    checkReachable(&check);
    // Overlap and reachability problems were added after those of all records, so sorting brings
    // each brick's lines together. Being stable, it keeps them in the order found, and record 0
    // comes first.
    std::stable_sort(
        check.problems.begin(), check.problems.end(),
        [](const LevelProblem& a, const LevelProblem& b) { return a.record < b.record; });
    return check;
}

std::string formatLevelProblem(const char* path, const LevelProblem& problem) {
    if (problem.record == 0) return std::string(path) + ": " + problem.message;
    return std::string(path) + ": record " + std::to_string(problem.record) + ": " +
           problem.message;
}
