/*
 * Puts the game's global state back to zero, so that one run in a process leaves nothing for the
 * next. The lists are freed first, then plain variables are assigned and structs and arrays are
 * wiped bytewise. A new game global has to be added here by hand, or its value carries over. The
 * platform is not reset here; the soak calls null_platform::reset beside it.
 */
#include "tests/support/game_state.h"

#include <cstring>

#include "game/assets.h"
#include "game/enemies.h"
#include "game/lists.h"
#include "game/main_loop.h"
#include "game/map_view.h"
#include "game/player.h"
#include "game/scenes.h"
#include "game/stage_loader.h"
#include "game/tile_map.h"
#include "game/title_menu.h"

namespace {
// Taking a reference keeps an array's full size in sizeof; a pointer passed here would only be
// nulled itself. No destructor or constructor runs.
template <class T>
void zero(T& value) {
    std::memset(static_cast<void*>(&value), 0, sizeof value);
}
}  // namespace

void reset_game_state() {
    free_all_lists();
    enemy_count = item_count = fireball_count = explosion_count = warp_count = 0;
    // All zeros is a blank player, not a playable one: a test sets position, items and scene
    // afterwards.
    zero(player);
    zero(tile_map);
    game_running = in_game = stage_number = retry_pending = force_image_reload = scene = 0;
    last_frame_time = last_title_frame_time = 0;
    confirm_hold = save_hold = 0;
    goal_x = goal_y = 0;
    bg_offset_x = bg_offset_y = 0;
    bg_frame = bg_tick = 0;
    intro_timer = 0;
    clear_picture_x = 0;
    enemy_distance = 0;
    menu_cursor = up_repeat = down_repeat = 0;
    title_background_image = title_logo_left = title_logo_right = 0;
    zero(title_menu_images);

    // Image and sound variables are only set to 0 here; nothing is released through them.
    zero(player_images);
    patrol_horizontal_image = bouncer_image = locked_door_image = breakable_block_image = 0;
    zero(patrol_vertical_images);
    zero(wanderer_images);
    zero(chaser_images);
    zero(ghost_images);
    zero(shooter_images);
    zero(seal_gate_images);
    zero(fireball_images);
    zero(explosion_images);
    zero(warp_images);
    zero(item_images);
    zero(item_icons);
    zero(bg_images);
    zero(chip_images);
    stage_image = stage_clear_image = game_over_image = 0;
    zero(stage_digit_images);
    zero(clear_pictures);
    zero(enemy_images_by_type);
    zero(voice_by_type);
    hit_voice = cursor_sound = start_sound = button_sound = pickup_sound = key_sound = 0;
    defeat_sound = hurt_sound = fire_sound = reflect_sound = explosion_sound = 0;
    unlock_sound = break_sound = warp_sound = 0;
}
