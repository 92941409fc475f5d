// Damaged and oversized BMP files on the real layer. Each load runs in a child process under an
// address-space limit, so that a picture that takes gigabytes fails its case instead of taking the
// machine; each prints the time and the memory it took.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <optional>

#include "tests/platform/platform_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

using namespace platform_test;

// Far more than any good picture here needs, and far less than a damaged header asks for.
constexpr long DefaultBudgetMb = 256;
// "A fraction of a second" and "little memory", with room for a busy machine and the sanitizers.
constexpr double MaxMilliseconds = 2000;
constexpr double MaxMegabytes = 32;

std::string le16(uint32_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string le32(uint32_t v) { return le16(v) + le16(v >> 16); }

struct Header {
    int32_t width;
    int32_t height;
    uint16_t bits;
    uint32_t compression = 0;   // 1 run-length coded 8 bits, 3 bit fields
    uint32_t info_size = 40;    // 12 for the old OS/2 header
};

size_t row_bytes(const Header& h) { return (static_cast<size_t>(h.width) * h.bits + 31) / 32 * 4; }

// A BMP file: the headers, a palette where the depth has one, the masks of bit fields, then
// `pixels` as they are.
std::string bmp(const Header& h, const std::string& pixels) {
    const bool core = h.info_size == 12;
    std::string info = le32(h.info_size);
    if (core) {
        info += le16(static_cast<uint32_t>(h.width)) + le16(static_cast<uint32_t>(h.height)) + le16(1) + le16(h.bits);
    } else {
        info += le32(static_cast<uint32_t>(h.width)) + le32(static_cast<uint32_t>(h.height)) + le16(1) + le16(h.bits) +
                le32(h.compression) + le32(static_cast<uint32_t>(pixels.size())) + le32(2835) + le32(2835) + le32(0) +
                le32(0);
        info.resize(h.info_size, '\0');
    }
    std::string extra;
    if (h.bits <= 8) {
        for (uint32_t i = 0; i < (1u << h.bits); ++i) {
            uint32_t grey = 255 - i * 255 / ((1u << h.bits) - 1) / 2;
            extra += std::string(3, static_cast<char>(grey)) + (core ? "" : std::string(1, '\0'));
        }
    }
    if (h.compression == 3) extra += le32(0xFF0000) + le32(0x00FF00) + le32(0x0000FF);
    const uint32_t offset = static_cast<uint32_t>(14 + info.size() + extra.size());
    return "BM" + le32(offset + static_cast<uint32_t>(pixels.size())) + le32(0) + le32(offset) + info + extra + pixels;
}

// Every row of the picture, each padded to 4 bytes; `cut` bytes fewer at the end.
std::string rows(const Header& h, size_t cut = 0) {
    std::string data(row_bytes(h) * static_cast<size_t>(std::abs(static_cast<long long>(h.height))), '\x5A');
    data.resize(data.size() - cut);
    return data;
}

// Run-length coded 8-bit rows of colour 1, runs of 255 at most, each row ended, then the end.
std::string rle8_rows(const Header& h) {
    std::string data;
    for (int y = 0; y < h.height; ++y) {
        for (int left = h.width; left > 0; left -= 255) data += {static_cast<char>(std::min(left, 255)), '\1'};
        data += {'\0', '\0'};
    }
    return data + std::string{'\0', '\1'};
}

// The old header's sides are 16 bits: 65535 is the largest either can claim.
const Header core_huge{65535, 65535, 24, 0, 12};
const Header four_thousand{4000, 4000, 32};
const Header at_the_ceiling{4096, 1, 24};
const Header beyond_the_ceiling{5000, 2, 24};
const Header full_screen{640, 480, 24};
const Header rle_ceiling{4096, 4096, 8, 1};

long status_kb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
    }
    return -1;
}

struct Outcome {
    int handle;
    double milliseconds;
    double megabytes;  // how far the peak of resident memory rose
};

// Starts the library in a child, limits its address space to what it uses then plus the budget,
// and runs the load there. Nothing when the child died or took longer than 30 s.
std::optional<Outcome> load_in_child(const std::string& path, bool divided, long budget_mb, std::string& death) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return std::nullopt;
    pid_t pid = fork();
    if (pid == 0) {
        // Nothing may leave the child but through _exit: else it would run on through the tests.
        int code = 6;
        try {
            close(pipe_fds[0]);
            if (StartLibrary() != 0) _exit(3);
            const long peak_before = status_kb("VmHWM");
            const rlim_t limit = static_cast<rlim_t>(status_kb("VmSize") + budget_mb * 1024) * 1024;
            rlimit as{limit, limit};
            if (setrlimit(RLIMIT_AS, &as) != 0) _exit(4);
            const auto start = std::chrono::steady_clock::now();
            int cells[2] = {0, 0};
            int handle = divided ? LoadDividedGraphFile(path.c_str(), 2, 2, 1, 40, 40, cells, 0)
                                 : LoadGraphFile(path.c_str(), 0);
            if (divided && handle == 0) handle = cells[0];
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            Outcome outcome{handle, took.count(), (status_kb("VmHWM") - peak_before) / 1024.0};
            code = write(pipe_fds[1], &outcome, sizeof outcome) == sizeof outcome ? 0 : 5;
        } catch (...) {
        }
        _exit(code);
    }
    close(pipe_fds[1]);
    if (pid < 0) {
        close(pipe_fds[0]);
        return std::nullopt;
    }
    pollfd ready{pipe_fds[0], POLLIN, 0};
    Outcome outcome{};
    bool got = poll(&ready, 1, 30000) == 1 && read(pipe_fds[0], &outcome, sizeof outcome) == sizeof outcome;
    close(pipe_fds[0]);
    if (!got) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) death = std::string("was killed: ") + strsignal(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 6) death = "let an exception out of the load";
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && death.empty()) {
        death = "ended with exit code " + std::to_string(WEXITSTATUS(status));
    }
    if (!got && death.empty()) death = "gave no answer within 30 s";
    if (!got || !death.empty()) return std::nullopt;
    return outcome;
}

// The library is started in each child, not here.
class CorruptBmp : public Library {
protected:
    CorruptBmp() { start_ = false; }
};

struct Case {
    const char* what;
    std::string file;
    bool loads;                 // else -1, with a log line naming the file and the reason
    const char* reason = "its header claims";
    bool divided = false;
};

void run(const Case& c, long budget_mb, bool check_memory) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("Log.txt");
    write_text("case.bmp", c.file);
    std::string death;
    std::optional<Outcome> outcome = load_in_child("case.bmp", c.divided, budget_mb, death);
    ASSERT_TRUE(outcome) << "the child " << death << "\n" << log_text();
    std::printf("%-58s %3d in %8.2f ms, peak memory %+7.1f MB, %zu bytes\n", c.what, outcome->handle,
                outcome->milliseconds, outcome->megabytes, c.file.size());
    EXPECT_LT(outcome->milliseconds, MaxMilliseconds);
    if (check_memory) {
        EXPECT_LT(outcome->megabytes, MaxMegabytes);
    }
    if (c.loads) {
        EXPECT_GT(outcome->handle, 0) << log_text();
        return;
    }
    EXPECT_EQ(outcome->handle, -1);
    std::string log = log_text();
    EXPECT_NE(log.find("case.bmp"), std::string::npos) << log;
    EXPECT_NE(log.find(c.reason), std::string::npos) << log;
}

TEST_F(CorruptBmp, AHeaderClaimingMoreThanTheFileOrTheCeilingFailsAtOnce) {
    const Case cases[] = {
        {"header only, 30000x30000 at 32 bits", bmp({30000, 30000, 32}, ""), false},
        {"header only, 65536x65536 at 32 bits", bmp({65536, 65536, 32}, ""), false},
        {"header only, 4000x4000 at 32 bits: within the ceiling", bmp(four_thousand, ""), false},
        {"header only, top-down with a height of -2^31", bmp({640, INT32_MIN, 24}, ""), false},
        {"old OS/2 header only, 65535x65535 at 24 bits", bmp(core_huge, ""), false},
        {"run-length coded, 30000x30000 in two bytes of pixels", bmp({30000, 30000, 8, 1}, std::string{'\0', '\1'}), false},
        {"whole, but 5000 wide: beyond the ceiling", bmp(beyond_the_ceiling, rows(beyond_the_ceiling)), false},
        {"640x480 at 24 bits, cut off half way", bmp(full_screen, rows(full_screen, 460800)), false},
        {"divided, header only, 30000x30000 at 32 bits", bmp({30000, 30000, 32}, ""), false, "its header claims",
         true},
    };
    for (const Case& c : cases) run(c, DefaultBudgetMb, true);
}

TEST_F(CorruptBmp, GoodPicturesOfEveryKindStillLoad) {
    const Header one{9, 3, 1};
    const Header four{5, 3, 4};
    const Header eight{7, 5, 8};
    const Header rle{300, 10, 8, 1};
    const Header sixteen{3, 3, 16};
    const Header twenty_four{5, 4, 24};
    const Header top_down{5, -4, 24};
    const Header thirty_two{3, 3, 32};
    const Header bit_fields{3, 3, 32, 3};
    const Header core{4, 2, 24, 0, 12};
    const Header v5{4, 2, 24, 0, 124};
    const Case cases[] = {
        {"1 bit, 9x3", bmp(one, rows(one)), true},
        {"4 bits, 5x3, the last row without its padding", bmp(four, rows(four, 1)), true},
        {"8 bits, 7x5", bmp(eight, rows(eight)), true},
        {"8 bits run-length coded, 300x10", bmp(rle, rle8_rows(rle)), true},
        {"16 bits, 3x3", bmp(sixteen, rows(sixteen)), true},
        {"24 bits, 5x4", bmp(twenty_four, rows(twenty_four)), true},
        {"24 bits, 5x4 top-down", bmp(top_down, rows(top_down)), true},
        {"32 bits, 3x3", bmp(thirty_two, rows(thirty_two)), true},
        {"32 bits in bit fields, 3x3", bmp(bit_fields, rows(bit_fields)), true},
        {"old OS/2 header, 24 bits, 4x2", bmp(core, rows(core)), true},
        {"version 5 header, 24 bits, 4x2", bmp(v5, rows(v5)), true},
        {"24 bits, 4096x1: at the ceiling", bmp(at_the_ceiling, rows(at_the_ceiling)), true},
        {"divided, 80x40 at 24 bits", bmp({80, 40, 24}, rows({80, 40, 24})), true, "", true},
    };
    for (const Case& c : cases) run(c, DefaultBudgetMb, true);
}

TEST_F(CorruptBmp, APictureThatDoesNotFitInTheMemoryLeftFailsLikeAnyOther) {
#ifdef UNDER_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer ends the process on a failed allocation instead of throwing";
#endif
    // SDL's 16 MB of 8-bit pixels and its 64 MB converted copy fit in 104 MB; the layer's own
    // 64 MB copy, made once SDL's first is freed, does not.
    run({"4096x4096 run-length coded, 104 MB left", bmp(rle_ceiling, rle8_rows(rle_ceiling)), false, "out of memory"},
        104, false);
}

}  // namespace
