#include "platform/openal.h"

#include <AL/al.h>
#include <AL/alc.h>

OpenAlEntryPoints openAl;

// The desktop build links OpenAL Soft: the table holds its functions.
bool loadOpenAl() {
    openAl = {alcOpenDevice,     alcCloseDevice,        alcCreateContext,
              alcDestroyContext, alcMakeContextCurrent, alGenBuffers,
              alBufferData,      alGenSources,          alSourcei,
              alSourcePlay,      alSourceStop};
    return true;
}
