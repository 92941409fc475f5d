// Sound building blocks: oscillators, envelopes, filters and the WAV file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mm {

constexpr double TwoPi = 6.283185307179586;

// Frequency of a MIDI note number (69 is A 440 Hz).
double note_hz(double note);

// Waveforms of a phase in cycles.
double sine(double phase);
double square(double phase, double duty = 0.5);
double saw(double phase);
double triangle(double phase);

// White noise in [-1, 1], the same for the same seed.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1) {}
    double next() {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        return state / 2147483648.0 - 1.0;
    }
};

// Attack, decay to sustain, release after `hold` seconds; t and the times in seconds.
double adsr(double t, double attack, double decay, double sustain, double hold, double release);

// Two-pole band-pass filter (constant peak gain) and a one-pole low-pass.
struct BandPass {
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void tune(double rate, double hz, double q);
    double step(double x);
};
struct LowPass {
    double y = 0;
    double k = 1;
    LowPass() = default;
    LowPass(double rate, double hz) { tune(rate, hz); }
    void tune(double rate, double hz);
    double step(double x) { return y += k * (x - y); }
    // With a cutoff that moves from sample to sample.
    double step(double x, double rate, double hz) {
        tune(rate, hz);
        return step(x);
    }
};

// A mono clip at `rate` samples a second, floats in about -1..1.
struct Clip {
    int rate = 22050;
    std::vector<double> s;
};

// The levels everything is made to, as parts of full scale. The music sits at -20 dBFS RMS and
// the effects a little above it, so that they read over it. Nothing peaks above half scale:
// the game's mixer keeps that much headroom, so the music and three effects at their peaks
// together never overload it.
constexpr double MusicRms = 0.1;     // -20 dBFS
constexpr double EffectRms = 0.126;  // -18 dBFS
constexpr double PeakCeiling = 0.5;  // -6 dBFS

// Brings a mono or stereo signal to the RMS level, rounding off whatever would peak above the
// ceiling; a sound with a sharp attack gives up a little of its edge to be as loud as the rest.
void level(std::vector<double>& samples, double rms, double ceiling = PeakCeiling);

// Fades a few milliseconds at both ends, so the clip starts and stops without a click, and
// levels it to the effects' loudness.
void finish(Clip& clip);

// A mono 16-bit PCM WAV file.
std::string wav_bytes(const Clip& clip);

}  // namespace mm
