// Reads a recording of the mix (raw 16-bit stereo, as SDL's disk audio driver writes it) and
// prints its levels: how many samples sit at full scale, the peak, and the RMS and peak of the
// stretch where the music plays alone.
//
//   mix_levels <file.raw> <rate> <music-from-seconds> <music-to-seconds>
//
// The last line is "clipped=N music_rms_dbfs=R ..." for the test script to read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

double dbfs(double level) { return level > 0 ? 20 * std::log10(level / 32768.0) : -999.0; }

struct Levels {
    double rms = 0;
    int peak = 0;
};

Levels levels(const std::vector<int16_t>& s, size_t from, size_t to) {
    Levels l;
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        l.peak = std::max(l.peak, std::abs(static_cast<int>(s[i])));
    }
    if (to > from) l.rms = std::sqrt(sum / static_cast<double>(to - from));
    return l;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: mix_levels <file.raw> <rate> <music-from-seconds> <music-to-seconds>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    const double rate = std::atof(argv[2]);
    if (rate <= 0 || s.empty()) {
        std::fprintf(stderr, "mix_levels: no samples in %s\n", argv[1]);
        return 1;
    }
    auto sample_at = [&](double seconds) { return std::min(s.size(), static_cast<size_t>(seconds * rate) * 2); };
    const size_t music_from = sample_at(std::atof(argv[3])), music_to = sample_at(std::atof(argv[4]));

    size_t clipped = 0, loud = 0;
    for (int16_t v : s) {
        clipped += v >= 32767 || v <= -32767;
        loud += std::abs(static_cast<int>(v)) > 23197;  // above -3 dBFS
    }
    const Levels all = levels(s, 0, s.size()), music = levels(s, music_from, music_to);
    // The loudest tenth of a second after the music's stretch: where the effects pile up.
    const size_t window = static_cast<size_t>(rate / 10) * 2;
    Levels loudest;
    double loudest_at = 0;
    for (size_t at = music_to; at + window <= s.size(); at += window / 4) {
        Levels l = levels(s, at, at + window);
        if (l.rms > loudest.rms) loudest = l, loudest_at = static_cast<double>(at) / 2 / rate;
    }

    std::printf("%zu samples (%.1f s): %zu at full scale, %zu above -3 dBFS, peak %.1f dBFS\n", s.size(),
                static_cast<double>(s.size()) / 2 / rate, clipped, loud, dbfs(all.peak));
    std::printf("music alone, %s to %s s: RMS %.1f dBFS, peak %.1f dBFS\n", argv[3], argv[4], dbfs(music.rms),
                dbfs(music.peak));
    std::printf("loudest 100 ms, from %.2f s: RMS %.1f dBFS, peak %.1f dBFS\n", loudest_at, dbfs(loudest.rms),
                dbfs(loudest.peak));
    std::printf("clipped=%zu music_rms_dbfs=%.1f music_peak_dbfs=%.1f peak_dbfs=%.1f\n", clipped, dbfs(music.rms),
                dbfs(music.peak), dbfs(all.peak));
    return 0;
}
