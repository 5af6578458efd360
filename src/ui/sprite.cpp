/*
 * Converts a 24-bit BMP held in memory into a sprite trimmed to its non-black pixels. The header
 * is checked first, and the later scans rely on the layout it yields without testing bounds again.
 * One scan finds the box around the visible pixels, a second copies that box, and the sprite is
 * then wrapped for sharing. Refusals come back as result codes with an optional explanation.
 */
#include "ui/sprite.h"

#include <new>

#include "base/byte_order.h"
#include "base/result_code.h"

namespace zk::ui {
namespace {

// Sizes in bytes; together they make the 54 bytes that must be present before any field is read.
constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

struct BmpLayout {
    int width = 0;
    int height = 0;
    std::size_t pixelOffset = 0;
    std::size_t rowBytes = 0;
};

int refuse(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return kBadBitmap;
}

// Checks every header field the conversion relies on, so that the scan below stays inside the
// file whatever the header claims.
int readLayout(std::span<const std::uint8_t> f, BmpLayout& bmp, std::string* why) {
    if (f.size() < kFileHeader + kInfoHeader)
        return refuse(why, "file of " + std::to_string(f.size()) + " bytes is too short for a BMP header");
    if (f[0] != 'B' || f[1] != 'M') return refuse(why, "not a BMP file (no \"BM\" signature)");
    const std::uint32_t declaredSize = le::u32(&f[2]);
    // Only a declared size larger than the file is refused; a smaller one passes, as it is not
    // used again.
    if (declaredSize > f.size())
        return refuse(why, "header declares " + std::to_string(declaredSize) + " bytes but the file has " +
                               std::to_string(f.size()));
    const std::uint32_t infoSize = le::u32(&f[14]);
    if (infoSize < kInfoHeader)
        return refuse(why, "unsupported BMP header of " + std::to_string(infoSize) + " bytes");
    const std::int32_t width = le::i32(&f[18]);
    const std::int32_t height = le::i32(&f[22]);
    const std::uint16_t bits = le::u16(&f[28]);
    const std::uint32_t compression = le::u32(&f[30]);
    if (bits != 24) return refuse(why, "not a 24-bit BMP (" + std::to_string(bits) + " bits per pixel)");
    if (compression != 0) return refuse(why, "compressed BMP (method " + std::to_string(compression) + ")");
    // The upper limit keeps sizes and offsets within the sprite's 16-bit fields. A negative
    // height, which marks a top-down BMP, is refused, so the rows are known to run bottom-up.
    if (width <= 0 || width > 0xFFFF || height <= 0 || height > 0xFFFF)
        return refuse(why, "unsupported BMP size " + std::to_string(width) + " x " + std::to_string(height));
    const std::uint32_t offset = le::u32(&f[10]);
    if (offset < kFileHeader + infoSize || offset > f.size())
        return refuse(why, "pixel data offset " + std::to_string(offset) + " lies outside the file");
    bmp.width = width;
    bmp.height = height;
    bmp.pixelOffset = offset;
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    bmp.rowBytes = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
    // Computed in 64 bits because 65535 x 65535 pixels need 12884705280 bytes. The subtraction
    // below cannot wrap, since the offset was already checked against the file size.
    const std::uint64_t need = std::uint64_t(bmp.rowBytes) * std::uint64_t(height);
    if (need > f.size() - offset)
        return refuse(why, "header declares " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels (" + std::to_string(need) + " bytes) but the file holds " +
                               std::to_string(f.size() - offset));
    return kOk;
}

struct Box {
    int left, right, firstRow, lastRow;  // inclusive; rows in stored (bottom-up) order
};

bool findBox(std::span<const std::uint8_t> f, const BmpLayout& bmp, Box& box) {
    // Starts inside out, so the first non-black pixel sets all four edges; `right` still at -1
    // means there was none.
    box = {bmp.width, -1, bmp.height, -1};
    for (int row = 0; row < bmp.height; ++row) {
        const std::uint8_t* p = f.data() + bmp.pixelOffset + std::size_t(row) * bmp.rowBytes;
        for (int x = 0; x < bmp.width; ++x, p += 3) {
            if ((p[0] | p[1] | p[2]) == 0) continue;
            if (x < box.left) box.left = x;
            if (x > box.right) box.right = x;
            if (row < box.firstRow) box.firstRow = row;
            box.lastRow = row;
        }
    }
    return box.right >= 0;
}

}  // namespace

int convertBitmap(std::span<const std::uint8_t> file, Sprite& out, std::string* why) {
    BmpLayout bmp;
    if (const int rc = readLayout(file, bmp, why); rc != kOk) return rc;
    Box box;
    if (!findBox(file, bmp, box)) {
        if (why) *why = "the picture has no non-black pixel";
        return kBlankBitmap;
    }
    Sprite sprite;
    sprite.width = std::uint16_t(box.right - box.left + 1);
    sprite.height = std::uint16_t(box.lastRow - box.firstRow + 1);
    sprite.xOffset = std::uint16_t(box.left);
    // Converts a stored row to a distance from the top: with height 10 and stored rows 2 to 5, the
    // sprite is 4 high and starts 10 - 5 - 1 = 4 rows down.
    sprite.yOffset = std::uint16_t(bmp.height - box.lastRow - 1);
    try {
        sprite.pixels.resize(std::size_t(sprite.width) * sprite.height);
    } catch (const std::bad_alloc&) {
        if (why) *why = "out of memory";
        return kOutOfMemory;
    }
    std::uint32_t* dst = sprite.pixels.data();
    // Keeps the stored order, so the sprite's first pixel row is the bottom one of the picture.
    for (int row = box.firstRow; row <= box.lastRow; ++row) {
        const std::uint8_t* p =
            file.data() + bmp.pixelOffset + std::size_t(row) * bmp.rowBytes + box.left * 3;
        for (int x = 0; x < sprite.width; ++x, p += 3)
            *dst++ = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
    }
    // Assigned only here, so a failed conversion leaves `out` untouched.
    out = std::move(sprite);
    return kOk;
}

SkinImage makeSkinImage(Sprite sprite) {
    SkinImage image;
    // The size is copied before the sprite is moved from on the way into shared storage.
    image.width = sprite.width;
    image.height = sprite.height;
    try {
        image.sprite = std::make_shared<const Sprite>(std::move(sprite));
    } catch (const std::bad_alloc&) {
        // An image with no sprite is the sign of failure that the caller must test for.
        return {};
    }
    return image;
}

}  // namespace zk::ui
