/*
 * Converts text between UTF-8 and Windows-1250 with one table for the upper half of the code page;
 * codes below 0x80 pass through unchanged. Towards Windows-1250, each sequence is decoded to a
 * code point, which is then searched for in the table. In the other direction the byte indexes the
 * table directly and the result is encoded again. Neither direction reports an error: what cannot
 * be converted is replaced by a substitute character.
 */
#include "ui/cp1250.h"

#include <array>

namespace zk::ui {
namespace {

// Codes 0x80..0xFF; 0 marks the codes the page leaves unused.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Decodes one UTF-8 sequence at text[i], advancing i; -1 for a malformed one (i moves past
// its first byte only, so the next sequence is read afresh).
long decodeUtf8(std::string_view text, std::size_t& i) {
    // Needs i < text.size(). The unsigned cast keeps bytes from 0x80 up positive where char is
    // signed.
    const auto lead = std::uint8_t(text[i++]);
    if (lead < 0x80) return lead;
    int more = 0;
    long ch = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        ch = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        ch = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        ch = lead & 0x07;
    } else {
        return -1;
    }
    std::size_t j = i;
    for (int k = 0; k < more; ++k, ++j) {
        if (j >= text.size() || (std::uint8_t(text[j]) & 0xC0) != 0x80) return -1;
        ch = (ch << 6) | (std::uint8_t(text[j]) & 0x3F);
    }
    // Indexed by the number of continuation bytes: a value below its entry is an overlong form. C0
    // 80, for instance, decodes to 0, which is below 0x80, and is refused.
    static constexpr long kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (ch < kSmallest[more] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return -1;
    i = j;
    return ch;
}

// Handles code points up to 0xFFFF, which covers the 16-bit table entries and U+FFFD. U+0104
// becomes C4 84.
void appendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | (ch >> 6));
        out += char(0x80 | (ch & 0x3F));
    } else {
        out += char(0xE0 | (ch >> 12));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
}

}  // namespace

char32_t cp1250ToUnicode(std::uint8_t code) {
    return code < 0x80 ? char32_t(code) : char32_t(kUpperHalf[code - 0x80]);
}

int unicodeToCp1250(char32_t ch) {
    if (ch < 0x80) return int(ch);
    // The position in the table gives the code: U+0141 stands at index 0x23, so the result is
    // 0xA3.
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i)
        if (kUpperHalf[i] != 0 && char32_t(kUpperHalf[i]) == ch) return int(0x80 + i);
    return -1;
}

std::string toCp1250(std::string_view utf8) {
    std::string out;
    // Enough for the whole result, as each sequence of one or more bytes yields exactly one byte.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const long ch = decodeUtf8(utf8, i);
        const int code = ch < 0 ? -1 : unicodeToCp1250(char32_t(ch));
        out += code < 0 ? '?' : char(code);
    }
    return out;
}

std::string fromCp1250(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        const char32_t ch = cp1250ToUnicode(std::uint8_t(c));
        // The table lookup gives 0 for an unused code but also for a real zero byte; testing c
        // keeps the latter as it is.
        appendUtf8(out, ch == 0 && c != 0 ? char32_t(0xFFFD) : ch);
    }
    return out;
}

}  // namespace zk::ui
