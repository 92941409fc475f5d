// Where the layer finds the Material folder, and what it does when it finds none.
#include <SDL.h>

#include "tests/platform/platform_fixture.h"

namespace {

using namespace platform_test;
namespace fs = std::filesystem;

class MaterialFolder : public Library {
protected:
    MaterialFolder() { start_ = false; }
};

TEST_F(MaterialFolder, TheWorkingDirectoryThatHoldsItStaysAndIsNamedInTheLog) {
    ASSERT_EQ(StartLibrary(), 0) << log_text();
    EXPECT_EQ(fs::current_path(), dir_);
    EXPECT_NE(log_text().find("Material folder: " + (dir_ / "Material").string()), std::string::npos) << log_text();
}

TEST_F(MaterialFolder, FoundNowhereStartFailsAndSaysWhereItLooked) {
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    const fs::path beside = fs::path(base).parent_path();
    SDL_free(base);
    if (fs::exists(beside / "Material") || fs::exists(beside.parent_path() / "Material"))
        GTEST_SKIP() << "the tests are built beside a Material folder";
    // A folder of its own, inside the scratch folder that holds one: the folders above the
    // working directory are not looked in.
    const fs::path empty = dir_ / "empty";
    fs::create_directory(empty);
    fs::current_path(empty);
    // No display, so that SDL's own X11 box cannot pop up behind the test's back.
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");

    testing::internal::CaptureStderr();
    EXPECT_EQ(StartLibrary(), -1);
    const std::string said = testing::internal::GetCapturedStderr();
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);

    EXPECT_NE(said.find("The Material folder was not found."), std::string::npos) << said;
    for (const fs::path& folder : {empty, beside, beside.parent_path()})
        EXPECT_NE(said.find("\n" + folder.string() + "\n"), std::string::npos) << folder << " not named in: " << said;
    EXPECT_EQ(fs::current_path(), empty) << "the working directory moved";
    EXPECT_EQ(ProcessMessage(), -1) << "nothing started";
}

}  // namespace
