#pragma once
// DataFile: the small file layer the program reads its own data through. A DataFile is either a
// member of a mounted archive (data_archive.h) or an ordinary file of the data folder
// (data_folder.h); every operation works on both, so packed and unpacked installations are read
// by the same code.
//
// User-interface thread only (and the single thread of a tool): mounted archives and their
// members' read positions are process state without a lock.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zk::app {

class DataFile {
public:
    // A member record of an archive, reading through the archive's shared handle.
    DataFile(std::string name, std::uint32_t offset, std::uint32_t size, std::uint8_t key,
             std::FILE* sharedHandle);
    // An ordinary stream; the DataFile owns it.
    explicit DataFile(std::FILE* stream);
    ~DataFile();
    DataFile(DataFile&& other) noexcept;
    DataFile& operator=(DataFile&&) = delete;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    bool isMember() const { return member_; }
    // The member's name as stored in the directory (empty for an ordinary stream).
    const std::string& name() const { return name_; }
    std::uint32_t offset() const { return offset_; }
    std::uint32_t size() const { return size_; }
    std::uint8_t key() const { return key_; }

    // Back to the start with the end-of-file flag cleared (what every open of a member does).
    void rewind();
    // Gives the member a handle of its own on the archive file (a text-mode open); the shared
    // handle stays in use when that cannot be opened.
    void useOwnHandle(const std::string& archivePath);
    // Closes the member's own handle, if it has one (the archive's unmount).
    void closeOwnHandle();

    int seek(long offset, int origin);
    long tell() const;
    bool eof() const;
    std::size_t read(void* buffer, std::size_t itemSize, std::size_t count);
    char* gets(char* buffer, int limit);
    int getc();

private:
    // Reads up to `bytes` member bytes at the current position, descrambled; the count read.
    std::size_t readMember(std::uint8_t* out, std::size_t bytes);

    bool member_;
    std::string name_;
    std::uint32_t offset_ = 0;
    std::uint32_t size_ = 0;
    std::uint8_t key_ = 0;
    std::int64_t position_ = 0;  // relative to the member's first byte
    std::FILE* handle_ = nullptr;
    std::FILE* sharedHandle_ = nullptr;
    bool eof_ = false;
};

// Opens a program data file: the first member of the mounted archives whose name equals `name`
// (upper-cased, '/' and '\' equivalent; archives in mounting order, members in directory order),
// rewound; else the file resolveDataPath(name) opened with `mode`. A mode containing 't' gives a
// member its own handle on the archive. Two opens of one member return the same DataFile, which
// shares its one read position. None when nothing can be opened.
DataFile* dataOpen(const std::string& name, const char* mode);
// Closes and frees an ordinary file; does nothing for a member (its archive owns it).
void dataClose(DataFile* f);
// origin SEEK_SET, SEEK_CUR or SEEK_END. A member's position may lie past its end, never before
// its start (-1 then, the position unchanged). Unlike fseek it leaves a member's end-of-file
// flag as it is: only dataOpen clears it. 0 on success.
int dataSeek(DataFile* f, long offset, int origin);
long dataTell(DataFile* f);
// A member's flag is set by the read that reaches its end, not by the one after it.
bool dataEof(DataFile* f);
// Reads count items of itemSize bytes; the number of whole items read. A member read never goes
// past the member's end: it is cut there, and the read that reaches the end sets the flag.
std::size_t dataRead(void* buffer, std::size_t itemSize, std::size_t count, DataFile* f);
// One line, as fgets: at most limit - 1 bytes, up to and including a line feed, zero-terminated.
// A member's line is cut at its end (setting the flag); none when nothing is left to read.
char* dataGets(char* buffer, int limit, DataFile* f);
// The next byte (descrambled), or -1 at the end.
int dataGetc(DataFile* f);

// Closes a DataFile when it goes out of scope.
struct DataFileCloser {
    void operator()(DataFile* f) const { dataClose(f); }
};
using DataFileHandle = std::unique_ptr<DataFile, DataFileCloser>;

// Reads a whole data file the way the program's callers do (open "rb", seek to the end, tell,
// seek back, one read, close). False when it cannot be opened or read, or is larger than
// maxBytes (nothing is allocated then).
bool dataReadAll(const std::string& name, std::vector<std::uint8_t>& out,
                 std::size_t maxBytes = std::size_t(64) << 20);

}  // namespace zk::app
