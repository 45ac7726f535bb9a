#include "assets/sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alut.h>

#include <cstdio>

unsigned soundBuffers[MAX_SOUNDS];
unsigned soundSources[MAX_SOUNDS];
int soundCount;

namespace {
ALCdevice* audioDevice = nullptr;
ALCcontext* audioContext = nullptr;
}  // namespace

bool initAudio() {
    audioDevice = alcOpenDevice(nullptr);
    if (!audioDevice) return false;  // no sound card: the game plays silently
    audioContext = alcCreateContext(audioDevice, nullptr);
    if (!audioContext || !alcMakeContextCurrent(audioContext)) {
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
    alGenBuffers(1, &soundBuffers[slot]);
    // alutLoadWAVFile leaves these untouched when it cannot read the file.
    ALenum format = AL_FORMAT_MONO16;
    ALvoid* data = nullptr;
    ALsizei size = 0;
    ALsizei rate = 0;
    ALboolean loop = AL_FALSE;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    alutLoadWAVFile(const_cast<ALbyte*>(reinterpret_cast<const ALbyte*>(path)), &format, &data,
                    &size, &rate, &loop);
    if (data) {
        alBufferData(soundBuffers[slot], format, data, size, rate);
        alutUnloadWAV(format, data, size, rate);
    }
#pragma GCC diagnostic pop
    alGenSources(1, &soundSources[slot]);
    alSourcei(soundSources[slot], AL_BUFFER, static_cast<ALint>(soundBuffers[slot]));
}

void playSound(int slot) {
    if (!audioAvailable() || slot < 0 || slot >= soundCount) return;
    alSourcePlay(soundSources[slot]);
}
