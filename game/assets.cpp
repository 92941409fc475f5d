/*
 * Holds the picture and sound handles the game draws and plays with, and fills them from two
 * tables. Each table row carries the address of its destination, so a loader only walks the rows
 * and writes through that pointer. init_game resets the global state and loads the sounds but no
 * pictures; the picture handles stay 0 until load_stage_images runs, which picks its file names
 * from stage_number and can be repeated whenever that changes.
 */
#include "game/assets.h"

#include <cstdio>
#include <ctime>

#include "game/lists.h"
#include "game/main_loop.h"
#include "game/random.h"
#include "platform/platform.h"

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
// Filled by two catalogue rows: a strip of two pictures goes to slots 0 and 1, a separate file to
// slot 2.
int warp_images[3];
int item_images[9];
int item_icons[9];
int bg_images[2];
int chip_images[8];
int stage_image;
int stage_digit_images[9];
int stage_clear_image;
int game_over_image;
// One catalogue row per slot, and the files behind them change with the area.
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

namespace {

struct SoundLoad {
    const char* path;
    // Where the loaded handle is stored; the voice rows name their slot outright, so the gap at 8
    // does not shift slot 9.
    int* handle;
};

// In loading order. No file is loaded for voice slot 8: the seal gate speaks with the door's
// voice (see init_game).
const SoundLoad sound_catalogue[] = {
    {"./Material/CV/CV00.wav", &voice_by_type[0]},
    {"./Material/CV/CV01.wav", &voice_by_type[1]},
    {"./Material/CV/CV02.wav", &voice_by_type[2]},
    {"./Material/CV/CV03.wav", &voice_by_type[3]},
    {"./Material/CV/CV04.wav", &voice_by_type[4]},
    {"./Material/CV/CV05.wav", &voice_by_type[5]},
    {"./Material/CV/CV06.wav", &voice_by_type[6]},
    {"./Material/CV/CV07.wav", &voice_by_type[7]},
    {"./Material/CV/CV09.wav", &voice_by_type[9]},
    {"./Material/CV/CV99.wav", &hit_voice},
    {"./Material/SE/Select.wav", &cursor_sound},
    {"./Material/SE/Push1.wav", &start_sound},
    {"./Material/SE/Push2.wav", &button_sound},
    {"./Material/SE/Get1.wav", &pickup_sound},
    {"./Material/SE/Get2.wav", &key_sound},
    {"./Material/SE/Atack1.wav", &defeat_sound},
    {"./Material/SE/Atack2.wav", &hurt_sound},
    {"./Material/SE/Fire.wav", &fire_sound},
    {"./Material/SE/Reflex.wav", &reflect_sound},
    {"./Material/SE/Explosion.wav", &explosion_sound},
    {"./Material/SE/Key.wav", &unlock_sound},
    {"./Material/SE/Break.wav", &break_sound},
    {"./Material/SE/Worp.wav", &warp_sound},
};

// How a picture's file name follows from the stage number.
namespace Naming {
constexpr int8_t Fixed = 0;        // the path as it stands
constexpr int8_t ByArea = 1;       // path + the area number in two digits + ".bmp"
constexpr int8_t ByClearPicture = 2;  // path + the area's first clear picture + offset, two digits
}  // namespace Naming

struct ImageLoad {
    const char* path;
    int8_t naming;
    int8_t offset;
    int total, columns, rows, width, height;  // total 0: one whole picture
    // Receives one handle, or `total` handles in a row when the picture is divided, so the array
    // behind it needs at least that much room from this address on.
    int* out;
};

// The stage image set, in loading order.
const ImageLoad image_catalogue[] = {
    {"./Material/Graphic/Player.bmp", Naming::Fixed, 0, 8, 4, 2, 40, 40, player_images},
    {"./Material/Graphic/Enemy00.bmp", Naming::Fixed, 0, 0, 0, 0, 0, 0, &patrol_horizontal_image},
    {"./Material/Graphic/Enemy01.bmp", Naming::Fixed, 0, 2, 2, 1, 40, 40, patrol_vertical_images},
    {"./Material/Graphic/Enemy02.bmp", Naming::Fixed, 0, 2, 2, 1, 40, 40, wanderer_images},
    {"./Material/Graphic/Enemy03.bmp", Naming::Fixed, 0, 8, 4, 2, 40, 40, chaser_images},
    {"./Material/Graphic/Enemy04.bmp", Naming::Fixed, 0, 0, 0, 0, 0, 0, &bouncer_image},
    {"./Material/Graphic/Enemy05.bmp", Naming::Fixed, 0, 2, 2, 1, 40, 40, ghost_images},
    {"./Material/Graphic/Enemy06.bmp", Naming::Fixed, 0, 8, 4, 2, 40, 40, shooter_images},
    {"./Material/Graphic/Enemy07.bmp", Naming::Fixed, 0, 0, 0, 0, 0, 0, &locked_door_image},
    {"./Material/Graphic/Enemy08.bmp", Naming::Fixed, 0, 3, 3, 1, 40, 40, seal_gate_images},
    {"./Material/Graphic/Enemy09.bmp", Naming::Fixed, 0, 0, 0, 0, 0, 0, &breakable_block_image},
    {"./Material/Graphic/Fire.bmp", Naming::Fixed, 0, 4, 4, 1, 25, 25, fireball_images},
    {"./Material/Graphic/Effect.bmp", Naming::Fixed, 0, 8, 8, 1, 48, 48, explosion_images},
    {"./Material/Graphic/Worp1.bmp", Naming::Fixed, 0, 2, 2, 1, 40, 40, &warp_images[0]},
    {"./Material/Graphic/Worp2.bmp", Naming::Fixed, 0, 0, 0, 0, 0, 0, &warp_images[2]},
    {"./Material/Graphic/Item.bmp", Naming::Fixed, 0, 9, 9, 1, 40, 40, item_images},
    {"./Material/Graphic/Item_E.bmp", Naming::Fixed, 0, 9, 9, 1, 40, 40, item_icons},
    {"./Material/Graphic/BG", Naming::ByArea, 0, 2, 2, 1, 80, 80, bg_images},
    {"./Material/Graphic/Chip", Naming::ByArea, 0, 8, 8, 1, 40, 40, chip_images},
    {"./Material/Graphic/STAGE.bmp", Naming::Fixed, 0, 0, 0, 0, 0, 0, &stage_image},
    {"./Material/Graphic/STAGE_NUM.bmp", Naming::Fixed, 0, 9, 1, 9, 60, 60, stage_digit_images},
    {"./Material/Graphic/STAGE_CLEAR.bmp", Naming::Fixed, 0, 0, 0, 0, 0, 0, &stage_clear_image},
    {"./Material/Graphic/GAME_OVER.bmp", Naming::Fixed, 0, 0, 0, 0, 0, 0, &game_over_image},
    {"./Material/Graphic/CG", Naming::ByClearPicture, 0, 0, 0, 0, 0, 0, &clear_pictures[0]},
    {"./Material/Graphic/CG", Naming::ByClearPicture, 1, 0, 0, 0, 0, 0, &clear_pictures[1]},
    {"./Material/Graphic/CG", Naming::ByClearPicture, 2, 0, 0, 0, 0, 0, &clear_pictures[2]},
};

// "0" below 10, then the number: the way every numbered file of the game is named.
void numbered_name(char* out, size_t room, const char* prefix, int number) {
    // Number 7 gives "07" and 12 gives "12". A name longer than `room` is cut short rather than
    // written past the buffer.
    std::snprintf(out, room, "%s%s%d.bmp", prefix, number < 10 ? "0" : "", number);
}

void image_path(const ImageLoad& load, char* out, size_t room) {
    // Integer division groups the stages in threes: 1 to 3 give 0, 4 to 6 give 1, 7 to 9 give 2.
    int area_index = (stage_number - 1) / 3;
    if (load.naming == Naming::ByArea) {
        numbered_name(out, room, load.path, area_index + 1);
    } else if (load.naming == Naming::ByClearPicture) {
        // Each area owns three consecutive numbers. Stage 5 has area index 1, so offsets 0, 1 and
        // 2 give CG04, CG05 and CG06.
        numbered_name(out, room, load.path, area_index * 3 + 1 + load.offset);
    } else {
        std::snprintf(out, room, "%s", load.path);
    }
}

}  // namespace

// Overwrites stage_number, in_game and scene, so a caller that wants to begin in a particular
// stage assigns them after this call.
void init_game() {
    // Seeds from the clock, so a run that must be repeatable has to seed again afterwards.
    seed_random(static_cast<uint32_t>(std::time(nullptr)));

    // The heads are only cleared and nothing is freed here, so the lists should already be empty
    // when this is called a second time.
    enemy_head = nullptr;
    fireball_head = nullptr;
    explosion_head = nullptr;
    warp_head = nullptr;
    item_head = nullptr;

    game_running = 1;
    in_game = 0;
    scene = Scene::Ended;
    force_image_reload = 0;
    retry_pending = 0;
    // Above 3, so the title starts its music at program start.
    stage_number = 10;

    // The table stores addresses rather than handles, which is why it can be filled before any
    // picture is loaded. For the types with a single picture only index 0 is valid.
    enemy_images_by_type[ActorType::PatrolHorizontal] = &patrol_horizontal_image;
    enemy_images_by_type[ActorType::PatrolVertical] = patrol_vertical_images;
    enemy_images_by_type[ActorType::Wanderer] = wanderer_images;
    enemy_images_by_type[ActorType::Chaser] = chaser_images;
    enemy_images_by_type[ActorType::Bouncer] = &bouncer_image;
    enemy_images_by_type[ActorType::Ghost] = ghost_images;
    enemy_images_by_type[ActorType::Shooter] = shooter_images;
    enemy_images_by_type[ActorType::LockedDoor] = &locked_door_image;
    enemy_images_by_type[ActorType::SealGate] = seal_gate_images;
    enemy_images_by_type[ActorType::BreakableBlock] = &breakable_block_image;

    // Has to finish before the gate's voice is copied below, or the copy would take the door's
    // handle from before loading.
    for (const SoundLoad& load : sound_catalogue) *load.handle = LoadSoundFile(load.path, 3, -1);
    // One handle, so door and gate share its three playback copies.
    voice_by_type[ActorType::SealGate] = voice_by_type[ActorType::LockedDoor];
}

void load_stage_images() {
    // Must come before the loop: afterwards it would release the new pictures as well. Handles
    // copied elsewhere before this call are stale once it returns.
    DeleteAllGraphs(0);
    for (const ImageLoad& load : image_catalogue) {
        // The longest name in the catalogue is well under 64 characters; a much longer path added
        // there needs a larger buffer.
        char path[64];
        image_path(load, path, sizeof path);
        if (load.total == 0) {
            *load.out = LoadGraphFile(path, 0);
        } else {
            // Cuts one file into a grid of equal cells. The player's row asks for 8 cells in 4
            // columns and 2 rows of 40 by 40, a sheet of 160 by 80 pixels.
            LoadDividedGraphFile(path, load.total, load.columns, load.rows, load.width,
                                 load.height, load.out, 0);
        }
    }
}
