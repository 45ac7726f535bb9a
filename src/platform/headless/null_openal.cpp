#include "platform/openal.h"

// An OpenAL that plays nothing: a device and a context that always open, and
// buffers and sources that take what they are given. The sound code runs as
// it does with a sound card, so a game here is the game a player hears.
//
// A real back end fills the table with the OpenAL it links or loads.
namespace {
struct Nothing {};
Nothing device, context;
ALuint namesMade = 0;

ALCdevice* openDevice(const ALCchar*) {
    return reinterpret_cast<ALCdevice*>(&device);
}
ALCboolean closeDevice(ALCdevice*) {
    return 1;
}
ALCcontext* createContext(ALCdevice*, const ALCint*) {
    return reinterpret_cast<ALCcontext*>(&context);
}
void destroyContext(ALCcontext*) {}
ALCboolean makeContextCurrent(ALCcontext*) {
    return 1;
}
void genNames(ALsizei count, ALuint* names) {
    for (ALsizei i = 0; i < count; ++i) names[i] = ++namesMade;
}
void bufferData(ALuint, ALenum, const void*, ALsizei, ALsizei) {}
void sourcei(ALuint, ALenum, ALint) {}
void sourcePlay(ALuint) {}
void sourceStop(ALuint) {}
}  // namespace

OpenAlEntryPoints openAl;

bool loadOpenAl() {
    openAl = {openDevice, closeDevice, createContext, destroyContext, makeContextCurrent, genNames,
              bufferData, genNames,    sourcei,       sourcePlay,     sourceStop};
    return true;
}
