// Game initialisation and the catalogue of pictures, sounds and music.
#pragma once

#include "game/records.h"

// Stage image set. Every handle is the platform's integer; -1 is a failed load.
extern int player_images[8];
extern int patrol_horizontal_image;
extern int patrol_vertical_images[2];
extern int wanderer_images[2];
extern int chaser_images[8];
extern int bouncer_image;
extern int ghost_images[2];
extern int shooter_images[8];
extern int locked_door_image;
extern int seal_gate_images[3];
extern int breakable_block_image;
extern int fireball_images[4];
extern int explosion_images[8];
extern int warp_images[3];
extern int item_images[9];
extern int item_icons[9];
extern int bg_images[2];
extern int chip_images[8];
extern int stage_image;
extern int stage_digit_images[9];
extern int stage_clear_image;
extern int game_over_image;
extern int clear_pictures[3];

// Per enemy type, the storage of its pictures (a single picture is an array of one); refers to
// the variables, so it stays valid across reloads.
extern int* enemy_images_by_type[ActorType::Count];

// Sounds, loaded once at start-up.
extern int voice_by_type[ActorType::Count];  // slot 8 shares slot 7's handle
extern int hit_voice;
extern int cursor_sound;
extern int start_sound;
extern int button_sound;
extern int pickup_sound;
extern int key_sound;
extern int defeat_sound;
extern int hurt_sound;
extern int fire_sound;
extern int reflect_sound;
extern int explosion_sound;
extern int unlock_sound;
extern int break_sound;
extern int warp_sound;

void init_game();
// Releases every picture and loads the whole stage image set for the current stage_number.
void load_stage_images();
