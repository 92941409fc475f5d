// The generated Material as the game meets it: every picture, sound and track it loads by name is
// there, has the size its cut needs, and loads through the real platform layer; and the generator
// writes the same bytes on every run.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_testing.h"

namespace fs = std::filesystem;

namespace {

// The layer tests move into a scratch folder, so a relative path here would be looked up there and
// find nothing.
const fs::path material = MATERIAL_DIR;

// A file that cannot be opened gives an empty string rather than an error. The readers below catch
// that through their minimum sizes.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Little-endian number of up to four bytes, taken from the highest byte down: 80 02 00 00 gives
// 0x280, which is 640. The cast to uint8_t keeps bytes from 0x80 up from being sign-extended over
// the rest. The caller must have checked that at + bytes lies inside the string.
uint32_t le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

// PNG stores its numbers big-endian, so here the first byte is the highest: 00 00 05 00 gives
// 1280.
uint32_t be32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
    return v;
}

// An uncompressed 24-bit BMP, read by hand: pixels 0xRRGGBB, rows from the top.
struct Bmp {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    // Empty after a good read. When it is set, px is empty too, so a caller must check it before
    // calling at().
    std::string fault;
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// Refuses a file on the first check it fails, in an order that lets each step rely on the one
// before: size, then header, then pixel data.
Bmp read_bmp(const fs::path& path) {
    Bmp bmp;
    auto fail = [&bmp](const char* why) {
        bmp.fault = why;
        return bmp;
    };
    std::string b = read_bytes(path);
    // 54 bytes are the 14-byte file header and the smallest info header accepted here, 40 bytes,
    // so the fixed offsets read below are all inside the string.
    if (b.size() < 54 || b.compare(0, 2, "BM") != 0) return fail("not a BMP file");
    const uint32_t offset = le(b, 10, 4);
    // The sign of the height gives the row order: positive means the bottom row is stored first,
    // negative the top row.
    const int32_t height = static_cast<int32_t>(le(b, 22, 4));
    bmp.w = static_cast<int32_t>(le(b, 18, 4));
    bmp.h = height < 0 ? -height : height;
    if (le(b, 14, 4) < 40 || le(b, 26, 2) != 1 || le(b, 28, 2) != 24 || le(b, 30, 4) != 0)
        return fail("not an uncompressed 24-bit BMP");
    // Each stored row is padded to a multiple of four bytes: a 25-pixel row takes 75 bytes and is
    // stored in 76, while 640 pixels take 1920 and need no padding.
    const size_t row = (static_cast<size_t>(bmp.w) * 3 + 3) & ~size_t{3};
    if (bmp.w <= 0 || bmp.h <= 0 || b.size() < offset + row * bmp.h) return fail("pixels missing");
    bmp.px.resize(static_cast<size_t>(bmp.w) * bmp.h);
    for (int y = 0; y < bmp.h; ++y) {
        // For a bottom-up picture 40 rows high, y = 0 reads stored row 39, so px runs from the top
        // in both cases.
        size_t r = offset + row * static_cast<size_t>(height < 0 ? y : bmp.h - 1 - y);
        // The file holds blue, green, red, and reading them as one little-endian number gives
        // 0xRRGGBB, the form in which the screen is compared.
        for (int x = 0; x < bmp.w; ++x) bmp.px[static_cast<size_t>(y) * bmp.w + x] = le(b, r + 3 * x, 3);
    }
    return bmp;
}

// Every picture the game loads, with the cut it loads it by and how it draws it.
struct Picture {
    const char* name;
    // total equals columns * rows in each entry, and the cells count from left to right, then
    // down. The tests also derive the size of the whole file from these numbers.
    int total, columns, rows, cell_w, cell_h;
    bool solid;  // every pixel shows: drawn opaque, or a floor cell the background must not show through
};

// The generator check builds its list of expected files from this table and the two below, so a
// picture added to or dropped from the generator must be changed here too. Names are relative to
// Graphic, while sounds and tracks carry their folder.
const Picture pictures[] = {
    {"Player.bmp", 8, 4, 2, 40, 40, false},   {"Enemy00.bmp", 1, 1, 1, 40, 40, false},
    {"Enemy01.bmp", 2, 2, 1, 40, 40, false},  {"Enemy02.bmp", 2, 2, 1, 40, 40, false},
    {"Enemy03.bmp", 8, 4, 2, 40, 40, false},  {"Enemy04.bmp", 1, 1, 1, 40, 40, false},
    {"Enemy05.bmp", 2, 2, 1, 40, 40, false},  {"Enemy06.bmp", 8, 4, 2, 40, 40, false},
    {"Enemy07.bmp", 1, 1, 1, 40, 40, false},  {"Enemy08.bmp", 3, 3, 1, 40, 40, false},
    {"Enemy09.bmp", 1, 1, 1, 40, 40, false},  {"Fire.bmp", 4, 4, 1, 25, 25, false},
    {"Effect.bmp", 8, 8, 1, 48, 48, false},   {"Worp1.bmp", 2, 2, 1, 40, 40, false},
    {"Worp2.bmp", 1, 1, 1, 40, 40, false},    {"Item.bmp", 9, 9, 1, 40, 40, false},
    {"Item_E.bmp", 9, 9, 1, 40, 40, false},   {"BG01.bmp", 2, 2, 1, 80, 80, true},
    {"BG02.bmp", 2, 2, 1, 80, 80, true},    {"BG03.bmp", 2, 2, 1, 80, 80, true},
    {"Chip01.bmp", 8, 8, 1, 40, 40, true},   {"Chip02.bmp", 8, 8, 1, 40, 40, true},
    {"Chip03.bmp", 8, 8, 1, 40, 40, true},   {"STAGE.bmp", 1, 1, 1, 156, 48, false},
    {"STAGE_NUM.bmp", 9, 1, 9, 60, 60, false}, {"STAGE_CLEAR.bmp", 1, 1, 1, 360, 48, false},
    {"GAME_OVER.bmp", 1, 1, 1, 294, 48, false}, {"CG01.bmp", 1, 1, 1, 640, 480, true},
    {"CG02.bmp", 1, 1, 1, 640, 480, true},  {"CG03.bmp", 1, 1, 1, 640, 480, true},
    {"CG04.bmp", 1, 1, 1, 640, 480, true},  {"CG05.bmp", 1, 1, 1, 640, 480, true},
    {"CG06.bmp", 1, 1, 1, 640, 480, true},  {"CG07.bmp", 1, 1, 1, 640, 480, true},
    {"CG08.bmp", 1, 1, 1, 640, 480, true},  {"CG09.bmp", 1, 1, 1, 640, 480, true},
    {"TitleMenu.bmp", 6, 1, 6, 162, 28, false}, {"KEP.bmp", 1, 1, 1, 100, 100, true},
    {"SUL.bmp", 1, 1, 1, 100, 100, true},
};

const char* const sounds[] = {
    "CV/CV00.wav",    "CV/CV01.wav",   "CV/CV02.wav",   "CV/CV03.wav",    "CV/CV04.wav",     "CV/CV05.wav",
    "CV/CV06.wav",    "CV/CV07.wav",   "CV/CV09.wav",   "CV/CV99.wav",    "SE/Select.wav",   "SE/Push1.wav",
    "SE/Push2.wav",   "SE/Get1.wav",   "SE/Get2.wav",   "SE/Atack1.wav",  "SE/Atack2.wav",   "SE/Fire.wav",
    "SE/Reflex.wav",  "SE/Explosion.wav", "SE/Key.wav", "SE/Break.wav",   "SE/Worp.wav",
};

const char* const tracks[] = {"BGM/Area01.mp3", "BGM/Area02.mp3", "BGM/Area03.mp3"};

// The pixels of cell i, row by row.
std::vector<uint32_t> cell_pixels(const Bmp& bmp, const Picture& p, int i) {
    std::vector<uint32_t> out;
    // With Player.bmp, four columns of 40x40 cells, cell 5 is column 1 of row 1 and starts at (40,
    // 40).
    int x0 = i % p.columns * p.cell_w, y0 = i / p.columns * p.cell_h;
    for (int y = 0; y < p.cell_h; ++y)
        for (int x = 0; x < p.cell_w; ++x) out.push_back(bmp.at(x0 + x, y0 + y));
    return out;
}

// The real layer, started headless in a scratch folder of its own (for its Log.txt).
class Layer : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument, 0, keeps a driver that the environment already names, so a run can be
        // pointed at another one from outside.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Stored before the first assertion, because TearDown runs even when SetUp fails and needs
        // a folder to go back to.
        previous_ = fs::current_path();
        // mkdtemp writes the real name over the X's, so it needs a writable string and not a
        // literal.
        std::string pattern = (fs::temp_directory_path() / "tarnweald-material-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        // The layer starts only where it finds a Material folder; the files are read by path.
        fs::create_directory(scratch_ / "Material");
        fs::current_path(scratch_);
        caption_ = "material-test-" + std::to_string(getpid());
        SetWindowCaption(caption_.c_str());
        ChangeWindowMode(1);
        ASSERT_EQ(StartLibrary(), 0) << read_bytes("Log.txt");
        // Drawing must go to the back buffer, since that is what the picture test reads back.
        ASSERT_EQ(SetDrawTarget(ScreenBack), 0);
    }
    void TearDown() override {
        EndLibrary();
        fs::current_path(previous_);
        // With an error code, a failed clean-up does not throw and so cannot turn a passed test
        // into a failed one.
        std::error_code ignored;
        fs::remove_all(scratch_, ignored);
    }
    std::string caption_;
    fs::path scratch_, previous_;
};

TEST_F(Layer, EveryPictureHasTheSizeOfItsCutAndLoadsCellByCell) {
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        const fs::path path = material / "Graphic" / p.name;
        Bmp bmp = read_bmp(path);
        ASSERT_EQ(bmp.fault, "");
        EXPECT_EQ(bmp.w, p.columns * p.cell_w);
        EXPECT_EQ(bmp.h, p.rows * p.cell_h);
        // -1 marks a cell that got no handle: one such cell fails the check for a handle of 0 or
        // more, and several also fail the check for distinct handles.
        std::vector<int> handles(static_cast<size_t>(p.total), -1);
        if (p.total == 1) {
            handles[0] = LoadGraphFile(path.c_str(), 0);
        } else {
            ASSERT_EQ(LoadDividedGraphFile(path.c_str(), p.total, p.columns, p.rows, p.cell_w, p.cell_h, handles.data(), 0), 0);
        }
        ASSERT_EQ(std::set<int>(handles.begin(), handles.end()).size(), handles.size());
        // Each handle draws exactly its own cell of the file.
        for (int i = 0; i < p.total; ++i) {
            ASSERT_GE(handles[static_cast<size_t>(i)], 0) << "cell " << i;
            // Pixels left from the previous cell would show through the see-through parts of this
            // one. Black pixels are compared as well, and must read 0 from the cleared screen.
            ClearScreen();
            DrawGraphAt(0, 0, handles[static_cast<size_t>(i)], 0);
            std::vector<uint32_t> screen = sdl::testing::read_back_buffer();
            std::vector<uint32_t> expected = cell_pixels(bmp, p, i);
            int wrong = 0;
            // The screen is 640 pixels wide and the cell is not, so each has its own row length.
            // The mask drops the top byte, which is no part of the colour.
            for (int y = 0; y < p.cell_h; ++y)
                for (int x = 0; x < p.cell_w; ++x)
                    wrong += (screen[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF) != expected[static_cast<size_t>(y) * p.cell_w + x];
            EXPECT_EQ(wrong, 0) << "cell " << i;
        }
        DeleteAllGraphs(0);
    }
}

TEST(MaterialPictures, EveryCellShowsSomethingOfItsOwn) {
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        Bmp bmp = read_bmp(material / "Graphic" / p.name);
        ASSERT_EQ(bmp.fault, "");
        // A fresh set for each picture: cells must differ within one sheet, not between sheets.
        std::set<std::vector<uint32_t>> seen;
        for (int i = 0; i < p.total; ++i) {
            std::vector<uint32_t> cell = cell_pixels(bmp, p, i);
            // Colour 0 is the see-through one. At least a twentieth of the cell must be something
            // else: a 25x25 cell has 625 pixels, so 32 are enough (640) and 31 are too few (620).
            size_t shown = static_cast<size_t>(std::count_if(cell.begin(), cell.end(), [](uint32_t c) { return c != 0; }));
            // Even the last, thinned-out explosion frame keeps a few percent of its pixels.
            EXPECT_GE(shown * 20, cell.size()) << "cell " << i << " is all but blank";
            if (p.solid) {
                EXPECT_EQ(shown, cell.size()) << "cell " << i << " holds see-through black";
            }
            EXPECT_TRUE(seen.insert(cell).second) << "cell " << i << " repeats an earlier cell";
        }
    }
}

TEST(MaterialPictures, BannersMenuAndLogosSitOnTheScreenWhereTheyAreDrawn) {
    struct Placed {
        const char* name;
        int x, y;
    };
    const Placed placed[] = {{"STAGE.bmp", 209, 216}, {"STAGE_CLEAR.bmp", 140, 216}, {"GAME_OVER.bmp", 173, 216},
                             {"KEP.bmp", 110, 300},   {"SUL.bmp", 430, 300}};
    // Kept by name for the two checks after the loop, which compare the measured widths with
    // neighbours on the screen.
    std::map<std::string, Bmp> at;
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.name);
        Bmp bmp = read_bmp(material / "Graphic" / p.name);
        ASSERT_EQ(bmp.fault, "");
        EXPECT_LE(p.x + bmp.w, 640);
        EXPECT_LE(p.y + bmp.h, 480);
        at[p.name] = bmp;
    }
    // The digit follows the word at (370, 210); the opaque logos flank the menu at x 239 to 401
    // without covering it.
    EXPECT_LE(209 + at["STAGE.bmp"].w, 370);
    // 110 + 100 = 210 leaves 29 pixels before the menu. The other logo starts at 430, right of the
    // menu's end, so its width cannot matter here.
    EXPECT_LE(110 + at["KEP.bmp"].w, 239);
}

// A WAV file's format and samples, found by walking its chunks; `fault` says what is wrong.
struct Wave {
    // These stay 0 when the file has no fmt chunk, so the checks on format and rate fail for it.
    uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    std::string data;
    std::string fault;
    // Meaningful for 16-bit data only. The cast brings back the sign, so bytes 00 80 become
    // -32768, and an odd last byte is dropped.
    std::vector<int16_t> samples() const {
        std::vector<int16_t> s;
        for (size_t i = 0; i + 1 < data.size(); i += 2) s.push_back(static_cast<int16_t>(le(data, i, 2)));
        return s;
    }
};

Wave read_wave(const fs::path& path) {
    Wave w;
    std::string b = read_bytes(path);
    if (b.size() < 44 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        w.fault = "not a WAV file";
        return w;
    }
    // The chunks start after the 12 bytes of RIFF, total size and WAVE.
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint32_t size = le(b, at + 4, 4);
        // Checked before the chunk is used, so that a cut-off data chunk is reported and not taken
        // as a shorter sound.
        if (at + 8 + size > b.size()) {
            w.fault = id + " chunk runs past the end";
            return w;
        }
        if (id == "fmt ") w.format = le(b, at + 8, 2), w.channels = le(b, at + 10, 2), w.rate = le(b, at + 12, 4), w.bits = le(b, at + 22, 2);
        if (id == "data") w.data = b.substr(at + 8, size);
        // Chunks start at even offsets, so an odd size is followed by one pad byte that the size
        // leaves out: a chunk of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return w;
}

TEST_F(Layer, EverySoundIsAShortDistinctMonoPcmWaveThatLoads) {
    std::set<std::string> seen;
    for (const char* name : sounds) {
        SCOPED_TRACE(name);
        const fs::path path = material / name;
        Wave w = read_wave(path);
        ASSERT_EQ(w.fault, "");
        EXPECT_EQ(w.format, 1u);
        EXPECT_EQ(w.channels, 1u);
        EXPECT_EQ(w.bits, 16u);
        ASSERT_GT(w.rate, 0u);
        // Two bytes a sample and one channel: 22050 bytes at 22050 Hz last half a second. The rate
        // was asserted above because it is the divisor.
        const double seconds = w.data.size() / 2.0 / w.rate;
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 1.0);
        // Only the sample data is compared, so two files with the same sound count as repeats even
        // if their headers differ.
        EXPECT_TRUE(seen.insert(w.data).second) << "sounds the same as an earlier one";
        EXPECT_GE(LoadSoundFile(path.c_str(), 3, -1), 0);
    }
}

// MPEG-1 layer III frames from the start of the file to its end; -1 if the stream breaks off.
int count_mp3_frames(const std::string& b, int& sample_rate) {
    // Indexed by the four bitrate bits of the header. Index 0 (free format) and 15 (not allowed)
    // are 0 here, as is the reserved sample rate below, and a frame with either is refused.
    static const int kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[4] = {44100, 48000, 32000, 0};
    size_t at = 0;
    int frames = 0;
    while (at + 4 <= b.size()) {
        auto byte = [&](size_t i) { return static_cast<uint8_t>(b[at + i]); };
        // The mask leaves out the lowest bit, which only says whether a checksum follows, so both
        // 0xFA and 0xFB pass.
        if (byte(0) != 0xFF || (byte(1) & 0xFE) != 0xFA) return -1;  // sync, MPEG-1, layer III
        // A third byte of 0x90 gives bitrate index 9 and rate index 0: 128 kbit/s at 44100 Hz.
        int bitrate = kbps[byte(2) >> 4], rate = rates[byte(2) >> 2 & 3];
        if (bitrate == 0 || rate == 0) return -1;
        sample_rate = rate;
        // A frame holds 1152 samples, which makes 144 * bits per second / rate bytes, rounded
        // down, plus one if the padding bit is set. At 128 kbit/s and 44100 Hz that is 417 or 418.
        at += static_cast<size_t>(144000 * bitrate / rate + (byte(2) >> 1 & 1));
        ++frames;
    }
    // A last frame that is cut short carries the position past the end, and one to three stray
    // bytes leave it short of the end; both give -1.
    return at == b.size() ? frames : -1;
}

TEST_F(Layer, EveryTrackIsAnUntaggedMp3OfHalfAMinuteOrMoreThatPlays) {
    std::set<std::string> seen;
    for (const char* name : tracks) {
        SCOPED_TRACE(name);
        const fs::path path = material / name;
        std::string b = read_bytes(path);
        // Must stop the test here: on a file shorter than 128 bytes the subtraction below would
        // wrap around and substr would throw.
        ASSERT_GT(b.size(), 1000u);
        EXPECT_NE(b.substr(0, 3), "ID3");
        // An ID3v1 tag is the last 128 bytes of a file and starts with TAG; the newer kind stands
        // at the front and starts with ID3.
        EXPECT_NE(b.substr(b.size() - 128, 3), "TAG");
        int rate = 0;
        int frames = count_mp3_frames(b, rate);
        ASSERT_GT(frames, 1) << "not a clean run of MP3 frames";
        // The first frame carries the encoder's delay and padding, for a gapless loop.
        std::string first = b.substr(0, 417);
        // 417 bytes are one unpadded frame at 128 kbit/s and 44100 Hz, so the search does not
        // reach into the music.
        EXPECT_NE(first.find("Info"), std::string::npos);
        EXPECT_NE(first.find("LAME"), std::string::npos);
        // The first frame holds no music and is left out. At 44100 Hz, 30 seconds need 1149
        // further frames of 1152 samples.
        EXPECT_GE((frames - 1) * 1152.0 / rate, 30.0);
        EXPECT_TRUE(seen.insert(b).second) << "the same as an earlier track";

        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_GE(Mix_MusicDuration(music), 30.0);
        Mix_FreeMusic(music);
        EXPECT_EQ(PlayMusicFile(path.c_str(), PlayTypeLoop), 0);
        EXPECT_EQ(IsMusicPlaying(), 1);
        // Stopped before the next round, so that its playing check cannot be met by this track.
        StopBackgroundMusic();
    }
}

// Full scale is 0 dB, half scale about -6 dB. A level of 0 gives minus infinity, which fails the
// lower limits in the level test.
double dbfs(double level) { return 20 * std::log10(level / 32768.0); }

// RMS and peak of 16-bit samples, and the RMS of their loudest tenth of a second.
struct Levels {
    // All three are in sample units from 0 to 32768; dbfs() turns them into decibels.
    double rms = 0, peak = 0, loudest = 0;
};

// count must not be 0, or the mean divides by zero. tenth is a number of values, counting both
// channels of interleaved stereo, and must be at least 4 for the window to move on.
Levels levels_of(const int16_t* s, size_t count, size_t tenth) {
    Levels l;
    auto rms = [s](size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
        return std::sqrt(sum / static_cast<double>(to - from));
    };
    l.rms = rms(0, count);
    for (size_t i = 0; i < count; ++i) l.peak = std::max(l.peak, std::abs(static_cast<double>(s[i])));
    // Windows overlap by three quarters, so a short burst is not split between two of them: at
    // 44100 Hz mono they are 4410 samples long and start 1102 apart. If fewer than tenth samples
    // exist, no window fits and loudest stays 0.
    for (size_t at = 0; at + tenth <= count; at += tenth / 4) l.loudest = std::max(l.loudest, rms(at, at + tenth));
    return l;
}

// What the mixer needs of the files: the music at about -20 dBFS RMS; effects and voices within
// 6 dB of one another, and each at its loudest above the music; and nothing above half scale,
// the headroom that the mixer keeps, so that the music and three effects started in one frame
// never overload it even where all their peaks meet.
TEST_F(Layer, SoundsAndTracksAreLevelledForTheMixersHeadroom) {
    constexpr double HalfScale = 16384;
    // Lower than any real track, so the first one replaces it. After the loop it holds the level
    // of the loudest track, the one the effects must rise above.
    double music_rms = -1000;
    for (const char* name : tracks) {
        SCOPED_TRACE(name);
        // The mixer decodes the whole track, into its own 16-bit format.
        Mix_Chunk* decoded = Mix_LoadWAV((material / name).c_str());
        ASSERT_NE(decoded, nullptr) << Mix_GetError();
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        // The cast below reads the decoded bytes as native 16-bit samples, so any other mixer
        // format must end the test here.
        ASSERT_EQ(format, AUDIO_S16SYS);
        Levels l = levels_of(reinterpret_cast<const int16_t*>(decoded->abuf), decoded->alen / 2,
                             static_cast<size_t>(rate * channels / 10));
        Mix_FreeChunk(decoded);
        std::printf("%-17s RMS %6.1f dBFS, peak %6.1f dBFS\n", name, dbfs(l.rms), dbfs(l.peak));
        EXPECT_GE(dbfs(l.rms), -23.0);
        EXPECT_LE(dbfs(l.rms), -17.0);
        EXPECT_LE(l.peak, HalfScale);
        music_rms = std::max(music_rms, dbfs(l.rms));
    }

    std::map<std::string, Levels> effects;
    std::vector<double> rms;
    for (const char* name : sounds) {
        Wave w = read_wave(material / name);
        ASSERT_EQ(w.fault, "") << name;
        std::vector<int16_t> s = w.samples();
        Levels l = levels_of(s.data(), s.size(), w.rate / 10);
        effects[name] = l;
        rms.push_back(dbfs(l.rms));
    }
    // Puts the middle value in its place without a full sort: with 23 sounds, index 11. This
    // shuffles rms, so the levels are also kept by name in effects.
    std::nth_element(rms.begin(), rms.begin() + rms.size() / 2, rms.end());
    const double median = rms[rms.size() / 2];
    // A second pass, because the median is known only once all the sounds have been measured.
    for (const auto& [name, l] : effects) {
        SCOPED_TRACE(name);
        std::printf("%-17s RMS %6.1f dBFS (%+4.1f dB from the median), peak %6.1f dBFS, loudest 100 ms %6.1f dBFS\n",
                    name.c_str(), dbfs(l.rms), dbfs(l.rms) - median, dbfs(l.peak), dbfs(l.loudest));
        EXPECT_LE(std::abs(dbfs(l.rms) - median), 6.0);
        EXPECT_LE(l.peak, HalfScale);
        EXPECT_GT(dbfs(l.loudest), music_rms) << "drowned by the music";
    }
}

// Two fresh runs of the generator, each into a folder of its own.
class TwoRuns : public ::testing::Test {
protected:
    // Runs once for the suite, before its first test. Only the base folder is made here, so the
    // generator has to create its own output folders.
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "tarnweald-material-runs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        for (const char* run : {"first", "second"}) {
            fs::path out = base_ / run;
            // The quotes keep paths with spaces whole. Normal output is dropped, but error
            // messages still reach the test log.
            std::string command = std::string("\"") + MAKE_MATERIAL + "\" \"" + (out / "Material").string() + "\" --sheet \"" +
                                  (out / "sheet.png").string() + "\" > /dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }
    // Keys are paths relative to root, so the same file has the same key in both runs although
    // their folders differ.
    static std::map<std::string, std::string> files_of(const fs::path& root) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = read_bytes(entry.path());
        return files;
    }
    // Static, because the suite's set-up and tear-down have no fixture object and the test reads
    // the same folder.
    static inline fs::path base_;
};

void expect_well_formed_png(const std::string& b) {
    ASSERT_GT(b.size(), 8u);
    ASSERT_EQ(b.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    size_t at = 8;
    uint32_t w = 0, h = 0;
    std::string packed, last;
    // 12 bytes are the least a chunk can take: length, type and checksum, with no data.
    while (at + 12 <= b.size()) {
        uint32_t size = be32(b, at);
        // Must hold before the checksum is computed, which would otherwise read beyond the string.
        ASSERT_LE(at + 12 + size, b.size());
        std::string type = b.substr(at + 4, 4);
        // The checksum covers the type and the data but not the length, so it starts four bytes
        // into the chunk and spans size + 4.
        uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(b.data() + at + 4), size + 4));
        EXPECT_EQ(crc, be32(b, at + 8 + size)) << type << " chunk";
        if (type == "IHDR") {
            w = be32(b, at + 8), h = be32(b, at + 12);
            EXPECT_EQ(b[at + 16], 8);  // bits per channel
            EXPECT_EQ(b[at + 17], 2);  // RGB
        }
        // The IDAT chunks together are one compressed stream that may be split anywhere, so they
        // are joined before being unpacked.
        if (type == "IDAT") packed += b.substr(at + 8, size);
        last = type;
        at += 12 + size;
    }
    EXPECT_EQ(last, "IEND");
    // Every picture is shown at twice its size: at least two clear pictures' width.
    EXPECT_GE(w, 1280u);
    // Each row is one filter byte and three bytes a pixel, 3841 bytes at width 1280. The one byte
    // to spare lets a stream that is a byte too long unpack and then fail the exact size check; a
    // longer one fails in uncompress.
    std::vector<Bytef> raw(static_cast<size_t>(h) * (1 + 3 * static_cast<size_t>(w)) + 1);
    uLongf raw_size = static_cast<uLongf>(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())),
              Z_OK);
    EXPECT_EQ(raw_size, static_cast<uLongf>(h) * (1 + 3 * w));
}

// One pair of runs serves all three checks: a run takes seconds.
TEST_F(TwoRuns, WriteTheSameBytesExactlyTheGamesFilesAndAWellFormedSheet) {
    auto first = files_of(base_ / "first"), second = files_of(base_ / "second");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.size(), second.size());
    // Equal counts, and each first-run name found in the second, mean the same set of files.
    // Testing count first keeps a missing name from being added to second by the lookup.
    for (const auto& [name, bytes] : first) EXPECT_TRUE(second.count(name) && second[name] == bytes) << name << " differs";

    std::set<std::string> expected, written;
    for (const Picture& p : pictures) expected.insert(std::string("Material/Graphic/") + p.name);
    for (const char* s : sounds) expected.insert(std::string("Material/") + s);
    for (const char* t : tracks) expected.insert(std::string("Material/") + t);
    expected.insert("sheet.png");
    for (const auto& [name, bytes] : first) written.insert(name);
    // Comparing whole sets catches a file the game needs but did not get as well as one that
    // nothing here lists.
    EXPECT_EQ(written, expected);

    expect_well_formed_png(first["sheet.png"]);
}

}  // namespace
