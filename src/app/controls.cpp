#include "app/controls.h"

#include <cstdint>

#include "app/input_latch.h"
#include "core/game_state.h"
#include "game/flow.h"
#include "game/options.h"

namespace {
// Whether each key is down as the back end last said, apart from the latch:
// a held key repeats its down message, and only the first one acts.
uint8_t down[256];
}  // namespace

void onKeyDown(Key key) {
    bool repeat = down[key] != 0;
    down[key] = 1;
    if (key == KeyPadA) {
        // The left button in every way: launching and the menu's buttons.
        if (repeat) return;
        pressInput(LEFT_BUTTON_INPUT);
        onLeftButtonDown();
        return;
    }
    pressInput(key);
    if (repeat) return;
    // Only a launch, or going on to the next level: never a menu button.
    if (key == KeySpace && !gameState.menuVisible) onLeftButtonDown();
    if (key == KeyM) toggleSound();
}

void onKeyUp(Key key) {
    down[key] = 0;
    releaseInput(key == KeyPadA ? LEFT_BUTTON_INPUT : key);
}
