// Every global of the game back to zero, as at program start before init_game. Shared by the
// tests on the fake platform and the tools that play the game on the null one.
#pragma once

// Frees every list first. The random generator is left alone: a run seeds it itself.
void reset_game_state();
