// Where the game's Material folder is: in the working directory, else beside the executable, else
// one folder above it (the build folder inside the source tree). The folder that holds it becomes
// the working directory, so that the game's relative paths, its save file and the log all go
// there, whichever folder the game was started from.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {

namespace {

constexpr unsigned MessageBoxError = 0x10;

std::vector<std::filesystem::path> candidate_folders() {
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    std::filesystem::path here = std::filesystem::current_path(error);
    if (!error) folders.push_back(here);
    if (char* base = SDL_GetBasePath()) {
        // SDL gives the executable's folder with a slash at its end.
        std::filesystem::path beside = std::filesystem::path(base).parent_path();
        SDL_free(base);
        folders.push_back(beside);
        folders.push_back(beside.parent_path());
    }
    std::vector<std::filesystem::path> unique;
    for (const auto& folder : folders) {
        if (std::find(unique.begin(), unique.end(), folder) == unique.end()) unique.push_back(folder);
    }
    return unique;
}

}  // namespace

std::string enter_material_folder(const std::string& caption) {
    const std::vector<std::filesystem::path> folders = candidate_folders();
    for (const auto& folder : folders) {
        std::error_code error;
        if (std::filesystem::is_directory(folder / "Material", error) && chdir(folder.c_str()) == 0) {
            return (folder / "Material").string();
        }
    }
    // Not logged: the log would only land in a folder that has nothing to do with the game.
    std::string text = "The Material folder was not found. It was looked for in:";
    for (const auto& folder : folders) text += "\n" + folder.string();
    std::fprintf(stderr, "%s\n", text.c_str());
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MessageBoxError);
    return "";
}

}  // namespace sdl
