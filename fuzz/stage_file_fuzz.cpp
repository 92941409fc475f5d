// Feeds arbitrary bytes to the stage loader as a stage file and, when the file is taken, plays a
// few hundred frames of it with input drawn from the same bytes. Any crash, sanitizer report or
// broken list invariant is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/assets.h"
#include "game/lists.h"
#include "game/main_loop.h"
#include "game/random.h"
#include "game/stage_loader.h"
#include "game/tile_map.h"
#include "platform/platform.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

void enter_scratch_dir() {
    static std::string dir;
    if (!dir.empty()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnweald-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    std::filesystem::create_directories(dir + "/Material/Data");
    if (chdir(dir.c_str()) != 0) std::abort();
}

template <class Node>
void check_list(Node* head, Node* cursor, int8_t count) {
    int length = 0;
    for (Node* node = head; node != nullptr; node = node->next) {
        if (++length > ListCapacity) std::abort();
    }
    if (length != count || cursor != head) std::abort();
}

void check_lists() {
    check_list(enemy_head, enemy_cursor, enemy_count);
    check_list(item_head, item_cursor, item_count);
    check_list(fireball_head, fireball_cursor, fireball_count);
    check_list(explosion_head, explosion_cursor, explosion_count);
    check_list(warp_head, warp_cursor, warp_count);
    for (Actor* a = enemy_head; a != nullptr; a = a->next) {
        if (a->type < 0 || a->type >= ActorType::Count) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enter_scratch_dir();
    {
        FILE* file = std::fopen("Material/Data/Stage01.txt", "wb");
        if (file == nullptr) std::abort();
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    reset_world();
    init_game();
    seed_random(static_cast<uint32_t>(size));
    // Keep the record of calls small: only the frame under way matters here.
    fake::set_present_hook([] { fake::clear_calls(); });
    stage_number = 1;
    in_game = 1;
    load_stage();
    check_lists();
    if (scene == Scene::Ended) return 0;  // rejected

    // Directions only: the buttons would end the attempt at once.
    size_t next = 0;
    fake::set_input_source([&] {
        int word = size == 0 ? 0 : data[next++ % size] & (PadDown | PadLeft | PadRight | PadUp);
        return word;
    });
    for (int frame = 0; frame < 400 && scene != Scene::Ended; ++frame) {
        run_frame();
        check_lists();
    }
    fake::set_input_source(nullptr);
    return 0;
}
