#pragma once
// The fuzzers hand the readers real files: the input is written to one temporary file.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace zk::fuzz {

inline const std::string& writeInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/zelkora-fuzz-" + std::to_string(getpid());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

}  // namespace zk::fuzz
