// Start-up, the three nested loops and frame pacing, and the game-flow variables that steer them.
#pragma once

#include <cstdint>

namespace Scene {
constexpr int8_t Ended = 0;
constexpr int8_t Play = 4;
constexpr int8_t Intro = 12;
constexpr int8_t StageClear = 13;
constexpr int8_t GameOver = 14;
constexpr int8_t ClearPicture = 15;
}  // namespace Scene

extern int8_t game_running;
extern int8_t in_game;
extern int8_t stage_number;
extern int8_t retry_pending;
extern int8_t force_image_reload;
extern int8_t scene;
extern uint32_t last_frame_time;
extern uint32_t last_title_frame_time;
// Hold counter of the first button, shared by the title, the retry button and the clear picture.
extern int8_t confirm_hold;

// The process entry's work: start-up, the loops, shut-down. -1 when the platform fails to start.
int game_main();
void ask_full_screen();
void run_game();
// One frame of play: the eighteen steps in their order.
void run_frame();
void wait_frame();
void wait_title_frame();
// The area's music track for a stage number.
const char* music_file_for_stage(int stage);
