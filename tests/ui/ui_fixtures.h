#pragma once
// Fixtures of the screen tests: BMP files and fonts assembled in memory, and a window that
// records the rectangles it is told to repaint.

#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "ui/screen.h"

namespace zk::ui::test {

using Bytes = std::vector<std::uint8_t>;

// A picture given top-down as 0x00RRGGBB values.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    Picture(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h, 0) {}
    void set(int x, int y, std::uint32_t v) { pixels[std::size_t(y) * width + x] = v; }
};

// A 24-bit bottom-up BMP file with a 54-byte header and padded rows.
inline Bytes bmpFile(const Picture& p) {
    const std::size_t rowBytes = (std::size_t(p.width) * 3 + 3) & ~std::size_t(3);
    Bytes f(54 + rowBytes * p.height, 0);
    f[0] = 'B';
    f[1] = 'M';
    le::put32(&f[2], std::uint32_t(f.size()));
    le::put32(&f[10], 54);
    le::put32(&f[14], 40);
    le::putI32(&f[18], p.width);
    le::putI32(&f[22], p.height);
    le::put16(&f[26], 1);
    le::put16(&f[28], 24);
    le::put32(&f[34], std::uint32_t(rowBytes * p.height));
    for (int y = 0; y < p.height; ++y) {
        std::uint8_t* row = &f[54 + rowBytes * std::size_t(p.height - 1 - y)];
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t v = p.pixels[std::size_t(y) * p.width + x];
            row[x * 3] = std::uint8_t(v);
            row[x * 3 + 1] = std::uint8_t(v >> 8);
            row[x * 3 + 2] = std::uint8_t(v >> 16);
        }
    }
    return f;
}

// A full font whose glyphs are given as 10 strings of 7 characters ('#' is ink); other codes
// are blank.
inline Bytes fontWith(std::initializer_list<std::pair<std::uint8_t, std::vector<std::string>>> glyphs) {
    Bytes f(BitmapFont::kFullSize, 0);
    for (const auto& [code, rows] : glyphs)
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t k = 0; k < rows[r].size(); ++k)
                f[code * BitmapFont::kGlyphBytes + r * 7 + k] = rows[r][k] == '#' ? 1 : 0;
    return f;
}

class RecordingWindow : public ScreenWindow {
public:
    void invalidate(const Rect& rect) override { rects.push_back(rect); }
    std::vector<Rect> rects;
};

}  // namespace zk::ui::test
