// One frame of play drawn by the game through the real SDL layer, headless, and read back: the
// floor, an item and the player show with exactly the pixels of their generated pictures.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/assets.h"
#include "game/main_loop.h"
#include "game/stage_loader.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_testing.h"

namespace {

namespace fs = std::filesystem;

// The player on cell (5, 5), an item of kind 0 one cell to its right, plain floor all round.
std::string fixture_stage() {
    std::string text = "5 5\n30 30\n0\n0\n1\n0 6 5\n";
    for (int row = 0; row < 40; ++row) text += std::string(40, '0') + "\n";
    for (int row = 0; row < 40; ++row) text += std::string(40, '0') + "\n";
    return text;
}

struct Picture {
    SDL_Surface* surface = nullptr;
    explicit Picture(const fs::path& path) {
        SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
        if (loaded != nullptr) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface); }
    uint32_t at(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }
};

class FramePixels : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "tarnweald-frame-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "Material/Data");
        for (const char* folder : {"Graphic", "SE", "CV", "BGM"}) {
            fs::create_directory_symlink(fs::path(MATERIAL_DIR) / folder, dir_ / "Material" / folder);
        }
        std::ofstream(dir_ / "Material/Data/Stage01.txt", std::ios::binary) << fixture_stage();
        fs::current_path(dir_);
        std::string caption = "frame-pixels-" + std::to_string(getpid());
        SetWindowCaption(caption.c_str());
        ChangeWindowMode(1);
        SetScreenMode(640, 480, 32, 60);
        ASSERT_EQ(StartLibrary(), 0);
        SetDrawTarget(ScreenBack);
    }
    void TearDown() override {
        EndLibrary();
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    fs::path dir_;
    fs::path previous_;
};

// Every pixel of a 40x40 cell that is not see-through shows on the screen at (sx, sy).
void expect_cell_shown(const std::vector<uint32_t>& screen, const Picture& sheet, int cell_x,
                       int cell_y, int sx, int sy, const char* what) {
    ASSERT_NE(sheet.surface, nullptr) << what;
    int shown = 0;
    int mismatched = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            uint32_t colour = sheet.at(cell_x + x, cell_y + y);
            if (colour == 0) continue;
            ++shown;
            if (screen[(sy + y) * 640 + sx + x] != colour) ++mismatched;
        }
    }
    EXPECT_GT(shown, 100) << what << " has hardly any visible pixel";
    EXPECT_EQ(mismatched, 0) << what;
}

TEST_F(FramePixels, FloorItemAndPlayerShowTheirOwnPixels) {
    init_game();
    stage_number = 1;
    in_game = 1;
    load_stage();
    ASSERT_EQ(scene, Scene::Intro);
    scene = Scene::Play;  // no banner over the middle of the screen
    run_frame();
    std::vector<uint32_t> screen = sdl::testing::read_back_buffer();
    ASSERT_EQ(screen.size(), 640u * 480u);

    Picture chips(fs::path(MATERIAL_DIR) / "Graphic/Chip01.bmp");
    Picture items(fs::path(MATERIAL_DIR) / "Graphic/Item.bmp");
    Picture player_sheet(fs::path(MATERIAL_DIR) / "Graphic/Player.bmp");
    // The player's cell (5, 5) is drawn at (300, 220); the floor two cells to its left at
    // (220, 220); the item one cell to its right at (340, 220). The player faces down: cell 2.
    expect_cell_shown(screen, chips, 0, 0, 220, 220, "floor cell 0");
    expect_cell_shown(screen, items, 0, 0, 340, 220, "item 0");
    expect_cell_shown(screen, player_sheet, 80, 0, 300, 220, "the player facing down");
}

}  // namespace
