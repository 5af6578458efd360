/*
 * Checks how Wave turns WAV bytes into stored samples: the result code for each kind of damage,
 * the search for chunks, the conversion to the engine's format and the writing of a file. The
 * tests assemble their input with the chunk helpers and write it to a temporary folder. They load
 * it through load(), which gives the result code, or through the Wave constructor, after which
 * they ask isLoaded(); the last test passes an already open file instead. The recording device
 * lets a test compare what reached a sound buffer.
 */
#include <unistd.h>

#include "base/result_code.h"
#include "engine/wave.h"
#include "engine_fixture.h"

namespace zk::test {
namespace {

using engine::Descend;
using engine::RiffFile;
using engine::Wave;

class WaveTest : public EngineTest {
protected:
    WaveTest() { init(); }
    // Each call overwrites the same w.wav, so a test can load many byte sequences in turn and see
    // the code that loadFromPath returns.
    int load(Wave& w, const Bytes& bytes) {
        const std::string path = dir.file("w.wav");
        writeFile(path, bytes);
        return w.loadFromPath(path);
    }
};

TEST_F(WaveTest, ErrorCodesOfDamagedFiles) {
    const Bytes fmt16 = chunk("fmt ", fmtPayload(1, 1, 22050, 16, false));
    const Bytes data4 = chunk("data", pcmBytes({1, 2}, 16));
    // Four 16-bit samples make 8 data bytes; cutting 3 leaves 5 while the chunk header still says
    // 8.
    Bytes truncated = riff("WAVE", fmt16 + chunk("data", pcmBytes({1, 2, 3, 4}, 16)));
    truncated.resize(truncated.size() - 3);  // the data chunk declares more than the file holds
    // The size is little-endian, so the data chunk claims 0xFFFFFFF0 bytes while only 2 follow.
    const Bytes hugeData = riff("WAVE", fmt16 + Bytes{'d', 'a', 't', 'a', 0xF0, 0xFF, 0xFF, 0xFF, 1, 2});
    // The claimed size 0xFFFFFFFF is odd, and adding its pad byte in 32 bits would wrap to 0.
    Bytes hugeFmt = riff("WAVE", Bytes{'f', 'm', 't', ' ', 0xFF, 0xFF, 0xFF, 0xFF, 1, 0});
    struct Case { const char* name; Bytes file; int code; };
    const Case cases[] = {
        {"empty file", {}, kWaveOpen},
        {"not RIFF", Bytes{'J', 'U', 'N', 'K', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, kWaveOpen},
        {"other form", riff("AVI ", fmt16 + data4), kWaveOpen},
        {"no fmt", riff("WAVE", data4), kWaveOpen},
        {"float data", riff("WAVE", chunk("fmt ", fmtPayload(3, 1, 22050, 32)) + data4), kNotPcm},
        {"24-bit", riff("WAVE", chunk("fmt ", fmtPayload(1, 1, 22050, 24)) + data4), kNotPcm},
        {"six channels", riff("WAVE", chunk("fmt ", fmtPayload(1, 6, 22050, 16)) + data4), kNotPcm},
        {"rate 0", riff("WAVE", chunk("fmt ", fmtPayload(1, 1, 0, 16)) + data4), kNotPcm},
        {"no data", riff("WAVE", fmt16), kNoDataChunk},
        {"empty data", riff("WAVE", fmt16 + chunk("data", {})), kEmptyData},
        {"short data", truncated, kShortRead},
        {"data size 4 GiB", hugeData, kShortRead},
        {"fmt size 4 GiB", hugeFmt, kShortRead},
    };
    for (const Case& c : cases) {
        // A new Wave for each case keeps one failure from influencing the next.
        Wave w(&engine, nullptr, false);
        EXPECT_EQ(load(w, c.file), c.code) << c.name;
        EXPECT_FALSE(w.isLoaded()) << c.name;
        EXPECT_FALSE(w.hasSoundBuffer()) << c.name;
    }
}

TEST_F(WaveTest, EmptyDataLeavesNoBlocks) {
    Wave w(&engine, nullptr, false);
    ASSERT_EQ(load(w, riff("WAVE", chunk("fmt ", fmtPayload(1, 1, 22050, 16)) + chunk("data", {}))), kEmptyData);
    EXPECT_EQ(w.sound().data.size(), 0u);
    EXPECT_EQ(w.dataBytes(), 0u);
}

// wavFile writes the 16-byte fmt chunk, which ends before the extra-size field, so extraSize must
// come out as 0 and not as bytes of the following chunk.
TEST_F(WaveTest, SixteenByteFmtChunkIsAcceptedWithAnEighteenByteRecord) {
    Wave w(&engine, nullptr, false);
    ASSERT_EQ(load(w, wavFile(22050, 16, 1, {1, -1, 2})), kOk);
    EXPECT_EQ(w.format().extraSize, 0);
    EXPECT_EQ(w.format().formatTag, 1);
    EXPECT_EQ(w.frames(), 3u);
    EXPECT_DOUBLE_EQ(w.durationMs(), 3.0 / 22050 * 1000);
    ASSERT_TRUE(w.hasSoundBuffer());
    const FakeBufferState& b = log->buffer(0);
    EXPECT_EQ(b.desc.bytes, 6u);
    EXPECT_EQ(b.volume, -30);
    EXPECT_EQ(b.data, pcmBytes({1, -1, 2}, 16));
    EXPECT_TRUE(b.desc.flags & platform::kBufferCtrlPan);
}

TEST_F(WaveTest, ChunksAreFoundGoingForwardPastOthersAndOddSizes) {
    Bytes body = chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'x'});  // odd size: a pad byte follows
    append(body, chunk("fmt ", fmtPayload(1, 1, 22050, 8)));
    // This size is odd too: a search that moved on by 3 bytes instead of 4 would miss the data
    // header.
    append(body, chunk("junk", Bytes{1, 2, 3}));
    append(body, chunk("data", Bytes{10, 20, 30}));
    Wave w(&engine, nullptr, false);
    ASSERT_EQ(load(w, riff("WAVE", body)), kOk);
    EXPECT_EQ(w.dataBytes(), 6u);  // converted to the 16-bit storage format
    EXPECT_EQ(w.frames(), 3u);
}

TEST_F(WaveTest, StereoFileIsConvertedToTheStorageFormat) {
    // A 16-bit stereo file of 4000 data bytes has 1000 frames; at 44100 Hz it becomes 500
    // frames of 8-bit mono at 22050 Hz.
    engine::SoundEngine e8(22050, 8, 0);
    e8.setDeviceFactory(recordingDeviceFactory(log));
    ASSERT_EQ(e8.initDevice(1, nullptr, false), kOk);
    // With every sample equal, averaging channels or dropping frames leaves the level at 256, so
    // the final byte check depends only on the step from 16 to 8 bits.
    std::vector<int> s(2000, 256);
    const std::string path = dir.file("stereo.wav");
    writeFile(path, wavFile(44100, 16, 2, s));
    Wave w(&e8, path.c_str(), false);
    ASSERT_TRUE(w.isLoaded());
    EXPECT_EQ(w.frames(), 500u);
    EXPECT_EQ(w.dataBytes(), 500u);
    EXPECT_EQ(w.format().bitsPerSample, 8);
    EXPECT_EQ(w.format().channels, 1);
    EXPECT_EQ(w.format().samplesPerSec, 22050u);
    EXPECT_DOUBLE_EQ(w.durationMs(), 500.0 / 22050 * 1000);
    EXPECT_EQ(w.data()[0], 129);  // 256 -> high byte 1, sign flipped
}

TEST_F(WaveTest, MissingFileFallsBackToItsNameInTheCurrentFolder) {
    rampWav("beat.wav", 10);
    // The current folder belongs to the whole process. It is restored before any result is
    // checked, so a failed check cannot leave later tests inside a folder that is about to be
    // deleted.
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    Wave fromWindows(&engine, "C:\\loops\\beat.wav", false);
    Wave fromUnix(&engine, "/no/such/folder/beat.wav", false);
    Wave missing(&engine, "/no/such/folder/none.wav", false);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_TRUE(fromWindows.isLoaded());
    EXPECT_EQ(fromWindows.frames(), 10u);
    EXPECT_TRUE(fromUnix.isLoaded());
    EXPECT_FALSE(missing.isLoaded());
}

TEST_F(WaveTest, WavFileWrittenBesideTheSongReadsBack) {
    const std::string path = rampWav("ramp.wav", 5);
    Wave w(&engine, path.c_str(), false);
    ASSERT_TRUE(w.isLoaded());
    ASSERT_EQ(engine.saveSong(dir.file("song.zks"), false, false), kOk);  // sets the song folder
    // The name is relative and resolves against the song folder, so saveSong has to come first.
    // The limit of 6 bytes keeps 3 of the 5 samples.
    ASSERT_EQ(w.writeWavFile("copy.wav", 6), kOk);
    // The written fmt chunk has the 18-byte form, with an extra size of 0.
    Bytes expected = riff("WAVE", chunk("fmt ", fmtPayload(1, 1, 22050, 16, true)) + chunk("data", pcmBytes({1, 2, 3}, 16)));
    EXPECT_EQ(readFile(dir.file("copy.wav")), expected);
}

TEST_F(WaveTest, ReadsAWaveChunkInsideAnotherFile) {
    Bytes inner = chunk("fmt ", fmtPayload(1, 1, 22050, 16));
    append(inner, chunk("data", pcmBytes({7, 8}, 16)));
    // A decoy: its identifier differs from the wanted one only in case, so the search must compare
    // exactly and move on.
    Bytes body = chunk("wave", Bytes(12, 0));
    append(body, chunk("WAVE", inner));
    const std::string path = dir.file("song.bin");
    writeFile(path, riff("ZKSG", body));
    RiffFile f;
    ASSERT_TRUE(f.openRead(path));
    engine::ChunkInfo parent;
    parent.formType = le::fourcc("ZKSG");
    ASSERT_TRUE(f.descend(parent, nullptr, Descend::FindRiff));
    Wave w(&engine, nullptr, false);
    // The name is only recorded as the path; no x.wav exists, and the samples come from the open
    // file.
    ASSERT_EQ(w.readWave("x.wav", f, Descend::FindChunk, &parent), kOk);
    EXPECT_EQ(w.frames(), 2u);
    EXPECT_EQ(*w.path(), "x.wav");
}

}  // namespace
}  // namespace zk::test
