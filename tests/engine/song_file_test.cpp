/*
 * Builds ZKSG song files chunk by chunk in memory and compares them with what the engine writes
 * and reads. fhdr, chanChunk and waveChunk make the chunks, and riff puts the 12-byte file header
 * in front. Tests of saving set up the engine and inspect the bytes on disk; tests of loading
 * write hand-made bytes to a temporary file and check the result code and the state left in the
 * engine. Chunk order matters: the header comes first, then the channels, then the waves, with
 * stored samples directly behind the wave they belong to.
 */
#include <filesystem>

#include "base/result_code.h"
#include "engine_fixture.h"

namespace zk::test {
namespace {

using engine::ChannelEvent;

// The payload has 32 fixed bytes and 16 more for each master event, so two events give 64. The
// channel and wave counts are passed in and not derived from real chunks, which lets a test
// announce more chunks than it appends.
Bytes fhdr(std::uint32_t version, std::int32_t channels, std::int32_t waves, double tf,
           const std::vector<engine::MasterEvent>& masters = {}) {
    Bytes b;
    put32(b, version);
    put32(b, std::uint32_t(channels));
    put32(b, std::uint32_t(waves));
    put32(b, 0);
    putF64(b, tf);
    put32(b, std::uint32_t(masters.size()));
    put32(b, 0);
    for (const auto& m : masters) {
        putF64(b, m.time);
        put32(b, m.kind);
        put32(b, std::uint32_t(m.value));
    }
    return chunk("fhdr", b);
}

// The payload has 28 fixed bytes and 48 for each event, so two events give 124. The channel number
// travels inside the chunk, which means a channel is not tied to its place in the file.
Bytes chanChunk(std::uint32_t n, std::int32_t volume, float x, float y, float z, std::uint32_t enabled,
                const std::vector<ChannelEvent>& events) {
    Bytes b;
    put32(b, n);
    put32(b, std::uint32_t(volume));
    putF32(b, x);
    putF32(b, y);
    putF32(b, z);
    put32(b, enabled);
    put32(b, std::uint32_t(events.size()));
    for (const auto& e : events) {
        // The record is copied whole and starts uninitialised, so the comparison of complete files
        // relies on encode filling all 48 bytes.
        std::uint8_t r[48];
        e.encode(r);
        b.insert(b.end(), r, r + 48);
    }
    return chunk("chan", b);
}

// The low byte of the first field is the slot and the bits above it hold the signed pitch: 13 << 8
// means slot 0 with pitch 13. The path needs its closing zero byte because the text is stored
// without a length of its own.
Bytes waveChunk(std::uint32_t slotAndPitch, std::uint32_t flags, std::uint32_t looped, const std::string& path) {
    Bytes b;
    put32(b, slotAndPitch);
    put32(b, flags);
    put32(b, looped);
    appendText(b, path);
    b.push_back(0);
    return chunk("wave", b);
}

class SongFileTest : public EngineTest {
protected:
    SongFileTest() { init(false, 16); }
    // Each call overwrites the same in.zks and loads it into the same engine, so a later load
    // starts from whatever state the earlier one left.
    int loadBytes(const Bytes& file) {
        const std::string path = dir.file("in.zks");
        writeFile(path, file);
        return engine.loadSong(path);
    }
};

// A round trip alone would miss a mistake that the writer and the reader share. Comparing with
// bytes built here pins the layout, the chunk order and the defaults without using the loader.
TEST_F(SongFileTest, WriterMatchesAFileAssembledByHand) {
    const std::string bass = rampWav("bass.wav", 3);
    engine.setTimeFactor(0.0005);
    ASSERT_EQ(engine.createWave(5, bass.c_str(), false, true, false, -3), kOk);
    engine.setChannelVolume(0, -300);
    engine.setChannel3DPosition(0, 1.5f, 0.0f, -2.5f);
    engine.addEvent(0, ChannelEvent::start(0.25, 5));
    engine.addEvent(0, ChannelEvent::stop(1.5, 5));
    engine.addEvent(0, ChannelEvent::position(2.0, 1.0f, 0.0f, -2.5f));
    engine.disableChannel(2);
    const std::string out = dir.file("out.zks");
    ASSERT_EQ(engine.saveSong(out, true, false), kOk);

    // Version 4100 is what a save with stored samples produces; the hand-made songs without
    // samples use 4.
    Bytes body = fhdr(4100, 16, 1, 0.0005);
    append(body, chanChunk(0, -300, 1.5f, 0, -2.5f, 1,
                           {ChannelEvent::start(0.25, 5), ChannelEvent::stop(1.5, 5),
                            ChannelEvent::position(2.0, 1.0f, 0.0f, -2.5f)}));
    append(body, chanChunk(1, 0, 0, 0, 0, 1, {}));
    append(body, chanChunk(2, 0, 0, 0, 0, 0, {}));
    // Channels that were never touched are still written, enabled, at the origin and with volume
    // 0.
    for (std::uint32_t n = 3; n < 16; ++n) append(body, chanChunk(n, 0, 0, 0, 0, 1, {}));
    // 0xFFFFFD05 holds slot 5 in the low byte, and 0xFFFFFD above it is -3 in two's complement.
    append(body, waveChunk(0xFFFFFD05, 0, 1, bass));
    append(body, chunk("WAVE", chunk("fmt ", fmtPayload(1, 1, 22050, 16)) + chunk("data", pcmBytes({1, 2, 3}, 16))));
    EXPECT_EQ(readFile(out), riff("ZKSG", body));
}

TEST_F(SongFileTest, EmptySongHasBareHeaderAndEmptyChannels) {
    const std::string out = dir.file("empty.zks");
    ASSERT_EQ(engine.saveSong(out, false, false), kOk);
    const Bytes file = readFile(out);
    // fhdr of exactly 32 bytes, then 16 chan chunks of 28 bytes.
    ASSERT_EQ(file.size(), 12u + (8 + 32) + 16u * (8 + 28));
    // Offset 16 is the size field of fhdr, behind the 12-byte file header and the four-letter tag.
    // The first chan chunk starts at 12 + 40 = 52, so its size is at 56.
    EXPECT_EQ(le::u32(file.data() + 16), 32u);
    EXPECT_EQ(le::u32(file.data() + 52 + 4), 28u);
    EXPECT_EQ(engine.songFolder(), dir.path());
}

TEST_F(SongFileTest, RoundTripKeepsEveryFieldAndCopiesByteForByte) {
    const std::string loop = rampWav("loop.wav", 2205);
    // This factor means a period of 100 ms, which is also the length of 2205 frames at 22050 Hz.
    engine.setTimeFactor(1.0 / 100.0);
    ASSERT_EQ(engine.createWave(0, loop.c_str(), true, true, true, 2), kOk);
    // The later event goes in first, so finding 0.25 at the front after loading shows that the
    // list is ordered by time and not by insertion.
    engine.insertMasterEvent({0.5, engine::kMasterVolume, -2000});
    engine.insertMasterEvent({0.25, engine::kDisableTrack, 1});
    ChannelEvent odd = ChannelEvent::start(0.75, 0, -100, 0.125);
    odd.reserved20 = 7;  // bytes the program does not use still travel
    engine.addEvent(0, odd);
    const std::string a = dir.file("a.zks"), b = dir.file("b.zks");
    ASSERT_EQ(engine.saveSong(a, true, false), kOk);

    // A fresh engine holds none of the first one's settings, so the slot, pitch, flags and events
    // checked below have to come from the file.
    engine::SoundEngine other(22050, 16, 0);
    other.setDeviceFactory(recordingDeviceFactory(log));
    ASSERT_EQ(other.initDevice(64, nullptr, false), kOk);
    ASSERT_EQ(other.loadSong(a), kOk);
    EXPECT_EQ(other.channelCount(), 16);
    EXPECT_EQ(other.waveCount(), 1);
    EXPECT_DOUBLE_EQ(other.timeFactor(), 0.01);
    ASSERT_EQ(other.masterEvents().size(), 2u);
    EXPECT_DOUBLE_EQ(other.masterEvents().front().time, 0.25);
    const engine::SlotWave* w = other.wave(0);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isSynchronised());
    EXPECT_TRUE(w->isFitted());
    EXPECT_EQ(w->getPitch(), 2);
    EXPECT_EQ(w->storedFrames(), 2205u);
    const ChannelEvent* e = other.eventAt(0, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->volume(), -100);
    EXPECT_DOUBLE_EQ(e->offset, 0.125);
    EXPECT_EQ(e->reserved20, 7u);
    // Saving again from the second engine catches a field that was dropped or changed on the way,
    // even one that has no check above.
    ASSERT_EQ(other.saveSong(b, true, false), kOk);
    EXPECT_EQ(readFile(a), readFile(b));
}

TEST_F(SongFileTest, SamplesComeFromTheFileElseFromThePathElseTheCurrentFolder) {
    const std::string path = rampWav("kick.wav", 100);
    ASSERT_EQ(engine.createWave(1, path.c_str(), false, false, false, 0), kOk);
    const std::string inside = dir.file("inside.zks"), outside = dir.file("outside.zks");
    ASSERT_EQ(engine.saveSong(inside, true, false), kOk);
    ASSERT_EQ(engine.saveSong(outside, false, false), kOk);
    // Both songs have to be saved before this. With the WAV gone, the first song still loads from
    // its own samples, while the second has just the path and fails.
    std::remove(path.c_str());
    EXPECT_EQ(engine.loadSong(inside), kOk);
    EXPECT_EQ(engine.wave(1)->frames(), 100u);
    EXPECT_EQ(*engine.wavePath(1), path);
    EXPECT_EQ(engine.loadSong(outside), kWaveOpen);
}

TEST_F(SongFileTest, WavFilesWrittenBesideTheSongUseTheLastComponent) {
    const std::string path = rampWav("snare.wav", 10);
    ASSERT_EQ(engine.createWave(0, path.c_str(), false, false, false, 0), kOk);
    // A separate folder keeps the source WAV from being mistaken for the one the save writes.
    TempDir target;
    ASSERT_EQ(engine.saveSong(target.file("song.zks"), false, true), kOk);
    std::vector<int> ramp(10);
    for (int i = 0; i < 10; ++i) ramp[i] = i + 1;
    EXPECT_EQ(readFile(target.file("snare.wav")),
              riff("WAVE", chunk("fmt ", fmtPayload(1, 1, 22050, 16)) + chunk("data", pcmBytes(ramp, 16))));
    engine::Wave copy(&engine, target.file("snare.wav").c_str(), false);
    ASSERT_TRUE(copy.isLoaded());
    EXPECT_EQ(copy.frames(), 10u);
}

TEST_F(SongFileTest, LoadErrorCodes) {
    const double tf = 0.0005;
    const Bytes chan0 = chanChunk(0, 0, 0, 0, 0, 1, {});
    Bytes shortEvents = fhdr(4, 1, 0, tf);
    {
        // The count announces 1000000 events, which would take 48000000 bytes, but a single
        // 48-byte record follows. The loader has to notice this from the data it really has.
        Bytes c;
        put32(c, 0); put32(c, 0); putF32(c, 0); putF32(c, 0); putF32(c, 0); put32(c, 1); put32(c, 1000000);
        append(shortEvents, chunk("chan", c + Bytes(48, 0)));
    }
    struct Case { const char* name; Bytes file; int code; };
    // Indexes count from 0, so channel 64 and slot 64 would each be a 65th entry. The short header
    // has 20 of its 32 bytes. Cases with a missing chunk announce one more than the file contains.
    const Case cases[] = {
        {"not RIFF", Bytes(40, 'x'), kNotSong},
        {"other form", riff("WAVE", fhdr(4, 0, 0, tf)), kNotSong},
        {"no fhdr", riff("ZKSG", chan0), kChunkMissing},
        {"short fhdr", riff("ZKSG", chunk("fhdr", Bytes(20, 0))), kShortRead},
        {"version 3", riff("ZKSG", fhdr(3, 0, 0, tf)), kBadVersion},
        {"65 channels", riff("ZKSG", fhdr(4, 65, 0, tf) + chan0), kChannelCount},
        {"65 waves", riff("ZKSG", fhdr(4, 0, 65, tf)), kTooManyWaves},
        {"zero time factor", riff("ZKSG", fhdr(4, 0, 0, 0.0)), kNotSong},
        {"missing chan", riff("ZKSG", fhdr(4, 2, 0, tf) + chan0), kChunkMissing},
        {"channel 64", riff("ZKSG", fhdr(4, 1, 0, tf) + chanChunk(64, 0, 0, 0, 0, 1, {})), kBadIndex},
        {"events past the end", riff("ZKSG", shortEvents), kShortRead},
        {"missing wave", riff("ZKSG", fhdr(4, 0, 1, tf)), kChunkMissing},
        {"slot 64", riff("ZKSG", fhdr(4, 0, 1, tf) + waveChunk(64, 0, 0, "a.wav")), kBadIndex},
        {"pitch 13", riff("ZKSG", fhdr(4, 0, 1, tf) + waveChunk(13 << 8, 0, 0, "a.wav")), kBadIndex},
        {"sample missing", riff("ZKSG", fhdr(4, 0, 1, tf) + waveChunk(0, 0, 0, "/nowhere/a.wav")), kWaveOpen},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loadBytes(c.file), c.code) << c.name;
        // A refused channel count leaves no channels at all, so the ones the fixture created must
        // be gone too.
        if (c.code == kChannelCount) {
            for (int n = 0; n < 64; ++n) EXPECT_EQ(engine.channel(n), nullptr) << c.name;
        }
    }
    EXPECT_EQ(engine.loadSong(dir.file("none.zks")), kSongOpen);
}

TEST_F(SongFileTest, PartialSongStaysAfterAFailure) {
    // The header promises two channels but one chunk follows. Channel 7 was already stored when
    // the second chunk turned out to be missing, and the load does not undo it.
    Bytes body = fhdr(4, 2, 0, 0.001);
    append(body, chanChunk(7, -100, 0, 0, 0, 1, {ChannelEvent::start(0.5, 7)}));
    EXPECT_EQ(loadBytes(riff("ZKSG", body)), kChunkMissing);
    ASSERT_NE(engine.channel(7), nullptr);
    EXPECT_EQ(engine.channel(7)->eventCount, 1);
    EXPECT_EQ(engine.channel(7)->volume, -100);
}

TEST_F(SongFileTest, HeaderCountsTheChannelChunksReallyWritten) {
    // A file that names channel 3 twice loads as one channel; saving it must say so.
    Bytes body = fhdr(4, 2, 0, 0.001);
    append(body, chanChunk(3, 0, 0, 0, 0, 1, {}));
    // The later chunk for the same channel wins, so the volume is -50 and not 0.
    append(body, chanChunk(3, -50, 0, 0, 0, 1, {}));
    ASSERT_EQ(loadBytes(riff("ZKSG", body)), kOk);
    EXPECT_EQ(engine.channel(3)->volume, -50);
    const std::string out = dir.file("re.zks");
    ASSERT_EQ(engine.saveSong(out, false, false), kOk);
    // The fhdr payload starts at 20 and its second field is the channel count. Writing back the 2
    // that was loaded would make the next load fail with kChunkMissing.
    EXPECT_EQ(le::u32(readFile(out).data() + 20 + 4), 1u);
    EXPECT_EQ(engine.loadSong(out), kOk);
}

TEST_F(SongFileTest, StoredSongWithoutItsSampleChunkFallsBackToThePath) {
    // The lengths 10, 20 and 3 differ so that the frame count tells which source was used: slot 0
    // reads a.wav, and slot 1 takes the 3 stored samples over the 20 in b.wav.
    const std::string a = rampWav("a.wav", 10), b = rampWav("b.wav", 20);
    Bytes body = fhdr(4100, 0, 2, 0.001);
    append(body, waveChunk(0, 0, 0, a));  // no "WAVE" chunk follows this one
    append(body, waveChunk(1, 0, 0, b));
    append(body, chunk("WAVE", chunk("fmt ", fmtPayload(1, 1, 22050, 16)) + chunk("data", pcmBytes({9, 9, 9}, 16))));
    ASSERT_EQ(loadBytes(riff("ZKSG", body)), kOk);
    EXPECT_EQ(engine.wave(0)->frames(), 10u);
    EXPECT_EQ(engine.wave(1)->frames(), 3u);
}

TEST_F(SongFileTest, FailedSaveKeepsThePreviousFile) {
    const std::string out = dir.file("keep.zks");
    ASSERT_EQ(engine.saveSong(out, false, false), kOk);
    const Bytes before = readFile(out);
    // The wave must be loaded before its file is swapped for a folder, because creating it reads
    // x.wav.
    ASSERT_EQ(engine.createWave(0, rampWav("x.wav", 10).c_str(), false, false, false, 0), kOk);
    // The WAV written beside the song cannot replace a folder of its name: the save fails
    // half-way, after the song's chunks were written.
    std::filesystem::create_directory(dir.file("x.wav.d"));
    std::filesystem::rename(dir.file("x.wav"), dir.file("x.wav.keep"));
    std::filesystem::rename(dir.file("x.wav.d"), dir.file("x.wav"));
    EXPECT_EQ(engine.saveSong(out, false, true), kWriteFailed);
    EXPECT_EQ(readFile(out), before);
    EXPECT_EQ(engine.saveSong(dir.file("nofolder/keep.zks"), false, false), kSongCreate);
    std::string leftovers;
    // A failed save must also clear away its temporary files, which are recognised here by .~zk in
    // the name.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().find(".~zk") != std::string::npos) leftovers += entry.path().string();
    EXPECT_EQ(leftovers, "");
}

}  // namespace
}  // namespace zk::test
