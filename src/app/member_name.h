#pragma once
// How archive member names are written and compared.

#include <string>
#include <string_view>

namespace zk::app {

// Upper-cases the ASCII letters only: names are compared byte for byte otherwise.
inline std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// The form a name is compared in: upper-cased, with '/' and '\' both written as '\'.
inline std::string memberKey(std::string_view name) {
    std::string out = upperAscii(name);
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

}  // namespace zk::app
