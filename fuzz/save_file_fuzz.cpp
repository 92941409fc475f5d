// Feeds arbitrary bytes to Continue's reading of the save file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/save_file.h"
#include "tests/fake/fake_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool entered = false;
    if (!entered) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnweald-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        std::filesystem::create_directories(pattern + "/Material/Data");
        if (chdir(pattern.c_str()) != 0) std::abort();
        entered = true;
    }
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
