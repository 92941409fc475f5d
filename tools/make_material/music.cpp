/*
 * Turns three songs written as text into looping stereo samples, and encodes finished samples as
 * MP3. A song's melody, chords and drum rows become one list of timed notes; each note is then
 * synthesised alone in mono and added, panned, into buffers exactly one loop long. The lead's
 * echo, a soft limit, levelling and rounding to 16 bits follow in that order. Encoding is a
 * separate step that takes the finished loop. The song table is constant and the working buffers
 * belong to one call.
 */
#include "tools/make_material/music.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/make_material/synth.h"

namespace mm {

namespace {

// A double copy of the rate, so that divisions such as i / Rate are not done in integers.
constexpr double Rate = MusicRate;

// "G5:2 F#5:1 r:2 | ..." : notes with lengths in eighths, bars between bars.
struct Step {
    int note;  // MIDI number, -1 for a rest
    // Two eighths make a beat and eight fill a bar.
    int eighths;
};

// Expects a capital letter A to G, an optional # or b, then one octave digit; nothing else is
// checked. Bb5 gives 11 - 1 + 12 * 6 = 82.
int parse_note(const std::string& name) {
    // Octaves turn over at C, not A, so A and B hold the highest values although they come first.
    static const int semitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int n = semitone[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') ++n, ++i;
    if (name[i] == 'b') --n, ++i;
    // The extra octave puts C4 at 60 and A4 at 69, as MIDI counts them.
    return n + 12 * (name[i] - '0' + 1);
}

// Reads tokens parted by spaces, so a bar sign needs a space on both sides. Rests are kept as
// steps, because arrange needs their length to move time on.
std::vector<Step> parse_melody(const std::string& text, int bars) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string token;
    int bar_length = 0, bar_count = 0;
    while (in >> token) {
        if (token == "|") {
            // A wrong length here is only reported and parsing goes on; the check after the loop
            // is the one that stops the program.
            if (bar_length != 8) std::fprintf(stderr, "make_material: bar %d holds %d eighths\n", bar_count + 1, bar_length);
            bar_length = 0, ++bar_count;
            continue;
        }
        size_t colon = token.find(':');
        int length = std::atoi(token.c_str() + colon + 1);
        // "F#5:1" is cut at the colon into the name F#5 and the length 1; "r:2" becomes note -1
        // with length 2.
        steps.push_back({token[0] == 'r' ? -1 : parse_note(token.substr(0, colon)), length});
        bar_length += length;
    }
    // The last bar has no bar sign after it, hence the + 1 and the separate look at its length. A
    // melody of the wrong length would run out of step with the chords and drums, which are placed
    // by bar number.
    if (bar_count + 1 != bars || bar_length != 8) {
        std::fprintf(stderr, "make_material: a melody does not fill its %d bars\n", bars);
        std::abort();
    }
    return steps;
}

struct Chord {
    int root;  // MIDI number in octave 3
    bool minor;
    int third() const { return root + (minor ? 3 : 4); }
    int fifth() const { return root + 7; }
};

// Gives one chord for each name; wider gaps in the text mean nothing. Em loses its m, is read as
// E3 and becomes root 52, third 55, fifth 59. The accompaniments index the result by bar, so a
// song needs at least as many names as bars.
std::vector<Chord> parse_chords(const std::string& text) {
    std::vector<Chord> chords;
    std::istringstream in(text);
    std::string name;
    while (in >> name) {
        bool minor = name.back() == 'm';
        if (minor) name.pop_back();
        chords.push_back({parse_note(name + "3"), minor});
    }
    return chords;
}

enum class Instrument { PulseLead, BellLead, SawLead, TriangleBass, SineBass, SawBass, Arp, Pad, Stab, Kick, Snare, Hat, Tom };

struct Note {
    double start;   // seconds into the loop
    double length;  // seconds held
    // Drum notes pass 60 here, but their pitch comes from fixed sweeps in voice.
    int midi;
    double velocity;
    Instrument instrument;
    double pan;  // -1 left .. 1 right
    // Set for the melody only; the chime in ice_parts uses a lead instrument too but stays dry.
    bool echo = false;
};

// Extra seconds rendered after the held length. Each must cover the release that voice gives adsr
// for that instrument, or the note is cut off while still sounding. The bell needs 1.2 because its
// envelope is held 0.6 s longer and then takes 0.6 s to fade.
double release_of(Instrument i) {
    switch (i) {
        case Instrument::BellLead: return 1.2;
        case Instrument::Pad: return 0.8;
        case Instrument::Kick: case Instrument::Snare: case Instrument::Tom: return 0.4;
        case Instrument::Hat: return 0.1;
        default: return 0.12;
    }
}

// exp(-rate * t) at t = 0, 1 / Rate, 2 / Rate, ..., by one multiplication a sample.
struct Fall {
    double v = 1, m;
    // With rate 14 the value is down to exp(-1.4), about 0.25, after 4410 calls, a tenth of a
    // second.
    explicit Fall(double rate) : m(std::exp(-rate / Rate)) {}
    // Returns the value from before the multiplication, so the first call gives exactly 1. It must
    // be called once for every sample to keep time.
    double next() {
        double r = v;
        v *= m;
        return r;
    }
};

// The cutoff of an instrument's low-pass filter, held for the whole note.
double cutoff_of(Instrument i) {
    switch (i) {
        case Instrument::PulseLead: return 5000;
        case Instrument::SawLead: return 2600;
        case Instrument::SawBass: return 700;
        case Instrument::Pad: return 1100;
        case Instrument::Stab: return 1800;
        case Instrument::Hat: return 6000;
        // Reached by instruments that never use this filter in voice, so the number does not
        // affect their sound.
        default: return 1000;
    }
}

// Renders one note into `out` (mono, from the note's start) using its own oscillator state.
void voice(const Note& n, std::vector<double>& out, uint32_t seed) {
    const double hz = note_hz(n.midi);
    const size_t total = static_cast<size_t>((n.length + release_of(n.instrument)) * Rate);
    // Clears and resizes the caller's buffer, which lets one vector serve note after note with
    // nothing left over.
    out.assign(total, 0.0);
    // Phases are counted in cycles, not radians. Adding to them sample by sample lets the pitch
    // bend without a jump in the wave.
    double p1 = 0, p2 = 0;
    LowPass lp(Rate, cutoff_of(n.instrument)), lp2(Rate, 900);
    Noise noise(seed);
    BandPass bp;
    if (n.instrument == Instrument::Snare) bp.tune(Rate, 1800, 0.9);
    Fall index_fall(4), body_fall(1.8), octave_fall(3), pluck_fall(14);
    for (size_t i = 0; i < total; ++i) {
        const double t = i / Rate;
        double s = 0;
        switch (n.instrument) {
            case Instrument::PulseLead: {
                // Vibrato sets in after 0.15 s, so short notes stay steady; it bends the pitch by
                // 0.4 percent either way, under 2 Hz at 440.
                double vib = t > 0.15 ? 1 + 0.004 * sine(5.5 * t) : 1;
                p1 += hz * vib / Rate;
                s = (0.6 * square(p1, 0.25) + 0.4 * triangle(p1)) * adsr(t, 0.008, 0.12, 0.6, n.length, 0.1) * 0.5;
                s = lp.step(s);
                break;
            }
            case Instrument::BellLead: {
                double index = 2.2 * index_fall.next();
                // Frequency modulation by a sine at three times the pitch. Dividing by TwoPi turns
                // the index from radians into cycles. The index falls from 2.2 to about 0.8 in a
                // quarter of a second, so the strike is bright and the ring mellow.
                s = sine(hz * t + index * sine(hz * 3.0 * t) / TwoPi) * body_fall.next() * 0.55;
                s += 0.25 * sine(hz * 2 * t) * octave_fall.next();
                s *= adsr(t, 0.003, 0.1, 1.0, n.length + 0.6, 0.6);
                break;
            }
            case Instrument::SawLead: {
                double vib = t > 0.1 ? 1 + 0.005 * sine(6 * t) : 1;
                // The second saw runs 0.6 percent sharp, so the two drift in and out of phase and
                // the tone sounds wider.
                p1 += hz * vib / Rate, p2 += hz * 1.006 / Rate;
                s = lp.step(0.5 * saw(p1) + 0.5 * saw(p2)) * adsr(t, 0.005, 0.08, 0.75, n.length, 0.1) * 0.45;
                break;
            }
            case Instrument::TriangleBass:
                p1 += hz / Rate;
                s = triangle(p1) * adsr(t, 0.004, 0.15, 0.7, n.length, 0.06) * 0.7;
                break;
            case Instrument::SineBass:
                p1 += hz / Rate;
                s = (sine(p1) + 0.3 * sine(2 * p1)) * adsr(t, 0.02, 0.3, 0.7, n.length, 0.1) * 0.6;
                break;
            case Instrument::SawBass:
                p1 += hz / Rate;
                // Two low-pass filters in series, at 700 and 900, cut the upper harmonics more
                // steeply than one.
                s = lp2.step(lp.step(saw(p1))) * adsr(t, 0.003, 0.08, 0.8, n.length, 0.05) * 1.1;
                break;
            case Instrument::Arp:
                p1 += hz / Rate;
                // There is no held stage: the pluck decays from the first sample whatever the
                // note's length.
                s = square(p1, 0.125) * pluck_fall.next() * 0.22;
                break;
            case Instrument::Pad:
                p1 += hz / Rate, p2 += hz * 1.008 / Rate;
                s = lp.step(0.5 * saw(p1) + 0.5 * saw(p2)) * adsr(t, 0.35, 0.3, 0.8, n.length, 0.8) * 0.28;
                break;
            case Instrument::Stab:
                // The ratio 1.4983 is seven equal-tempered semitones, so one note sounds as root
                // and fifth.
                p1 += hz / Rate, p2 += hz * 1.4983 / Rate;
                s = lp.step(saw(p1) + 0.7 * saw(p2)) * adsr(t, 0.003, 0.09, 0.3, n.length, 0.06) * 0.25;
                break;
            case Instrument::Kick:
                // The pitch drops from 135 Hz towards 45 Hz and is already near 50 Hz after a
                // tenth of a second.
                p1 += (45 + 90 * std::exp(-t * 30)) / Rate;
                s = sine(p1) * std::exp(-t * 9) * 0.9;
                break;
            case Instrument::Snare:
                p1 += 190 / Rate;
                s = (bp.step(noise.next()) * 1.6 + 0.4 * sine(p1) * std::exp(-t * 30)) * std::exp(-t * 16) * 0.6;
                break;
            case Instrument::Hat: {
                double x = noise.next();
                // Taking the low-passed noise away from the noise itself leaves only the high
                // part.
                s = (x - lp.step(x)) * std::exp(-t * 70) * 0.35;
                break;
            }
            case Instrument::Tom:
                p1 += (110 + 100 * std::exp(-t * 18)) / Rate;
                s = sine(p1) * std::exp(-t * 8) * 0.7;
                break;
        }
        out[i] = s * n.velocity;
    }
}

struct Song {
    // A whole number, so beats, bars and the loop all end exactly on a sample. 22050 is half a
    // second, or 120 beats a minute.
    int samples_per_beat;
    int bars;
    std::string chords;
    std::string melody;
    Instrument lead;
    // Adds the parts that follow the chords; arrange adds the melody and drums itself.
    void (*accompany)(const Song&, const std::vector<Chord>&, std::vector<Note>&);
    const char* drums[3];  // 16 steps a bar each: kick, snare, hat; 'x' hit, 'o' soft
    double echo_beats;     // the lead's echo
};

double beat_seconds(const Song& s) { return s.samples_per_beat / Rate; }

void forest_parts(const Song& s, const std::vector<Chord>& chords, std::vector<Note>& notes) {
    const double beat = beat_seconds(s);
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& c = chords[static_cast<size_t>(bar)];
        const double t0 = bar * 4 * beat;
        // For a G chord, with root 55, the four beats play 43, 50, 55 and 50.
        const int bass[4] = {c.root - 12, c.fifth() - 12, c.root, c.fifth() - 12};
        for (int k = 0; k < 4; ++k) notes.push_back({t0 + k * beat, beat * 0.8, bass[k], 1.0, Instrument::TriangleBass, 0});
        const int arp[4] = {c.root + 12, c.third() + 12, c.fifth() + 12, c.root + 24};
        for (int k = 0; k < 16; ++k)
            notes.push_back({t0 + k * beat / 4, beat / 4, arp[k % 4], k % 4 == 0 ? 1.0 : 0.7, Instrument::Arp, -0.45});
    }
}

// Pads are held for 3.6 of 4 beats and then fade for 0.8 s, so each chord overlaps the next one.
// Their three notes are spread left, right and centre.
void ice_parts(const Song& s, const std::vector<Chord>& chords, std::vector<Note>& notes) {
    const double beat = beat_seconds(s);
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& c = chords[static_cast<size_t>(bar)];
        const double t0 = bar * 4 * beat;
        notes.push_back({t0, beat * 2.8, c.root - 12, 1.0, Instrument::SineBass, 0});
        notes.push_back({t0 + 3 * beat, beat * 0.9, c.root, 0.7, Instrument::SineBass, 0});
        notes.push_back({t0, beat * 3.6, c.root + 12, 0.8, Instrument::Pad, -0.5});
        notes.push_back({t0, beat * 3.6, c.third() + 12, 0.8, Instrument::Pad, 0.5});
        notes.push_back({t0, beat * 3.6, c.fifth() + 12, 0.8, Instrument::Pad, 0});
        // A quiet chime answers each bar.
        notes.push_back({t0 + 2.5 * beat, beat, c.fifth() + 24, 0.25, Instrument::BellLead, 0.6});
    }
}

void fire_parts(const Song& s, const std::vector<Chord>& chords, std::vector<Note>& notes) {
    const double beat = beat_seconds(s);
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& c = chords[static_cast<size_t>(bar)];
        const double t0 = bar * 4 * beat;
        // Eight eighths on the low root, with the fourth and eighth raised an octave.
        for (int k = 0; k < 8; ++k)
            notes.push_back({t0 + k * beat / 2, beat * 0.4, c.root - 12 + (k % 4 == 3 ? 12 : 0), 1.0, Instrument::SawBass, 0});
        // The stabs fall halfway through the second and fourth beats, first left, then right.
        for (int k : {1, 3})
            notes.push_back({t0 + (k + 0.5) * beat, beat * 0.3, c.root + 12, 1.0, Instrument::Stab, k == 1 ? -0.4 : 0.4});
        // Every fourth bar ends in four tom hits a sixteenth apart, fading from 1.0 to 0.7 and
        // moving from right to left.
        if (bar % 4 == 3)
            for (int k = 0; k < 4; ++k) notes.push_back({t0 + (3 + k * 0.25) * beat, 0.1, 60, 1.0 - 0.1 * k, Instrument::Tom, 0.5 - 0.33 * k});
    }
}

// In area order. Bar count, chord names and melody must change together; 16 bars at 22050 samples
// a beat make a loop of 32 s.
const Song songs[3] = {
    {22050, 16, "G D Em C  G D C D  Em C G D  C D G G",
     "B4:2 D5:2 G5:3 F#5:1 | E5:2 D5:2 A4:4 | B4:2 E5:2 G5:2 F#5:1 E5:1 | E5:3 D5:1 C5:2 A4:2 | "
     "B4:2 D5:2 G5:2 A5:2 | F#5:3 E5:1 D5:4 | E5:2 G5:2 C6:2 B5:1 A5:1 | A5:4 F#5:2 D5:2 | "
     "G5:2 F#5:1 E5:1 B4:2 E5:2 | G5:3 F#5:1 E5:2 C5:2 | D5:2 G5:2 B5:2 A5:1 G5:1 | F#5:4 A5:2 F#5:2 | "
     "E5:2 C5:2 E5:2 G5:2 | F#5:2 A5:2 D6:2 C6:1 A5:1 | B5:3 A5:1 G5:2 D5:2 | G5:6 r:2",
     Instrument::PulseLead, forest_parts, {"x.......x.x.....", "....x.......x...", "o.o.o.o.o.o.o.o."}, 0.75},
    {26460, 16, "Am F C G  Am F E E  F G Em Am  Dm F E E",
     "E5:4 A5:2 B5:2 | C6:3 B5:1 A5:4 | G5:2 E5:2 G5:2 C6:2 | B5:6 D5:2 | E5:2 A5:2 C6:2 E6:2 | "
     "D6:3 C6:1 A5:4 | B5:2 G#5:2 E5:2 B4:2 | E5:6 r:2 | A5:2 C6:2 F5:4 | B5:2 D6:2 G5:4 | "
     "G5:2 B5:2 E5:4 | A5:3 B5:1 C6:4 | D6:2 C6:2 A5:2 F5:2 | A5:3 G5:1 F5:2 C6:2 | B5:4 G#5:2 E5:2 | E5:6 r:2",
     Instrument::BellLead, ice_parts, {"o.......o.......", "................", "..o...o...o...o."}, 1.5},
    {18900, 20, "Dm Dm Bb C  Dm Dm Bb A  Gm Gm Dm Dm  Bb C A A  Dm Bb C A",
     "D5:1 D5:1 F5:1 D5:1 A5:2 G5:1 F5:1 | E5:2 F5:1 E5:1 D5:2 A4:2 | D5:1 F5:1 Bb5:2 A5:1 G5:1 F5:2 | "
     "G5:2 E5:2 C5:2 E5:2 | D5:1 D5:1 F5:1 D5:1 A5:2 C6:1 A5:1 | Bb5:2 A5:1 G5:1 A5:4 | "
     "F5:2 G5:1 A5:1 Bb5:2 D6:2 | C#6:4 A5:2 E5:2 | G5:2 Bb5:2 D6:3 C6:1 | Bb5:2 A5:1 G5:1 D5:4 | "
     "F5:2 A5:2 D6:3 C6:1 | A5:2 F5:1 E5:1 D5:4 | D5:2 F5:2 Bb5:2 A5:2 | G5:2 C6:2 E5:2 G5:2 | "
     "A5:3 G5:1 F5:2 E5:2 | C#5:4 E5:2 A5:2 | D6:3 C6:1 A5:2 F5:2 | G5:2 F5:1 G5:1 Bb5:4 | "
     "C6:2 Bb5:1 A5:1 G5:2 E5:2 | A5:4 C#5:2 E5:2",
     Instrument::SawLead, fire_parts, {"x.....x.x.......", "....x.......x..o", "xoxoxoxoxoxoxoxo"}, 0.75},
};

std::vector<Note> arrange(const Song& s) {
    const double beat = beat_seconds(s);
    std::vector<Note> notes;
    double t = 0;
    for (const Step& step : parse_melody(s.melody, s.bars)) {
        double length = step.eighths * beat / 2;
        // Held for 92 percent of its step, which leaves a small gap so that repeated notes are
        // heard apart.
        if (step.note >= 0) notes.push_back({t, length * 0.92, step.note, 1.0, s.lead, 0.05, true});
        t += length;
    }
    std::vector<Chord> chords = parse_chords(s.chords);
    s.accompany(s, chords, notes);
    const Instrument kit[3] = {Instrument::Kick, Instrument::Snare, Instrument::Hat};
    const double kit_pan[3] = {0, 0.1, 0.35};
    for (int bar = 0; bar < s.bars; ++bar)
        for (int part = 0; part < 3; ++part)
            for (int k = 0; k < 16; ++k) {
                // Reads sixteen characters for each part, and the same row serves every bar.
                char hit = s.drums[part][k];
                if (hit == '.') continue;
                // Dividing by 4.0 keeps the fraction: step 10 of the second bar falls on beat 4 +
                // 2.5 = 6.5.
                notes.push_back({(bar * 4 + k / 4.0) * beat, 0.05, 60, hit == 'x' ? 1.0 : 0.55, kit[part], kit_pan[part]});
            }
    return notes;
}

}  // namespace

Loop render_area_music(int area) {
    // Areas outside 1 to 3 take the nearest song.
    const Song& song = songs[std::clamp(area, 1, 3) - 1];
    const size_t frames = static_cast<size_t>(song.samples_per_beat) * 4 * song.bars;
    // Everything that sounds past the end wraps round to the start: the loop is circular.
    std::vector<double> left(frames, 0.0), right(frames, 0.0), send(frames, 0.0);
    std::vector<double> one;
    // A new seed for each note keeps drum hits from sharing the same noise, while the fixed start
    // makes every run produce the same samples.
    uint32_t seed = 1;
    for (const Note& n : arrange(song)) {
        voice(n, one, seed++);
        const size_t start = static_cast<size_t>(n.start * Rate);
        // Equal-power panning: the squares of the gains add up to 1, so loudness holds as a note
        // moves. The centre gives about 0.71 to each side.
        const double gl = std::sqrt(0.5 * (1 - n.pan)), gr = std::sqrt(0.5 * (1 + n.pan));
        for (size_t i = 0, at = start % frames; i < one.size(); ++i, at = at + 1 == frames ? 0 : at + 1) {
            left[at] += one[i] * gl;
            right[at] += one[i] * gr;
            if (n.echo) send[at] += one[i];
        }
    }
    // A ping-pong echo on the lead, run round the loop twice so its tail from the end is already
    // sounding at the start.
    const size_t delay = static_cast<size_t>(song.echo_beats * song.samples_per_beat);
    std::vector<double> echo_l(frames, 0.0), echo_r(frames, 0.0);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < frames; ++i) {
            // Adding frames before subtracting keeps the unsigned index from going below zero; the
            // delay must not be longer than the loop.
            size_t from = (i + frames - delay) % frames;
            // A note returns on the left at 0.35, then on the right at 0.315, then on the left
            // again at about 0.1, one delay apart. Each round trip keeps about 28 percent, so the
            // echo dies out.
            echo_l[i] = 0.35 * (send[from] + echo_r[from] * 0.9);
            echo_r[i] = 0.9 * echo_l[from];
        }
    std::vector<double> mix(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // Squeezes the sum smoothly into -1 to 1, so many notes at once round off instead of
        // clipping hard.
        mix[2 * i] = std::tanh(left[i] + echo_l[i]);
        mix[2 * i + 1] = std::tanh(right[i] + echo_r[i]);
    }
    level(mix, MusicRms);
    Loop loop;
    loop.stereo.resize(frames * 2);
    // The cast needs levelled samples within -1 to 1, since larger values would not fit 16 bits.
    for (size_t i = 0; i < mix.size(); ++i) loop.stereo[i] = static_cast<int16_t>(std::lround(mix[i] * 32767));
    return loop;
}

// An empty string means failure, which the caller must check. Every way out closes the encoder.
std::string mp3_bytes(const Loop& loop) {
    lame_global_flags* gf = lame_init();
    lame_set_num_channels(gf, 2);
    lame_set_in_samplerate(gf, MusicRate);
    lame_set_out_samplerate(gf, MusicRate);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, 128);
    lame_set_mode(gf, JOINT_STEREO);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);
    // The info frame is later copied to offset 0, so no tag may come before the audio.
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return {};
    }
    const int frames = static_cast<int>(loop.frames());
    // LAME's worst case is 1.25 bytes a sample plus 7200; the rest leaves room for the flush.
    std::string out(static_cast<size_t>(1.25 * frames + 7200 + 16384), '\0');
    auto* buffer = reinterpret_cast<unsigned char*>(out.data());
    // The encoder takes a pointer to non-const samples, so it gets a copy.
    std::vector<int16_t> pcm = loop.stereo;
    int written = lame_encode_buffer_interleaved(gf, pcm.data(), frames, buffer, static_cast<int>(out.size()));
    if (written >= 0) {
        // The encoder still holds back the last samples; they are appended after what has been
        // written, and a failure here makes the whole result fail.
        int more = lame_encode_flush(gf, buffer + written, static_cast<int>(out.size()) - written);
        written = more >= 0 ? written + more : -1;
    }
    if (written < 0) {
        lame_close(gf);
        return {};
    }
    out.resize(static_cast<size_t>(written));
    // The first frame was kept free for the info frame with the delay and padding.
    std::vector<unsigned char> tag(4096);
    // Asked for after the flush, when the totals are known, and before the encoder is closed.
    size_t tag_size = lame_get_lametag_frame(gf, tag.data(), tag.size());
    if (tag_size > 0 && tag_size <= out.size()) std::copy_n(tag.data(), tag_size, out.begin());
    lame_close(gf);
    return out;
}

}  // namespace mm
