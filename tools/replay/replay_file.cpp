/*
 * Reads recorded input from its text form and writes it back. Reading goes from the file to one
 * string, then line by line through fields_of and parse_number, and each accepted line is unrolled
 * into one word per frame. Writing folds equal neighbouring words into runs again. A fault stops
 * the reading at its line, and the caller's Replay is left as it was.
 */
#include "tools/replay/replay_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr int WordBits = 0x7F;

std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    // Without a '#', find gives npos and the whole line is kept. Splitting on white space also
    // drops the carriage return of a line ended the Windows way.
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
}

// Digits only (after an optional 0x): strtoull alone would take signs and spaces too.
bool parse_number(const std::string& text, bool hex_allowed, uint64_t* out) {
    int base = 10;
    size_t start = 0;
    if (hex_allowed && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        start = 2;
    }
    if (start >= text.size()) return false;
    for (size_t i = start; i < text.size(); ++i) {
        char c = text[i];
        bool digit = (c >= '0' && c <= '9') ||
                     (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!digit) return false;
    }
    // strtoull sets errno when a number exceeds 64 bits but does not clear it on success, so a
    // value left from earlier would look like a fault.
    errno = 0;
    *out = std::strtoull(text.c_str() + start, nullptr, base);
    return errno == 0;
}

bool fail(std::string* error, int line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

}  // namespace

bool parse_replay(const std::string& text, Replay* out, std::string* error) {
    Replay replay;
    bool seen_seed = false;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::vector<std::string> fields = fields_of(line);
        if (fields.empty()) continue;
        if (!seen_seed) {
            if (fields.size() != 2 || fields[0] != "seed" ||
                !parse_number(fields[1], false, &replay.seed)) {
                return fail(error, number, "expected \"seed N\" first");
            }
            seen_seed = true;
            continue;
        }
        uint64_t count = 0;
        uint64_t word = 0;
        if (fields.size() != 2 || !parse_number(fields[0], false, &count) ||
            !parse_number(fields[1], true, &word)) {
            return fail(error, number, "expected \"COUNT WORD\"");
        }
        if (count == 0) return fail(error, number, "a count of 0 frames");
        if (word > WordBits) return fail(error, number, "the word " + fields[1] + " has bits beyond 0x7f");
        // Checked before the words are added, and by subtraction, as adding a huge count to the
        // size could wrap round. With 9,999,990 frames held, a count of 10 fits and 11 is refused.
        if (count > ReplayFrameLimit - replay.words.size()) {
            return fail(error, number, "more than " + std::to_string(ReplayFrameLimit) + " frames");
        }
        replay.words.insert(replay.words.end(), count, static_cast<int>(word));
    }
    if (!seen_seed) return fail(error, number, "no \"seed N\" line");
    *out = std::move(replay);
    return true;
}

bool read_replay(const std::string& path, Replay* out, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot be opened";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return parse_replay(text.str(), out, error);
}

std::string format_replay(const Replay& replay, const std::vector<std::string>& comments) {
    std::string text;
    for (const std::string& comment : comments) text += "#" + (comment.empty() ? "" : " " + comment) + "\n";
    text += "seed " + std::to_string(replay.seed) + "\n";
    // Each pass takes one run: the words 1, 1, 1, 4 become "3 0x01" and "1 0x04".
    for (size_t i = 0; i < replay.words.size();) {
        size_t run = 1;
        while (i + run < replay.words.size() && replay.words[i + run] == replay.words[i]) ++run;
        char line[48];
        std::snprintf(line, sizeof line, "%zu 0x%02x\n", run, replay.words[i]);
        text += line;
        i += run;
    }
    return text;
}

bool write_replay(const std::string& path, const Replay& replay,
                  const std::vector<std::string>& comments) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << format_replay(replay, comments);
    // Closing flushes the last of the text, so the test after it also catches a write that fails
    // late; a file that never opened fails it too.
    file.close();
    return static_cast<bool>(file);
}
