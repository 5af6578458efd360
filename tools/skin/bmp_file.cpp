/*
 * Builds a complete BMP image in memory from a picture and, as a separate step, writes a byte
 * vector to disk. The buffer is sized and zeroed once, so the encoder fills in only what differs
 * from zero; skipped header fields, row padding and transparent pixels rely on that.
 */
#include "bmp_file.h"

#include <fstream>

namespace zk::skin {
namespace {

// Low byte first, as BMP wants; `out` must already reach past `at + 1`.
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    put16(out, at, v & 0xFFFF);
    put16(out, at + 2, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> encodeBmp(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    // Rounds the row up to a multiple of 4: width 14 gives 42 bytes, stored as 44.
    const std::size_t rowBytes = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
    const std::size_t dataBytes = rowBytes * std::size_t(h);
    std::vector<std::uint8_t> out(54 + dataBytes, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, std::uint32_t(out.size()));
    put32(out, 10, 54);
    put32(out, 14, 40);
    put32(out, 18, std::uint32_t(w));
    put32(out, 22, std::uint32_t(h));  // positive: bottom-up rows
    put16(out, 26, 1);
    put16(out, 28, 24);
    put32(out, 34, std::uint32_t(dataBytes));
    put32(out, 38, 2835);  // 72 dpi
    put32(out, 42, 2835);
    for (int y = 0; y < h; ++y) {
        // File row 0 takes the picture's last line.
        const auto* src = reinterpret_cast<const QRgb*>(img.constScanLine(h - 1 - y));
        std::uint8_t* dst = out.data() + 54 + std::size_t(y) * rowBytes;
        for (int x = 0; x < w; ++x, dst += 3) {
            const QRgb p = src[x];
            if (qAlpha(p) == 0) continue;
            int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if ((r | g | b) == 0) r = g = b = 1;
            dst[0] = std::uint8_t(b);
            dst[1] = std::uint8_t(g);
            dst[2] = std::uint8_t(r);
        }
    }
    return out;
}

bool writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open also ends here as false.
    return bool(out);
}

}  // namespace zk::skin
