/*
 * Checks one frame of the player at a time: buttons, movement, animation, the fade after a hit,
 * and the item icons. Tests set up a stage with start_stage, hold an input for some frames through
 * update_draw_player, then read the globals and the calls recorded by the fake platform. Within a
 * frame the buttons act before the fade. A test that looks at only some of the frames clears the
 * recorded calls first, because they pile up from frame to frame.
 */
#include "game/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/assets.h"
#include "game/main_loop.h"
#include "platform/platform.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

// Compared with EXPECT_EQ and not with a tolerance, so the digits must give the very same double
// as the game's diagonal speed.
constexpr double D = 3.53553390593275;
constexpr int ButtonSound = 50;
// The handle ranges 60 to 67 and 80 to 88 and the sound 50 do not overlap, so a recorded handle
// tells which picture or sound was used.
constexpr int FirstPlayerImage = 60;  // player_images[i] is FirstPlayerImage + i
constexpr int FirstIcon = 80;         // item_icons[i] is FirstIcon + i

// The player as a stage load leaves it, during play on an open map.
void start_stage() {
    reset_world();
    scene = Scene::Play;
    in_game = game_running = 1;
    stage_number = 3;
    player.x = player.prev_x = 400;
    player.y = player.prev_y = 400;
    player.dir = Direction::Down;
    // Differs from dir on purpose: a normal frame copies dir into prev_dir before it reads the
    // keys, and the movement test sees that copy as Down.
    player.prev_dir = Direction::Up;
    player.anim_base = 2;
    player.item = player.special_item = ItemKind::None;
    button_sound = ButtonSound;
    for (int i = 0; i < 8; ++i) player_images[i] = FirstPlayerImage + i;
    for (int i = 0; i < 9; ++i) item_icons[i] = FirstIcon + i;
}

// The input stays set after the last frame, so letting go of a button takes a call with input 0.
void frames(int n, int input) {
    fake::set_input(input);
    for (int i = 0; i < n; ++i) update_draw_player();
}

// Counts only plays with the expected mode and third argument, so a button sound started in
// another way lowers the count and fails the test.
int button_sounds() {
    int n = 0;
    for (const fake::Call& c : fake::calls_named("PlaySoundHandle")) {
        n += c.args[0] == ButtonSound && c.args[1] == PlayTypeBack && c.args[2] == 1;
    }
    return n;
}

// The picture cell of each player draw, in order.
std::vector<int> drawn_cells() {
    // The player is drawn at the same screen point, 300 by 220, wherever it stands on the map. The
    // cells come in pairs by facing: 0 and 1 Up, 2 and 3 Down, 4 and 5 Left, 6 and 7 Right.
    std::vector<int> cells;
    for (const fake::Call& c : fake::calls_named("DrawGraphAt")) {
        EXPECT_EQ(c.args[0], 300);
        EXPECT_EQ(c.args[1], 220);
        EXPECT_EQ(c.args[3], 1);
        cells.push_back(static_cast<int>(c.args[2]) - FirstPlayerImage);
    }
    return cells;
}

TEST(PlayerButtons, SaveWritesOncePerPress) {
    ScratchDir dir;
    start_stage();
    frames(1, PadButton3);
    EXPECT_EQ(read_file("Material/Data/Save.txt"), "3");
    EXPECT_EQ(button_sounds(), 1);

    stage_number = 4;  // a second write would show
    frames(299, PadButton3);
    EXPECT_EQ(read_file("Material/Data/Save.txt"), "3");
    EXPECT_EQ(button_sounds(), 1);
    EXPECT_EQ(scene, Scene::Play);

    // One frame without the button sets the hold count back to 0, which is what makes the next
    // frame a new press.
    frames(1, 0);
    frames(1, PadButton3);
    EXPECT_EQ(read_file("Material/Data/Save.txt"), "4");
    EXPECT_EQ(button_sounds(), 2);
}

// Entry i is the count after frame i + 1. After 126 the count goes back to 2 and not to 1, because
// 1 marks a fresh press; passing through it again would make a held button act a second time.
TEST(PlayerButtons, HoldCounterRunsTwoToOneHundredTwentySixWhileHeld) {
    start_stage();
    std::vector<int> seen;
    fake::set_input(PadButton3);
    for (int i = 0; i < 128; ++i) {
        update_draw_player();
        seen.push_back(save_hold);
    }
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 2);
    EXPECT_EQ(seen[125], 126);
    EXPECT_EQ(seen[126], 2);
    EXPECT_EQ(seen[127], 3);
    frames(1, 0);
    EXPECT_EQ(save_hold, 0);
}

TEST(PlayerButtons, AConfirmHeldIntoTheStageDoesNotRetry) {
    // The title leaves 1, the clear picture anything up to 127.
    for (int8_t arriving : {int8_t{1}, int8_t{60}, int8_t{126}, int8_t{127}}) {
        SCOPED_TRACE(int(arriving));
        start_stage();
        confirm_hold = arriving;
        // 200 frames are more than one round of the hold count from any of these starts, so a wrap
        // that landed on the fresh-press value would show up as a retry.
        frames(200, PadButton1);
        EXPECT_EQ(scene, Scene::Play);
        EXPECT_EQ(retry_pending, 0);
        EXPECT_EQ(button_sounds(), 0);

        frames(1, 0);
        frames(1, PadButton1);
        EXPECT_EQ(scene, Scene::Ended);
        EXPECT_EQ(retry_pending, 1);
        // Retry and quit both end the scene. Retry keeps in_game at 1 and sets retry_pending,
        // while quit clears both and leaves game_running alone.
        EXPECT_EQ(in_game, 1);
        EXPECT_EQ(button_sounds(), 1);
    }
}

TEST(PlayerButtons, QuitActsOnTheFirstFrameAndEveryFrameHeld) {
    start_stage();
    retry_pending = 1;
    frames(1, PadButton2);
    EXPECT_EQ(scene, Scene::Ended);
    EXPECT_EQ(retry_pending, 0);
    EXPECT_EQ(in_game, 0);
    EXPECT_EQ(game_running, 1);
    EXPECT_EQ(button_sounds(), 1);
    // Quit has no hold count, so putting the scene back to Play is enough for the still held
    // button to end it again and sound once more.
    scene = Scene::Play;
    frames(1, PadButton2);
    EXPECT_EQ(scene, Scene::Ended);
    EXPECT_EQ(button_sounds(), 2);
}

TEST(PlayerButtons, ButtonsTogetherSaveFirstAndQuitWins) {
    struct Case {
        int input;
        std::vector<std::string> want;  // the sounds and the save, in order
    };
    const Case cases[] = {
        {PadButton1 | PadButton2, {"sound", "sound"}},
        {PadButton1 | PadButton2 | PadButton3, {"sound", "save", "sound", "sound"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        ScratchDir dir;
        // A save that cannot be written leaves its log line where the write happened.
        std::filesystem::create_directory("Material/Data/Save.txt");
        start_stage();
        frames(1, c.input);
        // Sounds and the save are collected into one list in call order. The save button sounds
        // before it writes, then retry and quit sound in the same frame; the values checked below
        // are those of quit, which clears the retry flag again.
        std::vector<std::string> order;
        for (const fake::Call& call : fake::calls()) {
            if (call.name == "PlaySoundHandle") order.push_back("sound");
            if (call.name == "WriteLogLine") order.push_back("save");
        }
        EXPECT_EQ(order, c.want);
        EXPECT_EQ(retry_pending, 0);
        EXPECT_EQ(in_game, 0);
        EXPECT_EQ(scene, Scene::Ended);
    }
}

TEST(PlayerButtons, WorkInEveryStateAndSceneButTheClearPicture) {
    const int8_t states[] = {PlayerState::Normal, PlayerState::Hit, PlayerState::Dead,
                             PlayerState::Reflecting};
    const int8_t scenes[] = {Scene::Intro, Scene::Play, Scene::StageClear, Scene::GameOver};
    for (int8_t state : states) {
        for (int8_t in_scene : scenes) {
            SCOPED_TRACE(testing::Message() << int(state) << " in scene " << int(in_scene));
            start_stage();
            player.state = state;
            scene = in_scene;
            frames(1, PadButton1);
            EXPECT_EQ(retry_pending, 1);
            EXPECT_EQ(button_sounds(), 1);
        }
    }

    // On the clear picture a frame does nothing with buttons or direction keys: no sound, no save
    // file, no step and no turn.
    ScratchDir dir;
    start_stage();
    scene = Scene::ClearPicture;
    frames(3, PadButton1 | PadButton2 | PadButton3 | PadRight | PadUp);
    EXPECT_EQ(scene, Scene::ClearPicture);
    EXPECT_EQ(retry_pending, 0);
    EXPECT_EQ(in_game, 1);
    EXPECT_EQ(button_sounds(), 0);
    EXPECT_FALSE(std::filesystem::exists("Material/Data/Save.txt"));
    EXPECT_EQ(player.x, 400);
    EXPECT_EQ(player.dir, Direction::Down);
    // The input is still read once a frame.
    EXPECT_EQ(fake::calls_named("GetPadInputBits").size(), 3u);
    EXPECT_EQ(fake::calls_named("GetPadInputBits")[0].args[0], InputKeyAndPad1);
}

// Opposite keys cancel before speed and facing are worked out, so up, down and right together
// count as right alone, at the full 5. When both axes remain, the facing is the vertical one. With
// nothing left, the old facing stays.
TEST(PlayerMovement, VelocityAndFacingFromTheKeys) {
    struct Case {
        const char* name;
        int input;
        double vx, vy;
        int8_t dir;
    };
    const Case cases[] = {
        {"none", 0, 0, 0, Direction::Down},
        {"up", PadUp, 0, -5, Direction::Up},
        {"down", PadDown, 0, 5, Direction::Down},
        {"left", PadLeft, -5, 0, Direction::Left},
        {"right", PadRight, 5, 0, Direction::Right},
        {"up and right", PadUp | PadRight, D, -D, Direction::Up},
        {"up and left", PadUp | PadLeft, -D, -D, Direction::Up},
        {"down and right", PadDown | PadRight, D, D, Direction::Down},
        {"down and left", PadDown | PadLeft, -D, D, Direction::Down},
        {"up, down and right", PadUp | PadDown | PadRight, 5, 0, Direction::Right},
        {"left, right and up", PadLeft | PadRight | PadUp, 0, -5, Direction::Up},
        {"all four", PadUp | PadDown | PadLeft | PadRight, 0, 0, Direction::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_stage();
        frames(1, c.input);
        EXPECT_EQ(player.vx, c.vx);
        EXPECT_EQ(player.vy, c.vy);
        EXPECT_EQ(player.x, 400 + c.vx);
        EXPECT_EQ(player.y, 400 + c.vy);
        EXPECT_EQ(player.prev_x, 400);
        EXPECT_EQ(player.prev_y, 400);
        EXPECT_EQ(player.dir, c.dir);
        EXPECT_EQ(player.prev_dir, Direction::Down);
    }
    // The literal, a hair above 5 / sqrt(2).
    EXPECT_NE(D, 5 / std::sqrt(2.0));
}

TEST(PlayerMovement, OnlyANormalPlayerMoves) {
    struct Case {
        int8_t state;
        std::vector<int> drawn;
    };
    const Case cases[] = {
        {PlayerState::Hit, {2}}, {PlayerState::Dead, {}}, {PlayerState::Reflecting, {2}}, {7, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        start_stage();
        player.state = c.state;
        player.vx = 5;
        frames(1, PadLeft);
        EXPECT_EQ(player.x, 400);
        EXPECT_EQ(player.vx, 5);
        EXPECT_EQ(player.dir, Direction::Down);
        EXPECT_EQ(drawn_cells(), c.drawn);
        // Only the hit fade draws translucent.
        EXPECT_EQ(fake::calls_named("SetBlendMode").size(), c.state == PlayerState::Hit ? 2u : 0u);
    }
}

// The four directional slides set a speed of 7.5 whatever is pressed, and Aligning keeps the
// velocity it finds. ArrowWalk moves at the walking speed of 5, here along the pressed Up key. The
// facing follows the key in each row, so the turn from Down to Up restarts the animation even from
// tick 7 of the second cell.
TEST(PlayerMovement, SlidesIgnoreTheKeysButTurnTheFacing) {
    struct Case {
        int8_t slide;
        double vx, vy;
    };
    const Case cases[] = {{SlideState::Up, 0, -7.5},
                          {SlideState::Down, 0, 7.5},
                          {SlideState::Left, -7.5, 0},
                          {SlideState::Right, 7.5, 0},
                          {SlideState::Aligning, 1.25, -2.5},
                          {SlideState::ArrowWalk, 0, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.slide));
        start_stage();
        player.slide = c.slide;
        player.vx = 1.25;  // the aligning step is the velocity left from before
        player.vy = -2.5;
        player.anim_tick = 7;
        player.anim_frame = 1;
        frames(1, PadUp);
        EXPECT_EQ(player.vx, c.vx);
        EXPECT_EQ(player.vy, c.vy);
        EXPECT_EQ(player.x, 400 + c.vx);
        EXPECT_EQ(player.y, 400 + c.vy);
        EXPECT_EQ(player.dir, Direction::Up);
        EXPECT_EQ(drawn_cells(), std::vector<int>{0});  // restarted on the Up pictures
        EXPECT_EQ(player.anim_tick, 1);
    }
}

TEST(PlayerAnimation, EachCellShowsElevenFramesAndATurnRestarts) {
    start_stage();
    frames(23, 0);
    // 23 frames are two full cells and one more: 11 draws of cell 2, 11 of cell 3, then cell 2
    // again.
    std::vector<int> want(11, 2);
    want.insert(want.end(), 11, 3);
    want.push_back(2);
    EXPECT_EQ(drawn_cells(), want);

    fake::clear_calls();
    frames(1, PadRight);
    frames(1, PadRight);
    EXPECT_EQ(drawn_cells(), (std::vector<int>{6, 6}));
}

// Only a normal frame brings prev_dir up to date, so the turn to Left stays pending during the hit
// and the animation restarts on each frame. Without that, the normal frame would have used up one
// of the cell's 11 frames and the last fade frame would show cell 5. There are 11 draws and not 20
// because the player is then Dead and no longer drawn.
TEST(PlayerAnimation, ATurnLeftPendingWhileHitRestartsEveryFrame) {
    start_stage();
    frames(1, PadLeft);  // turned on the last normal frame
    player.state = PlayerState::Hit;
    fake::clear_calls();
    frames(20, 0);
    EXPECT_EQ(drawn_cells(), std::vector<int>(11, 4));
}

// Blending is switched on just before the draw and off right after it, so that later draws are not
// left translucent. Frames 1 to 10 leave the scene and state alone; the eleventh still draws, then
// sets GameOver and Dead and puts the fade count back to 0 for the next hit.
TEST(PlayerHit, FadesAtHalfOpacityForElevenFramesThenOpensTheGameOver) {
    start_stage();
    player.state = PlayerState::Hit;
    player.vx = 5;
    for (int frame = 1; frame <= 11; ++frame) {
        SCOPED_TRACE(frame);
        fake::clear_calls();
        frames(1, 0);
        std::vector<std::string> names;
        for (const fake::Call& c : fake::calls()) {
            if (c.name == "SetBlendMode" || c.name == "DrawGraphAt") names.push_back(c.name);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"SetBlendMode", "DrawGraphAt", "SetBlendMode"}));
        std::vector<fake::Call> blends = fake::calls_named("SetBlendMode");
        EXPECT_EQ(blends[0].args, (std::vector<long long>{BlendAlpha, 128}));
        EXPECT_EQ(blends[1].args, (std::vector<long long>{BlendNone, 0}));
        fake::Call draw = fake::calls_named("DrawGraphAt")[0];
        EXPECT_EQ(draw.blend_mode, BlendAlpha);
        EXPECT_EQ(draw.blend_value, 128);
        EXPECT_EQ(scene, frame < 11 ? Scene::Play : Scene::GameOver);
        EXPECT_EQ(player.state, frame < 11 ? PlayerState::Hit : PlayerState::Dead);
        EXPECT_EQ(player.x, 400);
    }
    EXPECT_EQ(player.fade_count, 0);
    fake::clear_calls();
    frames(5, 0);
    EXPECT_TRUE(fake::calls_named("DrawGraphAt").empty());
}

TEST(PlayerHit, TheFadeAlsoRunsOnTheClearPictureAndOverridesAnEndedScene) {
    start_stage();
    scene = Scene::ClearPicture;
    player.state = PlayerState::Hit;
    // With 10 frames already counted, the next one is the eleventh and finishes the fade.
    player.fade_count = 10;
    frames(1, 0);
    EXPECT_EQ(scene, Scene::GameOver);

    start_stage();
    player.state = PlayerState::Hit;
    player.fade_count = 10;
    // The retry press ends the scene first, then the fade finishing in the same frame replaces
    // that with GameOver. The retry flag set by the press stays.
    frames(1, PadButton1);
    EXPECT_EQ(retry_pending, 1);
    EXPECT_EQ(scene, Scene::GameOver);
}

// The first slot draws at x 0 and the second at x 40. Special, icon 8, shows only in the second
// slot, and a DoorKey shows only in the first. Values such as -5, 9 or 100 must draw nothing, as
// item_icons is filled only from 0 to 8.
TEST(PlayerHud, IconsOfTheTwoSlots) {
    struct Case {
        int8_t item, special;
        std::vector<std::vector<long long>> want;  // x, y, icon
    };
    const Case cases[] = {
        {ItemKind::None, ItemKind::None, {}},
        {ItemKind::Weapon0, ItemKind::None, {{0, 0, 0}}},
        {ItemKind::Reflector, ItemKind::Special, {{0, 0, 6}, {40, 0, 8}}},
        {ItemKind::DoorKey, ItemKind::DoorKey, {{0, 0, 7}}},
        {ItemKind::Special, ItemKind::None, {}},
        {ItemKind::None, 9, {}},
        {-5, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.item) << " / " << int(c.special));
        start_stage();
        player.item = c.item;
        player.special_item = c.special;
        draw_hud();
        std::vector<std::vector<long long>> got;
        for (const fake::Call& call : fake::calls_named("DrawGraphAt")) {
            EXPECT_EQ(call.args[3], 1);
            got.push_back({call.args[0], call.args[1], call.args[2] - FirstIcon});
        }
        EXPECT_EQ(got, c.want);
    }
}

}  // namespace
