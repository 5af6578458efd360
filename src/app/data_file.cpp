/*
 * Gives archive members and ordinary files one set of read operations. dataOpen asks the mounted
 * archives first and falls back to a file on disk; the methods then branch on member_, passing
 * ordinary files to stdio and emulating a stream for members. A member is a window of an archive
 * file with its own position and end flag, and its bytes go through readMember, which seeks, reads
 * and descrambles. Members belong to their archive, so dataClose frees only ordinary files.
 */
#include "app/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "app/data_archive.h"
#include "app/data_folder.h"

namespace zk::app {
namespace {

constexpr std::size_t kChunk = 4096;

// XOR undoes itself, so the same key scrambles and restores: with key 0xFF, 0x41 becomes 0xBE and
// back. The byte's place in the file plays no part, so reading may start anywhere.
void descramble(std::uint8_t* bytes, std::size_t n, std::uint8_t key) {
    if (key == 0) return;
    for (std::size_t i = 0; i < n; ++i) bytes[i] ^= key;
}

// Reading opens take regular files only: a folder would report an absurd size to the callers'
// seek-and-tell pattern, and a FIFO would block the open itself.
std::FILE* openPlain(const std::string& path, const char* mode) {
    if (mode[0] != 'r' || std::strchr(mode, '+')) return std::fopen(path.c_str(), mode);
    // O_NONBLOCK lets the open of a FIFO return at once, so that the fstat below can turn it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    std::FILE* f = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, mode) : nullptr;
    // Once fdopen succeeds the stream owns the descriptor; on the other paths it must be closed
    // here.
    if (!f) ::close(fd);
    return f;
}

}  // namespace

DataFile::DataFile(std::string name, std::uint32_t offset, std::uint32_t size, std::uint8_t key,
                   std::FILE* sharedHandle)
    : member_(true),
      name_(std::move(name)),
      offset_(offset),
      size_(size),
      key_(key),
      handle_(sharedHandle),
      sharedHandle_(sharedHandle) {}

DataFile::DataFile(std::FILE* stream) : member_(false), handle_(stream) {}

DataFile::~DataFile() {
    if (!member_) {
        if (handle_) std::fclose(handle_);
    } else {
        closeOwnHandle();
    }
}

// Lets the archive keep members in a vector. The source's handles are cleared so that its
// destructor does not close one this object now uses.
DataFile::DataFile(DataFile&& other) noexcept
    : member_(other.member_),
      name_(std::move(other.name_)),
      offset_(other.offset_),
      size_(other.size_),
      key_(other.key_),
      position_(other.position_),
      handle_(other.handle_),
      sharedHandle_(other.sharedHandle_),
      eof_(other.eof_) {
    other.handle_ = other.sharedHandle_ = nullptr;
}

void DataFile::rewind() {
    position_ = 0;
    eof_ = false;
}

void DataFile::useOwnHandle(const std::string& archivePath) {
    if (!member_ || handle_ != sharedHandle_) return;  // an own handle is kept once opened
    // Text and binary reads are the same on this platform; the handle is what differs.
    if (std::FILE* own = std::fopen(archivePath.c_str(), "rb")) handle_ = own;
}

void DataFile::closeOwnHandle() {
    if (member_ && handle_ && handle_ != sharedHandle_) std::fclose(handle_);
    // Falling back to the shared handle keeps the member readable and makes a second call
    // harmless.
    handle_ = sharedHandle_;
}

std::size_t DataFile::readMember(std::uint8_t* out, std::size_t bytes) {
    if (bytes == 0 || !handle_) return 0;
    // Seeks before each read because other members may have moved the shared handle since;
    // position_, not the handle, is the member's true place.
    if (std::fseek(handle_, long(offset_) + long(position_), SEEK_SET) != 0) return 0;
    const std::size_t got = std::fread(out, 1, bytes, handle_);
    position_ += std::int64_t(got);
    descramble(out, got, key_);
    return got;
}

int DataFile::seek(long offset, int origin) {
    if (!member_) return std::fseek(handle_, offset, origin);
    std::int64_t base = 0;
    switch (origin) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = position_; break;
        case SEEK_END: base = size_; break;
        default: return -1;
    }
    std::int64_t target = 0;
    // The position changes only after both checks. With size 100, offset -10 from SEEK_END gives
    // 90, while -101 gives -1.
    if (__builtin_add_overflow(base, std::int64_t(offset), &target) || target < 0) return -1;
    position_ = target;
    return 0;
}

long DataFile::tell() const { return member_ ? long(position_) : std::ftell(handle_); }

bool DataFile::eof() const { return member_ ? eof_ : std::feof(handle_) != 0; }

std::size_t DataFile::read(void* buffer, std::size_t itemSize, std::size_t count) {
    if (!member_) return std::fread(buffer, itemSize, count, handle_);
    // The zero test also protects the division at the end.
    if (eof_ || itemSize == 0) return 0;
    const std::int64_t left = position_ < size_ ? size_ - position_ : 0;
    std::size_t n = 0;
    const bool overflow = __builtin_mul_overflow(itemSize, count, &n);
    // With 6 bytes left, two items of 4 ask for 8: the read is cut to 6, the flag is set and 1 is
    // returned, yet the position moves by all 6. Asking for exactly 6 sets the flag too. A product
    // that overflows is treated as a request for everything left.
    if (overflow || std::uint64_t(n) >= std::uint64_t(left)) {
        eof_ = true;
        if (overflow || std::uint64_t(n) > std::uint64_t(left)) n = std::size_t(left);
    }
    return readMember(static_cast<std::uint8_t*>(buffer), n) / itemSize;
}

char* DataFile::gets(char* buffer, int limit) {
    if (!member_) return std::fgets(buffer, limit, handle_);
    if (eof_ || limit <= 0) return nullptr;
    if (position_ >= size_) {
        eof_ = true;  // nothing left: fgets would report the end here too
        return nullptr;
    }
    std::size_t stored = 0;
    const std::size_t room = std::size_t(limit) - 1;
    bool endOfLine = false;
    // Read in blocks, never past the member's end; the position ends just after the line.
    while (stored < room && !endOfLine && position_ < size_) {
        const std::int64_t start = position_;
        const std::size_t want = std::min<std::size_t>({room - stored, kChunk, std::size_t(size_ - position_)});
        auto* dest = reinterpret_cast<std::uint8_t*>(buffer + stored);
        const std::size_t got = readMember(dest, want);
        if (got == 0) break;
        const void* lf = std::memchr(dest, '\n', got);
        const std::size_t used = lf ? std::size_t(static_cast<const std::uint8_t*>(lf) - dest) + 1 : got;
        stored += used;
        // Steps back over bytes read beyond the line feed. For "AB\nCD" and limit 10, the first
        // call reads 5 bytes, keeps 3 and sets the position to 3; the second returns "CD" and sets
        // the flag.
        position_ = start + std::int64_t(used);
        endOfLine = lf != nullptr;
    }
    if (stored == 0) {
        eof_ = true;  // the archive file itself ended early
        return nullptr;
    }
    // A line without its line feed at the member's end is cut there and ends the member.
    if (!endOfLine && stored < room) eof_ = true;
    buffer[stored] = '\0';
    return buffer;
}

int DataFile::getc() {
    if (!member_) return std::fgetc(handle_);
    if (eof_) return -1;
    if (position_ >= size_) {
        eof_ = true;
        return -1;
    }
    std::uint8_t byte = 0;
    if (readMember(&byte, 1) != 1) {
        eof_ = true;
        return -1;
    }
    // Set along with the last byte, so a loop testing eof() first stops without seeing -1. An
    // ordinary stream reports its end only after a read has failed.
    if (position_ >= size_) eof_ = true;
    return byte;
}

DataFile* dataOpen(const std::string& name, const char* mode) {
    DataArchive* archive = nullptr;
    if (DataFile* member = findMember(name, &archive)) {
        // The record is shared and may still hold the position and end flag of an earlier use.
        member->rewind();
        if (mode && std::strchr(mode, 't')) member->useOwnHandle(archive->path());
        return member;
    }
    std::FILE* stream = openPlain(resolveDataPath(name), mode ? mode : "rb");
    if (!stream) return nullptr;
    try {
        return new DataFile(stream);
    } catch (...) {
        std::fclose(stream);
        return nullptr;
    }
}

void dataClose(DataFile* f) {
    // A member lives inside its archive's vector and must not be deleted separately.
    if (f && !f->isMember()) delete f;
}

int dataSeek(DataFile* f, long offset, int origin) { return f ? f->seek(offset, origin) : -1; }
long dataTell(DataFile* f) { return f ? f->tell() : -1; }
// A null file counts as ended, so loops that wait for the end terminate.
bool dataEof(DataFile* f) { return !f || f->eof(); }

std::size_t dataRead(void* buffer, std::size_t itemSize, std::size_t count, DataFile* f) {
    return f ? f->read(buffer, itemSize, count) : 0;
}

char* dataGets(char* buffer, int limit, DataFile* f) { return f ? f->gets(buffer, limit) : nullptr; }
int dataGetc(DataFile* f) { return f ? f->getc() : -1; }

bool dataReadAll(const std::string& name, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
    DataFileHandle f(dataOpen(name, "rb"));
    if (!f || dataSeek(f.get(), 0, SEEK_END) != 0) return false;
    const long size = dataTell(f.get());
    // The size is checked before the buffer grows. Seeking back leaves a member's end flag alone,
    // which works because dataOpen has just cleared it and seeking to the end does not set it.
    if (size < 0 || std::uint64_t(size) > maxBytes || dataSeek(f.get(), 0, SEEK_SET) != 0) return false;
    try {
        out.assign(std::size_t(size), 0);
    } catch (...) {
        return false;
    }
    // An empty file succeeds with an empty vector, as 0 bytes read equals the size.
    return dataRead(out.data(), 1, out.size(), f.get()) == out.size();
}

}  // namespace zk::app
