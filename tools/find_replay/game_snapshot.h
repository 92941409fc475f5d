// The whole state of a game under way, taken between two frames and put back exactly: the five
// lists deep, the player, the map, every game-flow global and the random generator. The search
// tries an input, looks where it leads, and goes back.
#pragma once

#include <cstdint>
#include <vector>

#include "game/records.h"
#include "game/tile_map.h"

struct GameSnapshot {
    std::vector<Actor> enemies;  // head first
    std::vector<Item> items;
    std::vector<Fireball> fireballs;
    std::vector<int> fireball_owners;  // index into `enemies`, -1 for none
    std::vector<Explosion> explosions;
    std::vector<Warp> warps;
    int8_t counts[5];
    Actor player;
    TileMap map;
    int8_t flow[8];  // game_running, in_game, stage_number, retry_pending, force_image_reload,
                     // scene, confirm_hold, save_hold
    uint32_t frame_times[2];
    double goal[2];
    double background[2];
    int8_t background_frame[2];
    uint8_t intro_timer;
    int32_t clear_picture_x;
    double enemy_distance;
    int8_t menu[3];
    uint32_t random_state;
};

GameSnapshot take_snapshot();
void restore_snapshot(const GameSnapshot& snapshot);
