/*
 * Builds test input in memory and moves it to and from disk. The byte appenders are the base:
 * chunk() uses them to frame a payload, riff() wraps chunks in an outer chunk, and wavFile()
 * combines both into a whole file. Sizes are taken from the finished payload, so content has to be
 * built from the inside out.
 */
#include "fakes/test_files.h"

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zk::test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zelkora-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and tmpl then
    // holds the real name.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal, which would end the
    // program inside a destructor.
    std::filesystem::remove_all(path_, ec);
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

void put16(Bytes& b, std::uint16_t v) {
    // Low byte first: 22050 is 0x5622 and becomes 22 56.
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void putF32(Bytes& b, float v) { put32(b, std::bit_cast<std::uint32_t>(v)); }
void putF64(Bytes& b, double v) {
    const auto u = std::bit_cast<std::uint64_t>(v);
    put32(b, std::uint32_t(u));
    put32(b, std::uint32_t(u >> 32));
}
void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }
void appendText(Bytes& b, const std::string& text) { b.insert(b.end(), text.begin(), text.end()); }

Bytes chunk(const char* id, const Bytes& payload) {
    Bytes b;
    appendText(b, std::string(id, 4));
    // The size leaves out the pad byte: a 5-byte payload is stored with size 5 but takes 14 bytes
    // in all.
    put32(b, std::uint32_t(payload.size()));
    append(b, payload);
    if (payload.size() & 1) b.push_back(0);
    return b;
}

Bytes riff(const char* form, const Bytes& payload) {
    Bytes inner;
    // The form type counts as payload, so the RIFF size is 4 more than the chunks inside.
    appendText(inner, std::string(form, 4));
    append(inner, payload);
    return chunk("RIFF", inner);
}

Bytes fmtPayload(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                 bool withExtraSize) {
    Bytes b;
    // Bytes per frame: 2 channels of 16 bits give 4, and at 44100 Hz 176400 bytes per second.
    const std::uint16_t align = std::uint16_t(channels * bits / 8);
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    put32(b, align * rate);
    put16(b, align);
    put16(b, bits);
    if (withExtraSize) put16(b, 0);
    return b;
}

Bytes pcmBytes(const std::vector<int>& samples, std::uint16_t bits) {
    Bytes b;
    for (int s : samples) {
        if (bits == 16)
            put16(b, std::uint16_t(std::int16_t(s)));
        else
            b.push_back(std::uint8_t(s));
    }
    return b;
}

Bytes wavFile(std::uint32_t rate, std::uint16_t bits, std::uint16_t channels, const std::vector<int>& samples) {
    // Uses the short 16-byte fmt payload; three 16-bit mono samples make a 50-byte file.
    Bytes body = chunk("fmt ", fmtPayload(1, channels, rate, bits, false));
    append(body, chunk("data", pcmBytes(samples, bits)));
    return riff("WAVE", body);
}

}  // namespace zk::test
