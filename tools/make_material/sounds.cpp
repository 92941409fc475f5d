/*
 * Computes each sound effect from formulas, without recordings. A maker hands render a function of
 * time in seconds; render calls it once per sample and passes the clip to finish. Oscillators,
 * noise and filters live in the maker and carry their state from one sample to the next, so
 * samples have to be computed in order. The creature voices share speak and differ only in their
 * settings. sound_catalogue pairs each file name with its maker, and no sound is computed until
 * that maker is called.
 */
#include "tools/make_material/sounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/make_material/canvas.h"

namespace mm {

namespace {

constexpr int Rate = 22050;

template <typename F>
Clip render(double seconds, F f) {
    Clip c;
    c.rate = Rate;
    // The count is cut to whole samples: half a second gives 11025.
    c.s.resize(static_cast<size_t>(seconds * Rate));
    for (size_t i = 0; i < c.s.size(); ++i) c.s[i] = f(static_cast<double>(i) / Rate);
    finish(c);
    return c;
}

// A running phase for a changing pitch.
struct Phase {
    double p = 0;
    // Phase counts cycles, not radians: 441 Hz adds 0.02 per sample, so a cycle takes 50. Adding
    // up small steps keeps the wave unbroken when the pitch changes, where hz * t would jump.
    double step(double hz) { return p += hz / Rate; }
};

double decay(double t, double rate) { return std::exp(-t * rate); }

// Notes one after the other, each a square blip of `length` seconds.
Clip blips(const std::vector<double>& notes, double length, double duty, double ring) {
    Phase ph;
    return render(notes.size() * length + ring, [&](double t) {
        // The index stays on the last note once the time runs past it, so that note fills the
        // extra `ring` seconds.
        size_t k = std::min(notes.size() - 1, static_cast<size_t>(t / length));
        double local = t - k * length;
        // The last note rings on and dies away instead of stopping short.
        double fall = k + 1 == notes.size() && local > length ? decay(length, 9) * decay(local - length, 30) : decay(local, 9);
        return square(ph.step(note_hz(notes[k])), duty) * fall * 0.6;
    });
}

Clip select() { return blips({88, 95}, 0.045, 0.25, 0.08); }
Clip push_start() { return blips({84, 88, 91, 96}, 0.06, 0.5, 0.14); }

// The pitch drops from 440 Hz to 272 Hz over the clip.
Clip push_button() {
    Phase ph;
    return render(0.12, [&](double t) { return square(ph.step(440 - 1400 * t), 0.5) * decay(t, 22); });
}

Clip pickup() {
    Phase a, b;
    return render(0.3, [&](double t) {
        // Notes 88, 92, 95 and 100 start 0.05 s apart, and the last holds to the end. The decay
        // below restarts with each note.
        int k = std::min(3, static_cast<int>(t / 0.05));
        double hz = note_hz(88 + std::vector<int>{0, 4, 7, 12}[static_cast<size_t>(k)]);
        return (0.6 * triangle(a.step(hz)) + 0.3 * square(b.step(hz * 2), 0.25)) * decay(t - k * 0.05, k == 3 ? 12 : 6);
    });
}

// A struck bell: sine carrier, sine modulator at an odd ratio, the index fading.
double bell(double t, double hz, double length) {
    // Silence before time 0 lets a caller delay a strike by subtracting from t, as key_get does
    // for its second bell.
    if (t < 0 || t > length) return 0;
    double index = 3.5 * decay(t, 6);
    // The index is in radians while sine takes cycles, hence the division by TwoPi.
    return sine(hz * t + index * sine(hz * 3.5 * t) / TwoPi) * decay(t, 5);
}

Clip key_get() {
    return render(0.6, [&](double t) { return 0.5 * bell(t, note_hz(93), 0.6) + 0.6 * bell(t - 0.12, note_hz(100), 0.48); });
}

Clip defeat() {
    Noise n(1);
    BandPass bp;
    Phase ph;
    return render(0.32, [&](double t) {
        // Retuned for each sample: the band slides from 4500 Hz down towards 500 Hz, which makes
        // the noise swish.
        bp.tune(Rate, 4000 * decay(t, 10) + 500, 2.0);
        double slash = bp.step(n.next()) * decay(t, 9) * 2.5;
        double thud = square(ph.step(600 * decay(t, 12) + 80), 0.5) * decay(t, 14) * 0.5;
        return slash + thud;
    });
}

Clip hurt() {
    Phase a, b;
    return render(0.36, [&](double t) {
        // The two pitches start 7 Hz apart, so they beat against each other, more slowly as the
        // gap closes.
        double buzz = saw(a.step(110 - 60 * t)) + square(b.step(117 - 70 * t), 0.4);
        return buzz * (0.6 + 0.4 * sine(30 * t)) * adsr(t, 0.005, 0.1, 0.6, 0.28, 0.08) * 0.5;
    });
}

Clip fire() {
    Noise n(2);
    LowPass lp;
    Phase rumble;
    return render(0.45, [&](double t) {
        // The cutoff swells from 300 Hz to 2800 Hz at the middle of the clip and sinks back.
        double cutoff = 300 + 2500 * std::sin(3.14159265358979 * std::min(1.0, t / 0.45));
        double whoosh = lp.step(n.next(), Rate, cutoff) * 2.2;
        return (whoosh + 0.4 * sine(rumble.step(90 - 60 * t))) * adsr(t, 0.03, 0.1, 0.8, 0.3, 0.15);
    });
}

Clip reflect() {
    return render(0.45, [&](double t) {
        double bend = 1 + 0.15 * std::min(t / 0.05, 1.0);
        // The partials are not whole multiples of the lowest, which gives a metallic ring. bend
        // climbs steadily to 1.15 in 0.05 s and then holds, so the phase has no jumps even without
        // a Phase.
        double ring = sine(1000 * bend * t) + 0.6 * sine(2760 * bend * t) + 0.35 * sine(5400 * bend * t);
        return ring * decay(t, 9) * 0.5;
    });
}

Clip explosion() {
    Noise n(3);
    LowPass lp, lp2;
    Phase thump;
    return render(0.85, [&](double t) {
        // Two low-pass filters in a row; the first closes from 3150 Hz towards 150 Hz, so the roar
        // grows duller as it fades.
        double roar = lp2.step(lp.step(n.next(), Rate, 3000 * decay(t, 4) + 150), Rate, 2500) * 3;
        double boom = sine(thump.step(70 * decay(t, 3) + 30)) * decay(t, 5);
        return (roar * decay(t, 3.5) + boom) * adsr(t, 0.004, 0.05, 0.9, 0.7, 0.15);
    });
}

Clip unlock() {
    Noise n(4);
    BandPass click;
    click.tune(Rate, 3000, 3);
    Phase clunk;
    return render(0.42, [&](double t) {
        // The filter runs on every sample, also between the clicks, so its state carries on; the
        // two short windows in `hits` only decide when it is heard.
        double c = click.step(n.next());
        double hits = (t < 0.015 ? 1.0 : 0.0) + (t > 0.12 && t < 0.135 ? 0.8 : 0.0);
        // clunk advances only after 0.2 s, so the low tone starts from the beginning of its cycle.
        double low = t > 0.2 ? sine(clunk.step(180)) * decay(t - 0.2, 18) : 0.0;
        return c * hits * 3 + low * 0.8;
    });
}

Clip shatter() {
    Noise n(5);
    BandPass hi;
    hi.tune(Rate, 5500, 1.5);
    Random grains(6);
    std::vector<std::pair<double, double>> tinkles;  // start time, pitch
    // Drawn once before rendering, so each tinkle keeps its start and pitch. The last starts
    // between 0.38 and 0.40 s at 1320 to 1620 Hz.
    for (int i = 0; i < 9; ++i) tinkles.push_back({0.02 + i * 0.045 + grains.unit() * 0.02, 2600 - i * 160 + grains.unit() * 300});
    return render(0.55, [&](double t) {
        double crash = hi.step(n.next()) * decay(t, 12) * 2.5;
        double ting = 0;
        for (auto [start, hz] : tinkles)
            if (t > start) ting += sine(hz * (t - start)) * decay(t - start, 30) * 0.5;
        return crash + ting;
    });
}

Clip warp() {
    Phase ph;
    return render(0.7, [&](double t) {
        // Climbs two octaves, from 300 Hz to 1200 Hz, with a 5 percent wobble.
        double hz = 300 * std::pow(4.0, t / 0.7) * (1 + 0.05 * sine(14 * t));
        double tone = sine(ph.step(hz)) + 0.4 * sine(ph.p * 2.01);
        return tone * (0.55 + 0.45 * sine(9 * t)) * adsr(t, 0.05, 0.1, 0.8, 0.55, 0.15) * 0.6;
    });
}

// The voices: a buzzing throat through three vowel resonances.
struct Vowel {
    double f1, f2, f3;
};
constexpr Vowel A{730, 1090, 2440}, E{530, 1840, 2480}, I{270, 2290, 3010}, O{570, 840, 2410}, U{300, 870, 2240};

struct Voice {
    double seconds;
    // A plain function pointer, so the lambdas given here cannot capture anything.
    double (*pitch)(double u);  // Hz over u = 0..1 of the clip
    Vowel from, to;
    double size = 1.0;      // formant scale: small creatures above 1
    double breath = 0.05;   // noise in the voice
    double rough = 0.0;     // pitch jitter
    double consonant = 0.0; // a burst of noise at the start
};

// A low-passed saw wave with some noise is the throat; three band-pass filters side by side shape
// it into a vowel. They are retuned for each sample, gliding from one vowel to the other.
Clip speak(const Voice& v, uint32_t seed) {
    Noise n(seed);
    BandPass f[3];
    BandPass burst;
    burst.tune(Rate, 2500, 1.2);
    LowPass glottis;
    Phase ph;
    double jitter = 0;
    return render(v.seconds, [&](double t) {
        double u = t / v.seconds;
        auto lerp = [u](double a, double b) { return a + (b - a) * u; };
        f[0].tune(Rate, lerp(v.from.f1, v.to.f1) * v.size, 6);
        f[1].tune(Rate, lerp(v.from.f2, v.to.f2) * v.size, 8);
        // The cap of 0.45 times the rate keeps the highest resonance below half the sample rate,
        // however large `size` is.
        f[2].tune(Rate, std::min(lerp(v.from.f3, v.to.f3) * v.size, Rate * 0.45), 10);
        // Heavily smoothed noise: each sample keeps 99.5 percent of the old value, so the pitch
        // wanders instead of hissing.
        jitter = 0.995 * jitter + 0.005 * n.next();
        double hz = v.pitch(u) * (1 + v.rough * jitter * 8);
        double source = glottis.step(saw(ph.step(hz)), Rate, 3000) + v.breath * n.next();
        double voiced = f[0].step(source) * 1.0 + f[1].step(source) * 0.6 + f[2].step(source) * 0.3;
        double attack = v.consonant > 0 && t < 0.03 ? burst.step(n.next()) * v.consonant : 0;
        // The envelope's times are taken from the clip's end, so a voice has to last longer than
        // 0.12 s.
        return voiced * adsr(t, 0.02, 0.05, 0.85, v.seconds - 0.12, 0.11) * 3 + attack;
    });
}

Clip cv_crab() { return speak({0.45, [](double u) { return 300 - 120 * u; }, A, O, 1.2, 0.1, 0.3, 0.8}, 11); }
// The half sine lifts the pitch from 700 Hz to 950 Hz and brings it back.
Clip cv_spider() { return speak({0.4, [](double u) { return 700 + 250 * std::sin(u * 3.14); }, I, E, 1.35, 0.2, 0.1, 1.0}, 12); }
Clip cv_slime() { return speak({0.35, [](double u) { return 250 + 250 * std::sin(u * 3.14); }, U, O, 1.25, 0.02, 0.0, 0.0}, 13); }
Clip cv_goblin() { return speak({0.42, [](double u) { return 190 - 70 * u; }, A, O, 1.0, 0.15, 0.6, 0.6}, 14); }
Clip cv_spikeball() { return speak({0.45, [](double u) { return 300 + 120 * std::cos(u * 9); }, O, U, 1.15, 0.05, 0.1, 0.3}, 15); }
// The sine makes nearly three slow wobbles while the pitch sinks by 60 Hz overall.
Clip cv_ghost() { return speak({0.8, [](double u) { return 230 + 35 * std::sin(u * 18) - 60 * u; }, O, U, 1.0, 0.35, 0.0, 0.0}, 16); }
Clip cv_mage() { return speak({0.5, [](double u) { return 160 - 55 * u; }, U, A, 0.95, 0.12, 0.4, 0.4}, 17); }
Clip cv_door() { return speak({0.5, [](double u) { return 200 + 70 * u; }, A, E, 1.05, 0.3, 0.0, 0.5}, 18); }
Clip cv_block() { return speak({0.3, [](double u) { return 140 - 30 * u; }, U, U, 0.9, 0.1, 0.3, 0.9}, 19); }
Clip cv_player() { return speak({0.6, [](double u) { return 330 + 120 * std::sin(u * 2.5) - 120 * u; }, U, A, 1.1, 0.08, 0.1, 0.0}, 20); }

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<SoundSpec>& sound_catalogue() {
    static const std::vector<SoundSpec> sounds = {
        {"CV/CV00.wav", cv_crab},       {"CV/CV01.wav", cv_spider},    {"CV/CV02.wav", cv_slime},
        {"CV/CV03.wav", cv_goblin},     {"CV/CV04.wav", cv_spikeball}, {"CV/CV05.wav", cv_ghost},
        {"CV/CV06.wav", cv_mage},       {"CV/CV07.wav", cv_door},      {"CV/CV09.wav", cv_block},
        {"CV/CV99.wav", cv_player},     {"SE/Select.wav", select},     {"SE/Push1.wav", push_start},
        {"SE/Push2.wav", push_button},  {"SE/Get1.wav", pickup},       {"SE/Get2.wav", key_get},
        {"SE/Atack1.wav", defeat},      {"SE/Atack2.wav", hurt},       {"SE/Fire.wav", fire},
        {"SE/Reflex.wav", reflect},     {"SE/Explosion.wav", explosion}, {"SE/Key.wav", unlock},
        {"SE/Break.wav", shatter},      {"SE/Worp.wav", warp},
    };
    return sounds;
}

}  // namespace mm
