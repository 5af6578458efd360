/*
 * Turns numbers and text into JSON tokens that callers paste into a document they assemble
 * themselves. Both number formatters share one template, which picks the shortest digits that read
 * back to the same value and keeps the result recognisable as a real number. Strings are escaped
 * byte by byte: valid UTF-8 is copied as it is, and other high bytes are taken as Windows-1250, so
 * paths in either encoding give readable output.
 */
#include "cli/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zk::cli {
namespace {

template <typename T>
std::string shortest(T v) {
    if (std::isnan(v)) return "null";  // JSON has no NaN or infinity
    // 1e999 is valid JSON grammar but beyond the range of a double, so many readers turn it back
    // into infinity.
    if (std::isinf(v)) return v > 0 ? "1e999" : "-1e999";
    // Plain decimals read best; very large or small magnitudes fall back to an exponent.
    char buf[400];
    // Without a precision, to_chars gives the fewest digits that restore the value in its own
    // type. That is why float has its own instantiation: 0.1f gives 0.1, where widening it to
    // double first would give 0.10000000149011612.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string s(buf, end);
    // 1e-30 takes 32 characters in plain form and is rewritten as 1e-30, while 1e22 takes 23 and
    // stays plain.
    if (ec != std::errc() || s.size() > 24) {
        auto [e2, ec2] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
        s.assign(buf, e2);
    }
    // A whole number such as 5 becomes 5.0, so that readers which separate integers from reals see
    // a real. Text with an exponent is left alone.
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

// Unicode code points of Windows-1250 bytes 0x80..0xFF (0 where the code page leaves a gap).
constexpr std::uint16_t kCp1250[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Length of the valid UTF-8 sequence at s[i], or 0.
std::size_t utf8Length(const std::string& s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    // Bytes from 0xF5 up fall into the three-byte branch above and are thrown out here. The size
    // test stops a sequence cut off by the end of the text before the loop reads past it.
    if (c >= 0xF5 || n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

std::string formatDouble(double v) { return shortest(v); }
std::string formatFloat(float v) { return shortest(v); }

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Room for a backslash, the letter u, four hex digits and the terminating zero: seven
        // bytes.
        char esc[8];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
            ++i;
        } else if (c < 0x20) {
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
            ++i;
        } else if (c < 0x80) {
            out += char(c);
            ++i;
        } else if (const std::size_t n = utf8Length(text, i)) {
            // UTF-8 must be tried before the code page, since its bytes are all 0x80 or above and
            // would otherwise be converted one by one. i moves past the whole sequence.
            out.append(text, i, n);
            i += n;
        } else {
            const std::uint16_t u = kCp1250[c - 0x80] ? kCp1250[c - 0x80] : 0xFFFD;
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
            ++i;
        }
    }
    return out + "\"";
}

}  // namespace zk::cli
