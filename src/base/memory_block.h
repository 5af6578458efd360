#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace zk {

// A movable, zero-initialised block of bytes that is resized in place. Resizing never throws:
// a failed allocation leaves the block as it was and reports false (the caller returns code 8).
class MemoryBlock {
public:
    MemoryBlock() = default;

    // Allocates `bytes` zero bytes, replacing the old content.
    bool allocate(std::size_t bytes) {
        try {
            std::vector<std::uint8_t> fresh(bytes, 0);
            bytes_.swap(fresh);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        } catch (const std::length_error&) {
            return false;
        }
    }

    // Keeps the first min(old, new) bytes; bytes added at the end are zero.
    bool resize(std::size_t bytes) {
        try {
            bytes_.resize(bytes, 0);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        } catch (const std::length_error&) {
            return false;
        }
    }

    void free() { std::vector<std::uint8_t>().swap(bytes_); }
    bool empty() const { return bytes_.empty(); }
    std::size_t size() const { return bytes_.size(); }
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    void swap(MemoryBlock& other) noexcept { bytes_.swap(other.bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace zk
