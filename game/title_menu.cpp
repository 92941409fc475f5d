#include "game/title_menu.h"

#include "game/assets.h"
#include "game/main_loop.h"
#include "game/save_file.h"
#include "platform/platform.h"

int8_t menu_cursor;
int8_t up_repeat;
int8_t down_repeat;
int title_background_image;
int title_menu_images[6];
int title_logo_left;
int title_logo_right;

namespace {

constexpr int EntryCount = 3;
constexpr int EntryX = 239;
constexpr int EntryTop = 340;
constexpr int EntrySpacing = 32;
// A direction moves the cursor on its 11th held frame, and every 11 frames while held.
constexpr int8_t RepeatFrames = 10;
constexpr char TitleMusic[] = "./Material/BGM/Area01.mp3";

struct CursorKey {
    int held;
    int opposite;
    int8_t* repeat;
    int8_t step;
};

const CursorKey cursor_keys[] = {
    {PadUp, PadDown, &up_repeat, -1},
    {PadDown, PadUp, &down_repeat, +1},
};

void confirm_start() {
    PlaySoundHandle(start_sound, PlayTypeBack, 1);
    in_game = 1;
    stage_number = 1;
}

void confirm_continue() {
    PlaySoundHandle(start_sound, PlayTypeBack, 1);
    in_game = 1;
    int8_t saved = 1;
    // A save file that names no stage starts stage 1 as Start does, music included.
    if (!read_save_file(&saved)) {
        stage_number = 1;
        return;
    }
    force_image_reload = 1;
    stage_number = saved;
    // The game loop then starts the saved area's track, as none plays.
    if (stage_number > 3) StopBackgroundMusic();
}

void confirm_exit() {
    PlaySoundHandle(button_sound, PlayTypeBack, 1);
    game_running = 0;
}

void (*const confirm_by_entry[EntryCount])() = {confirm_start, confirm_continue, confirm_exit};

void enter_title() {
    menu_cursor = MenuEntry::Start;
    up_repeat = 0;
    down_repeat = 0;
    // A button still held from play must be released before it can confirm.
    if (GetPadInputBits(InputKeyAndPad1) & PadButton1) confirm_hold = 1;
    // Stages 1 to 3 play this same track: it goes on without a restart.
    if (stage_number > 3) {
        StopBackgroundMusic();
        PlayMusicFile(TitleMusic, PlayTypeLoop);
    }
    DeleteAllGraphs(0);
    title_background_image = LoadGraphFile("./Material/Graphic/CG09.bmp", 0);
    LoadDividedGraphFile("./Material/Graphic/TitleMenu.bmp", 6, 1, 6, 162, 28, title_menu_images,
                         0);
    title_logo_left = LoadGraphFile("./Material/Graphic/KEP.bmp", 0);
    title_logo_right = LoadGraphFile("./Material/Graphic/SUL.bmp", 0);
}

void draw_title() {
    ClearScreen();
    DrawGraphAt(0, 0, title_background_image, 0);
    for (int i = 0; i < EntryCount; ++i) {
        int cell = 2 * i + (i == menu_cursor ? 1 : 0);
        DrawGraphAt(EntryX, EntryTop + EntrySpacing * i, title_menu_images[cell], 1);
    }
    DrawGraphAt(110, 300, title_logo_left, 0);
    DrawGraphAt(430, 300, title_logo_right, 0);
}

void move_cursor(int input) {
    for (const CursorKey& key : cursor_keys) {
        if (!(input & key.held) || (input & key.opposite)) {
            *key.repeat = 0;
            continue;
        }
        *key.repeat += 1;
        if (*key.repeat <= RepeatFrames) continue;
        PlaySoundHandle(cursor_sound, PlayTypeBack, 1);
        *key.repeat = 0;
        menu_cursor += key.step;
        if (menu_cursor < 0) menu_cursor = EntryCount - 1;
        if (menu_cursor >= EntryCount) menu_cursor = 0;
    }
}

}  // namespace

void run_title_menu() {
    enter_title();
    for (;;) {
        if (ProcessMessage() != 0) return;
        // Drawn before the input is read: a move shows from the next frame on.
        draw_title();
        int input = GetPadInputBits(InputKeyAndPad1);
        move_cursor(input);
        if (input & PadButton1) {
            if (confirm_hold == 0) {
                confirm_hold = 1;
                // The confirming frame is neither presented nor paced.
                confirm_by_entry[menu_cursor]();
                return;
            }
        } else {
            confirm_hold = 0;
        }
        PresentBackScreen();
        wait_title_frame();
    }
}
