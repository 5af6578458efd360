/*
 * Checks the two steps that bring samples into the storage format, on small blocks whose results
 * can be worked out by hand. convertRate changes the number of frames by interpolating, and
 * convertLayout changes channels and sample width and updates the format to match. Both work on a
 * MemoryBlock together with a byte count that they rewrite; the count, not the block's size, tells
 * how much is sound data.
 */
#include <gtest/gtest.h>

#include "base/byte_order.h"
#include "base/result_code.h"
#include "wave/storage_conversion.h"

namespace zk::wave {
namespace {

// The spare bytes make the block larger than its data, so size() shows whether a conversion kept
// the block or replaced it: 6 bytes stay at 518 when nothing is done.
MemoryBlock blockOf(const std::vector<std::uint8_t>& bytes, std::size_t spare = 512) {
    MemoryBlock b;
    b.allocate(bytes.size() + spare);
    std::copy(bytes.begin(), bytes.end(), b.data());
    return b;
}

// Writes the low byte first, so -3 becomes FD FF, regardless of the machine's own byte order.
std::vector<std::uint8_t> le16(const std::vector<int>& v) {
    std::vector<std::uint8_t> out;
    for (int s : v) {
        out.push_back(std::uint8_t(s));
        out.push_back(std::uint8_t(s >> 8));
    }
    return out;
}

// Takes the byte count separately because the block may be longer than its data. An odd last byte
// is ignored.
std::vector<int> read16(const MemoryBlock& b, std::uint32_t bytes) {
    std::vector<int> out;
    for (std::uint32_t i = 0; i + 1 < bytes; i += 2) out.push_back(le::i16(b.data() + i));
    return out;
}

TEST(ConvertRate, RatioOneLeavesDataUntouched) {
    MemoryBlock b = blockOf(le16({5, -5, 7}));
    std::uint32_t bytes = 6;
    ASSERT_EQ(convertRate(b, 3, 2, true, 1.0, bytes), kOk);
    EXPECT_EQ(bytes, 6u);
    EXPECT_EQ(b.size(), 6u + 512);
    EXPECT_EQ(read16(b, 6), (std::vector<int>{5, -5, 7}));
}

TEST(ConvertRate, DownByHalfKeepsEveryOtherFrame) {
    // 44100 -> 22050: M = trunc(N × 0.5), output i reads source 2i exactly (f = 0).
    MemoryBlock b = blockOf(le16({0, 100, 200, 300, 400, 500, 600}));
    std::uint32_t bytes = 14;
    ASSERT_EQ(convertRate(b, 7, 2, true, 0.5, bytes), kOk);
    // 7 × 0.5 is 3.5, cut to 3 frames of 2 bytes, so source frame 6 with the value 600 is dropped.
    EXPECT_EQ(bytes, 6u);
    EXPECT_EQ(b.size(), 6u);
    EXPECT_EQ(read16(b, bytes), (std::vector<int>{0, 200, 400}));
}

TEST(ConvertRate, UpInterpolatesAndTruncatesTowardZero) {
    // Doubling: odd outputs lie halfway; -3 and 0 give trunc(-1.5) = -1.
    MemoryBlock b = blockOf(le16({10, 20, -3, 0}));
    std::uint32_t bytes = 8;
    ASSERT_EQ(convertRate(b, 4, 2, true, 2.0, bytes), kOk);
    EXPECT_EQ(bytes, 16u);
    EXPECT_EQ(read16(b, bytes), (std::vector<int>{10, 15, 20, 8, -3, -1, 0, 0}));
}

TEST(ConvertRate, EightBitUpReadsSilencePastTheEnd) {
    // The last output interpolates towards silence (128), not towards byte 0.
    MemoryBlock b = blockOf({128, 200});
    std::uint32_t bytes = 2;
    ASSERT_EQ(convertRate(b, 2, 1, false, 2.0, bytes), kOk);
    ASSERT_EQ(bytes, 4u);
    EXPECT_EQ(std::vector<int>(b.data(), b.data() + 4), (std::vector<int>{128, 164, 200, 164}));
}

TEST(ConvertRate, StereoFramesInterpolatePerChannel) {
    MemoryBlock b = blockOf(le16({0, 1000, 100, -1000}));
    std::uint32_t bytes = 8;
    ASSERT_EQ(convertRate(b, 2, 4, true, 2.0, bytes), kOk);
    // Left and right must not mix: 50 lies between the left values 0 and 100. The last frame is
    // halfway to silence, so 100 and -1000 give 50 and -500.
    EXPECT_EQ(read16(b, bytes), (std::vector<int>{0, 1000, 50, 0, 100, -1000, 50, -500}));
}

TEST(ConvertRate, RefusesConversionsBeyondAGigabyte) {
    MemoryBlock b = blockOf(le16({1, 2, 3, 4}));
    std::uint32_t bytes = 8;
    // Four frames at this ratio would need 16000000000 bytes. The refusal must leave the byte
    // count as it was, since the old data is still there.
    EXPECT_EQ(convertRate(b, 4, 2, true, 2e9, bytes), kOutOfMemory);
    EXPECT_EQ(bytes, 8u);
}

TEST(ConvertLayout, StereoToMonoHalvesEachSide) {
    struct Case { int left, right, mono; };
    // Each side is halved towards zero before adding: -3 and -3 give -1 + -1 = -2, and 32767 twice
    // gives 16383 + 16383 = 32766, which still fits in 16 bits.
    for (const Case c : {Case{-3, -3, -2}, Case{3, 3, 2}, Case{32767, 32767, 32766}, Case{-32768, 32767, -16384 + 16383}}) {
        MemoryBlock b = blockOf(le16({c.left, c.right}), 0);
        WaveFormat f = WaveFormat::pcm(22050, 16, 2);
        std::uint32_t bytes = 4;
        ASSERT_EQ(convertLayout(f, b, false, true, bytes), kOk);
        EXPECT_EQ(bytes, 2u);
        EXPECT_EQ(le::i16(b.data()), c.mono) << c.left << "," << c.right;
        EXPECT_EQ(f.channels, 1);
        EXPECT_EQ(f.blockAlign, 2);
        EXPECT_EQ(f.avgBytesPerSec, 44100u);
        EXPECT_EQ(b.size(), 6u);
    }
}

TEST(ConvertLayout, EightBitStereoToMonoShiftsTheUnsignedBytes) {
    MemoryBlock b = blockOf({255, 255, 0, 255, 129, 128}, 0);
    WaveFormat f = WaveFormat::pcm(22050, 8, 2);
    std::uint32_t bytes = 6;
    ASSERT_EQ(convertLayout(f, b, false, false, bytes), kOk);
    // Halving comes first here too: 255 and 255 give 127 + 127 = 254, and 129 and 128 give 64 + 64
    // = 128, so silence stays at 128.
    EXPECT_EQ(std::vector<int>(b.data(), b.data() + 3), (std::vector<int>{254, 127, 128}));
}

TEST(ConvertLayout, SixteenToEightTakesTheHighByteWithTheSignFlipped) {
    MemoryBlock b = blockOf(le16({0, 256, -256, 32767, -32768, -1}), 0);
    WaveFormat f = WaveFormat::pcm(22050, 16, 1);
    std::uint32_t bytes = 12;
    ASSERT_EQ(convertLayout(f, b, false, false, bytes), kOk);
    EXPECT_EQ(bytes, 6u);
    // The low byte is dropped without rounding, so -1 and -256 share the high byte FF and both
    // become 127.
    EXPECT_EQ(std::vector<int>(b.data(), b.data() + 6), (std::vector<int>{128, 129, 127, 255, 0, 127}));
    EXPECT_EQ(f.bitsPerSample, 8);
    EXPECT_EQ(f.blockAlign, 1);
}

TEST(ConvertLayout, EightToSixteenAndMonoToStereoWorkBackwards) {
    // With no spare bytes, the room for four times the data has to come from the conversion. Each
    // byte becomes a 16-bit sample, (value - 128) × 256, written once for each side.
    MemoryBlock b = blockOf({128, 255, 0}, 0);
    WaveFormat f = WaveFormat::pcm(11025, 8, 1);
    std::uint32_t bytes = 3;
    ASSERT_EQ(convertLayout(f, b, true, true, bytes), kOk);
    EXPECT_EQ(bytes, 12u);
    EXPECT_EQ(read16(b, bytes), (std::vector<int>{0, 0, 127 * 256, 127 * 256, -32768, -32768}));
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.bitsPerSample, 16);
    EXPECT_EQ(f.blockAlign, 4);
    EXPECT_EQ(f.avgBytesPerSec, 44100u);
}

}  // namespace
}  // namespace zk::wave
