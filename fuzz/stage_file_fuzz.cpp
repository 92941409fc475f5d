// Feeds arbitrary bytes to the stage loader as a stage file and, when the file is taken, plays a
// few hundred frames of it with input drawn from the same bytes. Any crash, sanitizer report or
// broken list invariant is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/scratch_dir.h"
#include "game/assets.h"
#include "game/main_loop.h"
#include "game/random.h"
#include "game/stage_loader.h"
#include "platform/null/null_platform.h"
#include "platform/platform.h"
#include "tests/support/game_state.h"
#include "tests/support/list_checks.h"

namespace {

void check_lists() {
    std::string fault = broken_list_invariant();
    if (fault.empty()) return;
    std::fprintf(stderr, "broken list: %s\n", fault.c_str());
    std::abort();
}

// Everything an input allocated is freed before it ends: libFuzzer runs an input that leaves
// blocks behind a second time, to look for a leak.
struct FreedAtEnd {
    ~FreedAtEnd() {
        null_platform::reset();
        reset_game_state();
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    anchor_artifact_paths(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InScratchDir scratch;
    FreedAtEnd freed;
    {
        FILE* file = std::fopen("Material/Data/Stage01.txt", "wb");
        if (file == nullptr) std::abort();
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    null_platform::reset();
    reset_game_state();
    init_game();
    seed_random(static_cast<uint32_t>(size));
    stage_number = 1;
    in_game = 1;
    load_stage();
    check_lists();
    if (scene == Scene::Ended) return 0;  // rejected

    // Directions only: the buttons would end the attempt at once.
    size_t next = 0;
    null_platform::set_input_source([&] {
        return size == 0 ? 0 : data[next++ % size] & (PadDown | PadLeft | PadRight | PadUp);
    });
    for (int frame = 0; frame < 400 && scene != Scene::Ended; ++frame) {
        run_frame();
        check_lists();
    }
    return 0;
}
