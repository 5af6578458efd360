#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/render_mix.h"

namespace zk::engine {
namespace {

// Every vectorised loop the processor has must give the plain loop's sums bit for bit: runs
// with steps that read windows of samples, steps too long for a window, runs ending on the last
// frame (which reads towards the first), single random positions, runs shorter than a group,
// and sounds with and without their first sample repeated after the last.
TEST(RenderMix, VectorisedSumsEqualThePlainLoop) {
    std::mt19937 random(7);
    const std::uint32_t frames = 1001;
    std::vector<PositionRun> runs;
    std::size_t length = 0;
    auto add = [&](PositionRun r) {
        runs.push_back(r);
        length += r.count;
    };
    for (const double step : {0.5, 1.0, 1.9, 2.0, 2.01, 4.0, 0.0625, 0.0}) {
        const std::uint32_t count = step > 1.0 ? 101 : 203;
        add({frames - 1e-9 - (count - 1) * step, step, count});  // the last lands just below the end
        add({0.0, step, 5});
        add({frames * 0.37, step, 40});
    }
    std::uniform_real_distribution<double> where(0.0, double(frames));
    for (int k = 0; k < 500; ++k) add({where(random), 0.0, 1});
    add({frames - 1.0, 0.0, 1});
    for (const MixKernel kernel : {MixKernel::kAvx2, MixKernel::kAvx512}) {
        if (int(kernel) > int(bestMixKernel())) continue;
        setMixKernel(kernel);
        for (const bool is16 : {true, false}) {
            for (const bool firstAfterLast : {true, false}) {
                const std::size_t sampleBytes = is16 ? 2 : 1;
                std::vector<std::uint8_t> samples(frames * sampleBytes + SlotWave::kMixPadding);
                for (auto& b : samples) b = std::uint8_t(random());
                if (firstAfterLast) std::copy_n(samples.begin(), sampleBytes, samples.begin() + frames * sampleBytes);
                const SlotWave::MixSource source{samples.data(), frames, is16, firstAfterLast};
                // Either side's gain may be exactly 1, or both (a centred channel), or neither.
                const ChannelGains gainSets[] = {{0.7071, 0.3, 1.0, 1.0 / 1.04}, {0.5, 1.0, 0.45, 0.9},
                                                 {0.33, 1.0, 1.0, 1.0}, {0.9, 0.61, 0.7, 0.2}};
                for (const ChannelGains& gains : gainSets) {
                    std::vector<double> l1(length, 0.125), r1(length, -0.5);
                    std::vector<double> l2 = l1, r2 = r1;
                    accumulateVoice(source, runs.data(), runs.size(), gains, l1.data(), r1.data());
                    accumulateVoicePlain(source, runs.data(), runs.size(), gains, l2.data(), r2.data());
                    for (std::size_t k = 0; k < length; ++k) {
                        ASSERT_EQ(l1[k], l2[k]) << k << (is16 ? " 16-bit " : " 8-bit ") << firstAfterLast << int(kernel)
                                                << " gains " << gains.left << "/" << gains.right;
                        ASSERT_EQ(r1[k], r2[k]) << k;
                    }
                }
            }
        }
    }
    setMixKernel(bestMixKernel());
}

}  // namespace
}  // namespace zk::engine
