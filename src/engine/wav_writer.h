#pragma once

#include <cstdint>
#include <string>

#include "engine/riff_file.h"
#include "wave/wave_format.h"

namespace zk::engine {

/* writeWavFile
Writes a PCM WAV file: RIFF "WAVE", an 18-byte "fmt " chunk with `format` and a "data" chunk with
`bytes` bytes of `data`. The file is written beside `path` and renamed over it on success, so a
failure leaves any previous file intact. Returns 0, 34 (cannot create), 23 (chunk), 24 (write). */
int writeWavFile(const std::string& path, const wave::WaveFormat& format, const std::uint8_t* data,
                 std::uint32_t bytes);

/* WavFileWriter
The same file written piece by piece: open() creates it (temporary until finish) with its
"fmt " chunk and opens the "data" chunk; write() appends samples; finish() closes the chunks
and puts the file in place. Codes as writeWavFile; a writer destroyed unfinished leaves
nothing behind. */
class WavFileWriter {
public:
    int open(const std::string& path, const wave::WaveFormat& format);
    bool write(const void* bytes, std::size_t count) { return file_.write(bytes, count); }
    int finish();

private:
    RiffFile file_;
    ChunkInfo riff_, data_;
};

}  // namespace zk::engine
