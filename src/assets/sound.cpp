/*
 * Fills numbered sound slots with OpenAL buffers and sources, then plays them by slot. initAudio
 * sets the context that loading, muting and playing all check; without it, slots are still counted
 * but nothing is loaded or played. It has to run before loadSound, since a slot taken earlier gets
 * no buffer or source.
 */
#include "assets/sound.h"

#include <cstdio>
#include <string>

#include "assets/wav.h"
#include "platform/openal.h"

namespace {
ALCdevice* audioDevice = nullptr;
ALCcontext* audioContext = nullptr;
bool muted = false;
}  // namespace

bool initAudio() {
    // No library (a Windows machine without OpenAL) is the same as no device.
    if (!loadOpenAl()) return false;
    audioDevice = openAl.openDevice(nullptr);
    if (!audioDevice) return false;  // no sound card: the game plays silently
    audioContext = openAl.createContext(audioDevice, nullptr);
    if (!audioContext || !openAl.makeContextCurrent(audioContext)) {
        // audioAvailable tests this pointer, so a context that could not be made current must not
        // stay in it.
        audioContext = nullptr;
        return false;
    }
    return true;
}

bool audioAvailable() {
    return audioContext != nullptr;
}

int openAlFormat(int channels, int bitsPerSample) {
    if (channels == 1) return bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

void loadSound(const char* path, const char* refusal) {
    if (media.soundCount >= MAX_SOUNDS) {
        std::fprintf(stderr, "Quorvex: no sound slot left for %s\n", path);
        return;
    }
    // Counted before audio is checked or the file read, so a failure does not shift the numbers of
    // later sounds.
    int slot = media.soundCount++;
    if (!audioAvailable()) return;  // the slot is taken but stays silent
    openAl.genBuffers(1, &media.soundBuffers[slot]);
    WavSound sound;
    std::string why = refusal ? refusal : "";
    if (!refusal && readWavSound(path, &sound, &why)) {
        openAl.bufferData(media.soundBuffers[slot],
                          openAlFormat(sound.channels, sound.bitsPerSample), sound.samples.data(),
                          static_cast<ALsizei>(sound.samples.size()), sound.rate);
    } else {
        std::fprintf(stderr, "Quorvex: sound %s stays silent: %s\n", path, why.c_str());
    }
    // Reached after a refused or unreadable file too: its buffer has no samples, so playing the
    // slot is silent.
    openAl.genSources(1, &media.soundSources[slot]);
    openAl.sourcei(media.soundSources[slot], AL_BUFFER,
                   static_cast<ALint>(media.soundBuffers[slot]));
}

void setSoundMuted(bool mute) {
    muted = mute;
    // Unmuting restarts nothing; a stopped sound waits for its next playSound.
    if (!mute || !audioAvailable()) return;
    // What is playing goes quiet at once too, not only what comes next.
    for (int slot = 0; slot < media.soundCount; ++slot) openAl.sourceStop(media.soundSources[slot]);
}

bool soundMuted() {
    return muted;
}

void playSound(int slot) {
    if (muted || !audioAvailable() || slot < 0 || slot >= media.soundCount) return;
    openAl.sourcePlay(media.soundSources[slot]);
}
