// Recorded input that the game plays back exactly: the seed its start-up would take from the
// calendar clock, and one input word for every presented frame.
//
// The file is plain ASCII. `#` starts a comment that runs to the end of the line; blank lines are
// ignored. The first other line is `seed N`; every later line is `COUNT WORD`, the input word
// WORD (decimal or 0x hex) held for COUNT presented frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Replay {
    uint64_t seed = 0;       // the clock's reading; the generator takes its low 32 bits
    std::vector<int> words;  // words[f]: every input read of presented frame f (from 0)
};

// Longest replay taken: over 40 hours of play, far beyond any stage, and still small in memory.
constexpr size_t ReplayFrameLimit = 10'000'000;

// False with a message naming the line on any fault: a missing seed, a count of 0, a word with
// bits beyond the seven the game reads, trailing words, or more than ReplayFrameLimit frames.
bool parse_replay(const std::string& text, Replay* out, std::string* error);
bool read_replay(const std::string& path, Replay* out, std::string* error);

// The file's text: the comment lines (each given without its `#`), the seed, then one line for
// every run of equal words.
std::string format_replay(const Replay& replay, const std::vector<std::string>& comments);
bool write_replay(const std::string& path, const Replay& replay,
                  const std::vector<std::string>& comments);
