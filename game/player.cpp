#include "game/player.h"

#include "game/arrow_floor.h"
#include "game/assets.h"
#include "game/collision.h"
#include "game/main_loop.h"
#include "game/save_file.h"
#include "platform/platform.h"

int8_t save_hold;

namespace {

// Deliberately the decimal literal, not 5 / sqrt(2): a diagonal step is a hair over 5 pixels.
constexpr double D = 3.53553390593275;

// Indexed [vertical + 1][horizontal + 1]: -1 up or left, +1 down or right.
constexpr double walk_velocity_x[3][3] = {{-D, 0, D}, {-5, 0, 5}, {-D, 0, D}};
constexpr double walk_velocity_y[3][3] = {{-D, -5, -D}, {0, 0, 0}, {D, 5, D}};
constexpr int8_t walk_facing[3][3] = {
    {Direction::Up, Direction::Up, Direction::Up},
    {Direction::Left, -1, Direction::Right},
    {Direction::Down, Direction::Down, Direction::Down},
};

constexpr double SlideSpeed = 7.5;
// Slide velocities, indexed by slide state - SlideState::Up.
constexpr double slide_velocity[4][2] = {
    {0, -SlideSpeed}, {0, SlideSpeed}, {-SlideSpeed, 0}, {SlideSpeed, 0}};

// First picture cell of each facing, indexed by direction - Direction::Up.
constexpr int8_t facing_first_cell[4] = {0, 2, 4, 6};

constexpr int AnimationTicks = 10;  // each cell shows for one frame more than this
constexpr int FadeFrames = 10;      // the fade's last frame is the one after this many

// Acts on the first frame of a press; a held button then counts 2 .. 126 and round again.
bool press_starts(int8_t* hold, bool held) {
    if (!held) {
        *hold = 0;
        return false;
    }
    if (*hold == 0) {
        *hold = 1;
        return true;
    }
    *hold = *hold >= 126 ? 2 : *hold + 1;
    return false;
}

void play_button_sound() { PlaySoundHandle(button_sound, PlayTypeBack, 1); }

void handle_buttons(int input) {
    if (press_starts(&save_hold, input & PadButton3)) {
        play_button_sound();
        write_save_file(stage_number);
    }
    if (press_starts(&confirm_hold, input & PadButton1)) {
        play_button_sound();
        retry_pending = 1;
        scene = Scene::Ended;
    }
    // Quit has no counter: it acts on every frame it is held.
    if (input & PadButton2) {
        play_button_sound();
        retry_pending = 0;
        game_running = 1;
        in_game = 0;
        scene = Scene::Ended;
    }
}

void move(int input) {
    int vertical = (input & PadUp ? -1 : 0) + (input & PadDown ? 1 : 0);
    int horizontal = (input & PadLeft ? -1 : 0) + (input & PadRight ? 1 : 0);
    player.prev_x = player.x;
    player.prev_y = player.y;
    int8_t slide = player.slide;
    if (slide == SlideState::None || slide == SlideState::ArrowWalk) {
        player.vx = walk_velocity_x[vertical + 1][horizontal + 1];
        player.vy = walk_velocity_y[vertical + 1][horizontal + 1];
    } else if (slide >= SlideState::Up && slide <= SlideState::Right) {
        player.vx = slide_velocity[slide - SlideState::Up][0];
        player.vy = slide_velocity[slide - SlideState::Up][1];
    }
    // Aligning, and any other value, keeps the velocity it has.
    player.x = player.x + player.vx;
    player.y = player.y + player.vy;
    resolve_player_collision();
    apply_floor_effects();
    player.prev_dir = player.dir;
    if (vertical != 0 || horizontal != 0) {
        player.dir = walk_facing[vertical + 1][horizontal + 1];
    }
}

void restart_animation_on_turn() {
    if (player.dir == player.prev_dir) return;
    player.anim_tick = 0;
    player.anim_frame = 0;
    if (player.dir >= Direction::Up && player.dir <= Direction::Right) {
        player.anim_base = facing_first_cell[player.dir - Direction::Up];
    }
}

void draw_player_picture() {
    int cell = player.anim_base + player.anim_frame;
    if (cell >= 0 && cell < 8) DrawGraphAt(300, 220, player_images[cell], 1);
}

void draw_player() {
    if (player.state == PlayerState::Normal || player.state == PlayerState::Reflecting) {
        draw_player_picture();
    } else if (player.state == PlayerState::Hit) {
        SetBlendMode(BlendAlpha, 128);
        draw_player_picture();
        SetBlendMode(BlendNone, 0);
        player.fade_count = player.fade_count + 1;
        if (player.fade_count > FadeFrames) {
            player.state = PlayerState::Dead;
            player.fade_count = 0;
            scene = Scene::GameOver;
        }
    }
}

void step_animation() {
    player.anim_tick = player.anim_tick + 1;
    if (player.anim_tick > AnimationTicks) {
        player.anim_tick = 0;
        player.anim_frame = player.anim_frame + 1;
    }
    if (player.anim_frame > 1) player.anim_frame = 0;
}

}  // namespace

void update_draw_player() {
    int input = GetPadInputBits(InputKeyAndPad1);
    if (scene != Scene::ClearPicture) {
        handle_buttons(input);
        if (player.state == PlayerState::Normal) move(input);
    }
    restart_animation_on_turn();
    draw_player();
    step_animation();
}

void draw_hud() {
    if (player.item > ItemKind::None && player.item < ItemKind::Special) {
        DrawGraphAt(0, 0, item_icons[player.item], 1);
    }
    // Only kinds above the key show here; nothing past the last icon is ever drawn.
    if (player.special_item > ItemKind::DoorKey && player.special_item < ItemKind::Count) {
        DrawGraphAt(40, 0, item_icons[player.special_item], 1);
    }
}
