/*
 * Hands control to game_main and returns its result as the exit code.
 */
#include "game/main_loop.h"

int main() { return game_main(); }
