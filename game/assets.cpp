#include "game/assets.h"

int player_images[8];
int patrol_horizontal_image;
int patrol_vertical_images[2];
int wanderer_images[2];
int chaser_images[8];
int bouncer_image;
int ghost_images[2];
int shooter_images[8];
int locked_door_image;
int seal_gate_images[3];
int breakable_block_image;
int fireball_images[4];
int explosion_images[8];
int warp_images[3];
int item_images[9];
int item_icons[9];
int bg_images[2];
int chip_images[8];
int stage_image;
int stage_digit_images[9];
int stage_clear_image;
int game_over_image;
int clear_pictures[3];

int* enemy_images_by_type[ActorType::Count];

int voice_by_type[ActorType::Count];
int hit_voice;
int cursor_sound;
int start_sound;
int button_sound;
int pickup_sound;
int key_sound;
int defeat_sound;
int hurt_sound;
int fire_sound;
int reflect_sound;
int explosion_sound;
int unlock_sound;
int break_sound;
int warp_sound;

void init_game() {}
void load_stage_images() {}
