#include "assets/textures.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "assets/bmp.h"
#include "assets/sound.h"
#include "core/game_state.h"
#include "platform/gl.h"
#include "platform/services.h"
#include "platform/text_file.h"

unsigned textureIds[MAX_TEXTURES];
int textureCount;
char levelFiles[MAX_LEVELS][MAX_NAME];

namespace {
// Reads one count; false when the file ends or holds no number there. Read
// wide, so that a count past the int range is not taken for a negative one.
bool readCount(FILE* file, long long* count) {
    return std::fscanf(file, "%lld", count) == 1;
}

// With no level list "New game" has nothing to load; say so at once, naming
// what is missing.
void reportNoLevels(const char* path, bool countRead, long long count) {
    char text[512];
    if (!countRead) {
        std::snprintf(text, sizeof text,
                      "%s has no level list: after the sounds there is no level count.", path);
    } else if (count <= 0) {
        std::snprintf(text, sizeof text, "%s has no level list: the level count is %lld.", path,
                      count);
    } else {
        std::snprintf(text, sizeof text,
                      "%s has no level list: the level count is %lld, but no level names follow.",
                      path, count);
    }
    showMessageBox("Error", text);
}

// Reads one name of at most 255 characters. A longer name is read to its end
// and refused, so the sections after it stay in step.
bool readName(FILE* file, char name[MAX_NAME], bool* fits) {
    if (std::fscanf(file, "%255s", name) != 1) return false;
    int next = std::fgetc(file);
    *fits = true;
    if (next != EOF && !std::isspace(next)) {
        *fits = false;
        while (next != EOF && !std::isspace(next)) next = std::fgetc(file);
    }
    return true;
}
}  // namespace

void convertToRgba(const unsigned char* rgb, int pixelCount, unsigned char* rgba) {
    for (int i = 0; i < pixelCount; ++i) {
        const unsigned char* in = rgb + 3 * i;
        unsigned char* out = rgba + 4 * i;
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = (in[0] | in[1] | in[2]) ? 255 : 0;
    }
}

void loadTexture(const char* path) {
    if (textureCount >= MAX_TEXTURES - 1) {
        std::fprintf(stderr, "Quorvex: no texture slot left for %s\n", path);
        return;
    }
    RgbImage image;
    bool decoded = readBmpImage(path, &image);
    int slot = ++textureCount;
    if (!decoded) return;  // the reader has said why; the slot stays reserved
    // One pixel more than the picture: GLU reads up to one pixel past the end
    // when it rescales a picture whose height is not a power of two.
    std::vector<unsigned char> rgba(static_cast<size_t>(image.width) * image.height * 4 + 4);
    convertToRgba(image.pixels.data(), image.width * image.height, rgba.data());
    glGenTextures(1, &textureIds[slot]);
    glBindTexture(GL_TEXTURE_2D, textureIds[slot]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                      rgba.data());
}

void bindTextureSlot(int slot) {
    unsigned name = (slot >= 0 && slot < MAX_TEXTURES) ? textureIds[slot] : 0;
    glBindTexture(GL_TEXTURE_2D, name);
}

void loadAssetManifest(const char* path) {
    FILE* file = openTextFile(path);
    if (!file) {
        showMessageBox("Error", "File Setting.ini not found");
        requestQuit();
        return;
    }
    static const char* const sectionNames[3] = {"texture", "sound", "level"};
    int storedLevels = 0;
    bool levelCountRead = false;
    long long levelCount = 0;
    // Textures, sounds, levels; a manifest that ends early keeps what it has read.
    for (int section = 0; section < 3; ++section) {
        long long count = 0;
        if (!readCount(file, &count)) break;
        if (section == 2) {
            levelCountRead = true;
            levelCount = count;
        }
        if (section == 2 && count > MAX_LEVELS) count = MAX_LEVELS;
        char name[MAX_NAME];
        bool fits = true;
        for (long long i = 0; i < count && readName(file, name, &fits); ++i) {
            if (!fits) {
                std::fprintf(stderr, "Quorvex: %s name too long in %s\n", sectionNames[section],
                             path);
                continue;
            }
            if (section == 0)
                loadTexture(name);
            else if (section == 1)
                loadSound(name);
            else
                std::memcpy(levelFiles[storedLevels++], name, MAX_NAME);
        }
    }
    gameState.levelCount = storedLevels;
    std::fclose(file);
    if (storedLevels == 0) reportNoLevels(path, levelCountRead, levelCount);
}
