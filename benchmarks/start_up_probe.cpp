// The game as it starts, headless, up to its first presented title frame: there it says so on
// fd 4 (when the benchmark gave it one) and is gone at once. Linked with -Wl,--wrap= for the
// present and for the start-up question, which is answered No at once, as a player would.
#include <unistd.h>

#include "game/main_loop.h"
#include "platform/platform.h"

extern "C" {
int __real__Z17PresentBackScreenv();

int __wrap__Z17PresentBackScreenv() {
    int result = __real__Z17PresentBackScreenv();
    char presented = result == 0 ? 'p' : 'x';
    if (write(4, &presented, 1) < 0) {
        // Nobody listens: started by hand.
    }
    _exit(result == 0 ? 0 : 1);
}

int __wrap__Z11MessageBoxAPvPKcS1_j(void*, const char*, const char*, unsigned) { return MessageBoxAnswerNo; }
}

int main() { return game_main(); }
