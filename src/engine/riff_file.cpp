/*
 * Walks and builds RIFF files over one stdio stream, whose position all calls share. Reading goes
 * through openRead(), then descend() and ascend(); writing goes through openCreate(),
 * createChunk(), write() and ascend(), and ends with commit(). A created chunk starts with size 0
 * and gets its real size in ascend(), measured to the end of the file, so inner chunks must be
 * ascended before the ones around them. Output collects in a temporary file that takes the
 * target's name only in commit().
 */
#include "engine/riff_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace zk::engine {
namespace {

constexpr std::uint32_t kRiff = le::fourcc("RIFF");
constexpr std::uint32_t kList = le::fourcc("LIST");
constexpr std::size_t kWriteBuffer = 1 << 16;

}  // namespace

RiffFile::~RiffFile() { close(); }

bool RiffFile::openRead(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    struct stat st {};
    // Only regular files are accepted, since the size taken here bounds descend() and remaining().
    if (fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        return false;
    }
    fileSize_ = std::uint64_t(st.st_size);
    writing_ = false;
    return true;
}

bool RiffFile::openCreate(const std::string& path) {
    close();
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
        std::string temp = path + ".~zk" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        // 0666 lets the umask decide the permissions, as for any newly created file.
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            // O_EXCL refuses a name already in use; the counter has moved on, so the next attempt
            // tries another. Other errors end the call at once.
            if (errno == EEXIST) continue;
            return false;
        }
        file_ = fdopen(fd, "w+b");
        if (!file_) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        temp_ = temp;
    }
    if (!file_) return false;
    // setvbuf has to come before any other operation on the stream.
    std::setvbuf(file_, nullptr, _IOFBF, kWriteBuffer);
    target_ = path;
    writing_ = true;
    failed_ = false;
    fileSize_ = 0;
    return true;
}

bool RiffFile::commit() {
    if (!file_ || !writing_) return false;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    bool ok = !failed_ && std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    // fclose stands left of && so that the stream is closed even when an earlier step failed.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (ok) ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) ::unlink(temp_.c_str());
    temp_.clear();
    writing_ = false;
    return ok;
}

void RiffFile::close() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    // commit() clears file_, so the early return above keeps a later close() or the destructor
    // from getting here; only uncommitted output is deleted.
    if (writing_) ::unlink(temp_.c_str());
    temp_.clear();
    writing_ = false;
}

std::size_t RiffFile::read(void* buffer, std::size_t bytes) {
    if (!file_ || bytes == 0) return 0;
    return std::fread(buffer, 1, bytes, file_);
}

bool RiffFile::write(const void* buffer, std::size_t bytes) {
    if (!file_ || !writing_ || failed_) return false;
    if (bytes == 0) return true;
    if (std::fwrite(buffer, 1, bytes, file_) != bytes) {
        // The failure sticks: later writes are refused and commit() discards the temporary file.
        failed_ = true;
        return false;
    }
    const std::uint64_t end = tell();
    // Rewriting bytes inside the file leaves the size alone; only a write ending past it raises
    // it.
    if (end > fileSize_) fileSize_ = end;
    return true;
}

bool RiffFile::seek(std::uint64_t offset) {
    return file_ && fseeko(file_, off_t(offset), SEEK_SET) == 0;
}

std::uint64_t RiffFile::tell() const {
    if (!file_) return 0;
    const off_t p = ftello(file_);
    return p < 0 ? 0 : std::uint64_t(p);
}

std::uint64_t RiffFile::remaining() const {
    const std::uint64_t p = tell();
    return p < fileSize_ ? fileSize_ - p : 0;
}

bool RiffFile::descend(ChunkInfo& chunk, const ChunkInfo* parent, Descend mode) {
    if (!file_) return false;
    std::uint64_t end = fileSize_;
    // A parent that claims more than the file holds is cut to the file's end. The 64-bit sum
    // cannot wrap on a 32-bit size.
    if (parent) {
        const std::uint64_t parentEnd = parent->dataOffset + parent->size;
        if (parentEnd < end) end = parentEnd;
    }
    std::uint64_t pos = tell();
    while (pos + 8 <= end) {
        if (!seek(pos)) return false;
        std::uint8_t header[12];
        if (read(header, 8) != 8) return false;
        const std::uint32_t id = le::u32(header);
        const std::uint32_t size = le::u32(header + 4);
        const bool container = id == kRiff || id == kList;
        std::uint32_t formType = 0;
        if (container) {
            if (pos + 12 > fileSize_ || read(header + 8, 4) != 4) return false;
            formType = le::u32(header + 8);
        }
        const bool match = mode == Descend::Next ||
                           (mode == Descend::FindChunk && id == chunk.id) ||
                           (mode == Descend::FindRiff && id == kRiff && formType == chunk.formType);
        if (match) {
            chunk.id = id;
            chunk.size = size;
            chunk.formType = formType;
            chunk.dataOffset = pos + 8;
            chunk.created = false;
            return seek(pos + (container ? 12 : 8));
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a chunk at 12
        // with size 5 puts the next at 12 + 8 + 5 + 1 = 26. A container that doesn't match is
        // skipped whole, without searching its children.
        pos += 8 + std::uint64_t(size) + (size & 1);
    }
    return false;
}

bool RiffFile::ascend(ChunkInfo& chunk) {
    if (!file_) return false;
    if (chunk.created) {
        if (!writing_ || failed_) return false;
        if (std::fseek(file_, 0, SEEK_END) != 0) return false;
        const std::uint64_t end = tell();
        // Everything from the data offset to the file's end counts as this chunk's data, including
        // nested chunks and, for RIFF, the form type.
        const std::uint64_t size = end - chunk.dataOffset;
        if (size > 0xFFFFFFFFu) return false;
        // The pad byte, the literal's terminating zero, is written after size was taken, so 5 data
        // bytes record 5 but occupy 6.
        if ((size & 1) && !write("", 1)) return false;
        std::uint8_t word[4];
        le::put32(word, std::uint32_t(size));
        // The size field is the four bytes just before the data.
        if (!seek(chunk.dataOffset - 4) || std::fwrite(word, 1, 4, file_) != 4) {
            failed_ = true;
            return false;
        }
        chunk.size = std::uint32_t(size);
        chunk.created = false;
        // Back to the end, so that the next chunk is appended rather than written over this one's
        // data.
        return std::fseek(file_, 0, SEEK_END) == 0;
    }
    return seek(chunk.dataOffset + chunk.size + (chunk.size & 1));
}

bool RiffFile::createChunk(ChunkInfo& chunk, bool riff) {
    if (!file_ || !writing_) return false;
    std::uint8_t header[12];
    le::put32(header, riff ? kRiff : chunk.id);
    le::put32(header + 4, 0);
    le::put32(header + 8, chunk.formType);
    const std::uint64_t start = tell();
    if (!write(header, riff ? 12 : 8)) return false;
    if (riff) chunk.id = kRiff;
    // For a RIFF chunk this points at the form type, which its size includes; ascend() relies on
    // that.
    chunk.dataOffset = start + 8;
    chunk.size = 0;
    chunk.created = true;
    return true;
}

}  // namespace zk::engine
