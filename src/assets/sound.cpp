#include "assets/sound.h"

#include <cstdio>

#include "platform/openal.h"

#if QUORVEX_ALUT
#include <AL/alut.h>
#endif

unsigned soundBuffers[MAX_SOUNDS];
unsigned soundSources[MAX_SOUNDS];
int soundCount;

namespace {
ALCdevice* audioDevice = nullptr;
ALCcontext* audioContext = nullptr;
}  // namespace

bool initAudio() {
    // No library (a Windows machine without OpenAL) is the same as no device.
    if (!loadOpenAl()) return false;
    audioDevice = openAl.openDevice(nullptr);
    if (!audioDevice) return false;  // no sound card: the game plays silently
    audioContext = openAl.createContext(audioDevice, nullptr);
    if (!audioContext || !openAl.makeContextCurrent(audioContext)) {
        audioContext = nullptr;
        return false;
    }
    return true;
}

bool audioAvailable() {
    return audioContext != nullptr;
}

void loadSound(const char* path) {
    if (soundCount >= MAX_SOUNDS) {
        std::fprintf(stderr, "Quorvex: no sound slot left for %s\n", path);
        return;
    }
    int slot = soundCount++;
    if (!audioAvailable()) return;  // the slot is taken but stays silent
    openAl.genBuffers(1, &soundBuffers[slot]);
#if QUORVEX_ALUT
    // alutLoadWAVFile leaves these untouched when it cannot read the file.
    ALenum format = AL_FORMAT_MONO16;
    void* data = nullptr;
    ALsizei size = 0;
    ALsizei rate = 0;
    ALboolean loop = AL_FALSE;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    alutLoadWAVFile(const_cast<ALbyte*>(reinterpret_cast<const ALbyte*>(path)), &format, &data,
                    &size, &rate, &loop);
    if (data) {
        openAl.bufferData(soundBuffers[slot], format, data, size, rate);
        alutUnloadWAV(format, data, size, rate);
    }
#pragma GCC diagnostic pop
#endif
    openAl.genSources(1, &soundSources[slot]);
    openAl.sourcei(soundSources[slot], AL_BUFFER, static_cast<ALint>(soundBuffers[slot]));
}

void playSound(int slot) {
    if (!audioAvailable() || slot < 0 || slot >= soundCount) return;
    openAl.sourcePlay(soundSources[slot]);
}
