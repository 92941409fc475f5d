/*
 * Keeps a single stage number in a small text file between plays. Writing replaces the whole file;
 * reading accepts a number from 1 to 9 and touches the caller's variable only then. Each failure
 * ends in one log line, and the reader also returns false.
 */
#include "game/save_file.h"

#include <cstdio>

#include "game/text_scan.h"
#include "platform/platform.h"

namespace {
constexpr char SavePath[] = "./Material/Data/Save.txt";
}

void write_save_file(int8_t stage) {
    // "wb": one file serves for all play, and no line end may follow the number.
    FILE* file = std::fopen(SavePath, "wb");
    if (file == nullptr) {
        WriteLogLine("Save.txt cannot be written: the stage is not saved");
        return;
    }
    bool written = std::fprintf(file, "%d", stage) > 0;
    // fclose stands first in the test so that it runs even after a failed print. It also flushes
    // the buffer, so a full disk may show up only here.
    written = std::fclose(file) == 0 && written;
    if (!written) WriteLogLine("Save.txt cannot be written: the stage is not saved");
}

bool read_save_file(int8_t* stage) {
    FILE* file = std::fopen(SavePath, "rb");
    if (file == nullptr) {
        WriteLogLine("Save.txt cannot be opened: continuing at stage 1");
        return false;
    }
    TextReader reader;
    start_reader(&reader, file, false);
    int32_t number = 0;
    int8_t result = scan_int(&reader, &number);
    // Asked before fclose, since the stream may not be used after it.
    bool read_error = std::ferror(file) != 0;
    std::fclose(file);

    if (result == ScanResult::Ok && number >= 1 && number <= 9) {
        *stage = static_cast<int8_t>(number);
        return true;
    }
    char message[96];
    if (result == ScanResult::Ok || result == ScanResult::OutOfRange) {
        std::snprintf(message, sizeof message,
                      "Save.txt holds %s, which is no stage 1 to 9: continuing at stage 1",
                      reader.token);
    } else if (read_error) {
        std::snprintf(message, sizeof message, "Save.txt cannot be read: continuing at stage 1");
    } else {
        std::snprintf(message, sizeof message, "Save.txt holds no number: continuing at stage 1");
    }
    WriteLogLine(message);
    return false;
}
