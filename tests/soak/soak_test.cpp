// The soak: every shipped stage played for thousands of frames with seeded random words
// (directions, retries and saves, never a quit), with the game's state checked after every
// frame. Every other run of a stage first follows the stage's replay for a random number of
// frames, so that the random words also meet what only comes late in a stage: open doors, the
// seal gate, the goal and its clear picture.
//
//   soak_test [--frames=N] [--seed=N] [gtest flags]
// N frames of play a stage (20,000 by default); the seed of the random words (1 by default).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>

#include "game/lists.h"
#include "game/main_loop.h"
#include "game/player.h"
#include "game/random.h"
#include "game/records.h"
#include "game/tile_map.h"
#include "platform/null/null_platform.h"
#include "platform/platform.h"
#include "tests/support/game_state.h"
#include "tests/support/list_checks.h"
#include "tools/replay/replay_file.h"
#include "tools/replay/replay_run.h"
#include "tools/replay/scratch_dir.h"

namespace {

long frames_per_stage = 20'000;
unsigned long soak_seed = 1;

// Random words after the replay's part of a run; a retry starts the stage over anyway.
constexpr int RandomFramesPerRun = 1'000;
constexpr double MapPixels = MapSize * 40.0;
constexpr double BoxSize = 40.0;

bool one_of(int value, std::initializer_list<int> defined) {
    for (int d : defined) {
        if (value == d) return true;
    }
    return false;
}

bool finite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// "" when every value the soak checks is defined; else what is not.
std::string broken_value() {
    if (!one_of(scene, {Scene::Ended, Scene::Play, Scene::Intro, Scene::StageClear, Scene::GameOver,
                        Scene::ClearPicture})) {
        return "scene " + std::to_string(scene);
    }
    const Actor& p = player;
    if (!finite({p.x, p.y, p.prev_x, p.prev_y, p.vx, p.vy})) return "the player's position or velocity is not finite";
    if (p.x < 0 || p.y < 0 || p.x + BoxSize > MapPixels || p.y + BoxSize > MapPixels) {
        return "the player is outside the map";
    }
    if (!one_of(p.state, {PlayerState::Normal, PlayerState::Hit, PlayerState::Dead, PlayerState::Reflecting})) {
        return "player state " + std::to_string(p.state);
    }
    if (!one_of(p.slide, {SlideState::None, SlideState::Up, SlideState::Down, SlideState::Left, SlideState::Right,
                          SlideState::ArrowWalk, SlideState::Aligning})) {
        return "slide state " + std::to_string(p.slide);
    }
    if (p.item < ItemKind::None || p.item > ItemKind::Special) return "held item " + std::to_string(p.item);
    if (!one_of(p.special_item, {ItemKind::None, ItemKind::DoorKey, ItemKind::Special})) {
        return "special item " + std::to_string(p.special_item);
    }
    for (const Actor* a = enemy_head; a != nullptr; a = a->next) {
        if (!finite({a->x, a->y, a->prev_x, a->prev_y, a->vx, a->vy})) return "an enemy's position is not finite";
        if (!one_of(a->state, {ActorState::Active, ActorState::Dying, ActorState::AwaitingShot})) {
            return "enemy state " + std::to_string(a->state);
        }
    }
    for (const Fireball* f = fireball_head; f != nullptr; f = f->next) {
        if (!finite({f->x, f->y, f->vx, f->vy})) return "a fireball's position or velocity is not finite";
        if (!one_of(f->state, {FireballState::Reflected, FireballState::Hostile})) {
            return "fireball state " + std::to_string(f->state);
        }
    }
    for (const Explosion* e = explosion_head; e != nullptr; e = e->next) {
        if (!finite({e->left, e->top, e->right, e->bottom})) return "an explosion's rectangle is not finite";
        if (e->state != ExplosionState::Playing) return "explosion state " + std::to_string(e->state);
    }
    for (const Warp* w = warp_head; w != nullptr; w = w->next) {
        if (!finite({w->x, w->y, w->dest_x, w->dest_y})) return "a warp's position is not finite";
        if (!one_of(w->state, {WarpState::Active, WarpState::Hidden})) return "warp state " + std::to_string(w->state);
    }
    for (const Item* i = item_head; i != nullptr; i = i->next) {
        if (!finite({i->x, i->y})) return "an item's position is not finite";
        if (i->state != ItemState::Lying) return "item state " + std::to_string(i->state);
        if (i->kind < 0 || i->kind >= ItemKind::Count) return "item kind " + std::to_string(i->kind);
    }
    return "";
}

// What the soak checks after every frame, the lists first.
std::string first_fault() {
    std::string fault = broken_list_invariant();
    return fault.empty() ? broken_value() : fault;
}

// Held for 1 to 24 frames at a time: one of the nine directions (none included), now and then
// with the first button (a retry, or the clear picture's confirm) or the third (a save).
class RandomWords {
public:
    explicit RandomWords(std::mt19937& rng) : rng_(rng) {}
    int next() {
        if (left_ == 0) {
            static constexpr int directions[] = {0,      PadUp,    PadDown,           PadLeft,        PadRight,
                                                 PadUp | PadLeft,  PadUp | PadRight,  PadDown | PadLeft,
                                                 PadDown | PadRight};
            word_ = directions[pick(9)];
            if (pick(25) == 0) word_ |= PadButton1;
            if (pick(20) == 0) word_ |= PadButton3;
            left_ = 1 + pick(24);
        }
        --left_;
        return word_;
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

private:
    std::mt19937& rng_;
    int word_ = 0;
    int left_ = 0;
};

struct Figures {
    long frames = 0;    // frames of play presented, the replayed ones included
    long replayed = 0;  // of them, frames that followed the stage's replay
    long retries = 0;
    long clears = 0;
    long saves = 0;
    long runs = 0;
};

// One run: the stage through the title's Continue, the first `prefix` frames from the replay,
// then random words, until `limit` frames of play or the stage's clear. "" or the fault found.
std::string soak_run(int stage, const Replay* replay, size_t prefix, uint32_t seed, long limit,
                     RandomWords& words, Figures& figures) {
    std::ofstream("Material/Data/Save.txt", std::ios::binary) << stage;
    reset_game_state();
    null_platform::reset();

    std::string failure;
    bool seeded = false;
    bool playing = false;
    bool done = false;
    long frame = 0;  // frames of play presented in this run
    int word = 0;    // what every read of the frame under way answers
    int8_t last_save_hold = 0;
    auto next_word = [&] { word = static_cast<size_t>(frame) < prefix ? replay->words[frame] : words.next(); };
    auto fail = [&](const std::string& what) {
        if (done) return;
        failure = describe_frame(static_cast<int>(frame), what);
        done = true;
    };
    null_platform::set_process_hook([&] {
        // The start-up's seed from the clock is replaced at the first loop head, as a replay's is.
        if (!seeded) seed_random(seed);
        seeded = true;
        return done;
    });
    null_platform::set_input_source([&] {
        if (!playing && in_game) {
            playing = true;
            next_word();
        }
        return playing ? word : continue_word(null_platform::presents());
    });
    null_platform::set_present_hook([&] {
        if (!playing || done) return;
        ++frame;
        ++figures.frames;
        if (static_cast<size_t>(frame) <= prefix) ++figures.replayed;
        if (std::string fault = first_fault(); !fault.empty()) return fail(fault);
        // The press that saves sets the counter to 1; held, it counts on from there.
        if (save_hold == 1 && last_save_hold != 1) {
            ++figures.saves;
            std::ifstream file("Material/Data/Save.txt", std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (bytes != std::to_string(stage)) return fail("Save.txt holds \"" + bytes + "\" after a save");
        }
        last_save_hold = save_hold;
        if (stage_number != stage) {
            ++figures.clears;
            done = true;
            return;
        }
        if (!in_game) return fail("the game went back to the title");
        if (scene == Scene::Ended && retry_pending) ++figures.retries;
        if (frame >= limit) done = true;
        next_word();
    });
    run_game();
    if (!done) fail("the game ended by itself");
    null_platform::reset();
    reset_game_state();
    ++figures.runs;
    return failure;
}

// The checks themselves: each fault of a small hand-made state is named, and the state before
// the fault passes.
TEST(SoakChecks, NameEachFaultOfTheListsAndValues) {
    struct Case {
        const char* fault;
        void (*make)();
    };
    const Case cases[] = {
        {"items: count 0 for 1 linked nodes", [] { item_count = 0; }},
        {"enemies: the cursor is off the head", [] { enemy_cursor = enemy_head->next; }},
        {"fireballs: a removed node left unswept", [] { fireball_head->state = FireballState::Removed; }},
        {"enemies: a node of kind 10", [] { enemy_head->type = 10; }},
        {"scene 3", [] { scene = 3; }},
        {"the player's position or velocity is not finite", [] { player.vy = NAN; }},
        {"the player is outside the map", [] { player.x = MapPixels - BoxSize + 0.5; }},
        {"the player is outside the map", [] { player.y = -0.5; }},
        {"player state 1", [] { player.state = 1; }},
        {"slide state 9", [] { player.slide = 9; }},
        {"held item 9", [] { player.item = 9; }},
        {"special item 6", [] { player.special_item = ItemKind::Reflector; }},
        {"an enemy's position is not finite", [] { enemy_head->x = INFINITY; }},
        {"enemy state 1", [] { enemy_head->next->state = 1; }},
        {"fireball state 0", [] { fireball_head->state = 0; }},
        {"an explosion's rectangle is not finite", [] { explosion_head->bottom = NAN; }},
        {"warp state 3", [] { warp_head->state = 3; }},
        {"item kind 9", [] { item_head->kind = 9; }},
        {"item state 1", [] { item_head->state = 1; }},
    };
    for (const Case& c : cases) {
        reset_game_state();
        scene = Scene::Play;
        player = Actor{};
        player.x = player.y = 40;
        player.dir = Direction::Down;
        player.item = player.special_item = ItemKind::None;
        push_enemy();
        push_enemy()->state = ActorState::AwaitingShot;
        push_fireball()->state = FireballState::Hostile;
        push_explosion();
        push_warp()->state = WarpState::Hidden;
        push_item()->kind = ItemKind::Special;
        ASSERT_EQ(first_fault(), "") << c.fault;
        c.make();
        EXPECT_EQ(first_fault(), c.fault);
    }
    reset_game_state();
}

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, EveryFrameKeepsTheListsAndValuesDefined) {
    const int stage = GetParam();
    char name[32];
    std::snprintf(name, sizeof name, "Stage%02d", stage);
    Replay replay;
    std::string error;
    std::string replay_path = std::string(SOURCE_DIR) + "/tests/replays/" + name + ".replay";
    const bool has_replay = std::filesystem::exists(replay_path);
    if (has_replay) {
        ASSERT_TRUE(read_replay(replay_path, &replay, &error)) << replay_path << ": " << error;
    }

    ScratchWorkDir dir(std::string(SOURCE_DIR) + "/Material/Data");
    ASSERT_TRUE(dir.ok());
    std::mt19937 rng(static_cast<uint32_t>(soak_seed * 100 + stage));
    RandomWords words(rng);
    Figures figures;
    const auto start = std::chrono::steady_clock::now();
    while (figures.frames < frames_per_stage) {
        // Every other run follows the replay first, as far as a random frame of it.
        bool follow = has_replay && !replay.words.empty() && figures.runs % 2 == 1;
        size_t prefix = follow ? static_cast<size_t>(words.pick(static_cast<int>(replay.words.size()))) : 0;
        uint32_t seed = follow ? static_cast<uint32_t>(replay.seed) : static_cast<uint32_t>(rng());
        long limit = std::min(static_cast<long>(prefix) + RandomFramesPerRun, frames_per_stage - figures.frames);
        std::string failure = soak_run(stage, follow ? &replay : nullptr, prefix, seed, limit, words, figures);
        ASSERT_EQ(failure, "") << name << ", run " << figures.runs << " (seed " << seed << ", " << prefix
                               << " frames from the replay)";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %ld frames (%ld from the replay%s) in %ld runs, %ld retries, %ld clears, %ld saves, %.2f s\n",
                name, figures.frames, figures.replayed, has_replay ? "" : ", which is missing", figures.runs,
                figures.retries, figures.clears, figures.saves, seconds);
    EXPECT_EQ(figures.frames, frames_per_stage);
}

INSTANTIATE_TEST_SUITE_P(ShippedStages, Soak, ::testing::Range(1, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Stage" + std::to_string(info.param);
                         });

bool take_number(const char* arg, const char* flag, unsigned long* out) {
    size_t length = std::strlen(flag);
    if (std::strncmp(arg, flag, length) != 0) return false;
    char* end = nullptr;
    *out = std::strtoul(arg + length, &end, 10);
    if (end == arg + length || *end != '\0') {
        std::fprintf(stderr, "soak_test: %s wants a number\n", flag);
        std::exit(2);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        unsigned long frames = 0;
        if (take_number(argv[i], "--frames=", &frames)) {
            frames_per_stage = static_cast<long>(frames);
        } else if (!take_number(argv[i], "--seed=", &soak_seed)) {
            std::fprintf(stderr, "soak_test: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
