// The area tracks as loops: long enough, and joined so that the end runs into the start with no
// click and no gap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tools/make_material/music.h"

namespace {

double rms(const std::vector<int16_t>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / count) / 32768.0;
}

TEST(AreaMusic, EachTrackLoopsSeamlesslyForHalfAMinuteOrMore) {
    std::vector<std::vector<int16_t>> tracks;
    for (int area = 1; area <= 3; ++area) {
        SCOPED_TRACE(area);
        mm::Loop loop = mm::render_area_music(area);
        const size_t frames = loop.frames();
        ASSERT_GE(frames, static_cast<size_t>(30 * mm::MusicRate));
        for (int channel = 0; channel < 2; ++channel) {
            std::vector<int16_t> s;
            for (size_t i = 0; i < frames; ++i) s.push_back(loop.stereo[2 * i + static_cast<size_t>(channel)]);
            // The step from the last sample to the first is no bigger than the steps the music
            // itself takes (all but the steepest thousandth of them).
            std::vector<int> steps;
            for (size_t i = 1; i < frames; ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
            const int steep = steps[steps.size() * 999 / 1000];
            EXPECT_LE(std::abs(s.front() - s.back()), steep) << "a click at the loop point, channel " << channel;
            // And it does not fall silent on either side of the join.
            const size_t window = mm::MusicRate / 20;
            EXPECT_GT(rms(s, 0, window), 0.01) << "silence at the start, channel " << channel;
            EXPECT_GT(rms(s, frames - window, window), 0.01) << "silence at the end, channel " << channel;
        }
        tracks.push_back(loop.stereo);
    }
    EXPECT_NE(tracks[0], tracks[1]);
    EXPECT_NE(tracks[1], tracks[2]);
}

}  // namespace
