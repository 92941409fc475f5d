// The replay file: what it takes, what it refuses, and that what it writes reads back the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/replay/replay_file.h"

namespace {

// Each line after the seed is a count and a word, unrolled into one entry a frame, so "3 0x10"
// gives three entries of 0x10. The odd spacing, tab, carriage return and 0X prefix are there on
// purpose.
TEST(ReplayFile, ReadsSeedRunsCommentsAndBothNumberForms) {
    Replay replay;
    std::string error;
    ASSERT_TRUE(parse_replay("# stage 3\n\n  seed 1700000000  # the clock\n"
                             "3 0x10\n\t2 4 \r\n# a pause\n1 0X7f\n1 0x0\n",
                             &replay, &error))
        << error;
    EXPECT_EQ(replay.seed, 1700000000u);
    EXPECT_EQ(replay.words, (std::vector<int>{0x10, 0x10, 0x10, 4, 4, 0x7F, 0}));
}

TEST(ReplayFile, RefusesMalformedLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "line 0: no \"seed N\" line"},
        {"# only a comment\n", "line 1: no \"seed N\" line"},
        {"1 0x10\n", "line 1: expected \"seed N\" first"},
        {"seed -1\n", "line 1: expected \"seed N\" first"},
        {"seed 0x10\n", "line 1: expected \"seed N\" first"},
        {"seed 5 6\n", "line 1: expected \"seed N\" first"},
        {"seed 5\n0 0x10\n", "line 2: a count of 0 frames"},
        {"seed 5\n1 0x80\n", "line 2: the word 0x80 has bits beyond 0x7f"},
        {"seed 5\n1 128\n", "line 2: the word 128 has bits beyond 0x7f"},
        {"seed 5\n\n1\n", "line 3: expected \"COUNT WORD\""},
        {"seed 5\n1 2 3\n", "line 2: expected \"COUNT WORD\""},
        {"seed 5\n+1 2\n", "line 2: expected \"COUNT WORD\""},
        {"seed 5\n1 0x\n", "line 2: expected \"COUNT WORD\""},
        {"seed 5\n1 0xg\n", "line 2: expected \"COUNT WORD\""},
        {"seed 5\nseed 6\n", "line 2: expected \"COUNT WORD\""},
        {"seed 5\n99999999999999999999 1\n", "line 2: expected \"COUNT WORD\""},
        {"seed 5\n9999999 1\n2 1\n", "line 3: more than 10000000 frames"},
    };
    for (const Case& c : cases) {
        Replay replay;
        replay.seed = 42;
        std::string error;
        EXPECT_FALSE(parse_replay(c.text, &replay, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(replay.seed, 42u) << "a refused file leaves the output alone";
    }
}

TEST(ReplayFile, WritesRunsThatReadBackTheSame) {
    Replay replay;
    // The seed needs more than 32 bits; cut to 32 it would come back as 7.
    replay.seed = 4294967296ull + 7;
    // Only neighbouring equal words share a run: the 0 after 0x40 gets its own line, and eight
    // words become five runs.
    replay.words = {0, 0, 0x14, 0x14, 0x14, 0x40, 0, 0x7F};
    std::string text = format_replay(replay, {"Stage 5", ""});
    EXPECT_EQ(text, "# Stage 5\n#\nseed 4294967303\n2 0x00\n3 0x14\n1 0x40\n1 0x00\n1 0x7f\n");
    Replay back;
    std::string error;
    ASSERT_TRUE(parse_replay(text, &back, &error)) << error;
    EXPECT_EQ(back.seed, replay.seed);
    EXPECT_EQ(back.words, replay.words);
}

}  // namespace
