#include "tools/make_material/synth.h"

#include <algorithm>
#include <cmath>

namespace mm {

namespace {

// Unchanged up to `knee`, then bending smoothly toward `ceiling`, which it never reaches.
double soft_ceiling(double x, double knee, double ceiling) {
    const double a = std::abs(x);
    if (a <= knee) return x;
    const double room = ceiling - knee;
    return std::copysign(knee + room * std::tanh((a - knee) / room), x);
}

}  // namespace

double note_hz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Only the fraction of the phase matters; a small argument is also the quicker one.
double sine(double phase) { return std::sin(TwoPi * (phase - std::floor(phase))); }
double square(double phase, double duty) { return phase - std::floor(phase) < duty ? 1.0 : -1.0; }
double saw(double phase) { return 2.0 * (phase - std::floor(phase)) - 1.0; }
double triangle(double phase) {
    double f = phase - std::floor(phase);
    return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
}

double adsr(double t, double attack, double decay, double sustain, double hold, double release) {
    if (t < 0) return 0;
    auto level = [&](double u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1 - (1 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < hold) return level(t);
    double r = (t - hold) / release;
    return r >= 1 ? 0 : level(hold) * (1 - r);
}

void BandPass::tune(double rate, double hz, double q) {
    double w = TwoPi * hz / rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
}

double BandPass::step(double x) {
    double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
}

void LowPass::tune(double rate, double hz) { k = 1 - std::exp(-TwoPi * hz / rate); }

void level(std::vector<double>& samples, double rms, double ceiling) {
    double sum = 0, peak = 0;
    for (double v : samples) sum += v * v, peak = std::max(peak, std::abs(v));
    if (sum == 0) return;
    const double count = static_cast<double>(samples.size());
    // A plain gain where the peaks stay under the knee; else the peaks are rounded off, the knee
    // well under the ceiling so that a rounded peak keeps its shape.
    const double knee = 0.7 * ceiling;
    double gain = rms / std::sqrt(sum / count);
    if (peak * gain > knee) {
        auto rms_at = [&](double g) {
            double s = 0;
            for (double v : samples) {
                double w = soft_ceiling(v * g, knee, ceiling);
                s += w * w;
            }
            return std::sqrt(s / count);
        };
        // The level grows with the gain: halve the interval a fixed number of times, the same
        // way on every run.
        double low = 0, high = gain;
        while (rms_at(high) < rms && high < 1e6) high *= 2;
        for (int i = 0; i < 50; ++i) {
            double mid = (low + high) / 2;
            (rms_at(mid) < rms ? low : high) = mid;
        }
        gain = low;
    }
    for (double& v : samples) v = soft_ceiling(v * gain, knee, ceiling);
}

void finish(Clip& clip) {
    size_t fade = static_cast<size_t>(clip.rate * 0.004);
    for (size_t i = 0; i < clip.s.size(); ++i) {
        double edge = 1.0;
        if (i < fade) edge = static_cast<double>(i) / fade;
        if (clip.s.size() - 1 - i < fade) edge = static_cast<double>(clip.s.size() - 1 - i) / fade;
        clip.s[i] *= edge;
    }
    level(clip.s, EffectRms);
}

std::string wav_bytes(const Clip& clip) {
    std::string out;
    auto u16 = [&out](uint32_t v) { out += static_cast<char>(v & 0xFF), out += static_cast<char>(v >> 8 & 0xFF); };
    auto u32 = [&u16](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    const uint32_t data = static_cast<uint32_t>(clip.s.size()) * 2;
    const uint32_t rate = static_cast<uint32_t>(clip.rate);
    out += "RIFF";
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out += "data";
    u32(data);
    for (double v : clip.s) {
        long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767);
        u16(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(q))));
    }
    return out;
}

}  // namespace mm
