/*
 * Checks the generated game folder: pictures, sounds, Setting.ini, Scores.ini and icons. Small
 * readers here parse BMP and WAV files into Picture and Wav, and the tests measure those against
 * fixed tables and tolerances. The tables also give the order Setting.ini must follow, so their
 * rows cannot be moved freely. Other tests run the generator, the manifest check and ImageMagick
 * as separate programs and compare what they leave in the temporary directory. Pure black counts
 * as transparent throughout the picture tests.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures.h"

namespace {
const std::string gameDir = QUORVEX_GAME_DIR;

// A file that cannot be opened gives an empty vector, which the size checks in readBmp and readWav
// turn into a failure.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The caller must have checked that four bytes exist at this offset. The top byte is widened to
// unsigned first, since a byte of 128 or more shifted by 24 would reach the sign bit of an int.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
// PNG stores its numbers highest byte first: 00 00 00 40 in hex is 64.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // top row first
};

// Reads exactly the kind of BMP the game's artists are asked for, and fails
// the test on anything else.
void readBmp(const std::string& path, Picture* out) {
    // An ASSERT only returns from the function it stands in, so callers wrap this call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. The picture is filled only after the header and
    // size checks, so a fatal failure leaves it untouched.
    std::vector<uint8_t> b = readFile(path);
    ASSERT_GE(b.size(), 54u) << path;
    ASSERT_EQ(b[0], 'B');
    ASSERT_EQ(b[1], 'M');
    EXPECT_EQ(le32(b, 2), b.size()) << "file size field";
    ASSERT_EQ(le32(b, 10), 54u) << "pixel offset";
    ASSERT_EQ(le32(b, 14), 40u) << "information header size";
    // Both are signed in the format, and a negative height means rows stored top first, which the
    // check below rejects.
    int width = static_cast<int32_t>(le32(b, 18)), height = static_cast<int32_t>(le32(b, 22));
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0) << "rows bottom first";
    EXPECT_EQ(le16(b, 26), 1) << "planes";
    ASSERT_EQ(le16(b, 28), 24) << "bits per pixel";
    ASSERT_EQ(le32(b, 30), 0u) << "uncompressed";
    // BMP rows are padded to a multiple of 4 bytes: 10 pixels take 30 bytes and are stored in 32.
    size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    // With the exact size known, the row pointers in the loop below cannot leave the buffer.
    ASSERT_EQ(b.size(), 54 + stride * height);
    out->width = width;
    out->height = height;
    out->rgb.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // Row 0 of the result is the last one in the file. Pixels are stored blue, green, red, so
        // the copy swaps the outer two.
        const uint8_t* row = &b[54 + stride * (height - 1 - y)];
        for (int x = 0; x < width; ++x) {
            uint8_t* px = &out->rgb[(static_cast<size_t>(y) * width + x) * 3];
            px[0] = row[3 * x + 2];
            px[1] = row[3 * x + 1];
            px[2] = row[3 * x];
        }
    }
}

const uint8_t* at(const Picture& p, int x, int y) {
    return &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
}
bool visible(const Picture& p, int x, int y) {
    const uint8_t* c = at(p, x, y);
    // One unit in a single channel is enough to show, so near-black outlines still count.
    return c[0] | c[1] | c[2];
}

struct Box {
    int left, top, right, bottom;  // inclusive, rows from the top
    int count;
};

Box visibleBox(const Picture& p, int frame, int frames) {
    int w = p.width / frames;
    // Starts inside out so that the first visible texel sets all four sides. An empty frame keeps
    // left = w, right = -1 and count 0. Columns are counted from the frame's own left edge, not
    // the picture's.
    Box box = {w, p.height, -1, -1, 0};
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!visible(p, frame * w + x, y)) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            ++box.count;
        }
    }
    return box;
}

struct PictureFile {
    const char* name;
    // width is that of the whole strip, with its frames side by side: the paddle's 800 hold five
    // frames of 160.
    int width, height, frames;
    bool opaque;
};

// Texture slots 1 to 9.
const PictureFile pictureFiles[] = {
    {"Textures/paddle.bmp", 800, 96, 5, false},     {"Textures/ball.bmp", 1536, 48, 24, false},
    {"Textures/brick_plain.bmp", 96, 32, 1, false}, {"Textures/brick_tough.bmp", 288, 32, 3, false},
    {"Textures/brick_steel.bmp", 96, 32, 1, false}, {"Textures/bonus_slow.bmp", 64, 48, 1, false},
    {"Textures/bonus_fast.bmp", 64, 48, 1, false},  {"Textures/explosion.bmp", 768, 32, 8, false},
    {"Textures/menu.bmp", 1024, 512, 1, true},
};
// One row for each picture slot: a slot added to the catalogue needs its row.
static_assert(std::size(pictureFiles) == TEXTURE_SLOT_COUNT - 1);

TEST(Pictures, HaveTheirSizesFramesAndTransparency) {
    for (const PictureFile& file : pictureFiles) {
        SCOPED_TRACE(file.name);
        Picture p;
        ASSERT_NO_FATAL_FAILURE(readBmp(gameDir + "/" + file.name, &p));
        EXPECT_EQ(p.width, file.width);
        EXPECT_EQ(p.height, file.height);
        // Fatal, because an uneven split would shift the frame borders used below.
        ASSERT_EQ(p.width % file.frames, 0);
        int w = p.width / file.frames;
        for (int f = 0; f < file.frames; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            int shown = 0, holes = 0;
            for (int y = 0; y < p.height; ++y) {
                for (int x = f * w; x < (f + 1) * w; ++x) {
                    if (visible(p, x, y)) {
                        ++shown;
                        continue;
                    }
                    // Pure black with visible texels all round is a dark
                    // pixel that was meant to show.
                    bool enclosed = x > f * w && x < (f + 1) * w - 1 && y > 0 && y < p.height - 1;
                    // Texels on the frame's border are left out, since their neighbours would lie
                    // in the next frame or outside the picture. The search stops at the first
                    // black neighbour, so two black texels side by side are not counted as holes.
                    for (int dy = -1; dy <= 1 && enclosed; ++dy) {
                        for (int dx = -1; dx <= 1 && enclosed; ++dx) {
                            if (dx || dy) enclosed = visible(p, x + dx, y + dy);
                        }
                    }
                    if (enclosed) ++holes;
                }
            }
            EXPECT_GT(shown, 0);
            EXPECT_EQ(holes, 0);
            if (file.opaque) {
                EXPECT_EQ(shown, w * p.height) << "no pure black in an opaque picture";
            } else {
                EXPECT_LT(shown, w * p.height) << "a sprite frame shows the playfield around it";
            }
        }
    }
}

TEST(Pictures, PaddleBatTopLiesOnTheBounceLineInEveryFrame) {
    Picture p;
    ASSERT_NO_FATAL_FAILURE(readBmp(gameDir + "/Textures/paddle.bmp", &p));
    // The sprite is 0.25 high and the ball bounces 0.155 above its bottom.
    double expectedTop = p.height * (1 - 0.155 / 0.25);
    // With 96 rows the line falls at 96 * (1 - 0.62) = 36.48, so a top row from 35 to 37 passes.
    for (int f = 0; f < 5; ++f) {
        Box box = visibleBox(p, f, 5);
        EXPECT_NEAR(box.top, expectedTop, 1.5) << "frame " << f;
    }
    // The bat of the still frame spans 0.30 of the sprite's 0.35.
    Box still = visibleBox(p, 2, 5);
    double batWidth = still.right - still.left + 1;
    // The target is about 0.857 of a 160 texel frame, roughly 137 texels, and the tolerance allows
    // nearly 5 either way.
    EXPECT_NEAR(batWidth / (p.width / 5), 0.30 / 0.35, 0.03);
}

TEST(Pictures, PaddleFramesShowMotionBothWays) {
    Picture p;
    ASSERT_NO_FATAL_FAILURE(readBmp(gameDir + "/Textures/paddle.bmp", &p));
    int w = p.width / 5;
    // The left-moving frames have the outline of the right-moving ones
    // flipped (the light still comes from the left), and differ from still.
    for (int f = 0; f < 5; ++f) {
        int differsFromStill = 0, mirrorMismatch = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* c = at(p, f * w + x, y);
                const uint8_t* s = at(p, 2 * w + x, y);
                // Summed over the three channels, so slight shading differences do not count as a
                // change.
                if (std::abs(c[0] - s[0]) + std::abs(c[1] - s[1]) + std::abs(c[2] - s[2]) > 60)
                    ++differsFromStill;
                // Frame f is held against frame 4 - f with its columns reversed: 0 with 4, 1 with
                // 3. Frame 2 meets itself, so the still bat must be symmetric. Only visibility is
                // compared, never colour.
                if (visible(p, f * w + x, y) != visible(p, (4 - f) * w + (w - 1 - x), y))
                    ++mirrorMismatch;
            }
        }
        // Frame 2 is the still frame and would show no differences from itself.
        if (f != 2) {
            EXPECT_GT(differsFromStill, 100) << "frame " << f;
        }
        // Two percent of the frame: 160 * 96 / 50 allows fewer than 307 mismatched texels.
        EXPECT_LT(mirrorMismatch, w * p.height / 50) << "frame " << f;
    }
}

TEST(Pictures, BallIsRoundOnScreenAndTurnsOverItsFrames) {
    Picture p;
    ASSERT_NO_FATAL_FAILURE(readBmp(gameDir + "/Textures/ball.bmp", &p));
    int w = p.width / 24;
    for (int f = 0; f < 24; ++f) {
        Box box = visibleBox(p, f, 24);
        int bw = box.right - box.left + 1, bh = box.bottom - box.top + 1;
        // Near the 0.06 collision circle of the 0.085 frame; texels are square on screen.
        EXPECT_GT(static_cast<double>(bw) / w, 0.55) << "frame " << f;
        // The collision circle would fill 0.06 / 0.085, about 0.71 of the frame. In a 64 texel
        // frame the two limits let widths from 36 to 47 pass.
        EXPECT_LT(static_cast<double>(bw) / w, 0.75) << "frame " << f;
        EXPECT_NEAR(bw, bh, 2) << "frame " << f;
        // Columns run from 0 to w - 1, so the middle of a 64 texel frame is 31.5. Holding each
        // frame to it keeps the ball from wobbling as it turns.
        EXPECT_NEAR((box.left + box.right) / 2.0, (w - 1) / 2.0, 1.0) << "frame " << f;
    }
    for (int f = 0; f < 24; ++f) {
        // The last frame is compared with the first, so the turn may not stall where the animation
        // repeats.
        int g = (f + 1) % 24, changed = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* a = at(p, f * w + x, y);
                const uint8_t* b = at(p, g * w + x, y);
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60)
                    ++changed;
            }
        }
        EXPECT_GT(changed, 20) << "frames " << f << " and " << g << " look the same";
    }
}

TEST(Pictures, BricksFillTheirCollisionBox) {
    struct Case {
        const char* name;
        int frames;
    };
    const Case cases[] = {{"Textures/brick_plain.bmp", 1},
                          {"Textures/brick_tough.bmp", 3},
                          {"Textures/brick_steel.bmp", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p;
        ASSERT_NO_FATAL_FAILURE(readBmp(gameDir + "/" + c.name, &p));
        Box box = visibleBox(p, 0, c.frames);
        int w = p.width / c.frames;
        // The box is slightly smaller than the sprite: 96 * 0.17 / 0.18 is about 90.7 columns and
        // 32 * 0.07 / 0.08 is 28 rows, each within 2. Only the first frame is measured, since a
        // tough brick loses corners later.
        EXPECT_NEAR(box.right - box.left + 1, w * 0.17 / 0.18, 2);
        EXPECT_NEAR(box.bottom - box.top + 1, p.height * 0.07 / 0.08, 2);
    }
}

int darkTexels(const Picture& p, int frame, int frames) {
    int w = p.width / frames, dark = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = frame * w; x < (frame + 1) * w; ++x) {
            const uint8_t* c = at(p, x, y);
            // The brightest channel decides, so a strong pure colour is not taken for dark.
            // Transparent texels are black too and must be left out, or chipped corners would
            // count as cracks.
            if (visible(p, x, y) && std::max({c[0], c[1], c[2]}) < 110) ++dark;
        }
    }
    return dark;
}

TEST(Pictures, ToughBrickCracksMoreWithEveryHit) {
    Picture p;
    ASSERT_NO_FATAL_FAILURE(readBmp(gameDir + "/Textures/brick_tough.bmp", &p));
    int intact = darkTexels(p, 0, 3), cracked = darkTexels(p, 1, 3), broken = darkTexels(p, 2, 3);
    // The margin of 40 texels asks for a clear step between stages, not a stray pixel or two.
    EXPECT_GT(cracked, intact + 40);
    EXPECT_GT(broken, cracked + 40);
    EXPECT_LT(visibleBox(p, 2, 3).count, visibleBox(p, 0, 3).count) << "chipped corners";
}

TEST(Pictures, BonusesReadAsSlowAndFast) {
    struct Case {
        const char* name;
        bool warm;
    };
    const Case cases[] = {{"Textures/bonus_slow.bmp", false}, {"Textures/bonus_fast.bmp", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p;
        ASSERT_NO_FATAL_FAILURE(readBmp(gameDir + "/" + c.name, &p));
        // Black surroundings add nothing to either sum, so the whole picture can be added up
        // without a mask.
        long red = 0, blue = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                red += at(p, x, y)[0];
                blue += at(p, x, y)[2];
            }
        }
        if (c.warm) {
            // The stronger colour must lead by more than a quarter: a blue sum of 800 needs red
            // above 1000.
            EXPECT_GT(red, blue * 5 / 4);
        } else {
            EXPECT_GT(blue, red * 5 / 4);
        }
    }
}

TEST(Pictures, ExplosionGrowsAndFades) {
    Picture p;
    ASSERT_NO_FATAL_FAILURE(readBmp(gameDir + "/Textures/explosion.bmp", &p));
    double brightness[8];
    int area[8];
    int w = p.width / 8;
    for (int f = 0; f < 8; ++f) {
        long sum = 0;
        area[f] = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = f * w; x < (f + 1) * w; ++x) {
                if (!visible(p, x, y)) continue;
                const uint8_t* c = at(p, x, y);
                sum += c[0] + c[1] + c[2];
                ++area[f];
            }
        }
        // The mean over visible texels only, so a larger burst does not look brighter merely by
        // its size. A frame with nothing visible gives 0 instead of a division by zero.
        brightness[f] = area[f] ? static_cast<double>(sum) / area[f] : 0;
    }
    EXPECT_GT(area[3], area[0] * 2);
    EXPECT_LT(area[7], area[4]);
    // Compares neighbours from 3 and 4 up to 6 and 7, so the fade may not pause or brighten again
    // on the way.
    for (int f = 3; f < 7; ++f) EXPECT_GT(brightness[f], brightness[f + 1]) << "frame " << f;
}

struct Wav {
    int format = 0, channels = 0, rate = 0, byteRate = 0, blockAlign = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Walks the chunks instead of assuming a fixed 44 byte header, so unknown chunks between the known
// ones are skipped. As in readBmp, failures are fatal only to this function and callers must pass
// them on.
void readWav(const std::string& path, Wav* out) {
    std::vector<uint8_t> b = readFile(path);
    ASSERT_GE(b.size(), 44u) << path;
    ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    size_t pos = 12;
    bool haveFormat = false;
    while (pos + 8 <= b.size()) {
        std::string id(b.begin() + pos, b.begin() + pos + 4);
        uint32_t size = le32(b, pos + 4);
        // Checked before anything in the chunk is read, so the sample loop stays inside the file
        // whatever size the chunk claims.
        ASSERT_LE(pos + 8 + size, b.size()) << "chunk " << id << " runs past the end";
        if (id == "fmt ") {
            ASSERT_GE(size, 16u);
            out->format = le16(b, pos + 8);
            out->channels = le16(b, pos + 10);
            out->rate = static_cast<int>(le32(b, pos + 12));
            out->byteRate = static_cast<int>(le32(b, pos + 16));
            out->blockAlign = le16(b, pos + 20);
            out->bits = le16(b, pos + 22);
            haveFormat = true;
        } else if (id == "data") {
            ASSERT_TRUE(haveFormat) << "data before fmt";
            ASSERT_EQ(size % 2, 0u);
            for (size_t i = 0; i < size; i += 2) {
                out->samples.push_back(static_cast<int16_t>(le16(b, pos + 8 + i)));
            }
        }
        // Chunks start at even offsets: one with 5 data bytes moves the position by 8 + 5 + 1 =
        // 14.
        pos += 8 + size + (size & 1);
    }
    ASSERT_FALSE(out->samples.empty()) << path << " has no samples";
}

struct SoundFile {
    const char* name;
    // Limits on the playing time, both inclusive.
    double minSeconds, maxSeconds;
};

// Sound slots 0 to 7.
const SoundFile soundFiles[] = {
    {"Sounds/brick_destroyed.wav", 0.3, 0.7},  {"Sounds/bounce.wav", 0.04, 0.09},
    {"Sounds/brick_hit.wav", 0.08, 0.25},      {"Sounds/bonus.wav", 0.25, 0.7},
    {"Sounds/ball_lost_1.wav", 0.5, 1.2},      {"Sounds/ball_lost_2.wav", 0.5, 1.2},
    {"Sounds/level_complete_1.wav", 0.8, 1.5}, {"Sounds/level_complete_2.wav", 0.8, 1.5},
};

TEST(Sounds, AreShortQuietPcmFadedAtBothEnds) {
    for (const SoundFile& file : soundFiles) {
        SCOPED_TRACE(file.name);
        Wav w;
        ASSERT_NO_FATAL_FAILURE(readWav(gameDir + "/" + file.name, &w));
        EXPECT_EQ(w.format, 1) << "PCM";
        EXPECT_EQ(w.channels, 1);
        EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << w.rate;
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.blockAlign, 2);
        EXPECT_EQ(w.byteRate, w.rate * 2);
        double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, file.minSeconds);
        EXPECT_LE(seconds, file.maxSeconds);
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // The peak must lie from 9831 to 29490, which leaves headroom without being faint.
        EXPECT_LT(peak, 32767 * 0.9) << "below full scale";
        EXPECT_GT(peak, 32767 * 0.3) << "loud enough to hear";
        // 22 samples at 44100 Hz and 11 at 22050, taken from each end.
        size_t edge = static_cast<size_t>(w.rate / 2000);  // half a millisecond
        for (size_t i = 0; i < edge; ++i) {
            // The bound is relative to the file's own peak, so a quiet sound needs equally gentle
            // ends.
            EXPECT_LT(std::abs(w.samples[i]), peak / 10) << "sample " << i;
            EXPECT_LT(std::abs(w.samples[w.samples.size() - 1 - i]), peak / 10)
                << "sample " << i << " from the end";
        }
    }
}

// Compares shape regardless of loudness: a clip against a copy twice as loud gives 2 / sqrt(1 * 4)
// = 1, an inverted one gives -1. Samples past the shorter clip are ignored. A silent clip gives 0
// / 0, which is not a number and fails the comparison in the test.
double correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    size_t n = std::min(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

TEST(Sounds, VariantsOfAPairDiffer) {
    // Indices into soundFiles: the two ball_lost sounds and the two level_complete sounds. Moving
    // rows in that table means changing these.
    const int pairs[2][2] = {{4, 5}, {6, 7}};
    for (const auto& pair : pairs) {
        Wav a, b;
        ASSERT_NO_FATAL_FAILURE(readWav(gameDir + "/" + soundFiles[pair[0]].name, &a));
        ASSERT_NO_FATAL_FAILURE(readWav(gameDir + "/" + soundFiles[pair[1]].name, &b));
        // The sign is dropped because an inverted copy sounds the same as the original.
        EXPECT_LT(std::fabs(correlation(a.samples, b.samples)), 0.3)
            << soundFiles[pair[0]].name << " and " << soundFiles[pair[1]].name;
    }
}

TEST(GameFolder, ManifestListsTheGeneratedFilesInSlotOrder) {
    std::ifstream manifest(gameDir + "/Setting.ini");
    ASSERT_TRUE(manifest) << "Setting.ini";
    std::vector<std::string> sections[3];
    // Each section is a count followed by that many names. Reading stops at white space, so a name
    // cannot contain a space.
    for (auto& names : sections) {
        int count = 0;
        ASSERT_TRUE(manifest >> count);
        for (int i = 0; i < count; ++i) {
            std::string name;
            ASSERT_TRUE(manifest >> name);
            names.push_back(name);
            EXPECT_TRUE(std::filesystem::is_regular_file(gameDir + "/" + name)) << name;
        }
    }
    // Fatal, because the loop below indexes the table by the section's length.
    ASSERT_EQ(sections[0].size(), std::size(pictureFiles));
    for (size_t i = 0; i < sections[0].size(); ++i) EXPECT_EQ(sections[0][i], pictureFiles[i].name);
    ASSERT_EQ(sections[1].size(), std::size(soundFiles));
    for (size_t i = 0; i < sections[1].size(); ++i) EXPECT_EQ(sections[1][i], soundFiles[i].name);
    // The names in the third section are checked only for their number and, above, for being files
    // that exist.
    EXPECT_EQ(sections[2].size(), 10u);

    std::ifstream scores(gameDir + "/Scores.ini");
    int score = -1, bricks = -1;
    ASSERT_TRUE(scores >> score >> bricks);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(bricks, 0);
}

TEST(GameFolder, GeneratorWritesTheSameFilesEveryRun) {
    // The process id keeps runs at the same time apart, and the removal below clears what an
    // earlier process with the same id may have left.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quorvex_gen_assets_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    // The generator takes the manifest, the output folder and the icon folder, in that order.
    std::string command = std::string(GEN_ASSETS_PATH) + " " + QUORVEX_MANIFEST_PATH + " " +
                          dir.string() + " " + (dir / "icons").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const PictureFile& file : pictureFiles) {
        EXPECT_TRUE(readFile(gameDir + "/" + file.name) == readFile((dir / file.name).string()))
            << file.name;
    }
    for (const SoundFile& file : soundFiles) {
        EXPECT_TRUE(readFile(gameDir + "/" + file.name) == readFile((dir / file.name).string()))
            << file.name;
    }
    // Every painted size is a PNG of its folder's size, made the same way again.
    for (int size : ICON_SIZES) {
        std::string side = std::to_string(size);
        std::string name = "hicolor/" + side + "x" + side + "/apps/quorvex.png";
        std::vector<uint8_t> icon = readFile((dir / "icons" / name).string());
        EXPECT_TRUE(icon == readFile(std::string(QUORVEX_ICON_DIR) + "/" + name)) << name;
        // Fatal, since the fields read below reach up to byte 23.
        ASSERT_GE(icon.size(), 24u) << name;
        // Read lowest byte first, this is 89 50 4E 47 in hex, the byte 89 followed by the letters
        // PNG. Width and height follow at 16 and 20, after the 8 byte signature and the first
        // chunk's length and type.
        EXPECT_EQ(le32(icon, 0), 0x474e5089u) << name << ": PNG signature";
        EXPECT_EQ(be32(icon, 16), static_cast<uint32_t>(size)) << name << ": width";
        EXPECT_EQ(be32(icon, 20), static_cast<uint32_t>(size)) << name << ": height";
    }
    std::string svg = "hicolor/scalable/apps/quorvex.svg";
    EXPECT_TRUE(readFile((dir / "icons" / svg).string()) ==
                readFile(std::string(QUORVEX_ICON_DIR) + "/" + svg));
    std::filesystem::remove_all(dir);
}
// The build's check of a Setting.ini against the slot catalogue: the shipped
// file passes, and a file that has slots out of order, too few or too many
// stops the build naming the line.
TEST(GameFolder, ManifestCheckHoldsSettingIniToTheCatalogue) {
    std::ifstream shipped(QUORVEX_MANIFEST_PATH);
    std::vector<std::string> words;
    for (std::string word; shipped >> word;) words.push_back(word);
    // The positions used below rest on this count: with nine pictures the names are words 1 to 9
    // and the sound count is word 10.
    ASSERT_EQ(words[0], std::to_string(TEXTURE_SLOT_COUNT - 1));
    auto joined = [](std::vector<std::string> w) {
        std::string text;
        for (const std::string& word : w) text += word + "\n";
        return text;
    };
    std::vector<std::string> swapped = words;
    std::swap(swapped[1], swapped[2]);
    std::vector<std::string> fewer = words;
    // The count is lowered along with the last picture's removal, so the file agrees with itself
    // and differs only from the catalogue.
    fewer[0] = std::to_string(TEXTURE_SLOT_COUNT - 2);
    fewer.erase(fewer.begin() + TEXTURE_SLOT_COUNT - 1);
    std::vector<std::string> extraSound = words;
    size_t soundCount = TEXTURE_SLOT_COUNT;
    extraSound[soundCount] = std::to_string(SOUND_SLOT_COUNT + 1);
    // Goes in just after the last sound name, so the raised count matches the list and the next
    // section still starts at its own count.
    extraSound.insert(extraSound.begin() + soundCount + 1 + SOUND_SLOT_COUNT, "Sounds/new.wav");
    struct Case {
        const char* name;
        std::string text;
        int status;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"shipped", joined(words), 0, {}},
        {"swapped", joined(swapped), 1, {"picture 1 is " + words[2], "picture 2 is " + words[1]}},
        {"fewer",
         joined(fewer),
         1,
         {fewer[0] + " pictures named; the catalogue has " + words[0] + " slots"}},
        {"extra_sound",
         joined(extraSound),
         1,
         {extraSound[soundCount] + " sounds named; the catalogue has " + words[soundCount] +
          " slots"}},
        {"empty", "", 1, {"no count of pictures"}},
    };
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("quorvex_manifest_check_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path manifest = dir / (std::string(c.name) + ".ini");
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the check reads it.
        std::ofstream(manifest) << c.text;
        std::filesystem::path said = dir / (std::string(c.name) + ".err");
        std::string command =
            std::string(MANIFEST_CHECK_PATH) + " " + manifest.string() + " 2>" + said.string();
        // system returns a wait status, not the exit code, so it is unpacked below: an exit code
        // of 1 must not be confused with a program ended by a signal.
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        std::vector<uint8_t> bytes = readFile(said.string());
        std::string text(bytes.begin(), bytes.end());
        for (const std::string& piece : c.mentions) {
            EXPECT_NE(text.find(piece), std::string::npos) << piece << " in: " << text;
        }
        // Success must also be silent: a warning on the error stream fails the shipped file.
        if (c.status == 0) {
            EXPECT_EQ(text, "");
        }
    }
    std::filesystem::remove_all(dir);
}

// The scalable icon shows the same picture as the painted ones: drawn at 64
// pixels by ImageMagick, it is close to the painted 64 pixel icon.
TEST(GameFolder, ScalableIconLooksLikeThePaintedOne) {
    std::string dir = QUORVEX_ICON_DIR;
    std::string out =
        std::filesystem::temp_directory_path() / ("quorvex_icons_" + std::to_string(getpid()));
    // The ! forces exactly 64 x 64 even if the drawing has another shape, and rgba: writes bare
    // pixels, four bytes each. The && runs the second conversion only if the first worked, so one
    // status covers both.
    std::string command = "convert -background none " + dir +
                          "/hicolor/scalable/apps/quorvex.svg -resize 64x64! -depth 8 rgba:" + out +
                          ".svg.rgba && convert " + dir +
                          "/hicolor/64x64/apps/quorvex.png -depth 8 rgba:" + out + ".png.rgba";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<uint8_t> drawn = readFile(out + ".svg.rgba"), painted = readFile(out + ".png.rgba");
    // Removed before the size checks, so a failure there leaves no files behind.
    std::filesystem::remove(out + ".svg.rgba");
    std::filesystem::remove(out + ".png.rgba");
    ASSERT_EQ(drawn.size(), 64u * 64 * 4);
    ASSERT_EQ(painted.size(), drawn.size());
    // Compared in 8 x 8 blocks, so edges drawn a pixel apart do not count.
    int far = 0;
    for (int by = 0; by < 8; ++by) {
        for (int bx = 0; bx < 8; ++bx) {
            double difference = 0;
            for (int c = 0; c < 4; ++c) {
                double a = 0, b = 0;
                for (int y = by * 8; y < by * 8 + 8; ++y) {
                    for (int x = bx * 8; x < bx * 8 + 8; ++x) {
                        a += drawn[(y * 64 + x) * 4 + c];
                        b += painted[(y * 64 + x) * 4 + c];
                    }
                }
                // Each sum covers 64 pixels, so this is the difference of the block's means, and
                // the worst channel counts. Sums 2624 apart give 41, which makes the block far.
                // Alpha is one of the channels, so the outline is compared too.
                difference = std::max(difference, std::fabs(a - b) / 64);
            }
            if (difference > 40) ++far;
        }
    }
    EXPECT_LE(far, 4) << "of 64 blocks differ by more than 40 in some channel";
}
}  // namespace
