// A stand-in OpenAL32.dll for the Windows end-to-end runs: Wine has no sound
// device here, so instead of playing, it writes what the game asks for to the
// file named by QUORVEX_AL_LOG, one line each:
//   data BUFFER FORMAT BYTES RATE     a buffer was filled
//   play MS BUFFER                    a source holding BUFFER was started
// Buffers and sources are numbered from 1 in the order they are made. With no
// log named it has no device, which is the game's silent path.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/openal.h"

namespace {
FILE* record = nullptr;
int device = 0;
int context = 0;
bool current = false;
ALuint buffersMade = 0;
ALuint sourcesMade = 0;
std::map<ALuint, ALint> sourceBuffers;

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void endLine() {
    std::fflush(record);
}
}  // namespace

#define RECORDER_EXPORT extern "C" __declspec(dllexport)

RECORDER_EXPORT ALCdevice* alcOpenDevice(const ALCchar*) {
    const char* path = std::getenv("QUORVEX_AL_LOG");
    if (!path || !*path) return nullptr;
    if (!record) record = std::fopen(path, "a");
    return record ? reinterpret_cast<ALCdevice*>(&device) : nullptr;
}

RECORDER_EXPORT ALCboolean alcCloseDevice(ALCdevice*) {
    return 1;
}

RECORDER_EXPORT ALCcontext* alcCreateContext(ALCdevice* opened, const ALCint*) {
    return opened ? reinterpret_cast<ALCcontext*>(&context) : nullptr;
}

RECORDER_EXPORT void alcDestroyContext(ALCcontext*) {}

RECORDER_EXPORT ALCboolean alcMakeContextCurrent(ALCcontext* made) {
    current = made != nullptr;
    return 1;
}

// Like OpenAL, nothing is made without a current context.
RECORDER_EXPORT void alGenBuffers(ALsizei count, ALuint* names) {
    for (ALsizei i = 0; current && i < count; ++i) names[i] = ++buffersMade;
}

RECORDER_EXPORT void alBufferData(ALuint buffer, ALenum format, const void*, ALsizei size,
                                  ALsizei rate) {
    if (!record) return;
    std::fprintf(record, "data %u %d %d %d\n", buffer, format, size, rate);
    endLine();
}

RECORDER_EXPORT void alGenSources(ALsizei count, ALuint* names) {
    for (ALsizei i = 0; current && i < count; ++i) names[i] = ++sourcesMade;
}

RECORDER_EXPORT void alSourcei(ALuint source, ALenum parameter, ALint value) {
    if (parameter == AL_BUFFER) sourceBuffers[source] = value;
}

// Muting stops what plays; the log keeps only what began.
RECORDER_EXPORT void alSourceStop(ALuint) {}

RECORDER_EXPORT void alSourcePlay(ALuint source) {
    if (!record) return;
    std::fprintf(record, "play %lld %d\n", nowMs(), sourceBuffers[source]);
    endLine();
}
