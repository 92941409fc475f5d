// Sound effects decoded into memory with a few voices each, and one streamed music track, mixed
// with headroom and a soft limiter so that no pile-up of sounds ever reaches full scale.
#include <SDL_mixer.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_testing.h"

namespace {

constexpr int MaxVoices = 32;

// A sound owns the mixer channels first_channel .. first_channel + voices - 1 and takes them in
// turn, so an effect overlaps itself `voices` times and a further play cuts the oldest.
struct Sound {
    Mix_Chunk* chunk;
    int first_channel;
    int voices;
    int next;
};

bool mixer_open = false;
std::vector<Sound> sounds;
int first_sound_handle = 1;
int channels = 0;
Mix_Music* music = nullptr;

Sound* sound_of(int handle) {
    if (handle < first_sound_handle) return nullptr;
    long long index = static_cast<long long>(handle) - first_sound_handle;
    if (index >= static_cast<long long>(sounds.size())) return nullptr;
    return &sounds[static_cast<size_t>(index)];
}

// SDL_mixer adds every voice into 16-bit samples and clips the sum there. So everything plays at
// half volume, which lets the music and a few effects at their peaks add up unclipped, and the
// limiter below brings the sum back to full level.
constexpr int MixVolume = MIX_MAX_VOLUME / 2;
constexpr double MixGain = 2.0;
// Of full scale: the mix passes unchanged up to the knee, and above it bends toward the ceiling,
// which it never reaches.
constexpr double LimiterKnee = 0.7;
constexpr double LimiterCeiling = 0.97;

double soft_limit(double x) {
    const double a = std::abs(x);
    if (a <= LimiterKnee) return x;
    constexpr double room = LimiterCeiling - LimiterKnee;
    return std::copysign(LimiterKnee + room * std::tanh((a - LimiterKnee) / room), x);
}

// SDL_mixer's post-mix hook, on its audio thread: the whole mix, 16-bit, before it goes out.
void SDLCALL limit_mix(void*, Uint8* stream, int length) {
    auto* samples = reinterpret_cast<Sint16*>(stream);
    for (int i = 0; i < length / 2; ++i) {
        samples[i] = static_cast<Sint16>(std::lround(soft_limit(samples[i] * MixGain / 32768.0) * 32768.0));
    }
}

bool open_mixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The limiter works on 16-bit samples, and Mix_OpenAudio keeps the format it is given.
    static_assert(MIX_DEFAULT_FORMAT == AUDIO_S16SYS);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// The mixer's own loader takes Ogg, MP3, FLAC and more; effects are WAV files and nothing else.
// Null when the file is a WAV file, else why not.
const char* not_a_wav_file(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (file == nullptr) return "cannot open it";
    char head[12] = {};
    bool wav = SDL_RWread(file, head, 1, sizeof head) == sizeof head &&
               std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
    SDL_RWclose(file);
    return wav ? nullptr : "not a WAV file";
}

}  // namespace

namespace sdl {

void start_sound() {
    mixer_open = open_mixer();
    if (!mixer_open) {
        // A machine without a sound device still plays the game, silently.
        log_format("no audio device (%s); sound runs silently on the dummy driver", SDL_GetError());
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        mixer_open = open_mixer();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!mixer_open) {
            log_format("no sound at all: %s", SDL_GetError());
            return;
        }
    }
    int frequency = 0;
    Uint16 format = 0;
    int out_channels = 0;
    Mix_QuerySpec(&frequency, &format, &out_channels);
    log_format("audio: %s, %d Hz, %d channels", SDL_GetCurrentAudioDriver(), frequency, out_channels);
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0 && !Mix_HasMusicDecoder("MP3")) {
        log_format("no MP3 decoder: %s", Mix_GetError());
    }
    // Not a query (that is -1): this frees the mixer's default channels, so that every channel
    // is one sound's voice.
    Mix_AllocateChannels(0);
    channels = 0;
    Mix_VolumeMusic(MixVolume);
    Mix_SetPostMix(limit_mix, nullptr);
}

void end_sound() {
    StopBackgroundMusic();
    if (mixer_open) Mix_HaltChannel(-1);
    for (Sound& sound : sounds) Mix_FreeChunk(sound.chunk);
    first_sound_handle += static_cast<int>(sounds.size());
    sounds.clear();
    channels = 0;
    if (mixer_open) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixer_open = false;
    }
}

}  // namespace sdl

int LoadSoundFile(const char* path, int copies, int) {
    if (path == nullptr) return -1;
    if (!mixer_open) {
        sdl::log_format("sound not loaded, no audio: %s", path);
        return -1;
    }
    if (sounds.size() >= static_cast<size_t>(INT_MAX - first_sound_handle)) return -1;
    if (const char* why = not_a_wav_file(path)) {
        sdl::log_format("cannot load sound %s: %s", path, why);
        return -1;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (chunk == nullptr) {
        sdl::log_format("cannot load sound %s: %s", path, Mix_GetError());
        return -1;
    }
    Mix_VolumeChunk(chunk, MixVolume);
    int voices = copies < 1 ? 1 : copies > MaxVoices ? MaxVoices : copies;
    if (Mix_AllocateChannels(channels + voices) != channels + voices) {
        sdl::log_format("cannot give sound %s its %d voices", path, voices);
        Mix_FreeChunk(chunk);
        return -1;
    }
    sounds.push_back(Sound{chunk, channels, voices, 0});
    channels += voices;
    return first_sound_handle + static_cast<int>(sounds.size()) - 1;
}

int PlaySoundHandle(int handle, int play_type, int) {
    Sound* sound = sound_of(handle);
    if (sound == nullptr) return -1;
    int channel = sound->first_channel + sound->next;
    sound->next = (sound->next + 1) % sound->voices;
    Mix_HaltChannel(channel);
    return Mix_PlayChannel(channel, sound->chunk, play_type == PlayTypeLoop ? -1 : 0) == channel ? 0 : -1;
}

int PlayMusicFile(const char* path, int play_type) {
    StopBackgroundMusic();
    if (path == nullptr) return -1;
    if (!mixer_open) {
        sdl::log_format("music not played, no audio: %s", path);
        return -1;
    }
    music = Mix_LoadMUS(path);
    if (music == nullptr) {
        sdl::log_format("cannot load music %s: %s", path, Mix_GetError());
        return -1;
    }
    if (Mix_PlayMusic(music, play_type == PlayTypeLoop ? -1 : 1) != 0) {
        sdl::log_format("cannot play music %s: %s", path, Mix_GetError());
        Mix_FreeMusic(music);
        music = nullptr;
        return -1;
    }
    return 0;
}

int StopBackgroundMusic() {
    if (music == nullptr) return 0;
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    music = nullptr;
    return 0;
}

int IsMusicPlaying() { return music != nullptr && Mix_PlayingMusic() ? 1 : 0; }

namespace sdl::testing {

std::vector<int> sound_voices(int handle) {
    std::vector<int> voices;
    const Sound* sound = sound_of(handle);
    if (sound == nullptr) return voices;
    for (int i = 0; i < sound->voices; ++i) voices.push_back(sound->first_channel + i);
    return voices;
}

}  // namespace sdl::testing
