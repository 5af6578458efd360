// Pitch shift, padding, time-stretch and the splice at rising zero crossings, on sounds whose
// outcome follows by hand from the integer steps. Rate 10000 Hz: 1 ms is 10 frames.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/result_code.h"
#include "synthetic_sound.h"
#include "wave/pitch_shift.h"
#include "wave/splice_resize.h"
#include "wave/sync_fitting.h"

namespace zk::wave {
namespace {

using namespace test;

constexpr std::uint32_t kRate = 10000;

StoredSize storedOf(const PcmSound& s) { return {s.dataBytes, s.frames}; }

// The padded or fitted ramp: `part` frames copied from each offset in `at`, silence elsewhere.
std::vector<std::int16_t> copiesOf(const std::vector<std::int16_t>& part, std::uint32_t frames,
                                   std::vector<std::uint32_t> at) {
    std::vector<std::int16_t> v(frames, 0);
    for (const std::uint32_t a : at)
        for (std::uint32_t i = 0; i < part.size(); ++i) v[a + i] = part[i];
    return v;
}

TEST(PadToPeriods, PadsToWholePeriodsAndRepeatsShortSounds) {
    struct Case {
        std::uint32_t frames;
        std::uint32_t paddedFrames;
        std::vector<std::uint32_t> copies;
    };
    // Period 1000 ms = 10000 frames.
    const Case cases[] = {
        {15000, 20000, {0}},                   // 1.5 periods: silence to 2 periods
        {10000, 10000, {0}},                   // exactly one period: nothing added
        {6000, 10000, {0}},                    // more than a half: silence
        {5000, 10000, {0, 5000}},              // exactly a half: repeated at the half
        {4000, 10000, {0, 5000}},              // 0.4 periods
        {2500, 10000, {0, 2500, 5000, 7500}},  // exactly a quarter
        {2000, 10000, {0, 2500, 5000, 7500}},  // 0.2 periods: four copies
    };
    for (const Case& c : cases) {
        const auto in = ramp(c.frames);
        PcmSound s = mono16(in, kRate);
        ASSERT_EQ(padToPeriods(s, storedOf(s), 1000.0), kOk);
        EXPECT_EQ(s.frames, c.paddedFrames) << c.frames;
        EXPECT_EQ(s.dataBytes, c.paddedFrames * 2) << c.frames;
        EXPECT_DOUBLE_EQ(s.durationMs, std::ceil(c.frames / 10000.0) * 1000.0) << c.frames;
        EXPECT_EQ(samples16(s), copiesOf(in, c.paddedFrames, c.copies)) << c.frames;
    }
}

TEST(PadToPeriods, PadsEightBitSoundsWithByte128) {
    std::vector<std::uint8_t> in(15000, 7);
    PcmSound s = mono8(in, kRate);
    ASSERT_EQ(padToPeriods(s, storedOf(s), 1000.0), kOk);
    ASSERT_EQ(s.dataBytes, 20000u);
    const auto out = bytes8(s);
    EXPECT_EQ(out[14999], 7);
    for (std::uint32_t j = 15000; j < 20000; ++j) ASSERT_EQ(out[j], 128) << j;
}

TEST(PadToPeriods, PlaceholderPeriodAddsNothing) {
    // The first sound of a song is loaded against a 0.001 ms period.
    const auto in = ramp(1234);
    PcmSound s = mono16(in, 22050);
    const double before = s.durationMs;
    ASSERT_EQ(padToPeriods(s, storedOf(s), 0.001), kOk);
    EXPECT_EQ(s.frames, 1234u);
    EXPECT_EQ(samples16(s), in);
    EXPECT_NEAR(s.durationMs, before, 0.001);
    EXPECT_GE(s.durationMs, before);
}

TEST(Fitting, UnusablePeriodsLeaveTheSoundAlone) {
    for (const double p : {0.0, -1000.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()}) {
        const auto in = ramp(4000);
        PcmSound padded = mono16(in, kRate), stretched = mono16(in, kRate);
        EXPECT_EQ(padToPeriods(padded, storedOf(padded), p), kOk);
        EXPECT_EQ(stretchToPeriod(stretched, storedOf(stretched), p), kOk);
        for (const PcmSound* s : {&padded, &stretched}) {
            EXPECT_EQ(samples16(*s), in) << p;
            EXPECT_DOUBLE_EQ(s->durationMs, 400.0) << p;
        }
    }
}

TEST(Fitting, RefusesPeriodsBeyondTheSizeLimit) {
    PcmSound s = mono16(ramp(4000), kRate);
    EXPECT_EQ(padToPeriods(s, storedOf(s), 1e12), kOutOfMemory);
    EXPECT_EQ(stretchToPeriod(s, storedOf(s), 1e12), kOutOfMemory);
    EXPECT_EQ(s.frames, 4000u);
}

TEST(StretchToPeriod, ExactPeriodIsUntouched) {
    const auto in = crossings(10000);
    PcmSound s = mono16(in, kRate);
    ASSERT_EQ(stretchToPeriod(s, storedOf(s), 1000.0), kOk);
    EXPECT_EQ(samples16(s), in);
    EXPECT_DOUBLE_EQ(s.durationMs, 1000.0);
}

TEST(StretchToPeriod, TooShortSoundsAreUnchanged) {
    struct Case {
        std::uint32_t frames;
        double periodMs;
    };
    // 999 frames: too short to stretch; 2000 frames into 90 ms: a part of 900 frames.
    for (const Case c : {Case{999, 1000.0}, Case{2000, 90.0}}) {
        const auto in = crossings(c.frames);
        PcmSound s = mono16(in, kRate);
        const double before = s.durationMs;
        ASSERT_EQ(stretchToPeriod(s, storedOf(s), c.periodMs), kOk);
        EXPECT_EQ(samples16(s), in) << c.frames;
        EXPECT_DOUBLE_EQ(s.durationMs, before) << c.frames;
    }
}

TEST(StretchToPeriod, ShortSoundsFillAQuarterOrHalfAndRepeat) {
    // a = n / 1000 and b = m / 1000 are equal here, so the copy never drifts: the part is the
    // sound followed by its last sample held, then copied to the other quarters or the half.
    struct Case {
        std::uint32_t frames;
        std::uint32_t part;
        std::vector<std::uint32_t> copies;
    };
    for (const Case& c : {Case{2000, 2500, {0, 2500, 5000, 7500}}, Case{4000, 5000, {0, 5000}}}) {
        const auto in = ramp(c.frames);
        PcmSound s = mono16(in, kRate);
        ASSERT_EQ(stretchToPeriod(s, storedOf(s), 1000.0), kOk);
        EXPECT_EQ(s.frames, 10000u);
        EXPECT_EQ(s.dataBytes, 20000u);
        EXPECT_DOUBLE_EQ(s.durationMs, 1000.0);
        std::vector<std::int16_t> part(c.part);
        for (std::uint32_t i = 0; i < c.part; ++i) part[i] = in[std::min(i, c.frames - 1)];
        EXPECT_EQ(samples16(s), copiesOf(part, 10000, c.copies)) << c.frames;
    }
}

// Every discontinuity of the output is a splice from just before a rising crossing to just after
// one, jumping at least 1023 frames in the expected direction; a held last sample is allowed.
void expectSplicesAtCrossings(const std::vector<std::int16_t>& out, std::uint32_t n, bool backwards) {
    ASSERT_EQ(sourceFrame(out[0]), 0u);
    int splices = 0;
    for (std::size_t o = 0; o + 1 < out.size(); ++o) {
        const std::uint32_t from = sourceFrame(out[o]), to = sourceFrame(out[o + 1]);
        if (to == from + 1 || (to == n - 1 && from == n - 1)) continue;
        ++splices;
        EXPECT_LE(out[o], 0) << o;
        EXPECT_GE(out[o + 1], 1) << o;
        EXPECT_EQ(to % 100, 50u) << o;
        if (backwards) {
            EXPECT_GE(std::int64_t(from) - std::int64_t(to), 1023) << o;
        } else {
            EXPECT_GE(std::int64_t(to) - std::int64_t(from), 1023) << o;
        }
    }
    EXPECT_GE(splices, 2);
}

TEST(StretchToPeriod, LengthensByRepeatingAtRisingCrossings) {
    PcmSound s = mono16(crossings(10000), kRate);
    ASSERT_EQ(stretchToPeriod(s, storedOf(s), 1500.0), kOk);
    EXPECT_EQ(s.frames, 15000u);
    EXPECT_EQ(s.dataBytes, 30000u);
    EXPECT_DOUBLE_EQ(s.durationMs, 1500.0);
    expectSplicesAtCrossings(samples16(s), 10000, true);
}

TEST(StretchToPeriod, ShortensBySkippingAtRisingCrossings) {
    PcmSound s = mono16(crossings(15000), kRate);
    ASSERT_EQ(stretchToPeriod(s, storedOf(s), 1000.0), kOk);
    EXPECT_EQ(s.frames, 10000u);
    EXPECT_EQ(s.dataBytes, 20000u);
    EXPECT_DOUBLE_EQ(s.durationMs, 1000.0);
    expectSplicesAtCrossings(samples16(s), 15000, false);
}

TEST(StretchToPeriod, LengthUsesTheWrittenOrderOfOperations) {
    // 1000 frames at 44100 Hz fitted to 2000 ms: (2000 - d) / 1000 × 44100 evaluates to
    // 87199.99999999999 and truncates to 87199; multiplying before dividing would give 87200.
    PcmSound s = mono16(std::vector<std::int16_t>(1000, 0), 44100);
    ASSERT_EQ(stretchToPeriod(s, storedOf(s), 2000.0), kOk);
    EXPECT_EQ(s.frames, 1000u + 87199u);
    EXPECT_EQ(s.dataBytes, s.frames * 2);
}

WaveFormat format16() { return WaveFormat::pcm(kRate, 16, 1); }

TEST(SpliceResize, NoCrossingBehindLoopsBackToTheFirstSample) {
    // No rising crossing in the first 3000 frames. The first drift beyond 1024 comes at output
    // 2048 (s = 2049, expected = 1024); the search back from 1025 finds nothing and takes frame 0,
    // and the splice waits for the crossing after frame 3049.
    std::vector<std::int16_t> in(10000);
    for (std::uint32_t j = 0; j < in.size(); ++j) in[j] = j < 3000 ? std::int16_t(-int(j) - 1) : crossingSample(j);
    std::vector<std::int16_t> out(20000);
    spliceResize(reinterpret_cast<const std::uint8_t*>(in.data()), 10000,
                 reinterpret_cast<std::uint8_t*>(out.data()), 20000, format16());
    for (std::uint32_t o = 0; o <= 3049; ++o) ASSERT_EQ(out[o], in[o]) << o;
    for (std::uint32_t k = 0; k < 1000; ++k) ASSERT_EQ(out[3050 + k], in[k]) << k;
}

TEST(SpliceResize, NoCrossingAheadJumpsToTheLastSample) {
    // Crossings only in the first 2000 frames. The drift passes 1024 at output 1024; the search
    // forward from 2049 finds nothing and takes frame 9999, reached at the crossing after 1049.
    std::vector<std::int16_t> in(10000);
    for (std::uint32_t j = 0; j < in.size(); ++j) in[j] = j < 2000 ? crossingSample(j) : std::int16_t(-int(j) - 1);
    std::vector<std::int16_t> out(5000);
    spliceResize(reinterpret_cast<const std::uint8_t*>(in.data()), 10000,
                 reinterpret_cast<std::uint8_t*>(out.data()), 5000, format16());
    for (std::uint32_t o = 0; o <= 1049; ++o) ASSERT_EQ(out[o], in[o]) << o;
    for (std::uint32_t o = 1050; o < 5000; ++o) ASSERT_EQ(out[o], in[9999]) << o;
}

TEST(SpliceResize, EightBitCrossingsReadTheBytesAsSigned) {
    // As the first-sample case, in bytes: 200 reads as -56, 50 as +50. Read unsigned, no pair
    // would ever cross and frame 3050 would follow 3049.
    std::vector<std::uint8_t> in(10000);
    for (std::uint32_t j = 0; j < in.size(); ++j) in[j] = (j < 3000 || j % 100 < 50) ? 200 : 50;
    std::vector<std::uint8_t> out(20000);
    spliceResize(in.data(), 10000, out.data(), 20000, WaveFormat::pcm(kRate, 8, 1));
    for (std::uint32_t o = 0; o <= 3049; ++o) ASSERT_EQ(out[o], in[o]) << o;
    for (std::uint32_t k = 0; k < 1000; ++k) ASSERT_EQ(out[3050 + k], 200) << k;
}

TEST(SpliceResize, AStateChangeActsInTheSamePass) {
    // Crossings after frames 100k + c. Lengthening 10000 -> 20000 first drifts too far at output
    // 2048 (s = 2049); with c = 48 that pass also ends on a crossing, so the loop back to 949
    // (after the crossing at 948, searched back from 1025) happens at once. Shortening 10000 ->
    // 5000 first drifts at output 1024 (s = 1025, expected 2050); with c = 24 the skip to 2125
    // (after the crossing found forward from 2049) happens in that pass too.
    struct Case {
        std::uint32_t m, c, output, source;
    };
    for (const Case k : {Case{20000, 48, 2049, 949}, Case{5000, 24, 1025, 2125}}) {
        std::vector<std::int16_t> in(10000);
        for (std::uint32_t j = 0; j < in.size(); ++j) {
            const bool positive = (j + 100 - k.c - 1) % 100 < 50;
            in[j] = std::int16_t(positive ? int(j) + 1 : -int(j) - 1);
        }
        std::vector<std::int16_t> out(k.m);
        spliceResize(reinterpret_cast<const std::uint8_t*>(in.data()), 10000,
                     reinterpret_cast<std::uint8_t*>(out.data()), k.m, format16());
        for (std::uint32_t o = 0; o < k.output; ++o) ASSERT_EQ(out[o], in[o]) << o;
        EXPECT_EQ(out[k.output], in[k.source]) << k.m;
    }
}

TEST(SpliceResize, ShortLengthsCopyStraight) {
    const auto in = ramp(500);
    std::vector<std::int16_t> out(800);
    spliceResize(reinterpret_cast<const std::uint8_t*>(in.data()), 500,
                 reinterpret_cast<std::uint8_t*>(out.data()), 800, format16());
    for (std::uint32_t o = 0; o < 800; ++o) ASSERT_EQ(out[o], in[std::min(o, 499u)]) << o;
}

TEST(PitchReadLength, FollowsTheSemitoneTable) {
    struct Case {
        int semitones;
        std::uint64_t length;
    };
    for (const Case c : {Case{12, 20000}, Case{-12, 5000}, Case{3, 11870}, Case{-3, 8396}, Case{1, 10572}})
        EXPECT_EQ(pitchReadLength(10000, c.semitones), c.length) << c.semitones;
}

TEST(PitchShift, KeepsTheLength) {
    for (const int p : {-12, -7, -1, 1, 5, 12}) {
        PcmSound s16 = mono16(crossings(10000), kRate);
        PcmSound s8 = mono8(std::vector<std::uint8_t>(10000, 60), kRate);
        for (PcmSound* s : {&s16, &s8}) {
            const std::uint32_t bytes = s->dataBytes;
            ASSERT_EQ(pitchShift(*s, p), kOk);
            EXPECT_EQ(s->dataBytes, bytes) << p;
            EXPECT_EQ(s->frames, 10000u) << p;
            EXPECT_DOUBLE_EQ(s->durationMs, 1000.0) << p;
        }
    }
}

TEST(PitchShift, OctaveUpReadsTwiceAsFast) {
    // L = 2N: output o is written at steps 2o and 2o + 1, the second write (source 2o + 1 in
    // phase) stays. Repeats jump between crossings, so a sine keeps its phase until the source,
    // at most about 1075 frames ahead of the output, reaches its last frame and holds it.
    const auto in = sine(10000, 100, 10000.0);
    PcmSound s = mono16(in, kRate);
    ASSERT_EQ(pitchShift(s, 12), kOk);
    const auto out = samples16(s);
    std::uint32_t o = 0;
    while (o < 10000 && out[o] == in[(2 * o + 1) % 100]) ++o;
    EXPECT_GE(o, 10000u - 1100u);
    for (; o < 10000; ++o) ASSERT_EQ(out[o], in[9999]) << o;
}

TEST(PitchShift, OctaveDownHoldsEachSampleTwiceAndEndsInSilence) {
    // L = N/2, q = 50: step i writes outputs 2i - 2 and 2i - 1 from source i; skips jump between
    // crossings. The last step writes up to output 9997, so 9998 and 9999 stay silent.
    const auto in = sine(10000, 100, 10000.0);
    PcmSound s = mono16(in, kRate);
    ASSERT_EQ(pitchShift(s, -12), kOk);
    const auto out = samples16(s);
    for (std::uint32_t o = 0; o < 9998; ++o) ASSERT_EQ(out[o], in[(o / 2 + 1) % 100]) << o;
    EXPECT_EQ(out[9998], 0);
    EXPECT_EQ(out[9999], 0);
}

TEST(PitchShift, UnwrittenEightBitPositionsAreSilent) {
    std::vector<std::uint8_t> in(10000);
    for (std::uint32_t j = 0; j < in.size(); ++j) in[j] = j % 100 < 50 ? 200 : 50;
    PcmSound s = mono8(in, kRate);
    ASSERT_EQ(pitchShift(s, -12), kOk);
    const auto out = bytes8(s);
    EXPECT_EQ(out[9998], 128);
    EXPECT_EQ(out[9999], 128);
}

TEST(PitchShift, LeavesSoundsItCannotShiftUnchanged) {
    struct Case {
        std::uint32_t frames;
        std::uint16_t channels;
        int semitones;
    };
    const Case cases[] = {
        {99, 1, 5},       // too short for the integer steps
        {150, 1, -12},    // reads only 75 frames
        {10000, 2, 5},    // stereo
        {10000, 1, 0},    // no shift
        {10000, 1, 13},   // outside the table
        {10000, 1, -13},
    };
    for (const Case& c : cases) {
        const auto in = crossings(c.frames * c.channels);
        PcmSound s = soundOf(in.data(), std::uint32_t(in.size() * 2), kRate, 16, c.channels);
        ASSERT_EQ(pitchShift(s, c.semitones), kOk);
        EXPECT_EQ(samples16(s), in) << c.frames << " " << c.semitones;
    }
}

}  // namespace
}  // namespace zk::wave
