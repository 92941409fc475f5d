// Sounds and music on the real layer, on SDL's dummy audio driver.
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <thread>

#include "tests/platform/platform_fixture.h"

namespace {

using namespace platform_test;
using Sound = Library;

// Indexed by mixer channel and counted up by count_cut whenever a channel finishes, whether it was
// cut or ran out. Atomic because SDL_mixer may call back from its audio thread while a test reads
// the counts.
std::atomic<int> cut[256];
void SDLCALL count_cut(int channel) {
    if (channel >= 0 && channel < 256) ++cut[channel];
}

// Waits (a bounded while) for the music to stop by itself.
bool music_stops_within(int milliseconds) {
    // Polls every 10 ms and returns as soon as the music ends, so a generous limit costs nothing
    // when all goes well: 5000 allows up to 500 polls. The check after the loop covers the last
    // delay.
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (IsMusicPlaying() == 0) return true;
        SDL_Delay(10);
    }
    return IsMusicPlaying() == 0;
}

TEST_F(Sound, EachPlayTakesTheNextOfThreeVoicesAndAFourthCutsTheOldest) {
    // Three seconds is far longer than the plays below take, so no voice runs out on its own and a
    // count in cut can only mean a voice was cut.
    write_wav("long.wav", 3000);
    int a = LoadSoundFile("long.wav", 3, -1);
    int b = LoadSoundFile("long.wav", 3, -1);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    std::vector<int> va = sdl::testing::sound_voices(a);
    std::vector<int> vb = sdl::testing::sound_voices(b);
    ASSERT_EQ(va.size(), 3u);
    ASSERT_EQ(vb.size(), 3u);
    for (int c : va) EXPECT_EQ(std::count(vb.begin(), vb.end(), c), 0) << "sounds share no voice";

    // The counters are global, so they are cleared before the callback is installed.
    for (auto& c : cut) c = 0;
    Mix_ChannelFinished(count_cut);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(PlaySoundHandle(a, PlayTypeBack, 1), 0);
    ASSERT_EQ(PlaySoundHandle(b, PlayTypeBack, 1), 0);
    for (int c : va) EXPECT_TRUE(Mix_Playing(c)) << "voice " << c;
    EXPECT_TRUE(Mix_Playing(vb[0]));
    // One play of b takes just one of its voices.
    EXPECT_FALSE(Mix_Playing(vb[1]));
    for (int c : va) EXPECT_EQ(cut[c], 0) << "three plays overlap";

    // The fourth and fifth plays cut the oldest voices, in turn, and play them again.
    ASSERT_EQ(PlaySoundHandle(a, PlayTypeBack, 1), 0);
    // The mixer reports the old sound as finished within the call that replaces it, so the count
    // can be checked without waiting. The first three plays took va[0], va[1] and va[2] in that
    // order, so va[0] is the oldest here and va[1] is next.
    EXPECT_EQ(cut[va[0]], 1);
    EXPECT_EQ(cut[va[1]], 0);
    ASSERT_EQ(PlaySoundHandle(a, PlayTypeBack, 1), 0);
    EXPECT_EQ(cut[va[1]], 1);
    EXPECT_EQ(cut[va[2]], 0);
    for (int c : va) EXPECT_TRUE(Mix_Playing(c)) << "voice " << c;
    EXPECT_EQ(cut[vb[0]], 0) << "another sound's voice is left alone";
    // The callback belongs to the mixer as a whole, not to this test, so it is taken out again.
    Mix_ChannelFinished(nullptr);
}

TEST_F(Sound, AFailedOrUnknownHandlePlaysNothing) {
    write_wav("short.wav", 200);
    write_text("fake.wav", "OggS this is not a wave file");
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // The RIFF size of 4 covers just the WAVE tag, so neither a format nor a data chunk follows.
    write_text("header_only.wav", std::string("RIFF\x04\x00\x00\x00WAVE", 12));
    for (const char* path : {"missing.wav", "fake.wav", "header_only.wav"}) {
        EXPECT_EQ(LoadSoundFile(path, 3, -1), -1) << path;
        EXPECT_NE(log_text().find(path), std::string::npos) << path;
    }
    int good = LoadSoundFile("short.wav", 3, -1);
    ASSERT_GT(good, 0);
    // One load has succeeded, so good + 1 is a handle that was not given out.
    for (int handle : {-1, 0, good + 1}) EXPECT_EQ(PlaySoundHandle(handle, PlayTypeBack, 1), -1) << handle;
    // Channel -1 asks the mixer how many channels are playing in all, so 0 shows that no refused
    // play started one.
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(Sound, MusicLoopsUntilStoppedAndStoppingUnloadsIt) {
    write_wav("tune.wav", 60);
    EXPECT_EQ(IsMusicPlaying(), 0);
    ASSERT_EQ(PlayMusicFile("tune.wav", PlayTypeLoop), 0);
    EXPECT_EQ(IsMusicPlaying(), 1);
    SDL_Delay(400);  // several times the track's length
    EXPECT_EQ(IsMusicPlaying(), 1) << "a looping track keeps playing";
    EXPECT_EQ(StopBackgroundMusic(), 0);
    EXPECT_EQ(IsMusicPlaying(), 0);
    EXPECT_EQ(StopBackgroundMusic(), 0) << "stopping no music is harmless";

    // Played once, the track ends by itself.
    ASSERT_EQ(PlayMusicFile("tune.wav", PlayTypeBack), 0);
    EXPECT_TRUE(music_stops_within(5000));
}

TEST_F(Sound, MusicThatCannotBeReadReplacesTheOldOneWithSilence) {
    write_wav("tune.wav", 60);
    write_text("broken.mp3", "this is no music");
    // Started once, before the loop: the missing file has to silence the running tune, and the
    // broken one then has to leave it silent.
    ASSERT_EQ(PlayMusicFile("tune.wav", PlayTypeLoop), 0);
    for (const char* path : {"missing.mp3", "broken.mp3"}) {
        EXPECT_EQ(PlayMusicFile(path, PlayTypeLoop), -1) << path;
        EXPECT_EQ(IsMusicPlaying(), 0) << path;
        EXPECT_NE(log_text().find(path), std::string::npos) << path;
    }
}

class NoAudioDevice : public Library {
protected:
    void SetUp() override {
        // Set before Library::SetUp, whose own setenv does not overwrite and so keeps this driver
        // name.
        setenv("SDL_AUDIODRIVER", "no-such-device", 1);
        Library::SetUp();
    }
    void TearDown() override {
        Library::TearDown();
        // Put back after the library has ended, since the environment outlives the test and the
        // base SetUp would keep the unusable name.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

TEST_F(NoAudioDevice, TheGameStartsAndPlaysSilently) {
    EXPECT_NE(log_text().find("no audio device"), std::string::npos) << log_text();
    write_wav("short.wav", 100);
    int sound = LoadSoundFile("short.wav", 3, -1);
    ASSERT_GT(sound, 0);
    // Without a device, loading and playing still report success, and looped music counts as
    // playing, so callers need no special case.
    EXPECT_EQ(PlaySoundHandle(sound, PlayTypeBack, 1), 0);
    EXPECT_EQ(PlayMusicFile("short.wav", PlayTypeLoop), 0);
    EXPECT_EQ(IsMusicPlaying(), 1);
}

// The mix as it leaves the layer, recorded by SDL's disk driver into mix.raw (16-bit stereo).
class RecordedMix : public Library {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "mix.raw", 1);
        // The base class enters the scratch directory before it starts the library, so the
        // relative name mix.raw lands there and is removed with it.
        Library::SetUp();
    }
    void TearDown() override {
        Library::TearDown();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // Ends the library, which closes the recording, and reads it.
    std::vector<int16_t> recording() {
        // The file is complete once the device is closed. TearDown calls EndLibrary again
        // afterwards.
        EndLibrary();
        std::ifstream in("mix.raw", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> s(bytes.size() / 2);
        std::memcpy(s.data(), bytes.data(), s.size() * 2);
        return s;
    }
};

TEST_F(RecordedMix, AQuietSoundPassesAsItIsAndAPileOfLoudOnesNeverReachesFullScale) {
    // At the mixer's own rate, so that nothing is resampled.
    write_wav("quiet.wav", 300, 44100, 1000);
    write_wav("loud.wav", 300, 44100, 32767);
    int quiet = LoadSoundFile("quiet.wav", 1, -1);
    // Two handles, because a single sound has three voices and a fourth play would cut one instead
    // of adding to the pile.
    int loud[2] = {LoadSoundFile("loud.wav", 3, -1), LoadSoundFile("loud.wav", 3, -1)};
    ASSERT_GT(quiet, 0);
    ASSERT_EQ(PlaySoundHandle(quiet, PlayTypeBack, 1), 0);
    // Outlasts the 300 ms sound, so the quiet part of the recording is over before the loud one
    // begins.
    SDL_Delay(400);
    // Six full-scale sounds in step: six times what a 16-bit sample can hold.
    for (int handle : loud)
        for (int i = 0; i < 3; ++i) ASSERT_EQ(PlaySoundHandle(handle, PlayTypeBack, 1), 0);
    SDL_Delay(400);
    std::vector<int16_t> s = recording();

    auto first_sound = std::find_if(s.begin(), s.end(), [](int16_t v) { return v != 0; });
    ASSERT_NE(first_sound, s.end()) << "nothing was recorded";
    const size_t start = static_cast<size_t>(first_sound - s.begin());
    // 11025 frames of two channels are 22050 samples. Counted from the first non-zero sample, this
    // stays inside the quiet sound's 26460, so the loud pile cannot raise quiet_peak.
    const size_t quarter_second = 44100 / 4 * 2;
    ASSERT_GT(s.size(), start + quarter_second);
    int quiet_peak = 0, peak = 0, full_scale = 0;
    for (size_t i = start; i < start + quarter_second; ++i) quiet_peak = std::max(quiet_peak, std::abs(s[i] + 0));
    for (int16_t v : s) {
        peak = std::max(peak, std::abs(v + 0));
        full_scale += v >= 32767 || v <= -32767;
    }
    std::printf("quiet sound's peak %d (written 1000); the pile's peak %d; %d samples at full scale\n", quiet_peak,
                peak, full_scale);
    EXPECT_NEAR(quiet_peak, 1000, 10) << "the mix changed a quiet sound's level";
    EXPECT_EQ(full_scale, 0);
    // Above 29490, so that the absence of full-scale samples cannot be passed by a pile that was
    // silent or turned far down.
    EXPECT_GT(peak, 32767 * 9 / 10) << "the loud sounds did not play";
}

// The game's tracks are MP3. Encoded here with LAME where the machine has it.
using LameInit = void* (*)();
using LameSetInt = int (*)(void*, int);
using LameParams = int (*)(void*);
using LameEncode = int (*)(void*, const short*, const short*, int, unsigned char*, int);
using LameFlush = int (*)(void*, unsigned char*, int);

// LAME is looked up at run time, so the tests build and run without it. False tells the caller to
// skip.
bool write_mp3(const std::string& path, int milliseconds) {
    void* lame = dlopen("libmp3lame.so.0", RTLD_NOW);
    if (lame == nullptr) return false;
    auto init = reinterpret_cast<LameInit>(dlsym(lame, "lame_init"));
    auto rate = reinterpret_cast<LameSetInt>(dlsym(lame, "lame_set_in_samplerate"));
    auto channels = reinterpret_cast<LameSetInt>(dlsym(lame, "lame_set_num_channels"));
    auto params = reinterpret_cast<LameParams>(dlsym(lame, "lame_init_params"));
    auto encode = reinterpret_cast<LameEncode>(dlsym(lame, "lame_encode_buffer"));
    auto flush = reinterpret_cast<LameFlush>(dlsym(lame, "lame_encode_flush"));
    // lame_close takes the same single argument as lame_init_params, so it shares that function
    // type.
    auto close = reinterpret_cast<LameParams>(dlsym(lame, "lame_close"));
    if (!init || !rate || !channels || !params || !encode || !flush || !close) return false;
    void* flags = init();
    rate(flags, 22050);
    channels(flags, 1);
    // Has to come after the settings and before the first encode call, as it makes them take
    // effect.
    params(flags);
    std::vector<short> samples(22050 * milliseconds / 1000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 ? 3000 : -3000;
    // For 300 ms this is 6615 samples and 21422 bytes, which leaves room for what the flush adds.
    std::vector<unsigned char> out(samples.size() * 2 + 8192);
    // The input is mono, so the same samples are passed for left and right.
    int n = encode(flags, samples.data(), samples.data(), static_cast<int>(samples.size()), out.data(),
                   static_cast<int>(out.size()));
    // Writes the frames the encoder still holds right behind the first n bytes.
    n += flush(flags, out.data() + n, static_cast<int>(out.size()) - n);
    close(flags);
    dlclose(lame);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), n);
    return n > 0;
}

TEST_F(Sound, Mp3MusicPlaysInALoop) {
    if (!write_mp3("tune.mp3", 300)) GTEST_SKIP() << "no LAME on this machine to make an MP3";
    ASSERT_EQ(PlayMusicFile("tune.mp3", PlayTypeLoop), 0) << log_text();
    // More than twice the 300 ms track, so music still playing has started over at least once.
    SDL_Delay(700);
    EXPECT_EQ(IsMusicPlaying(), 1);
    StopBackgroundMusic();
    EXPECT_EQ(IsMusicPlaying(), 0);
}

}  // namespace
