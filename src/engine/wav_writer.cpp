/*
 * Builds a RIFF file from the outside in: the WAVE form, a finished format chunk, then a data
 * chunk left open for samples. Closing runs the other way and ends in the commit, so a caller has
 * to open, write and finish in that order.
 */
#include "engine/wav_writer.h"

#include "base/result_code.h"

namespace zk::engine {

int WavFileWriter::open(const std::string& path, const wave::WaveFormat& format) {
    if (!file_.openCreate(path)) return kWaveCreate;
    riff_ = ChunkInfo{};
    riff_.formType = le::fourcc("WAVE");
    if (!file_.createChunk(riff_, true)) return kChunkCreate;
    ChunkInfo fmt;
    fmt.id = le::fourcc("fmt ");
    if (!file_.createChunk(fmt)) return kChunkCreate;
    std::uint8_t record[wave::WaveFormat::kRecordBytes];
    format.encode(record);
    if (!file_.write(record, sizeof record)) return kWriteFailed;
    if (!file_.ascend(fmt)) return kChunkClose;
    data_ = ChunkInfo{};
    data_.id = le::fourcc("data");
    return file_.createChunk(data_) ? kOk : kChunkCreate;
}

int WavFileWriter::finish() {
    // The inner data chunk is closed before the form that contains it, and a failure there skips
    // the outer close and the commit.
    if (!file_.ascend(data_) || !file_.ascend(riff_)) return kChunkClose;
    return file_.commit() ? kOk : kWriteFailed;
}

int writeWavFile(const std::string& path, const wave::WaveFormat& format, const std::uint8_t* data,
                 std::uint32_t bytes) {
    WavFileWriter file;
    if (const int code = file.open(path, format); code != kOk) return code;
    if (!file.write(data, bytes)) return kWriteFailed;
    return file.finish();
}

}  // namespace zk::engine
