// The level checker and the game's picture reader for the browser's level
// editor, compiled to WebAssembly: the editor shows the same verdict the
// levelcheck tool prints, and draws the bricks with the game's own pictures.

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assets/bmp.h"
#include "assets/manifest.h"
#include "level_check.h"
#include "platform/text_file.h"
#include "reader_messages.h"

namespace {
std::string answer;
std::vector<unsigned char> rgba;
int pictureSize[2];

void appendJsonString(std::string* out, const std::string& text) {
    *out += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            *out += '\\';
            *out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            *out += escaped;
        } else {
            *out += static_cast<char>(c);
        }
    }
    *out += '"';
}
}  // namespace

extern "C" {

// The verdict on a level's text, as JSON: {"bricks": [[x, y, hits, type],
// ...], "flawed": [0 or 1 per brick], "breakable": n, "problems": [{"record":
// r, "message": "...", "line": "name: record r: message"}]}.
EMSCRIPTEN_KEEPALIVE const char* checkLevelForPage(const char* text, const char* name) {
    LevelCheck check = checkLevelText(text);
    answer = "{\"bricks\":[";
    for (size_t i = 0; i < check.bricks.size(); ++i) {
        const LevelRecord& b = check.bricks[i];
        char record[96];
        std::snprintf(record, sizeof record, "%s[%.9g,%.9g,%d,%d]", i ? "," : "", b.x, b.y, b.hits,
                      b.type);
        answer += record;
    }
    answer += "],\"flawed\":[";
    for (size_t i = 0; i < check.flawed.size(); ++i) {
        answer += i ? "," : "";
        answer += std::to_string(check.flawed[i]);
    }
    answer += "],\"breakable\":" + std::to_string(countBreakable(check)) + ",\"problems\":[";
    for (size_t i = 0; i < check.problems.size(); ++i) {
        const LevelProblem& problem = check.problems[i];
        answer += i ? ",{\"record\":" : "{\"record\":";
        answer += std::to_string(problem.record) + ",\"message\":";
        appendJsonString(&answer, problem.message);
        answer += ",\"line\":";
        appendJsonString(&answer, formatLevelProblem(name, problem));
        answer += "}";
    }
    answer += "]}";
    return answer.c_str();
}

// The picture of a texture slot (1 for the first name of Setting.ini's
// picture section), as the game reads it: RGBA, top row first, pure black
// transparent. NULL when it cannot be read; the reason is in pictureProblem.
EMSCRIPTEN_KEEPALIVE const unsigned char* readPictureForPage(const char* manifest, int slot) {
    pictureSize[0] = pictureSize[1] = 0;
    answer.clear();
    FILE* file = openTextFile(manifest);
    if (!file) {
        answer = std::string(manifest) + " cannot be opened";
        return nullptr;
    }
    long long count = 0;
    char name[MAX_NAME] = "";
    bool found = std::fscanf(file, "%lld", &count) == 1 && slot >= 1 && slot <= count;
    for (int i = 1; found && i <= slot; ++i) found = std::fscanf(file, "%255s", name) == 1;
    std::fclose(file);
    if (!found) {
        answer = std::string(manifest) + " names no picture " + std::to_string(slot);
        return nullptr;
    }
    RgbImage image;
    takeReaderMessage();
    if (!readBmpImage(name, &image)) {
        answer = takeReaderMessage();
        return nullptr;
    }
    rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row =
            image.pixels.data() + static_cast<size_t>(image.height - 1 - y) * image.width * 3;
        for (int x = 0; x < image.width; ++x) {
            unsigned char* out = rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
            out[0] = row[3 * x];
            out[1] = row[3 * x + 1];
            out[2] = row[3 * x + 2];
            out[3] = (row[3 * x] | row[3 * x + 1] | row[3 * x + 2]) ? 255 : 0;
        }
    }
    pictureSize[0] = image.width;
    pictureSize[1] = image.height;
    return rgba.data();
}

EMSCRIPTEN_KEEPALIVE int pictureWidth() {
    return pictureSize[0];
}

EMSCRIPTEN_KEEPALIVE int pictureHeight() {
    return pictureSize[1];
}

EMSCRIPTEN_KEEPALIVE const char* pictureProblem() {
    return answer.c_str();
}
}
