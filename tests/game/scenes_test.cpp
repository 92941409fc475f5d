/*
 * Runs the banner, stage progress and clear picture steps of a frame against a fake platform and
 * checks the scene changes, the draws and the sounds. The steps share global state such as the
 * scene, the stage number, the actor list and the player, so a test first builds that state with
 * load_like and then changes what it needs. scene_steps plays the three steps in frame order, and
 * several expectations hang on that order. The results are read back from the globals and from the
 * calls the fake recorded.
 */
#include "game/scenes.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/assets.h"
#include "game/lists.h"
#include "game/main_loop.h"
#include "game/records.h"
#include "game/stage_loader.h"
#include "game/tile_map.h"
#include "platform/platform.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

using Draw = std::vector<long long>;  // x, y, handle, transparent

// The handles are distinct and the ranges don't overlap (digits 510 to 518, pictures 530 to 532),
// so a handle in a recorded draw names exactly one image.
constexpr int StageImage = 501;
constexpr int FirstDigit = 510;
constexpr int StageClearImage = 520;
constexpr int GameOverImage = 521;
constexpr int FirstClearPicture = 530;
constexpr int ButtonSound = 601;

std::vector<Draw> draws() { return fake::args_of("DrawGraphAt"); }

// The state a stage load leaves: intro, timer 0, the picture off screen, the player away from
// the goal, the given number of actors in the list.
void load_like(int stage, int actors) {
    // The reset comes first because everything below overwrites the globals it clears. It also
    // empties the call record, which lets a test call load_like once per case and compare draws()
    // from scratch.
    reset_world();
    stage_image = StageImage;
    // Index 0 holds the digit for stage 1, so stage 9 draws handle 510 + 8 = 518.
    for (int i = 0; i < 9; ++i) stage_digit_images[i] = FirstDigit + i;
    stage_clear_image = StageClearImage;
    game_over_image = GameOverImage;
    // One picture for each place within an area of three stages. The tests expect index (stage -
    // 1) % 3: stage 3 gives 2, stage 5 gives 1 and stage 7 gives 0.
    for (int i = 0; i < 3; ++i) clear_pictures[i] = FirstClearPicture + i;
    button_sound = ButtonSound;
    game_running = 1;
    in_game = 1;
    stage_number = static_cast<int8_t>(stage);
    scene = Scene::Intro;
    intro_timer = 0;
    // The slide covers 640 at 8 a frame, so it takes 80 frames to reach 0.
    clear_picture_x = -640;
    goal_x = 800;
    goal_y = 400;
    player.x = 120;
    player.y = 120;
    player.item = ItemKind::None;
    player.special_item = ItemKind::None;
    for (int i = 0; i < actors; ++i) push_enemy()->type = ActorType::SealGate;
}

// Steps 14 to 16 of a frame; the steps before them are other subsystems'.
void scene_steps() {
    // The banner goes first, so a scene set by the progress check gets its banner only on the next
    // frame. The picture goes last, so a goal reached in this frame already draws the picture in
    // it.
    draw_scene_banner();
    check_stage_progress();
    update_clear_picture();
}

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override { load_like(1, 0); }
    // The state is global and would otherwise leak into whichever test runs next.
    void TearDown() override { reset_world(); }
};

TEST_F(ScenesTest, EachSceneDrawsItsOwnBanner) {
    struct Case {
        int8_t scene;
        int stage;
        std::vector<Draw> expected;
    };
    const Case cases[] = {
        {Scene::Intro, 1, {{209, 216, StageImage, 1}, {370, 210, FirstDigit, 1}}},
        {Scene::Intro, 9, {{209, 216, StageImage, 1}, {370, 210, FirstDigit + 8, 1}}},
        {Scene::StageClear, 4, {{140, 216, StageClearImage, 1}}},
        {Scene::GameOver, 4, {{173, 216, GameOverImage, 1}}},
        {Scene::Play, 4, {}},
        {Scene::ClearPicture, 4, {}},
        {Scene::Ended, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << int(c.scene) << " stage " << c.stage);
        load_like(c.stage, 0);
        // Set after load_like, which puts the scene back to the intro.
        scene = c.scene;
        draw_scene_banner();
        EXPECT_EQ(draws(), c.expected);
        EXPECT_EQ(scene, c.scene);
        EXPECT_EQ(intro_timer, c.scene == Scene::Intro ? 1 : 0) << "only the intro counts";
    }
}

TEST_F(ScenesTest, TheIntroShowsOnAHundredFramesAndItsLastAlreadyPlays) {
    for (int frame = 1; frame <= 99; ++frame) scene_steps();
    EXPECT_EQ(scene, Scene::Intro);
    EXPECT_EQ(intro_timer, 99);
    // The hundredth call still draws the intro's two images, then switches to play and clears the
    // timer. That makes 100 frames of two draws, the 200 counted below.
    scene_steps();
    EXPECT_EQ(scene, Scene::Play);
    EXPECT_EQ(intro_timer, 0);
    EXPECT_EQ(fake::calls_named("DrawGraphAt").size(), 200u);
    scene_steps();
    EXPECT_EQ(fake::calls_named("DrawGraphAt").size(), 200u) << "no banner after the intro";
}

TEST_F(ScenesTest, AStageOfOneActorTurnsToStageClearOnTheIntrosLastFrame) {
    load_like(2, 1);
    player.item = ItemKind::Reflector;
    for (int frame = 1; frame <= 99; ++frame) scene_steps();
    EXPECT_EQ(scene, Scene::Intro);
    EXPECT_EQ(enemy_head->state, ActorState::Active);
    // The banner step turns the intro into play, and the progress check right after it sees play
    // with a single actor, so both changes fall in one frame.
    scene_steps();
    EXPECT_EQ(scene, Scene::StageClear);
    EXPECT_EQ(enemy_head->state, ActorState::Dying);
    EXPECT_EQ(player.item, ItemKind::Special) << "the gate item replaces what was held";
    // Drops the intro images this last frame drew, so that only the next frame's banner is
    // compared.
    fake::clear_calls();
    scene_steps();
    EXPECT_EQ(draws(), (std::vector<Draw>{{140, 216, StageClearImage, 1}}));
}

// The rows pin three rules in order: one actor left in play turns to stage clear, stage clear with
// no actor left returns to play, and a player on the goal starts the picture. Only one applies per
// call, so "none left, on the goal" ends in play and not in the picture.
TEST_F(ScenesTest, StageProgressRulesTheFirstThatAppliesWins) {
    struct Case {
        const char* name;
        int8_t scene;
        int actors;
        double dx, dy;  // the player's offset from the goal
        int8_t expected_scene;
        bool gate_item;
    };
    const double far = 200;
    const Case cases[] = {
        {"last actor in play", Scene::Play, 1, far, 0, Scene::StageClear, true},
        {"last actor on the goal", Scene::Play, 1, 0, 0, Scene::StageClear, true},
        {"last actor during the intro", Scene::Intro, 1, far, 0, Scene::Intro, false},
        {"last actor in game over", Scene::GameOver, 1, far, 0, Scene::GameOver, false},
        {"two actors", Scene::Play, 2, far, 0, Scene::Play, false},
        {"no actor in play", Scene::Play, 0, far, 0, Scene::Play, false},
        {"stage clear and none left", Scene::StageClear, 0, far, 0, Scene::Play, false},
        {"none left, on the goal", Scene::StageClear, 0, 0, 0, Scene::Play, false},
        {"stage clear, gate still there, on the goal", Scene::StageClear, 1, 0, 0,
         Scene::ClearPicture, false},
        {"goal at 0.999", Scene::Play, 0, 0.999, -0.999, Scene::ClearPicture, false},
        {"goal 1.0 off in x", Scene::Play, 0, 1.0, 0, Scene::Play, false},
        {"goal 1.0 off in y", Scene::Play, 0, 0, -1.0, Scene::Play, false},
        {"goal during the intro", Scene::Intro, 0, 0, 0, Scene::ClearPicture, false},
        {"goal in game over", Scene::GameOver, 0, 0, 0, Scene::ClearPicture, false},
        {"goal after a retry or quit", Scene::Ended, 0, 0.5, 0.5, Scene::ClearPicture, false},
        {"goal while the picture runs", Scene::ClearPicture, 0, 0, 0, Scene::ClearPicture, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_like(5, c.actors);
        scene = c.scene;
        player.x = goal_x + c.dx;
        player.y = goal_y + c.dy;
        // A held item other than the gate item, so the check can tell a replaced item from one
        // left alone.
        player.item = ItemKind::Weapon0 + 2;
        check_stage_progress();
        EXPECT_EQ(scene, c.expected_scene);
        EXPECT_EQ(player.item, c.gate_item ? ItemKind::Special : ItemKind::Weapon0 + 2);
        for (Actor* a = enemy_head; a != nullptr; a = a->next) {
            EXPECT_EQ(a->state, c.gate_item ? ActorState::Dying : ActorState::Active);
        }
    }
}

// A last actor already waiting or dying must also end up dying, so the rule may not depend on the
// state it finds.
TEST_F(ScenesTest, TheLastActorIsDyingWhateverItsKindAndTheMapIsLeftAlone) {
    for (int8_t type : {ActorType::PatrolHorizontal, ActorType::Shooter, ActorType::SealGate}) {
        for (int8_t state : {ActorState::Active, ActorState::AwaitingShot, ActorState::Dying}) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " state " << int(state));
            load_like(1, 1);
            enemy_head->type = type;
            enemy_head->state = state;
            enemy_head->x = 80;
            enemy_head->y = 120;
            // Blocks the cell the actor stands on: at 40 to a cell, y 120 is row 3 and x 80 is
            // column 2. The progress check must not open it.
            tile_map.block[3][2] = 1;
            scene = Scene::Play;
            check_stage_progress();
            EXPECT_EQ(enemy_head->state, ActorState::Dying);
            EXPECT_EQ(enemy_head->type, type);
            EXPECT_EQ(tile_map.block[3][2], 1);
        }
    }
}

TEST_F(ScenesTest, ActorsLeavingTogetherOrOneByOne) {
    // Two removed by one sweep: the count skips 1, so no banner and no gate item.
    load_like(1, 2);
    scene = Scene::Play;
    enemy_head->state = ActorState::Removed;
    enemy_head->next->state = ActorState::Removed;
    // The sweep takes the count from 2 straight to 0, and the stage clear rule looks for exactly
    // 1.
    sweep_enemies();
    scene_steps();
    EXPECT_EQ(scene, Scene::Play);
    EXPECT_EQ(player.item, ItemKind::None);
    EXPECT_TRUE(draws().empty());

    // A last actor that is not a gate fades and goes; play resumes and the gate item stays.
    load_like(1, 2);
    enemy_head->type = ActorType::PatrolVertical;
    enemy_head->next->type = ActorType::Chaser;
    scene = Scene::Play;
    enemy_head->state = ActorState::Removed;
    sweep_enemies();
    scene_steps();
    EXPECT_EQ(scene, Scene::StageClear);
    ASSERT_EQ(enemy_count, 1);
    EXPECT_EQ(enemy_head->type, ActorType::Chaser);
    EXPECT_EQ(enemy_head->state, ActorState::Dying);
    // The last actor rule applies in play only, so a second pass with the same actor changes
    // nothing.
    scene_steps();
    EXPECT_EQ(scene, Scene::StageClear) << "the banner holds while it fades";
    enemy_head->state = ActorState::Removed;  // the end of its fade
    sweep_enemies();
    scene_steps();
    EXPECT_EQ(scene, Scene::Play);
    EXPECT_EQ(player.item, ItemKind::Special);
}

TEST_F(ScenesTest, TheClearPictureSlidesInAndTakesTheButtonFromItsEightyFirstFrame) {
    load_like(5, 0);
    scene = Scene::Play;
    player.x = goal_x;
    player.y = goal_y;
    // The confirm tests whether the button is down, not whether it was just pressed, so a button
    // held all along is accepted as soon as the picture is in place.
    fake::set_input(PadButton1);  // held since before the goal was reached
    for (int k = 1; k <= 80; ++k) {
        fake::clear_calls();
        scene_steps();
        SCOPED_TRACE(k);
        ASSERT_EQ(scene, Scene::ClearPicture);
        // The picture is drawn before it moves: frame 1 draws at -640 and frame 80 at -8, and only
        // then does x become 0.
        EXPECT_EQ(draws(), (std::vector<Draw>{{-640 + 8 * (k - 1), 0, FirstClearPicture + 1, 0}}))
            << "stage 5 shows its area's second picture, opaque";
        EXPECT_EQ(fake::calls_named("GetPadInputBits").size(), 1u) << "a sample of its own";
        EXPECT_TRUE(fake::calls_named("PlaySoundHandle").empty());
    }
    EXPECT_EQ(clear_picture_x, 0);
    EXPECT_EQ(stage_number, 5);
    fake::clear_calls();
    // The first frame that starts with x at 0 draws the picture in place and takes the button at
    // once.
    scene_steps();
    EXPECT_EQ(draws(), (std::vector<Draw>{{0, 0, FirstClearPicture + 1, 0}}));
    EXPECT_EQ(scene, Scene::Ended);
    EXPECT_EQ(stage_number, 6);
    EXPECT_EQ(clear_picture_x, 0);
}

TEST_F(ScenesTest, ThePictureInPlaceWaitsForTheButton) {
    load_like(7, 0);
    scene = Scene::ClearPicture;
    clear_picture_x = 0;
    // Each update takes one sample, so the three entries feed the three frames: nothing, another
    // button, and a third button with a direction.
    fake::script_input({0, PadButton2, PadButton3 | PadUp});
    for (int frame = 0; frame < 3; ++frame) {
        fake::clear_calls();
        update_clear_picture();
        EXPECT_EQ(draws(), (std::vector<Draw>{{0, 0, FirstClearPicture, 0}}));
        EXPECT_EQ(scene, Scene::ClearPicture);
        EXPECT_EQ(clear_picture_x, 0);
    }
    // A direction held along with the button doesn't spoil the confirm, since only the button's
    // own bit counts.
    fake::set_input(PadButton1 | PadLeft);
    update_clear_picture();
    EXPECT_EQ(scene, Scene::Ended);
    EXPECT_EQ(stage_number, 8);
}

TEST_F(ScenesTest, NoOtherSceneReadsInputOrDrawsThePicture) {
    for (int8_t s : {Scene::Intro, Scene::Play, Scene::StageClear, Scene::GameOver,
                     Scene::Ended}) {
        SCOPED_TRACE(int(s));
        load_like(1, 0);
        scene = s;
        fake::set_input(PadButton1);
        update_clear_picture();
        // An empty record covers draws, sounds and input samples at once.
        EXPECT_TRUE(fake::calls().empty());
        EXPECT_EQ(clear_picture_x, -640);
        EXPECT_EQ(scene, s);
    }
}

// Stages 3, 6 and 9 end an area and stop the music; 9 also clears in_game, while game_running
// stays 1.
TEST_F(ScenesTest, TheConfirmAdvancesTheStageAndTheMusicAtEachArea) {
    struct Case {
        int stage;
        bool music_stops;
        bool to_title;
    };
    const Case cases[] = {
        {1, false, false}, {2, false, false}, {3, true, false}, {4, false, false},
        {6, true, false},  {8, false, false}, {9, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        ScratchDir dir;
        load_like(c.stage, 0);
        // Music has to be playing for a stop to show. The record is cleared next, so that only the
        // calls of the confirm are counted.
        PlayMusicFile("./Material/BGM/Area01.mp3", PlayTypeLoop);
        fake::clear_calls();
        scene = Scene::ClearPicture;
        clear_picture_x = 0;
        // Values the confirm must change: the pending retry is cleared and the hold count goes
        // from 5 to 6.
        retry_pending = 1;
        confirm_hold = 5;
        fake::set_input(PadButton1);
        update_clear_picture();

        EXPECT_EQ(scene, Scene::Ended);
        EXPECT_EQ(stage_number, c.stage + 1);
        EXPECT_EQ(confirm_hold, 6);
        EXPECT_EQ(retry_pending, 0);
        std::vector<fake::Call> sounds = fake::calls_named("PlaySoundHandle");
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].args, (std::vector<long long>{ButtonSound, 1, 1}));
        EXPECT_EQ(fake::calls_named("StopBackgroundMusic").size(), c.music_stops ? 1u : 0u);
        EXPECT_EQ(fake::music_playing().empty(), c.music_stops);
        EXPECT_EQ(in_game, c.to_title ? 0 : 1);
        EXPECT_EQ(game_running, 1);
        EXPECT_TRUE(read_file("Material/Data/Save.txt").empty()) << "the advance saves nothing";
    }
}

TEST_F(ScenesTest, AQuitOnTheGoalFrameStillShowsThePictureThenGoesToTheTitle) {
    load_like(2, 0);
    scene = Scene::Ended;  // the quit button, earlier in this frame
    in_game = 0;
    game_running = 1;
    player.x = goal_x;
    player.y = goal_y;
    fake::set_input(PadButton1);
    int frames = 0;
    // The scene starts as Ended, so the frame count lets the first pass in. The goal check then
    // turns Ended into the picture, and the loop stops when the confirm ends it again.
    while (scene != Scene::Ended || frames == 0) {
        scene_steps();
        ASSERT_LT(++frames, 200);
    }
    // 80 frames of sliding and one that takes the button.
    EXPECT_EQ(frames, 81);
    EXPECT_EQ(stage_number, 3);
    EXPECT_EQ(in_game, 0) << "the game loop ends and the title opens";
}

TEST_F(ScenesTest, AHitEndingDuringThePictureShowsGameOverForTheRestOfThatFrame) {
    load_like(3, 0);
    scene = Scene::ClearPicture;
    player.x = goal_x;
    player.y = goal_y;
    for (int k = 0; k < 30; ++k) scene_steps();
    ASSERT_EQ(clear_picture_x, -640 + 8 * 30);
    fake::clear_calls();
    // Only the banner step sees game over. The goal check then puts the picture scene back,
    // because the player still stands on the goal, and the picture is drawn after the banner at
    // -640 + 240 = -400, its slide carrying on where it was.
    scene = Scene::GameOver;  // the hit fade's end, earlier in this frame
    scene_steps();
    EXPECT_EQ(draws(), (std::vector<Draw>{{173, 216, GameOverImage, 1},
                                          {-640 + 8 * 30, 0, FirstClearPicture + 2, 0}}));
    EXPECT_EQ(scene, Scene::ClearPicture);
}

TEST_F(ScenesTest, ANumberWithoutAStageDrawsNoPictureFromOutsideTheArrays) {
    struct Case {
        int stage;
        long long clear_picture;
    };
    // Stage 10 is the number left after confirming stage 9: it has no digit, but 9 % 3 = 0 still
    // picks the first picture. For 0 and -3 the remainder is -1, since C++ keeps the sign, so the
    // picture handle must be -1 too.
    for (const Case& c : {Case{0, -1}, Case{-3, -1}, Case{10, FirstClearPicture}}) {
        SCOPED_TRACE(c.stage);
        load_like(c.stage, 0);
        draw_scene_banner();
        scene = Scene::ClearPicture;
        update_clear_picture();
        std::vector<Draw> seen = draws();
        // The intro banner gives two draws, the stage image and the digit, and the picture is the
        // third.
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[1][2], -1) << "no digit";
        EXPECT_EQ(seen[2][2], c.clear_picture);
    }
}

}  // namespace
