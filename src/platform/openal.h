#pragma once
// The OpenAL 1.1 entry points the sound code uses, reached through one table:
// the desktop build fills it with the library it links, the Windows build
// with the addresses it finds in OpenAL32.dll at run time. The types and
// values are OpenAL's own, declared here so no OpenAL header is needed (a file
// that also includes OpenAL's headers includes this one first).

using ALboolean = char;
using ALint = int;
using ALuint = unsigned int;
using ALsizei = int;
using ALenum = int;
using ALCboolean = char;
using ALCchar = char;
using ALCint = int;
// Opaque, under the tag names OpenAL's own headers give them.
struct ALCdevice_struct;
struct ALCcontext_struct;
using ALCdevice = ALCdevice_struct;
using ALCcontext = ALCcontext_struct;

constexpr ALenum AL_BUFFER = 0x1009;
constexpr ALenum AL_FORMAT_MONO8 = 0x1100;
constexpr ALenum AL_FORMAT_MONO16 = 0x1101;
constexpr ALenum AL_FORMAT_STEREO8 = 0x1102;
constexpr ALenum AL_FORMAT_STEREO16 = 0x1103;

struct OpenAlEntryPoints {
    ALCdevice* (*openDevice)(const ALCchar* name);
    ALCboolean (*closeDevice)(ALCdevice* device);
    ALCcontext* (*createContext)(ALCdevice* device, const ALCint* attributes);
    void (*destroyContext)(ALCcontext* context);
    ALCboolean (*makeContextCurrent)(ALCcontext* context);
    void (*genBuffers)(ALsizei count, ALuint* buffers);
    void (*bufferData)(ALuint buffer, ALenum format, const void* data, ALsizei size,
                       ALsizei frequency);
    void (*genSources)(ALsizei count, ALuint* sources);
    void (*sourcei)(ALuint source, ALenum parameter, ALint value);
    void (*sourcePlay)(ALuint source);
    void (*sourceStop)(ALuint source);
};

// Valid only after loadOpenAl returned true.
extern OpenAlEntryPoints openAl;

// Finds the library and every entry point once per run. False (the game stays
// silent) when the library or one of its entry points is missing.
bool loadOpenAl();
