/*
 * Draws into a 640×480 pixel buffer stored with its bottom row first and hands parts of it to a
 * paint target. The primitives clip to the surface, mostly in 64-bit arithmetic so that extreme
 * coordinates do not overflow, and then write through at(), which turns a surface row into its
 * place in memory. Sprites, rectangles and columns report their area to the window, whereas lines
 * and text do not, so their caller has to see to the repaint. Until init has succeeded the buffer
 * is empty, and every primitive returns at once.
 */
#include "ui/screen.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/result_code.h"

namespace zk::ui {
namespace {

using Wide = long long;

constexpr std::size_t kMaxText = 255;

}  // namespace

const std::array<std::array<std::uint32_t, 17>, 2> Screen::kGradientTables = {{
    {rgb(28, 22, 0), rgb(99, 79, 0), rgb(170, 137, 0), rgb(233, 188, 0), rgb(255, 205, 0), rgb(249, 202, 0),
     rgb(239, 193, 0), rgb(223, 180, 0), rgb(205, 166, 0), rgb(185, 150, 0), rgb(166, 134, 0),
     rgb(148, 120, 0), rgb(129, 104, 0), rgb(107, 86, 0), rgb(66, 83, 0), rgb(61, 48, 0), rgb(42, 32, 0)},
    {rgb(9, 7, 0), rgb(33, 26, 0), rgb(56, 45, 0), rgb(77, 62, 0), rgb(85, 68, 0), rgb(83, 67, 0),
     rgb(79, 64, 0), rgb(74, 60, 0), rgb(68, 55, 0), rgb(61, 50, 0), rgb(55, 44, 0), rgb(49, 40, 0),
     rgb(43, 34, 0), rgb(35, 28, 0), rgb(22, 27, 0), rgb(20, 16, 0), rgb(14, 10, 0)},
}};

int Screen::init(ScreenWindow* window) {
    window_ = window;
    try {
        // Allocated aside and swapped in, so a failed allocation leaves an existing surface
        // untouched; the window has been replaced by then all the same.
        std::vector<std::uint32_t> fresh(std::size_t(kScreenWidth) * kScreenHeight, 0);
        pixels_.swap(fresh);
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    return kOk;
}

void Screen::invalidate(const Rect& rect) {
    // An empty rectangle adds nothing to an update region.
    if (window_ && !rect.empty()) window_->invalidate(rect);
}

void Screen::present(const Rect& paint, PresentTarget& target) const {
    if (pixels_.empty()) return;
    SurfaceBand band;
    band.rect = {std::max(paint.left, 0), std::max(paint.top, 0), std::min(paint.right, kScreenWidth),
                 std::min(paint.bottom, kScreenHeight)};
    if (band.rect.empty()) return;
    // The lowest row shown comes first in memory. A bottom of 480 gives offset 0, and a bottom of
    // 100 skips the 380 rows beneath it.
    band.bits = pixels_.data() + std::size_t(kScreenHeight - band.rect.bottom) * kScreenWidth;
    target.showBand(band);
}

void Screen::drawSprite(const SkinImage& image, int x, int y) {
    if (pixels_.empty() || !image.sprite || !image.sprite->valid()) return;
    const Sprite& s = *image.sprite;
    const Wide left = Wide(x) + s.xOffset, top = Wide(y) + s.yOffset;
    const Wide right = left + s.width, bottom = top + s.height;
    if (right <= 0 || left >= kScreenWidth || bottom <= 0 || top >= kScreenHeight) return;
    const Wide x0 = std::max<Wide>(left, 0), x1 = std::min<Wide>(right, kScreenWidth);
    const Wide y0 = std::max<Wide>(top, 0), y1 = std::min<Wide>(bottom, kScreenHeight);
    for (Wide sy = y0; sy < y1; ++sy) {
        // Sprite rows are stored bottom-up as well: in a sprite 10 rows high, the top row is read
        // from stored row 9.
        const std::uint32_t* src = &s.pixels[std::size_t(s.height - 1 - (sy - top)) * s.width];
        std::uint32_t* dst = at(0, int(sy));
        for (Wide sx = x0; sx < x1; ++sx) {
            // Black serves as the transparent colour, so the fourth byte is masked off before the
            // comparison and never reaches the surface.
            const std::uint32_t v = src[sx - left] & 0xFFFFFF;
            if (v != 0) dst[sx] = v;
        }
    }
    invalidate({int(left), int(top), int(right), int(bottom)});
}

void Screen::fillRect(int x, int y, int w, int h, std::uint32_t colour) {
    if (pixels_.empty()) return;
    Wide x0 = x, y0 = y, cw = w, ch = h;
    // The part cut off at the left also shortens the width: x = −5 with w = 20 becomes x = 0 with
    // a width of 15.
    if (x0 < 0) cw += x0, x0 = 0;
    if (y0 < 0) ch += y0, y0 = 0;
    // A start beyond the right edge makes this negative, which the check below catches.
    cw = std::min<Wide>(cw, kScreenWidth - x0);
    ch = std::min<Wide>(ch, kScreenHeight - y0);
    if (cw <= 0 || ch <= 0) return;
    for (Wide row = y0; row < y0 + ch; ++row) std::fill_n(at(int(x0), int(row)), cw, colour);
    invalidate({int(x0), int(y0), int(x0 + cw), int(y0 + ch)});
}

// Rewrites y and h to the visible part and leaves them alone when it returns false. A column with
// y = −10 and h = 30 becomes y = 0 and h = 20.
bool Screen::clipColumn(int x, int& y, int& h) {
    if (x < 0 || x >= kScreenWidth || y >= kScreenHeight || h <= 0) return false;
    const Wide bottom = std::min<Wide>(Wide(y) + h, kScreenHeight);
    const Wide top = std::max(y, 0);
    if (bottom <= top) return false;
    y = int(top);
    h = int(bottom - top);
    return true;
}

void Screen::drawVLine(int x, int y, int h, std::uint32_t colour) {
    if (pixels_.empty() || !clipColumn(x, y, h)) return;
    for (int row = y; row < y + h; ++row) *at(x, row) = colour;
    invalidate({x, y, x + 1, y + h});
}

void Screen::invertVLine(int x, int y, int h) {
    if (pixels_.empty() || !clipColumn(x, y, h)) return;
    // Only the colour bits: the fourth byte of a pixel stays 0.
    for (int row = y; row < y + h; ++row) *at(x, row) ^= 0x00FFFFFF;
    invalidate({x, y, x + 1, y + h});
}

void Screen::drawGradientColumn(int x, int y, int h, int start, int table) {
    // Saved before clipColumn moves y, since the colour entries count from the unclipped top. With
    // y = −3 and start = 0, the first visible row is 0 and takes entry 3.
    const int firstRow = y;
    if (pixels_.empty() || (table != 0 && table != 1) || !clipColumn(x, y, h)) return;
    const auto& colours = kGradientTables[std::size_t(table)];
    for (int row = y; row < y + h; ++row) {
        const Wide entry = Wide(start) + (Wide(row) - firstRow);
        if (entry >= 0 && entry < Wide(colours.size())) *at(x, row) = colours[std::size_t(entry)];
    }
    invalidate({x, y, x + 1, y + h});
}

void Screen::drawLine(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    if (pixels_.empty()) return;
    const Wide dx = x2 >= x1 ? Wide(x2) - x1 : Wide(x1) - x2;
    const Wide dy = y2 >= y1 ? Wide(y2) - y1 : Wide(y1) - y2;
    const bool xMajor = dx >= dy;
    const Wide major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    // From here a runs along the longer axis and b along the shorter one, so a single loop serves
    // steep and flat lines; the two are swapped back when the pixel is written.
    const Wide a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
    const int sa = (xMajor ? x2 >= x1 : y2 >= y1) ? 1 : -1;
    const int sb = (xMajor ? y2 >= y1 : x2 >= x1) ? 1 : -1;
    const Wide limitA = xMajor ? kScreenWidth : kScreenHeight;
    const Wide limitB = xMajor ? kScreenHeight : kScreenWidth;
    // Only the steps whose major coordinate lies on the surface are visited, so a line of any
    // length costs at most one surface width. The minor coordinate after j steps follows in
    // closed form from the error term (start major / 2, +minor per step, −major per move).
    Wide first = sa > 0 ? -a1 : a1 - (limitA - 1);
    // For a line running right from x = −5, first is 5 and last is 644, the steps at which x is 0
    // and 639.
    Wide last = sa > 0 ? limitA - 1 - a1 : a1;
    first = std::max<Wide>(first, 0);
    // Stopping at major − 1 leaves out the end point. When both points coincide, last is −1 and
    // the loop, with its division by major, is not entered.
    last = std::min<Wide>(last, major - 1);
    for (Wide j = first; j <= last; ++j) {
        // From (0, 0) to (4, 2), major is 4 and minor 2, so steps 0 to 3 give 0, 0, 1 and 1 moves.
        // The product of two 32-bit distances can exceed a signed 64-bit value, hence the 128-bit
        // type.
        const Wide moves = j == 0 ? 0 : Wide((__int128(major / 2) + __int128(j - 1) * minor) / major);
        const Wide a = a1 + sa * j, b = b1 + sb * moves;
        if (b < 0 || b >= limitB) continue;
        *(xMajor ? at(int(a), int(b)) : at(int(b), int(a))) = colour;
    }
}

void Screen::drawGlyphs(int x, int y, std::uint32_t colour, std::string_view text) {
    if (pixels_.empty()) return;
    for (std::size_t i = 0; i < text.size() && i < kMaxText && text[i] != 0; ++i) {
        const auto glyph = font_.glyph(std::uint8_t(text[i]));
        // A character without a glyph leaves a gap, because each position is computed from i and
        // not from what was drawn before.
        if (glyph.empty()) continue;
        for (int r = 0; r < BitmapFont::kGlyphHeight; ++r) {
            const Wide py = Wide(y) + r;
            if (py < 0 || py >= kScreenHeight) continue;
            for (int k = 0; k < BitmapFont::kGlyphWidth; ++k) {
                const Wide px = Wide(x) + Wide(BitmapFont::kGlyphWidth) * Wide(i) + k;
                if (px < 0 || px >= kScreenWidth) continue;
                if (glyph[std::size_t(r) * BitmapFont::kGlyphWidth + k] != 0) *at(int(px), int(py)) = colour;
            }
        }
    }
}

void Screen::drawText(int x, int y, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                      const char* format, ...) {
    char buffer[kMaxText + 1] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // The length is measured in the buffer because the return value of vsnprintf is the uncut
    // length, which may exceed the buffer, or negative on an error.
    drawGlyphs(x, y, rgb(red, green, blue), std::string_view(buffer, std::strlen(buffer)));
}

void Screen::drawPlainText(int x, int y, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                           std::string_view text) {
    drawGlyphs(x, y, rgb(red, green, blue), text);
}

// Subtracts the offsets that drawSprite adds and ignores the black pixels it skips, so a hit
// matches what is visibly drawn. A point in a transparent hole of the sprite is a miss.
bool hitTestImage(const SkinImage& image, int x, int y) {
    if (!image.sprite || !image.sprite->valid()) return false;
    const Sprite& s = *image.sprite;
    const Wide cx = Wide(x) - s.xOffset, cy = Wide(y) - s.yOffset;
    if (cx < 0 || cx >= s.width || cy < 0 || cy >= s.height) return false;
    return (s.at(int(cx), int(cy)) & 0xFFFFFF) != 0;
}

}  // namespace zk::ui
