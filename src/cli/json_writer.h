#pragma once
// A small JSON text builder for the command-line tool's --json output.

#include <cstdint>
#include <string>

namespace zk::cli {

// Shortest text that reads back to the same double (with ".0" on integral values).
std::string formatDouble(double v);
// The same for a float: reads back to the same float.
std::string formatFloat(float v);
// A JSON string literal; bytes that are not UTF-8 are taken as Windows-1250 text, the code page
// the program's older song files carry.
std::string jsonString(const std::string& text);

}  // namespace zk::cli
