/*
 * Checks that the stage number survives a trip through the save file, and what happens when the
 * file cannot be written or holds no usable stage. Files are made in a scratch folder and read
 * back as raw bytes, while failures are seen through the fake platform's log lines.
 */
#include "game/save_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/main_loop.h"
#include "game/player.h"
#include "platform/platform.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

const std::string SavePath = "Material/Data/Save.txt";

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override { reset_world(); }
    void TearDown() override { reset_world(); }
    // A new fixture is built for each test, so each gets its own scratch folder and no save file
    // carries over.
    ScratchDir dir;
};

TEST_F(SaveFileTest, WritingLeavesExactlyTheDigit) {
    write_file(SavePath, "1234567\r\n");  // a longer file from elsewhere is emptied first
    for (int stage = 1; stage <= 9; ++stage) {
        SCOPED_TRACE(stage);
        write_save_file(static_cast<int8_t>(stage));
        EXPECT_EQ(read_file(SavePath), std::string(1, static_cast<char>('0' + stage)));
        // Starts at 0, which is none of the stages written, so a read that left it alone would
        // fail the comparison.
        int8_t read_back = 0;
        EXPECT_TRUE(read_save_file(&read_back));
        EXPECT_EQ(read_back, stage);
    }
    EXPECT_TRUE(fake::log_lines().empty());
}

TEST_F(SaveFileTest, TheSaveButtonWritesOneByte) {
    // Two bytes are there beforehand, so overwriting only the first would leave \"69\".
    write_file(SavePath, "99");
    stage_number = 6;
    scene = Scene::Play;
    fake::set_input(PadButton3);
    update_draw_player();
    EXPECT_EQ(read_file(SavePath), "6");
}

TEST_F(SaveFileTest, AFileThatCannotBeWrittenIsLoggedAndPlayGoesOn) {
    std::filesystem::remove_all("Material/Data");
    write_save_file(3);
    EXPECT_FALSE(std::filesystem::exists("Material/Data")) << "the game creates no folder";
    EXPECT_EQ(fake::log_lines(),
              std::vector<std::string>{"Save.txt cannot be written: the stage is not saved"});
}

TEST_F(SaveFileTest, ReadingTakesOneNumberAndIgnoresWhatFollows) {
    struct Case {
        const char* content;
        int8_t stage;
    };
    // Leading blanks and a plus sign are accepted, and reading stops at the first character that
    // is not a digit. \"09\" must give 9, so the number is read as decimal despite its leading
    // zero.
    const Case cases[] = {
        {"7\r\n", 7}, {"  \t\n3", 3}, {"4abc", 4}, {"+5", 5}, {"09", 9}, {"2 8", 2}, {"6\x1A", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        write_file(SavePath, c.content);
        int8_t stage = 0;
        EXPECT_TRUE(read_save_file(&stage));
        EXPECT_EQ(stage, c.stage);
    }
    EXPECT_TRUE(fake::log_lines().empty());
}

TEST_F(SaveFileTest, AFileWithoutAStageLeavesTheNumberAlone) {
    // 12 is a readable number but not a stage, and it must be refused whole, not cut down to 1.
    // The caller's 4 stays, and the refusal leaves one log line.
    write_file(SavePath, "12");
    int8_t stage = 4;
    EXPECT_FALSE(read_save_file(&stage));
    EXPECT_EQ(stage, 4);
    EXPECT_EQ(fake::log_lines().size(), 1u);
}

}  // namespace
