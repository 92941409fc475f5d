/*
 * Starts the platform, runs the game in three nested loops and shuts down. The outer loop shows
 * the title, the middle one loads a stage, and the inner one runs frames until scene becomes
 * Ended; while in_game stays set, the stage is then loaded afresh. Shared flags steer the loops,
 * and each also polls ProcessMessage, so a nonzero result unwinds them all.
 */
#include "game/main_loop.h"

#include "game/assets.h"
#include "game/enemies.h"
#include "game/fireballs.h"
#include "game/items_warps.h"
#include "game/lists.h"
#include "game/map_view.h"
#include "game/player.h"
#include "game/scenes.h"
#include "game/stage_loader.h"
#include "game/title_menu.h"
#include "platform/platform.h"

int8_t game_running;
int8_t in_game;
int8_t stage_number;
int8_t retry_pending;
int8_t force_image_reload;
int8_t scene;
uint32_t last_frame_time;
uint32_t last_title_frame_time;
int8_t confirm_hold;

namespace {

constexpr uint32_t FrameMilliseconds = 16;

// Sleeps for what is left of the frame since the stamp; the unsigned difference survives a wrap
// of the clock, and a stamp from long ago simply means no sleep.
void pace(uint32_t* stamp) {
    // With a stamp of 4294967290 and a clock of 4, the difference wraps to 10 and leaves 6 to
    // sleep. Without the test below, a late frame would wrap the subtraction into a huge sleep.
    uint32_t elapsed = GetMillisecondCount() - *stamp;
    if (elapsed < FrameMilliseconds) Sleep(FrameMilliseconds - elapsed);
    *stamp = GetMillisecondCount();
}

}  // namespace

int game_main() {
    SetWindowCaption("Tarnweald");
    ask_full_screen();
    SetScreenMode(640, 480, 32, 60);
    if (StartLibrary() == -1) return -1;
    SetDrawTarget(ScreenBack);
    run_game();
    EndLibrary();
    return 0;
}

void ask_full_screen() {
    int answer = MessageBoxA(nullptr, "フルスクリーンモードで起動しますか？", "スクリーン設定",
                             MessageBoxYesNoQuestion);
    if (answer == MessageBoxAnswerNo) ChangeWindowMode(1);
}

const char* music_file_for_stage(int stage) {
    if (stage >= 1 && stage <= 3) return "./Material/BGM/Area01.mp3";
    if (stage >= 4 && stage <= 6) return "./Material/BGM/Area02.mp3";
    return "./Material/BGM/Area03.mp3";
}

void run_game() {
    init_game();
    while (ProcessMessage() == 0 && game_running) {
        run_title_menu();
        while (ProcessMessage() == 0 && in_game) {
            load_stage();
            // A stage file that could not be loaded has sent the game back to the title already.
            if (in_game && IsMusicPlaying() == 0) {
                // Reached only when nothing is playing, so a track still running carries on
                // through a reload.
                PlayMusicFile(music_file_for_stage(stage_number), PlayTypeLoop);
            }
            while (ProcessMessage() == 0 && scene != Scene::Ended) run_frame();
        }
    }
}

void run_frame() {
    ClearScreen();
    draw_background_and_map();
    update_draw_warps();
    update_draw_items();
    update_draw_enemies();
    // Must come before the fireballs, which strike listed actors without checking for Removed, and
    // before the player's update, so an opened door is already gone.
    sweep_enemies();
    update_draw_player();
    draw_hud();
    sweep_items();
    update_draw_fireballs();
    sweep_fireballs();
    draw_explosions();
    sweep_explosions();
    draw_scene_banner();
    check_stage_progress();
    update_clear_picture();
    PresentBackScreen();
    wait_frame();
}

void wait_frame() { pace(&last_frame_time); }

void wait_title_frame() { pace(&last_title_frame_time); }
