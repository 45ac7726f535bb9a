/*
 * Loads level files through loadLevel and compares the playfield it fills with what each file
 * should give. Most files are fixtures, and two tests write their own to reach the table limit and
 * a false brick count. After a load the tests look at the bricks, then at the ball, paddle and
 * walls that follow them, and at serviceRecord, which holds the message boxes and quit requests
 * the load caused. The game state is shared, so it is reset around each LevelTest case. The last
 * test needs no file and asks isBrickInPlayfield directly about boxes near the field's edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "playfield/level.h"
#include "playfield/level_format.h"
#include "playfield_checks.h"
#include "playfield_reset.h"

namespace {
std::string fixture(const char* name) {
    return std::string(QUORVEX_FIXTURES_DIR) + "/levels/" + name;
}

class LevelTest : public ::testing::Test {
protected:
    // The framework builds a new fixture object for each test, so each one starts with a zeroed
    // playfield.
    Playfield pf{};
    // The pointer a level is loaded under: right of the middle of 800.
    static constexpr int CURSOR_X = 600;
    void SetUp() override { resetGameState(); }
    void TearDown() override { resetGameState(); }
};

// The pieces every loaded level ends with, after `brickCount` bricks.
void expectBallPaddleAndWalls(const Playfield& pf, int brickCount) {
    // A brick takes four segments, one for each side of its box, and the paddle and three walls
    // take one each. With two bricks the paddle's segment is 8, the walls are 9 to 11 and the
    // count is 12.
    int s = 4 * brickCount;
    // These counts guard the indexing below. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(pf.segments.count, s + 4);
    ASSERT_EQ(pf.sprites.count, brickCount + 2);
    ASSERT_EQ(pf.balls.count, 1);
    ASSERT_EQ(pf.paddles.count, 1);

    const Ball& ball = pf.balls[0];
    // The ball starts under the pointer: CURSOR_X is 600, 200 pixels right of the middle at 400,
    // which gives 200 / 468, about 0.427. Callers must therefore load with CURSOR_X on an
    // 800-pixel screen.
    EXPECT_FLOAT_EQ(ball.x, 200.0f / (400.0f * 1.17f));
    EXPECT_EQ(ball.y, -0.85f);
    EXPECT_EQ(ball.speed, 0.5f);
    // 1.57 is just short of a quarter turn, so the ball sets off almost straight up: about
    // 0.000008 across for 0.01 up.
    EXPECT_EQ(ball.dirX, 0.01f * std::cos(1.57f));
    EXPECT_EQ(ball.dirY, 0.01f * std::sin(1.57f));
    // Sprites follow the order of loading: the bricks' from 0, then the ball's, then the paddle's.
    EXPECT_EQ(ball.sprite, brickCount);
    EXPECT_EQ(pf.sprites[ball.sprite].textureSlot, 2);

    const Paddle& paddle = pf.paddles[0];
    EXPECT_EQ(paddle.x, -0.5f);
    EXPECT_EQ(paddle.y, 0.0f);
    EXPECT_EQ(paddle.width, 0.25f);
    EXPECT_EQ(paddle.height, 0.1f);
    EXPECT_EQ(paddle.spriteOffsetY, -0.08f);
    EXPECT_EQ(paddle.segment, s);
    EXPECT_EQ(paddle.sprite, brickCount + 1);
    EXPECT_EQ(pf.sprites[paddle.sprite].textureSlot, 1);

    // Left, right and top, as x1, y1, x2, y2 with the end points in this order. There is no bottom
    // wall, so a missed ball can leave the field.
    const float walls[3][4] = {{-1, -1, -1, 1}, {1, 1, 1, -1}, {1, 0.85f, -1, 0.85f}};
    for (int w = 0; w < 3; ++w) {
        const Segment& seg = pf.segments[s + 1 + w];
        EXPECT_EQ(seg.x1, walls[w][0]) << "wall " << w;
        EXPECT_EQ(seg.y1, walls[w][1]) << "wall " << w;
        EXPECT_EQ(seg.x2, walls[w][2]) << "wall " << w;
        EXPECT_EQ(seg.y2, walls[w][3]) << "wall " << w;
    }
    EXPECT_EQ(pf.bonuses.count, 0);
    EXPECT_EQ(pf.particles.count, 0);
}

// The parameter is a fixture's file name. The files differ in layout only, so one set of expected
// values serves them all.
class TwoBrickLayoutTest : public LevelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TwoBrickLayoutTest, ReadsTheBricksInFileOrderWhateverTheLayout) {
    loadLevel(pf, fixture(GetParam()).c_str(), CURSOR_X);
    EXPECT_TRUE(serviceRecord.boxes.empty());
    EXPECT_EQ(serviceRecord.quitRequests, 0);
    ASSERT_EQ(pf.bricks.count, 2);
    EXPECT_EQ(pf.bricks[0].x, 0.0f);
    EXPECT_EQ(pf.bricks[0].y, 0.5f);
    EXPECT_EQ(pf.bricks[0].hits, 1);
    EXPECT_EQ(pf.bricks[0].type, 0);
    EXPECT_EQ(pf.bricks[1].x, 0.2f);
    EXPECT_EQ(pf.bricks[1].y, 0.5f);
    EXPECT_EQ(pf.bricks[1].hits, 3);
    EXPECT_EQ(pf.bricks[1].type, 1);
    for (int b = 0; b < 2; ++b) {
        EXPECT_EQ(findBrickPlaceFault(pf, b), "");
    }
    // Sprite 1 is the second brick's, and its type 1 shows in the texture slot.
    EXPECT_EQ(pf.sprites[1].textureSlot, 4);
    expectBallPaddleAndWalls(pf, 2);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TwoBrickLayoutTest,
                         ::testing::Values("two_bricks_one_line.lvl", "two_bricks_spread.lvl",
                                           "two_bricks_windows_lines.lvl", "byte_order_mark.lvl"));

#ifdef _WIN32
// Windows names folders with either slash; a level list written there may use both.
TEST_F(LevelTest, BackslashPathsNameTheSameFileOnWindows) {
    std::string path = fixture("two_bricks_windows_lines.lvl");
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    loadLevel(pf, path.c_str(), CURSOR_X);
    EXPECT_TRUE(serviceRecord.boxes.empty());
    EXPECT_EQ(pf.bricks.count, 2);
}
#endif

TEST_F(LevelTest, WobbleTakesTwoDrawsPerBrickAndIsFreshOnEveryLoad) {
    seedRandom(1);
    loadLevel(pf, fixture("two_bricks_one_line.lvl").c_str(), CURSOR_X);
    // Seeding again with the same number replays the draws the load made. The vertical speed must
    // come from the first draw of each pair, and an extra draw anywhere before the last brick's
    // would shift the rest and fail the test.
    seedRandom(1);
    for (int b = 0; b < 2; ++b) {
        float speedY = std::cos(static_cast<float>(drawRandom() / 1000));
        float speedX = std::sin(static_cast<float>(drawRandom() / 1000));
        EXPECT_EQ(pf.bricks[b].wobbleSpeedY, speedY);
        EXPECT_EQ(pf.bricks[b].wobbleSpeedX, speedX);
    }
    // Saved now because the reset and second load replace these bricks.
    float first[2] = {pf.bricks[0].wobbleSpeedX, pf.bricks[1].wobbleSpeedX};
    resetPlayfield(pf);
    seedRandom(4);
    loadLevel(pf, fixture("two_bricks_one_line.lvl").c_str(), CURSOR_X);
    // One brick may happen to get the same speed under another seed, so a difference in either is
    // enough.
    EXPECT_TRUE(pf.bricks[0].wobbleSpeedX != first[0] || pf.bricks[1].wobbleSpeedX != first[1]);
}

TEST_F(LevelTest, EmptyOrUnbreakableLevelsLeaveNothingToBreak) {
    loadLevel(pf, fixture("no_bricks.lvl").c_str(), CURSOR_X);
    EXPECT_TRUE(serviceRecord.boxes.empty());
    EXPECT_EQ(pf.bricks.count, 0);
    expectBallPaddleAndWalls(pf, 0);
    countBricksLeft(pf);
    EXPECT_EQ(gameState.bricksLeft, 0);

    resetPlayfield(pf);
    loadLevel(pf, fixture("unbreakable_only.lvl").c_str(), CURSOR_X);
    EXPECT_EQ(pf.bricks.count, 3);
    expectBallPaddleAndWalls(pf, 3);
    // All three bricks are on the field, yet none counts as left, since unbreakable ones must not
    // keep a level from ending.
    countBricksLeft(pf);
    EXPECT_EQ(gameState.bricksLeft, 0);
}

TEST_F(LevelTest, MissingFileShowsItsPathAndAsksToQuit) {
    // The percent signs show that the path reaches the box as plain text; used as a format string
    // it would come out changed.
    const char* path = "no/such/dir/Level_%d%s.lvl";
    loadLevel(pf, path, CURSOR_X);
    ASSERT_EQ(serviceRecord.boxes.size(), 1u);
    EXPECT_EQ(serviceRecord.boxes[0].caption, "File not found");
    EXPECT_EQ(serviceRecord.boxes[0].text, path);
    EXPECT_EQ(serviceRecord.quitRequests, 1);
    // Not even the ball, paddle and walls are made here, whereas a file that opens but holds no
    // brick count still gets them.
    EXPECT_EQ(pf.bricks.count, 0);
    EXPECT_EQ(pf.segments.count, 0);
    EXPECT_EQ(pf.sprites.count, 0);
    EXPECT_EQ(pf.balls.count, 0);
    EXPECT_EQ(pf.paddles.count, 0);
}

// The length of brickXs is also the exact number of bricks expected, so a brick kept by mistake
// fails the case.
struct FaultCase {
    const char* file;
    std::vector<float> brickXs;         // the bricks that are kept
    std::vector<std::string> mentions;  // pieces of the one box's text
};

class LevelFaultTest : public LevelTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LevelFaultTest, KeepsWhatItCanAndSaysSoOnce) {
    const FaultCase& c = GetParam();
    std::string path = fixture(c.file);
    loadLevel(pf, path.c_str(), CURSOR_X);
    // However many faults a file has, the player gets one box, which names the first and counts
    // the others.
    ASSERT_EQ(serviceRecord.boxes.size(), 1u);
    const RecordedBox& box = serviceRecord.boxes[0];
    EXPECT_EQ(box.caption, "Error");
    EXPECT_NE(box.text.find(path), std::string::npos) << box.text;
    for (const std::string& piece : c.mentions) {
        EXPECT_NE(box.text.find(piece), std::string::npos) << piece << " in: " << box.text;
    }
    // A faulty level is still playable with what was kept, so unlike a missing file it does not
    // end the game.
    EXPECT_EQ(serviceRecord.quitRequests, 0);
    ASSERT_EQ(pf.bricks.count, static_cast<int>(c.brickXs.size()));
    for (size_t i = 0; i < c.brickXs.size(); ++i) {
        EXPECT_EQ(pf.bricks[i].x, c.brickXs[i]) << i;
        // Kept bricks are packed without gaps. In bad_type.lvl record 2 is dropped, so the brick
        // at 0.4 becomes brick 1, and its segments and sprite must match that index, not its
        // record number.
        EXPECT_EQ(findBrickPlaceFault(pf, i), "");
    }
    expectBallPaddleAndWalls(pf, pf.bricks.count);
}

// A record with a bad type or place is dropped alone and reading goes on: bad_types.lvl is faulted
// from record 1 and still yields the brick at 0.2. A count that is absent, negative or too large
// leaves no bricks at all. 2147483648 is one more than a signed 32-bit integer holds.
INSTANTIATE_TEST_SUITE_P(
    Files, LevelFaultTest,
    ::testing::Values(
        FaultCase{"bad_type.lvl", {0.0f, 0.4f}, {"record 2", "type 7"}},
        FaultCase{"bad_types.lvl", {0.2f}, {"record 1", "type -1", "2 more"}},
        FaultCase{"fewer_records.lvl", {0.0f, 0.2f}, {"record 3", "ends"}},
        FaultCase{"ends_inside_record.lvl", {0.0f}, {"record 2", "ends"}},
        FaultCase{"text_for_number.lvl", {0.0f}, {"record 2", "malformed"}},
        FaultCase{"not_finite.lvl", {0.0f}, {"record 2", "malformed"}},
        FaultCase{"empty.lvl", {}, {"no brick count"}},
        FaultCase{"no_count.lvl", {}, {"no brick count"}},
        FaultCase{"negative_count.lvl", {}, {"negative"}},
        FaultCase{"count_too_large.lvl", {}, {"too large", "2147483648"}},
        // Faults of different kinds still make one box, the first in
        // the file named.
        FaultCase{"mixed_faults.lvl", {0.0f}, {"record 1", "type 7", "And 2 more faults in"}},
        // Bricks nobody could see or hit would keep the level from ending.
        // Below the paddle's line a missed ball can still reach it.
        FaultCase{"outside_playfield.lvl",
                  {0.0f, 0.0f},
                  {"record 1", "(5, 5)", "outside the playfield", "2 more"}},
        // Centred on the walls, or past one with the box reaching in
        // (1.05 reaches 0.965), is inside; a box past the wall by a
        // little is not.
        FaultCase{"outside_by_a_little.lvl",
                  {-1.0f, 1.0f, 1.05f, 0.5f},
                  {"record 4", "(1.09, 0.5)", "outside the playfield"}}),
    [](const auto& info) {
        // Test names may not contain a dot, so the extension is cut: bad_type.lvl becomes
        // bad_type.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

TEST_F(LevelTest, LevelBeyondTheTablesKeepsTheFirst255Bricks) {
    std::string path = ::testing::TempDir() + "quorvex_huge_level.lvl";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "300\n");
    // The heights run from 0 to 0.299, well inside the field, so the size of the tables is the
    // only reason to drop a brick.
    for (int i = 0; i < 300; ++i) std::fprintf(file, "0 %g 1 0\n", i * 0.001);
    std::fclose(file);

    loadLevel(pf, path.c_str(), CURSOR_X);
    // Removed before the checks, since a failed ASSERT would return and leave the file behind.
    std::remove(path.c_str());
    ASSERT_EQ(serviceRecord.boxes.size(), 1u);
    EXPECT_EQ(serviceRecord.boxes[0].caption, "Error");
    EXPECT_NE(serviceRecord.boxes[0].text.find(path), std::string::npos);
    EXPECT_NE(serviceRecord.boxes[0].text.find("255"), std::string::npos);
    ASSERT_EQ(pf.bricks.count, MAX_LEVEL_BRICKS);
    // The first records are the ones kept: index 254 is the 255th, written with y 254 * 0.001.
    EXPECT_EQ(pf.bricks[254].y, 0.254f);
    expectBallPaddleAndWalls(pf, MAX_LEVEL_BRICKS);
    // 255 bricks use 1020 segments, and the paddle and walls bring that to 1024. The table is then
    // exactly full, and one more brick would not fit.
    EXPECT_EQ(pf.segments.count, MAX_SEGMENTS);
}

TEST_F(LevelTest, HugeCountWithFewRecordsStopsAtTheEnd) {
    std::string path = ::testing::TempDir() + "quorvex_lying_level.lvl";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // The count is the largest signed 32-bit integer, but one record follows. The load must stop
    // where the file ends, keep that brick and report the shortfall once, not once for each record
    // that is absent.
    std::fprintf(file, "2147483647 0 0.5 1 0\n");
    std::fclose(file);
    loadLevel(pf, path.c_str(), CURSOR_X);
    std::remove(path.c_str());
    EXPECT_EQ(serviceRecord.boxes.size(), 1u);
    EXPECT_EQ(pf.bricks.count, 1);
    expectBallPaddleAndWalls(pf, 1);
}
// A brick is kept when any of its box (0.17 by 0.07) lies inside the walls,
// under the top wall and above the field's bottom edge: a ball can touch it.
TEST(BrickInPlayfield, KeepsEveryBoxThatReachesIntoTheField) {
    struct Case {
        float x, y;
        bool inside;
    };
    // Half a box is 0.085 wide and 0.035 high. At x 1.084 its near edge is at 0.999, inside the
    // wall at 1, and at 1.09 it is at 1.005, outside. At y 0.88 the lower edge is 0.845, under the
    // top wall, and at 0.89 it is 0.855. At y -1.03 the upper edge is -0.995, still above the
    // bottom at -1, and at -1.04 it is -1.005.
    const Case cases[] = {
        {0, 0, true},       {1.05f, 0, true},       // the box reaches x 0.965
        {-1.05f, 0, true},  {1.084f, 0, true},      // by a thousandth
        {1.09f, 0, false},  {-1.09f, 0.5f, false},  // wholly past a side wall
        {0, 0.88f, true},   {0, 0.89f, false},      // the top wall at 0.85
        {0, -0.95f, true},  {0, -1.03f, true},      // below the paddle's line
        {0, -1.04f, false}, {5, 5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isBrickInPlayfield(c.x, c.y), c.inside) << "(" << c.x << ", " << c.y << ")";
    }
}
}  // namespace
