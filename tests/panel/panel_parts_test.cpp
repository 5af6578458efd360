// The panel's displays and the volume, without a session.
#include <gtest/gtest.h>

#include "app/main_panel.h"
#include "app/panel_controls.h"

namespace zk::app {
namespace {

TEST(Lcd, ShowsMinutesAndSeconds) {
    struct Case {
        double seconds;
        std::array<int, 4> digits;
    };
    for (const Case c : {Case{0.0, {0, 0, 0, 0}}, Case{65.0, {0, 1, 0, 5}}, Case{65.99, {0, 1, 0, 5}},
                         Case{600.0, {1, 0, 0, 0}}, Case{3599.0, {5, 9, 5, 9}}, Case{-3.0, {0, 0, 0, 0}}})
        EXPECT_EQ(Lcd::digits(c.seconds), c.digits) << c.seconds;
}

TEST(Volume, LevelsGiveMasterVolumeAndTooltip) {
    struct Case {
        int level;
        std::int32_t volume;
        const char* tip;
    };
    for (const Case c : {Case{19, 0, "Głóśność: 100%"}, Case{10, -557, "Głóśność: 52%"},
                         Case{1, -2557, "Głóśność: 5%"}, Case{0, -10000, "Głóśność: 0%"}}) {
        EXPECT_EQ(masterVolumeOfLevel(c.level), c.volume) << c.level;
        EXPECT_EQ(volumeTooltip(c.level), c.tip) << c.level;
    }
}

TEST(Meters, BandsDistanceAndPan) {
    std::array<MeterInput, engine::kMaxChannels> in{};
    // At the listener, band 3 at 3.0: 4 * 3 / 4 = 3 on both sides, half the scale.
    in[0].bands[3] = 3.0;
    // Half right (pan 0.5) at distance 6.95: band 0 gives 24 / 10.95 = 2.19 right and
    // half of it left.
    in[5].bands[0] = 6.0;
    in[5].x = 6.9545455f;
    // Far too loud on band 6: clipped at 12.
    in[9].bands[6] = 100.0;
    const MeterLevels m = computeMeterLevels(in);
    // The half-right channel after it halves the left sum of every band, this one's too.
    EXPECT_EQ(m.left[7 - 3], 3);
    EXPECT_EQ(m.right[7 - 3], 6);
    EXPECT_EQ(m.left[7 - 0], 2);
    EXPECT_EQ(m.right[7 - 0], 4);
    EXPECT_EQ(m.left[7 - 6], 12);
    EXPECT_EQ(m.right[7 - 6], 12);
    for (int band : {1, 2, 4, 5, 7}) {
        EXPECT_EQ(m.left[7 - band], 0) << band;
        EXPECT_EQ(m.right[7 - band], 0) << band;
    }
}

TEST(Meters, PanWeightScalesTheSumSoFar) {
    // A left channel first, then one panned right: the right one's weight also lowers what
    // the left one gave to the left sum.
    std::array<MeterInput, engine::kMaxChannels> in{};
    in[0].bands[2] = 6.0;  // at the origin: 6 each side
    in[1].bands[2] = 0.0;
    in[1].x = 3.4772727f;  // pan 0.25, contributes nothing
    const MeterLevels m = computeMeterLevels(in);
    EXPECT_EQ(m.right[5], 12);            // 6 / 6 = 1
    EXPECT_EQ(m.left[5], 9);              // 6 * 0.75 / 6 = 0.75
}

}  // namespace
}  // namespace zk::app
