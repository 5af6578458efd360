// Song files: RIFF form "ZKSG" with "fhdr", "chan", "wave" and, when the samples travel with
// the song, a "WAVE" chunk after each "wave" chunk.
#include <cmath>
#include <cstring>
#include <vector>

#include "base/result_code.h"
#include "engine/sound_engine.h"

namespace zk::engine {
namespace {

// The form type that tells a song from other RIFF files: saveSong() writes it and loadSong()
// refuses a file without it with kNotSong.
constexpr std::uint32_t kSongForm = le::fourcc("ZKSG");
constexpr std::uint32_t kFhdr = le::fourcc("fhdr");
constexpr std::uint32_t kChan = le::fourcc("chan");
constexpr std::uint32_t kWaveHeader = le::fourcc("wave");
// Differs from kWaveHeader only in case: "wave" is the record of a slot, "WAVE" holds that slot's
// samples.
constexpr std::uint32_t kWaveSamples = le::fourcc("WAVE");
constexpr std::uint32_t kFmt = le::fourcc("fmt ");
constexpr std::uint32_t kData = le::fourcc("data");
constexpr std::uint32_t kVersion = 4;
// A flag bit on top of the version number: the version word is 0x1004 with samples inside and 4
// without.
constexpr std::uint32_t kSamplesInside = 0x1000;
// Version at 0, channel count at 4, wave count at 8, time factor as a double at 16, master event
// count at 24. The bytes at 12 and 28 are not read, and saveSong() leaves them zero.
constexpr std::uint32_t kFhdrBytes = 32;
// Seven 4-byte fields: channel number, volume, x, y, z, enabled flag and event count.
constexpr std::uint32_t kChanHeaderBytes = 28;
constexpr std::uint32_t kWaveHeaderBytes = 12;

// The folder WAV files are written to: the song path cut at its last separator; the current
// folder for a bare file name.
std::string folderOf(const std::string& path) {
    // "songs/a" gives "songs" and "a" gives an empty string. "/a" needs its own case: cut at 0 it
    // would also be empty and mean the current folder instead of the root.
    const auto cut = path.find_last_of('/');
    if (cut == std::string::npos) return {};
    return cut == 0 ? std::string("/") : path.substr(0, cut);
}

}  // namespace

// Replaces the current song, which is gone even when the file cannot be opened. The header is
// checked in full before any of it is applied; then the channels and the waves are read in the
// order saveSong() writes them. A failure further on returns at once and keeps what was loaded up
// to there.
int SoundEngine::loadSong(const std::string& path) {
    destroySong();
    RiffFile file;
    if (!file.openRead(path)) return kSongOpen;
    ChunkInfo riff;
    riff.formType = kSongForm;
    if (!file.descend(riff, nullptr, Descend::FindRiff)) return kNotSong;
    ChunkInfo fhdr;
    fhdr.id = kFhdr;
    if (!file.descend(fhdr, &riff, Descend::FindChunk)) return kChunkMissing;
    std::uint8_t h[kFhdrBytes];
    if (file.read(h, sizeof h) != sizeof h) return kShortRead;

    const std::uint32_t version = le::u32(h);
    const std::int32_t channels = le::i32(h + 4);
    const std::int32_t waves = le::i32(h + 8);
    const double timeFactor = le::f64(h + 16);
    const std::int32_t masterCount = le::i32(h + 24);
    // The flag is masked off first, so both 4 and 0x1004 pass; any other bit makes the version
    // unknown.
    if ((version & ~kSamplesInside) != kVersion) return kBadVersion;
    if (channels < 0 || channels > kMaxChannels) return kChannelCount;
    if (waves < 0 || waves > kMaxWaves) return kTooManyWaves;
    // A song without a positive, finite time factor has no sync time to play by.
    if (!(timeFactor > 0.0) || !std::isfinite(timeFactor)) return kNotSong;

    progressBegin(waves);
    channelCount_ = channels;
    // Must come before the waves: createWave() takes the period of a synchronised wave as 1 /
    // timeFactor(), so a factor of 0.000125 gives 8000 ms.
    setTimeFactor(timeFactor);
    waveCount_ = 0;

    // The master events lie inside the "fhdr" chunk, right after the header bytes, so they are
    // read before the ascend. A count of zero or less reads none.
    for (std::int32_t i = 0; i < masterCount; ++i) {
        std::uint8_t r[MasterEvent::kRecordBytes];
        if (file.read(r, sizeof r) != sizeof r) return kShortRead;
        insertMasterEvent(MasterEvent::decode(r));
    }
    // destroySong() left the cursor at the end, and inserting does not move it, so it is set to
    // the first event once the list is complete.
    masterCursor_ = masters_.begin();
    if (!file.ascend(fhdr)) return kChunkClose;

    for (std::int32_t i = 0; i < channels; ++i) {
        const int code = readChanChunk(file, riff);
        if (code != kOk) return code;
    }

    const bool samplesInside = (version & kSamplesInside) != 0;
    for (std::int32_t i = 0; i < waves; ++i) {
        ChunkInfo wc;
        wc.id = kWaveHeader;
        if (!file.descend(wc, &riff, Descend::FindChunk)) return kChunkMissing;
        std::uint8_t wh[kWaveHeaderBytes];
        // The size is tested first, so the subtraction below cannot wrap round to a huge path
        // length.
        if (wc.size < kWaveHeaderBytes || file.read(wh, sizeof wh) != sizeof wh) return kShortRead;
        const std::uint32_t pathBytes = wc.size - kWaveHeaderBytes;
        // Bounds the allocation below by what the file can still deliver, whatever size the chunk
        // claims.
        if (pathBytes > file.remaining()) return kShortRead;
        // The extra zero byte ends the path even if the stored text has no terminator of its own.
        std::vector<char> text(std::size_t(pathBytes) + 1, '\0');
        if (file.read(text.data(), pathBytes) != pathBytes) return kShortRead;
        if (!file.ascend(wc)) return kChunkClose;

        const std::uint32_t word = le::u32(wh);
        const int slot = int(word & 0xFF);
        // The slot is the low byte and the pitch the signed rest: 0xFFFFFD05 is slot 5 with pitch
        // -3. The shift has to be done on the signed value to keep the sign.
        const int pitch = std::int32_t(word) >> 8;
        const std::uint32_t flags = le::u32(wh + 4);
        const bool looped = le::u32(wh + 8) != 0;
        if (slot >= kMaxWaves || pitch < -12 || pitch > 12) return kBadIndex;

        // The samples, when stored, are the chunk that comes right after; a file without it
        // falls back to the path instead of reading a later wave's samples.
        RiffFile* songFile = nullptr;
        ChunkInfo samples;
        // Looking at the next chunk moves the file position. It is put back whether or not samples
        // were found, so that createWave() starts in front of the sample chunk and the next search
        // does not miss a chunk.
        const std::uint64_t here = file.tell();
        if (samplesInside && file.descend(samples, &riff, Descend::Next) && samples.id == kWaveSamples)
            songFile = &file;
        file.seek(here);
        const int code = createWave(slot, text.data(), flags & 1, looped, (flags & 2) != 0, pitch,
                                    songFile, songFile ? &riff : nullptr);
        // Continues behind the sample chunk wherever createWave() stopped reading. RIFF chunks are
        // padded to an even length, so a size of 5 takes up 6 bytes.
        if (songFile) file.seek(samples.dataOffset + samples.size + (samples.size & 1));
        if (code != kOk) return code;
    }
    return kOk;
}

// Reads one channel into the slot its own number names, so the order of the chunks does not
// matter, and a number that comes twice replaces the earlier channel. The stored settings go
// through the public setters, which keep derived values such as the linear volume in step.
int SoundEngine::readChanChunk(RiffFile& file, const ChunkInfo& riff) {
    ChunkInfo cc;
    cc.id = kChan;
    if (!file.descend(cc, &riff, Descend::FindChunk)) return kChunkMissing;
    std::uint8_t h[kChanHeaderBytes];
    if (file.read(h, sizeof h) != sizeof h) return kShortRead;
    const std::uint32_t number = le::u32(h);
    if (number >= std::uint32_t(kMaxChannels)) return kBadIndex;
    std::unique_ptr<Channel> fresh(new (std::nothrow) Channel(this));
    if (!fresh) return kOutOfMemory;
    {
        std::lock_guard guard(lock_);
        channels_[number] = std::move(fresh);
    }
    Channel& ch = *channels_[number];
    setChannelVolume(int(number), le::i32(h + 4));
    setChannel3DPosition(int(number), le::f32(h + 8), le::f32(h + 12), le::f32(h + 16));
    if (le::u32(h + 20) == 0) disableChannel(int(number));
    const std::uint32_t events = le::u32(h + 24);
    // Nothing is allocated from the count itself; one that is too high ends in kShortRead when the
    // records run out.
    for (std::uint32_t k = 0; k < events; ++k) {
        std::uint8_t r[ChannelEvent::kRecordBytes];
        if (file.read(r, sizeof r) != sizeof r) return kShortRead;
        if (!ch.insert(ChannelEvent::decode(r))) return kEventStore;
    }
    // Set after the last insert, when the first event is known, so that the channel starts at its
    // beginning.
    ch.cursor = ch.firstEvent;
    return file.ascend(cc) ? kOk : kChunkClose;
}

// Writes the header with the master events, then the channels and the waves in slot order,
// skipping empty slots. Each chunk is closed before the next one at its level begins, and the form
// last. Only commit() makes the save a success; every earlier failure returns without it.
int SoundEngine::saveSong(const std::string& path, bool storeSamples, bool writeWavFiles) {
    // Set before any wave is written, as writeWaveChunk() may write WAV files, which go to this
    // folder.
    songFolder_ = folderOf(path);
    int writtenChannels = 0;
    for (auto& c : channels_)
        if (c) ++writtenChannels;

    std::uint8_t h[kFhdrBytes] = {};
    le::put32(h, storeSamples ? kVersion | kSamplesInside : kVersion);
    // The header names the chunks that really follow, so the file always loads again.
    le::putI32(h + 4, writtenChannels);
    le::putI32(h + 8, waveCount_);
    le::putF64(h + 16, timeFactor());
    le::putI32(h + 24, std::int32_t(masters_.size()));

    RiffFile file;
    if (!file.openCreate(path)) return kSongCreate;
    ChunkInfo riff;
    riff.formType = kSongForm;
    if (!file.createChunk(riff, true)) return kChunkCreate;
    ChunkInfo fhdr;
    fhdr.id = kFhdr;
    if (!file.createChunk(fhdr)) return kChunkCreate;
    if (!file.write(h, sizeof h)) return kWriteFailed;
    for (const MasterEvent& m : masters_) {
        std::uint8_t r[MasterEvent::kRecordBytes];
        m.encode(r);
        if (!file.write(r, sizeof r)) return kWriteFailed;
    }
    if (!file.ascend(fhdr)) return kChunkClose;
    for (int i = 0; i < kMaxChannels; ++i)
        if (channels_[i]) {
            const int code = writeChanChunk(file, i);
            if (code != kOk) return code;
        }
    for (int i = 0; i < kMaxWaves; ++i)
        if (waves_[i]) {
            const int code = writeWaveChunk(file, i, storeSamples, writeWavFiles);
            if (code != kOk) return code;
        }
    if (!file.ascend(riff)) return kChunkClose;
    return file.commit() ? kOk : kWriteFailed;
}

int SoundEngine::writeChanChunk(RiffFile& file, int n) const {
    const Channel& ch = *channels_[n];
    // The count stands in the header in front of the records, so the list is walked once to count
    // and again to write.
    std::uint32_t events = 0;
    for (const ChannelEvent* e = ch.firstEvent; e; e = e->next) ++events;
    ChunkInfo cc;
    cc.id = kChan;
    if (!file.createChunk(cc)) return kChunkCreate;
    std::uint8_t h[kChanHeaderBytes];
    le::put32(h, std::uint32_t(n));
    le::putI32(h + 4, ch.volume);
    le::putF32(h + 8, ch.x);
    le::putF32(h + 12, ch.y);
    le::putF32(h + 16, ch.z);
    le::put32(h + 20, ch.enabled);
    le::put32(h + 24, events);
    if (!file.write(h, sizeof h)) return kWriteFailed;
    for (const ChannelEvent* e = ch.firstEvent; e; e = e->next) {
        std::uint8_t r[ChannelEvent::kRecordBytes];
        e->encode(r);
        if (!file.write(r, sizeof r)) return kWriteFailed;
    }
    return file.ascend(cc) ? kOk : kChunkClose;
}

int SoundEngine::writeWaveChunk(RiffFile& file, int slot, bool storeSamples, bool writeWavFiles) const {
    const SlotWave& w = *waves_[slot];
    if (!w.path()) return kNoSuchItem;
    const std::string& path = *w.path();
    std::uint8_t h[kWaveHeaderBytes];
    // The inverse of the unpacking in loadSong(): slot 5 with pitch -3 becomes 0xFFFFFD05. The
    // conversion to unsigned keeps the bits of a negative pitch, and the shift leaves the low byte
    // free for the slot.
    le::put32(h, std::uint32_t(slot) | (std::uint32_t(w.getPitch()) << 8));
    le::put32(h + 4, (w.isSynchronised() ? 1u : 0u) | (w.isFitted() ? 2u : 0u));
    le::put32(h + 8, w.isLooped() ? 1u : 0u);
    ChunkInfo wc;
    wc.id = kWaveHeader;
    if (!file.createChunk(wc)) return kChunkCreate;
    // The terminating zero is written too and counts towards the chunk size, from which loadSong()
    // derives the path length.
    if (!file.write(h, sizeof h) || !file.write(path.c_str(), path.size() + 1)) return kWriteFailed;
    if (!file.ascend(wc)) return kChunkClose;

    // Both counts are the size of the stored samples the data block holds.
    const std::uint32_t bytes = w.isSynchronised() ? w.storedBytes() : w.dataBytes();
    if (writeWavFiles) {
        const int code = w.writeWavFile(lastPathComponent(path), bytes);
        if (code != kOk) return code;
    }
    if (storeSamples) {
        ChunkInfo outer;
        outer.id = kWaveSamples;
        if (!file.createChunk(outer)) return kChunkCreate;
        ChunkInfo fmt;
        fmt.id = kFmt;
        if (!file.createChunk(fmt)) return kChunkCreate;
        std::uint8_t record[wave::WaveFormat::kRecordBytes];
        w.format().encode(record);
        if (!file.write(record, sizeof record)) return kWriteFailed;
        if (!file.ascend(fmt)) return kChunkClose;
        ChunkInfo data;
        data.id = kData;
        if (!file.createChunk(data)) return kChunkCreate;
        // Never more than the data block holds, so the write cannot read past its end.
        const std::uint32_t available = std::uint32_t(std::min<std::uint64_t>(bytes, w.sound().data.size()));
        if (!file.write(w.data(), available)) return kWriteFailed;
        // The inner chunk is closed before the one around it; the short circuit keeps that order.
        if (!file.ascend(data) || !file.ascend(outer)) return kChunkClose;
    }
    return kOk;
}

}  // namespace zk::engine
