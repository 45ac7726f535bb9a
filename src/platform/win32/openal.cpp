#include "platform/openal.h"

#include "platform/win32/win32.h"

OpenAlEntryPoints openAl;

namespace {
// Fills one entry from the library; false when the library lacks it.
template <typename Function>
bool find(HMODULE library, const char* name, Function* entry) {
    FARPROC address = GetProcAddress(library, name);
    *entry = reinterpret_cast<Function>(reinterpret_cast<void*>(address));
    return address != nullptr;
}
}  // namespace

// Windows ships no OpenAL: the game looks for the usual installer's DLL, then
// OpenAL Soft's own name, in the game folder and on the search path.
bool loadOpenAl() {
    static int loaded = -1;
    if (loaded >= 0) return loaded == 1;
    loaded = 0;
    HMODULE library = LoadLibraryA("OpenAL32.dll");
    if (!library) library = LoadLibraryA("soft_oal.dll");
    if (!library) return false;
    OpenAlEntryPoints found = {};
    bool complete = find(library, "alcOpenDevice", &found.openDevice) &&
                    find(library, "alcCloseDevice", &found.closeDevice) &&
                    find(library, "alcCreateContext", &found.createContext) &&
                    find(library, "alcDestroyContext", &found.destroyContext) &&
                    find(library, "alcMakeContextCurrent", &found.makeContextCurrent) &&
                    find(library, "alGenBuffers", &found.genBuffers) &&
                    find(library, "alBufferData", &found.bufferData) &&
                    find(library, "alGenSources", &found.genSources) &&
                    find(library, "alSourcei", &found.sourcei) &&
                    find(library, "alSourcePlay", &found.sourcePlay) &&
                    find(library, "alSourceStop", &found.sourceStop);
    if (!complete) {
        FreeLibrary(library);
        return false;
    }
    openAl = found;
    loaded = 1;
    return true;
}
