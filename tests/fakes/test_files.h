#pragma once
// Fixtures built in the tests: temporary folders and RIFF/WAV bytes assembled by hand.

#include <cstdint>
#include <string>
#include <vector>

namespace zk::test {

using Bytes = std::vector<std::uint8_t>;

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void writeFile(const std::string& path, const Bytes& bytes);
Bytes readFile(const std::string& path);
bool fileExists(const std::string& path);

// Little-endian appenders.
void put16(Bytes& b, std::uint16_t v);
void put32(Bytes& b, std::uint32_t v);
void putF32(Bytes& b, float v);
void putF64(Bytes& b, double v);
void append(Bytes& b, const Bytes& more);
void appendText(Bytes& b, const std::string& text);
inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A chunk: identifier, size, payload and the pad byte of an odd size.
Bytes chunk(const char* id, const Bytes& payload);
// A RIFF chunk of the given form type.
Bytes riff(const char* form, const Bytes& payload);
// An 18- or 16-byte "fmt " payload.
Bytes fmtPayload(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                 bool withExtraSize = true);
// Samples as 8-bit (0..255) or 16-bit values, interleaved when stereo.
Bytes pcmBytes(const std::vector<int>& samples, std::uint16_t bits);
// A complete PCM WAV file.
Bytes wavFile(std::uint32_t rate, std::uint16_t bits, std::uint16_t channels,
              const std::vector<int>& samples);

}  // namespace zk::test
