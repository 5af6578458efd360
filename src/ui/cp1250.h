#pragma once
// Windows-1250, the code page the program keeps its drawn texts in and by which the bitmap
// font is indexed. Source texts are UTF-8; these conversions sit between the two.

#include <cstdint>
#include <string>
#include <string_view>

namespace zk::ui {

// The Unicode character of a Windows-1250 code; 0 for the five codes the page leaves unused
// (0x81, 0x83, 0x88, 0x90, 0x98). Codes below 0x80 are ASCII.
char32_t cp1250ToUnicode(std::uint8_t code);

// The Windows-1250 code of a Unicode character, or -1 when the page has none.
int unicodeToCp1250(char32_t ch);

// UTF-8 to Windows-1250. A character the page lacks, and every malformed UTF-8 sequence,
// becomes one '?'. Any thread.
std::string toCp1250(std::string_view utf8);

// Windows-1250 to UTF-8 (an unused code becomes U+FFFD). Any thread.
std::string fromCp1250(std::string_view text);

}  // namespace zk::ui
