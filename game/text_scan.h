// Reading the game's text files: a character reader over a buffered stream and the two number
// conversions the files use ("%d" and "%lf"), with scanf's way of skipping white space and
// stopping at the first byte that cannot belong to the number.
#pragma once

#include <cstdint>
#include <cstdio>

// The stage files were written for a runtime whose text mode reads CR LF as one line break and
// ends the file at a byte 0x1A; Linux does neither, so the reader does it when asked to.
struct TextReader {
    FILE* file;
    bool text_mode;
    bool ended;            // end of file, a 0x1A in text mode, or a read error
    int lookahead;         // the next character, or EOF; NoLookahead when not fetched yet
    int line;              // 1-based line of the next character
    char token[24];        // the text of the last number scanned (cut short when long)
};

constexpr int NoLookahead = -2;

namespace ScanResult {
constexpr int8_t Ok = 0;
constexpr int8_t End = 1;         // the file ended before the number began
constexpr int8_t NoNumber = 2;    // something else stands where the number should
constexpr int8_t OutOfRange = 3;  // digits that no int32 holds, or a number no double holds
}  // namespace ScanResult

void start_reader(TextReader* reader, FILE* file, bool text_mode);
int peek_char(TextReader* reader);
int next_char(TextReader* reader);
// Skips white space; afterwards reader->line is the line on which the next token starts.
void skip_space(TextReader* reader);
int8_t scan_int(TextReader* reader, int32_t* out);
int8_t scan_double(TextReader* reader, double* out);
