// Put in front of the desktop game with LD_PRELOAD by the gamepad scenario:
// when the game starts SDL's game controllers, a virtual pad of SDL's own is
// plugged in, and the lines the scenario writes to the FIFO that
// QUORVEX_VIRTUAL_PAD names move it: "button N 0|1" (SDL's button numbers),
// "axis N VALUE" (-32768..32767).
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {
SDL_Joystick* pad = nullptr;

// SDL locks its joysticks inside these calls. SDL reads a virtual pad's
// state when the game's thread next pumps its events: a change is left in
// place until the game has taken it (its state reads back), so a press and
// its release written one after the other never fall between two looks.
template <typename Read>
void waitUntilTaken(Read read, int value) {
    for (int waited = 0; read() != value && waited < 10000; ++waited) SDL_Delay(1);
}

void followCommands(const char* path) {
    FILE* commands = std::fopen(path, "r");
    if (!commands) {
        std::perror(path);
        return;
    }
    char what[16];
    int index = 0, value = 0;
    while (std::fscanf(commands, "%15s %d %d", what, &index, &value) == 3) {
        if (what[0] == 'b') {
            SDL_JoystickSetVirtualButton(pad, index, static_cast<Uint8>(value));
            waitUntilTaken([&] { return static_cast<int>(SDL_JoystickGetButton(pad, index)); },
                           value);
        }
        if (what[0] == 'a') {
            SDL_JoystickSetVirtualAxis(pad, index, static_cast<Sint16>(value));
            waitUntilTaken([&] { return static_cast<int>(SDL_JoystickGetAxis(pad, index)); },
                           value);
        }
    }
    std::fclose(commands);
}

void plugInPad() {
    const char* path = std::getenv("QUORVEX_VIRTUAL_PAD");
    if (!path || pad) return;
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    pad = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    if (!pad) {
        std::fprintf(stderr, "virtual pad: %s\n", SDL_GetError());
        return;
    }
    std::thread(followCommands, path).detach();
}
}  // namespace

extern "C" int SDL_InitSubSystem(Uint32 flags) {
    using Real = int (*)(Uint32);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
    int result = real(flags);
    if (result == 0 && (flags & SDL_INIT_GAMECONTROLLER)) plugInPad();
    return result;
}
