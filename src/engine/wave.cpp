/*
 * Loads a sample from a RIFF stream, converts it to the engine's rate and layout and builds the
 * playback buffer from the result. Loading by path opens a file and hands it to the same reader
 * that accepts a chunk nested inside a larger file. The reader clears the previous sound first and
 * sets the loaded flag last, so that flag means the playback buffer was built too. A separate
 * export writes the converted samples under the engine's song folder.
 */
#include "engine/wave.h"

#include "base/result_code.h"
#include "engine/sound_engine.h"
#include "engine/wav_writer.h"
#include "wave/storage_conversion.h"

namespace zk::engine {
namespace {

constexpr std::uint32_t kWaveId = le::fourcc("WAVE");
constexpr std::uint32_t kFmtId = le::fourcc("fmt ");
constexpr std::uint32_t kDataId = le::fourcc("data");
// Spare zero bytes after the samples: the rate conversion reads one frame past the end.
constexpr std::uint32_t kSpareBytes = 512;

// Rates outside this range are refused: they cannot come from a real recording, and a tiny
// rate would blow a small file up into a huge conversion.
constexpr std::uint32_t kMinFileRate = 1000;
constexpr std::uint32_t kMaxFileRate = 768000;

bool supportedLayout(const wave::WaveFormat& f) {
    // The block size must agree with channels and bits because framesOf works from those two,
    // while the rate conversion is given blockAlign. For 16-bit stereo it has to be 2 * 16 / 8 =
    // 4.
    return (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           f.blockAlign == f.channels * f.bitsPerSample / 8 && f.samplesPerSec >= kMinFileRate &&
           f.samplesPerSec <= kMaxFileRate;
}

std::uint32_t framesOf(std::uint32_t bytes, const wave::WaveFormat& f) {
    // Stereo and 16-bit each double the frame size and so add one to the shift: 1002 bytes of
    // 16-bit stereo shift by 2 and give 250 frames, dropping the incomplete last one.
    return bytes >> ((f.isStereo() ? 1 : 0) + (f.is16Bit() ? 1 : 0));
}

}  // namespace

std::string lastPathComponent(const std::string& path) {
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

Wave::Wave(SoundEngine* engine, const char* path, bool softwareBuffer)
    : engine_(engine), softwareBuffer_(softwareBuffer) {
    if (!path) return;
    const std::string whole(path);
    loadFromPath(whole);
    if (!loaded_) {
        const std::string last = lastPathComponent(whole);
        // For a path without separators the second attempt would only repeat the first.
        if (last != whole) loadFromPath(last);
    }
}

Wave::~Wave() { freeAll(); }

void Wave::releasePlayback() {
    // The reverb control was built on the 3D interface, which belongs to the sound buffer, so both
    // are let go before the buffer is destroyed.
    reverb_.reset();
    buffer3D_ = nullptr;
    if (soundBuffer_) {
        soundBuffer_->stop();
        soundBuffer_.reset();
    }
    playing_ = false;
}

void Wave::freeAll() {
    loaded_ = false;
    pcm_.clear();
    path_.reset();
    releasePlayback();
}

int Wave::loadFromPath(const std::string& path) {
    RiffFile file;
    if (!file.openRead(path)) return kWaveOpen;
    const int code = readWave(path, file, Descend::FindRiff, nullptr);
    file.close();
    return code;
}

int Wave::readWave(const std::string& path, RiffFile& file, Descend mode, const ChunkInfo* parent) {
    freeAll();
    path_ = path;

    // A RIFF form carries WAVE as its form type, but a chunk nested in `parent` carries it as its
    // id, so the mode decides which field is matched.
    ChunkInfo wave;
    if (mode == Descend::FindRiff)
        wave.formType = kWaveId;
    else
        wave.id = kWaveId;
    if (!file.descend(wave, parent, mode)) return kWaveOpen;
    ChunkInfo fmt;
    fmt.id = kFmtId;
    if (!file.descend(fmt, &wave, Descend::FindChunk)) return kWaveOpen;

    if (fmt.size > file.remaining()) return kShortRead;
    std::uint8_t record[wave::WaveFormat::kRecordBytes] = {};
    // A format chunk longer than the record is cut to fit, and a shorter one leaves the zeroed
    // tail of the record untouched.
    const std::uint32_t wanted = std::min<std::uint32_t>(fmt.size, sizeof record);
    if (file.read(record, wanted) != wanted) return kShortRead;
    pcm_.format = wave::WaveFormat::decode(record, wanted);
    if (pcm_.format.formatTag != 1) {
        pcm_.format = {};
        return kNotPcm;
    }
    // Only the layouts the storage conversion handles are accepted.
    if (!supportedLayout(pcm_.format)) {
        pcm_.format = {};
        return kNotPcm;
    }
    // Leaving the format chunk, including any part not read, lets the search for the data chunk go
    // on from the chunk after it.
    file.ascend(fmt);

    ChunkInfo data;
    data.id = kDataId;
    if (!file.descend(data, &wave, Descend::FindChunk)) {
        pcm_.format = {};
        return kNoDataChunk;
    }
    pcm_.dataBytes = data.size;
    pcm_.frames = framesOf(pcm_.dataBytes, pcm_.format);
    pcm_.durationMs = double(pcm_.frames) / pcm_.format.samplesPerSec * 1000.0;
    if (pcm_.dataBytes == 0) {
        freeAll();
        return kEmptyData;
    }
    // A chunk that declares more than the file holds is a short read, checked before any
    // allocation so that a damaged header cannot ask for gigabytes.
    if (pcm_.dataBytes > file.remaining()) {
        freeAll();
        return kShortRead;
    }
    if (!pcm_.data.allocate(std::size_t(pcm_.dataBytes) + kSpareBytes)) {
        freeAll();
        return kOutOfMemory;
    }
    if (file.read(pcm_.data.data(), pcm_.dataBytes) != pcm_.dataBytes) {
        freeAll();
        return kShortRead;
    }
    file.ascend(data);

    // The ratio is engine rate over file rate, so 22050 Hz samples on a 44100 Hz engine give 2.0.
    // convertRate is not handed the format, so the new rate and byte rate are stored here before
    // convertLayout receives it.
    const std::uint32_t rate = engine_->sampleRate();
    int code = wave::convertRate(pcm_.data, pcm_.frames, pcm_.format.blockAlign, pcm_.format.is16Bit(),
                                 double(rate) / double(pcm_.format.samplesPerSec), pcm_.dataBytes);
    if (code != kOk) return code;
    pcm_.format.samplesPerSec = rate;
    pcm_.format.avgBytesPerSec = pcm_.format.blockAlign * rate;
    code = wave::convertLayout(pcm_.format, pcm_.data, engine_->stereo() != 0,
                               engine_->bitsPerSample() == 16, pcm_.dataBytes);
    if (code != kOk) return code;
    // The frame count and duration worked out from the file no longer hold after conversion, so
    // both are derived again from the new size and format.
    pcm_.frames = framesOf(pcm_.dataBytes, pcm_.format);
    pcm_.durationMs = double(pcm_.frames) / pcm_.format.samplesPerSec * 1000.0;
    if (pcm_.frames == 0) return kEmptyData;  // too short to keep one frame at the storage rate

    // This call is virtual, but when loading runs from the constructor it reaches Wave's own
    // version even for a derived object.
    code = createPlaybackBuffer();
    if (code != kOk) {
        freeAll();
        return code;
    }
    loaded_ = true;
    return kOk;
}

int Wave::writeWavFile(const std::string& name, std::uint32_t byteCount) const {
    const std::string& folder = engine_->songFolder();
    // The root folder is handled apart so that the result is "/name" and not "//name"; an empty
    // folder leaves the name as given.
    const std::string target = folder.empty() ? name : folder == "/" ? "/" + name : folder + "/" + name;
    // Capping the count at the buffer's size keeps a larger request from reading past the samples.
    const auto bytes = std::uint32_t(std::min<std::uint64_t>(byteCount, pcm_.data.size()));
    return engine::writeWavFile(target, pcm_.format, pcm_.data.data(), bytes);
}

int Wave::createPlaybackBuffer() {
    const int code = createSoundBuffer();
    if (code != kOk) return code;
    return engine_->use3D() ? attach3D() : kOk;
}

}  // namespace zk::engine
