#include "engine/wav_writer.h"

#include "base/result_code.h"
#include "engine/riff_file.h"

namespace zk::engine {

int writeWavFile(const std::string& path, const wave::WaveFormat& format, const std::uint8_t* data,
                 std::uint32_t bytes) {
    RiffFile file;
    if (!file.openCreate(path)) return kWaveCreate;
    ChunkInfo riff;
    riff.formType = le::fourcc("WAVE");
    if (!file.createChunk(riff, true)) return kChunkCreate;
    ChunkInfo fmt;
    fmt.id = le::fourcc("fmt ");
    if (!file.createChunk(fmt)) return kChunkCreate;
    std::uint8_t record[wave::WaveFormat::kRecordBytes];
    format.encode(record);
    if (!file.write(record, sizeof record)) return kWriteFailed;
    if (!file.ascend(fmt)) return kChunkClose;
    ChunkInfo chunk;
    chunk.id = le::fourcc("data");
    if (!file.createChunk(chunk)) return kChunkCreate;
    if (!file.write(data, bytes)) return kWriteFailed;
    if (!file.ascend(chunk) || !file.ascend(riff)) return kChunkClose;
    return file.commit() ? kOk : kWriteFailed;
}

}  // namespace zk::engine
