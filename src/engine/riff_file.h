#pragma once
// A small RIFF file layer: chunks found by identifier going forward, descended into, ascended
// out of, created and closed with their sizes patched. Every record is encoded explicitly.

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/byte_order.h"

namespace zk::engine {

struct ChunkInfo {
    std::uint32_t id = 0;
    std::uint32_t size = 0;
    std::uint32_t formType = 0;   // RIFF and LIST chunks only
    std::uint64_t dataOffset = 0; // first byte after the size field
    bool created = false;         // written by createChunk: ascend patches its size
};

enum class Descend {
    Next,       // the next chunk, whatever it is
    FindChunk,  // the next chunk whose identifier is ChunkInfo::id
    FindRiff,   // the next "RIFF" chunk whose form type is ChunkInfo::formType
};

class RiffFile {
public:
    RiffFile() = default;
    ~RiffFile();
    RiffFile(const RiffFile&) = delete;
    RiffFile& operator=(const RiffFile&) = delete;

    bool openRead(const std::string& path);
    // Creates a temporary file beside `path`; commit() renames it over `path`, close() without
    // commit() removes it, so a failed write never destroys the previous file.
    bool openCreate(const std::string& path);
    bool commit();
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // Searches from the current position up to the end of `parent` (or of the file). On success
    // the position is at the chunk's data (after the form type for a RIFF chunk).
    bool descend(ChunkInfo& chunk, const ChunkInfo* parent, Descend mode);
    // Leaves a chunk: a read chunk is skipped with its pad byte; a created one gets its size
    // patched and its pad byte written.
    bool ascend(ChunkInfo& chunk);
    bool createChunk(ChunkInfo& chunk, bool riff = false);

    std::size_t read(void* buffer, std::size_t bytes);
    bool write(const void* buffer, std::size_t bytes);
    bool seek(std::uint64_t offset);
    std::uint64_t tell() const;
    std::uint64_t size() const { return fileSize_; }
    // Bytes from the current position to the end of the file.
    std::uint64_t remaining() const;

private:
    std::FILE* file_ = nullptr;
    std::string target_, temp_;
    std::uint64_t fileSize_ = 0;
    bool writing_ = false;
    bool failed_ = false;
};

}  // namespace zk::engine
