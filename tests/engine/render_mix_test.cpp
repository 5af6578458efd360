#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render_mix.h"

namespace zk::engine {
namespace {

// The vectorised loop must give the plain loop's sums bit for bit, wherever the positions fall
// (including the last frame, which reads towards the first).
TEST(RenderMix, VectorisedSumsEqualThePlainLoop) {
    std::mt19937 random(7);
    for (const bool is16 : {true, false}) {
        const std::uint32_t frames = 1001;
        std::vector<std::uint8_t> samples(frames * (is16 ? 2 : 1) + 4);
        for (auto& b : samples) b = std::uint8_t(random());
        const SlotWave::MixSource source{samples.data(), frames, is16};
        std::uniform_real_distribution<double> where(0.0, double(frames));
        std::vector<double> positions(1003);
        for (auto& p : positions) p = where(random);
        positions[0] = frames - 1;
        positions[1] = frames - 0.25;
        positions[2] = 0.0;
        const ChannelGains gains{0.7071, 0.3, 1.0, 1.0 / 1.04};
        std::vector<double> l1(positions.size(), 0.125), r1(positions.size(), -0.5);
        std::vector<double> l2 = l1, r2 = r1;
        accumulateVoice(source, positions.data(), positions.size(), gains, l1.data(), r1.data());
        accumulateVoicePlain(source, positions.data(), positions.size(), gains, l2.data(), r2.data());
        for (std::size_t k = 0; k < positions.size(); ++k) {
            ASSERT_EQ(l1[k], l2[k]) << k << (is16 ? " 16-bit" : " 8-bit");
            ASSERT_EQ(r1[k], r2[k]) << k;
        }
    }
}

}  // namespace
}  // namespace zk::engine
