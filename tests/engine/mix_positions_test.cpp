#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/mix_positions.h"

namespace zk::engine {
namespace {

// The positions in runs must be the chained sums bit for bit, whatever the step's rounding:
// steps on every grid, steps that are ties on some binade's grid, tiny and backward steps,
// starts at 0 and just below a binade's end, taken in blocks of random length.
TEST(MixPositions, RunsGiveTheChainedSumsExactly) {
    struct Case { double start, step, frames; };
    const double tie = 0.5 + std::ldexp(1.0, -38);  // half-way between grid points in [2^15, 2^16)
    const Case cases[] = {
        {0.0, 0.5, 44100.0},
        {0.3, 22050.0 * 0.001 * (1000.0 / 48000.0), 44100.0},
        {1234.5678, 1.0 / 3.0, 70000.0},
        {32767.9, tie, 90000.0},
        {40000.0 + std::ldexp(1.0, -37), tie, 90000.0},  // an odd last bit rounds the first tie up
        {40000.0, tie + std::ldexp(1.0, -37), 90000.0},  // an odd step: the rounding alternates
        {std::nextafter(32768.0, 0.0), 0.999, 40000.5},
        {5.0, 1e-17, 10.0},
        {100.0, 2.75, 101.0},
        {7.0, -0.37, 1000.0},
        {0.0, 11025.0 * 0.001 * (1000.0 / 11025.0), 3.0},
    };
    std::mt19937 random(5);
    for (const Case& c : cases) {
        for (const bool looped : {true, false}) {
            double p = c.start, naive = c.start;
            bool ended = false;
            for (int block = 0; block < 300 && !ended; ++block) {
                const std::size_t n = 1 + random() % 2000;
                std::vector<PositionRun> list(n);
                PositionRuns runs{list.data()}, counted;
                const double before = p;
                double q = p;
                std::size_t done = n;
                if (looped) {
                    p = loopPositions(p, c.step, c.frames, n, runs);
                    q = loopPositions(q, c.step, c.frames, n, counted);
                } else {
                    done = oneShotPositions(p, c.step, c.frames, n, runs);
                    EXPECT_EQ(oneShotPositions(q, c.step, c.frames, n, counted), done);
                }
                ASSERT_EQ(q, p);  // moving on without the runs gets as far
                std::vector<double> out;
                for (std::size_t r = 0; r < runs.size; ++r)
                    for (std::uint32_t j = 0; j < list[r].count; ++j)
                        out.push_back(list[r].base + double(j) * list[r].step);
                ASSERT_EQ(out.size(), done);
                ASSERT_EQ(out[0], before);
                out.resize(n, -1.0);
                for (std::size_t k = 1; k < n; ++k) {
                    naive += c.step;
                    if (looped) {
                        while (naive >= c.frames) naive -= c.frames;
                        if (c.step < 0.0)
                            while (naive < 0.0) naive += c.frames;
                    } else if (naive >= c.frames) {
                        ASSERT_EQ(done, k) << c.start << " step " << c.step;
                        ended = true;
                        break;
                    }
                    ASSERT_EQ(out[k], naive) << c.start << " step " << c.step << " sample " << k;
                }
                if (!ended) {
                    ASSERT_EQ(done, n);
                    // The caller's own step between blocks.
                    p += c.step;
                    naive += c.step;
                    if (looped)
                        while (p >= c.frames) p -= c.frames, naive -= c.frames;
                    if (!looped && p >= c.frames) ended = true;
                }
                ASSERT_EQ(p, naive) << c.start << " step " << c.step;
            }
        }
    }
}

TEST(MixPositions, NoRunWhereTheChainMustBeStepped) {
    double s1 = 0.0;
    EXPECT_EQ(chainRun(0.0, 0.5, 100.0, 50, s1), 0u);             // 0 has no binade
    EXPECT_EQ(chainRun(3.0, -0.5, 100.0, 50, s1), 0u);            // backward
    EXPECT_EQ(chainRun(3.0, NAN, 100.0, 50, s1), 0u);
    EXPECT_EQ(chainRun(3.99, 0.5, 100.0, 50, s1), 0u);            // the next sum leaves [2, 4)
    EXPECT_EQ(chainRun(99.9, 0.5, 100.0, 50, s1), 0u);            // the next sum reaches the bound
    EXPECT_EQ(chainRun(32768.0, 0.5 + std::ldexp(1.0, -38), 1e6, 50, s1), 0u);  // a tie
    ASSERT_GT(chainRun(16.0, 0.25, 100.0, 1000, s1), 0u);
    EXPECT_EQ(s1, 0.25);
    EXPECT_LE(16.0 + double(chainRun(16.0, 0.25, 100.0, 1000, s1)) * 0.25, 32.0);
}

}  // namespace
}  // namespace zk::engine
