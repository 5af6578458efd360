// Spectrum analysis: row counts, where a tone lands in each mode, agreement between the modes,
// the FFT entry's output order, the process-wide fallback and the readers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/result_code.h"
#include "synthetic_sound.h"
#include "wave/spectrum.h"

namespace zk::wave {
namespace {

using namespace test;

constexpr double kPi = 3.14159265358979323846;
constexpr SpectrumMode kAllModes[] = {SpectrumMode::kCorrelationSingle, SpectrumMode::kFft,
                                      SpectrumMode::kCorrelationDouble};

// Sum of sines, {Hz, amplitude 0..1}, at 44.1 kHz 16-bit.
PcmSound tones16(std::uint32_t frames, std::vector<std::pair<double, double>> partials) {
    std::vector<std::int16_t> v(frames);
    for (std::uint32_t j = 0; j < frames; ++j) {
        double x = 0;
        for (const auto& [hz, amp] : partials) x += amp * std::sin(2 * kPi * hz * j / 44100.0);
        v[j] = std::int16_t(std::lround(x * 32767));
    }
    return mono16(v, 44100);
}

PcmSound tone8(std::uint32_t frames, double hz, double amp) {
    std::vector<std::uint8_t> v(frames);
    for (std::uint32_t j = 0; j < frames; ++j)
        v[j] = std::uint8_t(128 + std::lround(amp * 127 * std::sin(2 * kPi * hz * j / 44100.0)));
    return mono8(v, 44100);
}

int loudestBand(const SpectrumRow& row) {
    return int(std::max_element(row.begin(), row.end()) - row.begin());
}

TEST(AnalyseSpectrum, OneRowPerWhole20Ms) {
    struct Case {
        std::uint32_t frames;
        std::int32_t rows;
    };
    // 44100 frames = 1000 ms; 44938 = 1019.0 ms; 882 = 20 ms; 837 = 18.98 ms.
    for (const Case c : {Case{44100, 50}, Case{44938, 50}, Case{882, 1}, Case{837, 0}, Case{0, 0}}) {
        for (const SpectrumMode mode : kAllModes) {
            const PcmSound s = tones16(c.frames, {{440, 0.5}});
            SpectrumTable t;
            ASSERT_EQ(analyseSpectrum(s, mode, fftwFftEntry(), t), kOk);
            EXPECT_EQ(t.spectrumFrames, c.rows) << c.frames << " mode " << int(mode);
            EXPECT_EQ(t.spectrum.size(), std::size_t(c.rows));
            EXPECT_EQ(t.frameLevels.size(), std::size_t(c.rows));
        }
    }
}

TEST(AnalyseSpectrum, OneKilohertzLandsInBand4) {
    // A row of 882 frames holds exactly 20 cycles of 1 kHz: band 4's own frequency, orthogonal
    // to every other band. Amplitude a gives a/2 × 90 before the limit of 1.
    struct Case {
        bool eightBit;
        SpectrumMode mode;
        double band4;
    };
    const Case cases[] = {{false, SpectrumMode::kCorrelationDouble, 0.45},
                          {false, SpectrumMode::kCorrelationSingle, 0.45},
                          {true, SpectrumMode::kCorrelationDouble, 1.0},
                          {true, SpectrumMode::kCorrelationSingle, 1.0}};
    for (const Case& c : cases) {
        const PcmSound s = c.eightBit ? tone8(44100, 1000, 0.2) : tones16(44100, {{1000, 0.01}});
        SpectrumTable t;
        ASSERT_EQ(analyseSpectrum(s, c.mode, nullptr, t), kOk);
        ASSERT_EQ(t.spectrumFrames, 50);
        for (std::size_t r = 0; r < 50; ++r) {
            const SpectrumRow& row = t.spectrum[r];
            ASSERT_EQ(loudestBand(row), 4) << r;
            EXPECT_NEAR(row[4], c.band4, 0.005) << r;
            for (int b = 0; b < 8; ++b)
                if (b != 4) {
                    EXPECT_LT(row[std::size_t(b)], 0.02) << "band " << b << " row " << r;
                }
            EXPECT_EQ(t.frameLevels[r], c.eightBit ? 1 : 0);
        }
    }
}

TEST(AnalyseSpectrum, SingleAndDoublePrecisionAgree) {
    const PcmSound s = tones16(44100 * 2, {{100, 0.004}, {1000, 0.006}, {4000, 0.003}, {7777, 0.002}});
    SpectrumTable single, dbl;
    ASSERT_EQ(analyseSpectrum(s, SpectrumMode::kCorrelationSingle, nullptr, single), kOk);
    ASSERT_EQ(analyseSpectrum(s, SpectrumMode::kCorrelationDouble, nullptr, dbl), kOk);
    ASSERT_EQ(single.spectrumFrames, dbl.spectrumFrames);
    for (std::size_t r = 0; r < dbl.spectrum.size(); ++r) {
        for (std::size_t b = 0; b < 8; ++b) ASSERT_NEAR(single.spectrum[r][b], dbl.spectrum[r][b], 1e-4) << r;
        EXPECT_EQ(single.frameLevels[r], dbl.frameLevels[r]);
    }
}

TEST(AnalyseSpectrum, SumsAndFrameLevelsOfALoudSound) {
    // Every band saturated: the levels are all 1 and the frame level 8 in modes 0 and 2.
    std::vector<std::pair<double, double>> all;
    for (const double hz : {50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0}) all.push_back({hz, 0.1});
    const PcmSound s = tones16(44100, all);
    for (const SpectrumMode mode : {SpectrumMode::kCorrelationSingle, SpectrumMode::kCorrelationDouble}) {
        SpectrumTable t;
        ASSERT_EQ(analyseSpectrum(s, mode, nullptr, t), kOk);
        for (std::size_t r = 0; r < t.spectrum.size(); ++r) {
            for (const float v : t.spectrum[r]) ASSERT_EQ(v, 1.0f) << r;
            ASSERT_EQ(t.frameLevels[r], 8) << r;
        }
    }
}

TEST(AnalyseSpectrum, FftModeWithoutEntryIsTheDoubleCorrelation) {
    const PcmSound s = tones16(44100, {{300, 0.01}, {2500, 0.02}});
    SpectrumTable fft, dbl;
    ASSERT_EQ(analyseSpectrum(s, SpectrumMode::kFft, nullptr, fft), kOk);
    ASSERT_EQ(analyseSpectrum(s, SpectrumMode::kCorrelationDouble, nullptr, dbl), kOk);
    EXPECT_EQ(fft.spectrum, dbl.spectrum);
    EXPECT_EQ(fft.frameLevels, dbl.frameLevels);
}

// Restores the process-wide choice after a test that changes it.
struct ProcessWideChoice : ::testing::Test {
    SpectrumMode mode = spectrumMode();
    FftEntry entry = fftEntry();
    ~ProcessWideChoice() override {
        setSpectrumMode(mode);
        setFftEntry(entry);
    }
};

TEST_F(ProcessWideChoice, FftModeWithoutEntryFallsBackForGood) {
    const PcmSound s = tones16(44100, {{300, 0.01}, {2500, 0.02}});
    SpectrumTable expected, first, later;
    ASSERT_EQ(analyseSpectrum(s, SpectrumMode::kCorrelationDouble, nullptr, expected), kOk);
    setSpectrumMode(SpectrumMode::kFft);
    setFftEntry(nullptr);
    ASSERT_EQ(analyseSpectrum(s, first), kOk);
    EXPECT_EQ(first.spectrum, expected.spectrum);
    EXPECT_EQ(spectrumMode(), SpectrumMode::kCorrelationDouble);
    // An entry appearing later changes nothing: the switch was for good.
    setFftEntry(fftwFftEntry());
    ASSERT_EQ(analyseSpectrum(s, later), kOk);
    EXPECT_EQ(later.spectrum, expected.spectrum);
}

TEST_F(ProcessWideChoice, UsesTheChosenMode) {
    const PcmSound s = tones16(44100, {{300, 0.01}});
    SpectrumTable expected, got;
    ASSERT_EQ(analyseSpectrum(s, SpectrumMode::kFft, fftwFftEntry(), expected), kOk);
    setSpectrumMode(SpectrumMode::kFft);
    setFftEntry(fftwFftEntry());
    ASSERT_EQ(analyseSpectrum(s, got), kOk);
    EXPECT_EQ(got.spectrum, expected.spectrum);
    EXPECT_EQ(spectrumMode(), SpectrumMode::kFft);
}

TEST(FftEntry, OutputsAscendInFrequencyRealBeforeImaginary) {
    const FftEntry fft = fftwFftEntry();
    ASSERT_NE(fft, nullptr);
    struct Case {
        int bin;
        bool useSine;
        int index;  // where the bin's magnitude 16 × amplitude (32 × for bins 0 and 16) appears
    };
    const Case cases[] = {{0, false, 0}, {1, false, 1}, {1, true, 2}, {5, false, 9},
                          {5, true, 10}, {15, true, 30}, {16, false, 31}};
    for (const Case& c : cases) {
        float v[32];
        for (int n = 0; n < 32; ++n) {
            const double phase = 2 * kPi * c.bin * n / 32;
            v[n] = float(100 * (c.useSine ? std::sin(phase) : std::cos(phase)));
        }
        fft(v, 5);
        const double expected = (c.bin == 0 || c.bin == 16) ? 3200 : 1600;
        for (int k = 0; k < 32; ++k)
            EXPECT_NEAR(std::fabs(v[k]), k == c.index ? expected : 0.0, 0.01) << "bin " << c.bin << " k " << k;
    }
}

TEST(FftEntry, RefusesOtherOrders) {
    float v[32] = {1, 2, 3};
    EXPECT_EQ(fftwFftEntry()(v, 4), -1);
    EXPECT_EQ(v[1], 2.0f);
}

TEST(AnalyseSpectrum, FftModeBandsAndFrameLevel) {
    // The frames repeat 2000, 2000, 0, 0: DC 1000 plus a cosine and a sine of bin 8, each of
    // amplitude 1000. Per block that is |r0| = 32000 (band 0) and |r8| = |i8| = 16000 (outputs
    // 15 and 16: bands 3 and 4); all three saturate. The frame level comes from the sum before
    // bands 0 and 1 are damped: trunc(3 × 0.38) = 1. (The last row also holds the final block of
    // only 4 frames, whose energy spreads over every band.)
    std::vector<std::int16_t> v(44100);
    for (std::uint32_t j = 0; j < v.size(); ++j) v[j] = j % 4 < 2 ? 2000 : 0;
    const PcmSound s = mono16(v, 44100);
    SpectrumTable t;
    ASSERT_EQ(analyseSpectrum(s, SpectrumMode::kFft, fftwFftEntry(), t), kOk);
    ASSERT_EQ(t.spectrumFrames, 50);
    const SpectrumRow expected = {0.3f, 0, 0, 1, 1, 0, 0, 0};
    for (std::size_t r = 0; r + 1 < 50; ++r) {
        for (std::size_t b = 0; b < 8; ++b) ASSERT_NEAR(t.spectrum[r][b], expected[b], 1e-6) << r << " " << b;
        EXPECT_EQ(t.frameLevels[r], 1) << r;
    }
}

TEST(AnalyseSpectrum, FftModeAccumulatesTheBlocksOfARow) {
    // A cosine of bin 8 at amplitude 100 (frames 100, 0, -100, 0): 1600 / 288000 per block into
    // band 3. A row of 882 frames takes 27 or 28 blocks of 32 as the row position steps on.
    std::vector<std::int16_t> v(44100);
    const std::int16_t cycle[4] = {100, 0, -100, 0};
    for (std::uint32_t j = 0; j < v.size(); ++j) v[j] = cycle[j % 4];
    SpectrumTable t;
    ASSERT_EQ(analyseSpectrum(mono16(v, 44100), SpectrumMode::kFft, fftwFftEntry(), t), kOk);
    const double perBlock = 1600.0 / 288000.0;
    for (std::size_t r = 0; r + 1 < 50; ++r) {
        EXPECT_GE(t.spectrum[r][3], 27 * perBlock - 1e-6) << r;
        EXPECT_LE(t.spectrum[r][3], 28 * perBlock + 1e-6) << r;
        for (std::size_t b = 0; b < 8; ++b)
            if (b != 3) {
                EXPECT_LT(t.spectrum[r][b], 1e-6) << r;
            }
    }
    double total = 0;
    for (const SpectrumRow& row : t.spectrum) total += row[3];
    // 1378 whole blocks, and a last one of 4 frames that adds less than a whole block.
    EXPECT_GT(total, 1378 * perBlock - 1e-4);
    EXPECT_LT(total, 1379 * perBlock);
}

TEST(AnalyseSpectrum, ReportsProgressUpToTheWhole) {
    const PcmSound s = tones16(44100, {{440, 0.1}});
    for (const SpectrumMode mode : kAllModes) {
        std::vector<double> seen;
        SpectrumTable t;
        ASSERT_EQ(analyseSpectrum(s, mode, fftwFftEntry(), t, [&](double f) { seen.push_back(f); }), kOk);
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << int(mode);
        EXPECT_GT(seen.front(), 0.0);
        EXPECT_NEAR(seen.back(), 1.0, 1e-9) << int(mode);
    }
}

// Three rows: band b of row r holds (10r + b) / 100, frame level r + 1.
SpectrumTable threeRows() {
    SpectrumTable t;
    t.allocate(3);
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t b = 0; b < 8; ++b) t.spectrum[r][b] = float(10 * r + b) / 100.0f;
        t.frameLevels[r] = std::uint8_t(r + 1);
    }
    return t;
}

TEST(SpectrumReaders, RowOfATime) {
    const SpectrumTable t = threeRows();
    struct Case {
        double timeMs;
        bool looped;
        int row;  // -1: reads 0
    };
    const Case cases[] = {{0, false, 0},    {19.99, false, 0}, {20, false, 1},  {59.9, false, 2},
                          {60, false, -1},  {60, true, 0},     {130, true, 0},  {150, true, 1},
                          {-1, true, -1},   {1e300, false, -1}};
    for (const Case& c : cases) {
        const double band = c.row < 0 ? 0.0 : double(float(10 * c.row + 5) / 100.0f);
        EXPECT_EQ(bandLevelAt(t, c.looped, 5, c.timeMs), band) << c.timeMs << " " << c.looped;
        EXPECT_EQ(frameLevelAt(t, c.looped, c.timeMs), c.row < 0 ? 0 : c.row + 1) << c.timeMs;
    }
}

TEST(SpectrumReaders, EmptyTablesAndBadBandsReadZero) {
    const SpectrumTable empty;
    EXPECT_EQ(bandLevelAt(empty, true, 0, 10), 0.0);
    EXPECT_EQ(frameLevelAt(empty, true, 10), 0);
    EXPECT_EQ(bandLevelNow(empty, true, 0, 100u, 6000, 60), 0.0);
    const SpectrumTable t = threeRows();
    EXPECT_EQ(bandLevelAt(t, false, -1, 25), 0.0);
    EXPECT_EQ(bandLevelAt(t, false, 8, 25), 0.0);
}

TEST(SpectrumReaders, BandLevelNowFollowsThePlayPosition) {
    // 6000 bytes lasting 60 ms: 100 bytes per ms.
    const SpectrumTable t = threeRows();
    const double row1 = double(float(12) / 100.0f), row0 = double(float(2) / 100.0f);
    EXPECT_EQ(bandLevelNow(t, false, 2, 2500u, 6000, 60), row1);
    EXPECT_EQ(bandLevelNow(t, false, 2, 6000u, 6000, 60), 0.0);  // a one-shot at its end
    EXPECT_EQ(bandLevelNow(t, true, 2, 6000u, 6000, 60), row0);   // a loop wraps
    EXPECT_EQ(bandLevelNow(t, true, 2, std::nullopt, 6000, 60), 0.0);
}

}  // namespace
}  // namespace zk::wave
