// The clock, the sleep and the diagnostic log.
#include <time.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

uint32_t GetMillisecondCount() {
    // Time since boot, like a tick count: it does not start anew with the library, and a stamp
    // of 0 is long past. Cut to 32 bits on purpose: the game's pacing counts on the wrap.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

void Sleep(uint32_t milliseconds) { SDL_Delay(milliseconds); }

int WriteLogLine(const char* text) {
    if (text == nullptr) return -1;
    // One call, one line: a line break inside the text (say from a damaged data file) must not
    // forge further lines.
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    line += '\n';
    // Opened per line so that every line is on disk even if the process dies right after.
    std::FILE* file = std::fopen("Log.txt", "ab");
    if (file == nullptr) return -1;
    bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    if (std::fclose(file) != 0) written = false;
    return written ? 0 : -1;
}

namespace sdl {

void log_format(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    WriteLogLine(buffer);
}

}  // namespace sdl
