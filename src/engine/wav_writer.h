#pragma once

#include <cstdint>
#include <string>

#include "wave/wave_format.h"

namespace zk::engine {

/* writeWavFile
Writes a PCM WAV file: RIFF "WAVE", an 18-byte "fmt " chunk with `format` and a "data" chunk with
`bytes` bytes of `data`. The file is written beside `path` and renamed over it on success, so a
failure leaves any previous file intact. Returns 0, 34 (cannot create), 23 (chunk), 24 (write). */
int writeWavFile(const std::string& path, const wave::WaveFormat& format, const std::uint8_t* data,
                 std::uint32_t bytes);

}  // namespace zk::engine
