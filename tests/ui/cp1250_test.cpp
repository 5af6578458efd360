/*
 * Checks the conversion between UTF-8 and the one-byte Windows-1250 page in both directions. One
 * hand-written table pins the Polish letters, a second pins what becomes of bad input, and the C
 * library's iconv then serves as the reference for codes 1 to 255. The first two tests need no
 * converter on the system, so they still run where the third skips itself.
 */
#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

#include "ui/cp1250.h"

namespace zk::ui {
namespace {

TEST(Cp1250, PolishLettersMapToTheirCodes) {
    struct Case {
        const char* utf8;
        std::uint8_t code;
    };
    const Case cases[] = {
        {"ą", 0xB9}, {"Ą", 0xA5}, {"ć", 0xE6}, {"Ć", 0xC6}, {"ę", 0xEA}, {"Ę", 0xCA},
        {"ł", 0xB3}, {"Ł", 0xA3}, {"ń", 0xF1}, {"Ń", 0xD1}, {"ó", 0xF3}, {"Ó", 0xD3},
        {"ś", 0x9C}, {"Ś", 0x8C}, {"ź", 0x9F}, {"Ź", 0x8F}, {"ż", 0xBF}, {"Ż", 0xAF},
        {"€", 0x80}, {"„", 0x84}, {"”", 0x94}, {"–", 0x96}, {"˙", 0xFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toCp1250(c.utf8), std::string(1, char(c.code))) << c.utf8;
        EXPECT_EQ(fromCp1250(std::string(1, char(c.code))), c.utf8) << c.utf8;
    }
    EXPECT_EQ(toCp1250("Zażółć gęślą jaźń"), "Za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1");
}

TEST(Cp1250, MissingAndMalformedCharactersBecomeOneQuestionMarkEach) {
    struct Case {
        std::string utf8, cp1250;
    };
    // The literal "\xC5" "A" is split because a hex escape takes in each hex digit that follows
    // it, and A is one.
    const Case cases[] = {
        {"ñ", "?"},                 // Latin, but not in the page
        {"a日b", "a?b"},            // three-byte sequence
        {"\xF0\x9F\x8E\xB5", "?"},  // four-byte sequence
        {"\xC5", "?"},              // cut before its continuation
        {"\xC5"
         "A",
         "?A"},
        {"\xC0\x80", "??"},       // overlong
        {"\xED\xA0\x80", "???"},  // surrogate
        {"\xFF\xFE", "??"},
        {"\x80x", "?x"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(toCp1250(c.utf8), c.cp1250) << c.utf8;
    EXPECT_EQ(fromCp1250("\x81"), "\xEF\xBF\xBD");
}

// The whole page against the C library's own table.
TEST(Cp1250, AgreesWithTheSystemConverter) {
    iconv_t cd = iconv_open("UTF-8", "CP1250");
    if (cd == iconv_t(-1)) GTEST_SKIP() << "no CP1250 converter in the C library";
    // cp1250ToUnicode answers 0 for an undefined code, so code 0 could not be told from one and
    // the loop starts at 1.
    for (int c = 1; c < 256; ++c) {
        char in[1] = {char(c)};
        char out[8] = {};
        char* ip = in;
        char* op = out;
        std::size_t inLeft = 1, outLeft = sizeof out;
        const bool defined = iconv(cd, &ip, &inLeft, &op, &outLeft) != std::size_t(-1);
        // Puts the descriptor back in its initial state, so a code that failed leaves nothing
        // behind for the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // iconv lowers outLeft by the bytes it wrote, so the difference is the length of the UTF-8
        // sequence.
        const std::string expected(out, sizeof out - outLeft);
        EXPECT_EQ(cp1250ToUnicode(std::uint8_t(c)) != 0, defined) << std::hex << c;
        if (!defined) continue;
        EXPECT_EQ(fromCp1250(std::string(1, char(c))), expected) << std::hex << c;
        EXPECT_EQ(toCp1250(expected), std::string(1, char(c))) << std::hex << c;
    }
    iconv_close(cd);
}

}  // namespace
}  // namespace zk::ui
