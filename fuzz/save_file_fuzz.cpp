// Feeds arbitrary bytes to Continue's reading of the save file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/scratch_dir.h"
#include "game/save_file.h"
#include "tests/fake/fake_platform.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    anchor_artifact_paths(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InScratchDir scratch;
    FILE* file = std::fopen("Material/Data/Save.txt", "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    fake::reset();
    int8_t stage = 0;
    bool taken = read_save_file(&stage);
    if (taken && (stage < 1 || stage > 9)) std::abort();
    if (!taken && fake::log_lines().empty()) std::abort();  // a refusal always says why
    return 0;
}
