#include "game/scenes.h"

#include <cmath>

#include "game/assets.h"
#include "game/lists.h"
#include "game/main_loop.h"
#include "game/records.h"
#include "game/stage_loader.h"
#include "platform/platform.h"

uint8_t intro_timer;
int32_t clear_picture_x;

namespace {

constexpr int IntroFrames = 100;
constexpr double GoalReach = 1.0;
constexpr int ClearPictureStep = 8;
constexpr int StagesPerArea = 3;
constexpr int LastStage = 9;

struct Banner {
    int8_t scene;
    const int* image;
    int x, y;
};

// The still banners; the intro's, with its stage number and its timer, is drawn on its own.
const Banner still_banners[] = {
    {Scene::StageClear, &stage_clear_image, 140, 216},
    {Scene::GameOver, &game_over_image, 173, 216},
};

// A stage number that no stage has must not index past the picture arrays: it draws nothing.
int picture_or_none(const int* pictures, int count, int index) {
    return index >= 0 && index < count ? pictures[index] : -1;
}

int stage_in_area() { return (stage_number - 1) % StagesPerArea; }

void draw_intro_banner() {
    DrawGraphAt(209, 216, stage_image, 1);
    DrawGraphAt(370, 210, picture_or_none(stage_digit_images, LastStage, stage_number - 1), 1);
    ++intro_timer;
    if (intro_timer == IntroFrames) {
        scene = Scene::Play;
        intro_timer = 0;
    }
}

bool player_on_goal() {
    return std::fabs(goal_x - player.x) < GoalReach && std::fabs(goal_y - player.y) < GoalReach;
}

void advance_to_next_stage() {
    // Keeps a button still held into the next stage from counting as a retry there.
    ++confirm_hold;
    PlaySoundHandle(button_sound, PlayTypeBack, 1);
    retry_pending = 0;
    scene = Scene::Ended;
    ++stage_number;
    // A new area (or the end of the last) starts its own track from the game loop.
    if (stage_in_area() == 0) StopBackgroundMusic();
    if (stage_number > LastStage) {
        game_running = 1;
        in_game = 0;
    }
}

}  // namespace

void draw_scene_banner() {
    if (scene == Scene::Intro) {
        draw_intro_banner();
        return;
    }
    for (const Banner& banner : still_banners) {
        if (banner.scene == scene) DrawGraphAt(banner.x, banner.y, *banner.image, 1);
    }
}

void check_stage_progress() {
    if (enemy_count == 1 && scene == Scene::Play) {
        scene = Scene::StageClear;
        // With one node the head is the actor left, whatever a walk did with the cursor.
        enemy_head->state = ActorState::Dying;
        player.item = ItemKind::Special;
        return;
    }
    if (scene == Scene::StageClear && enemy_count == 0) {
        scene = Scene::Play;
        return;
    }
    if (player_on_goal()) scene = Scene::ClearPicture;
}

void update_clear_picture() {
    if (scene != Scene::ClearPicture) return;
    int input = GetPadInputBits(InputKeyAndPad1);
    DrawGraphAt(clear_picture_x, 0, picture_or_none(clear_pictures, StagesPerArea, stage_in_area()),
                0);
    clear_picture_x += ClearPictureStep;
    if (clear_picture_x <= 0) return;
    clear_picture_x = 0;
    // No release is asked for: a press held since before the picture arrived is taken.
    if ((input & PadButton1) == 0) return;
    advance_to_next_stage();
}
