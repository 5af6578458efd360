/*
 * Builds an archive in a temporary file beside the target and puts it in place with a rename, so
 * the old archive stays as it was until commit succeeds. A session starts with begin, which copies
 * the existing members' data; the add calls append at dataEnd_, and commit writes the directory
 * behind the data. entries_ and keys_ grow together, one key for each entry. Errors return -1 and
 * leave their text in error_.
 */
#include "app/archive_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/member_name.h"
#include "base/byte_order.h"

namespace zk::app {
namespace {

constexpr std::size_t kCopyBlock = 1 << 16;
constexpr std::uint64_t kMaxArchiveData = 0xFFFFFFFFu;  // the directory offset is 32-bit

std::string joinPath(const std::string& dir, const std::string& name) {
    // Either kind of slash counts as a finished folder, so "a" and "b" give "a/b" while "a/" and
    // "b" give the same. An empty folder leaves the name alone.
    if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir + name;
    return dir + "/" + name;
}

std::string folderOf(const std::string& path) {
    // "x.dat" gives ".", "/x.dat" gives "/", and "a/x.dat" gives "a".
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens a file for reading without blocking on a FIFO or device: only regular files are read.
std::FILE* openRegular(const std::string& path, struct stat& st, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    // The check is made on the open descriptor, not the path, so it describes the very file that
    // will be read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return nullptr;
    }
    // On success the stream owns the descriptor and the caller closes the stream; on failure the
    // descriptor is still ours to close.
    std::FILE* f = fdopen(fd, "rb");
    if (!f) {
        why = std::strerror(errno);
        ::close(fd);
    }
    return f;
}

}  // namespace

ArchiveWriter::ArchiveWriter(std::FILE* report) : report_(report) {}

// A session left without commit takes its temporary file with it.
ArchiveWriter::~ArchiveWriter() { discard(); }

int ArchiveWriter::fail(std::string message) {
    error_ = std::move(message);
    return -1;
}

// Ends the session and works equally when none is open. error_ and duplicates_ are left alone, so
// both can still be read after a failure or a commit.
void ArchiveWriter::discard() {
    if (temp_) {
        std::fclose(temp_);
        temp_ = nullptr;
    }
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    entries_.clear();
    keys_.clear();
    dataEnd_ = 0;
}

bool ArchiveWriter::isArchiveItself(const FileId& id) const {
    // Files are compared by device and inode, so the archive is recognised under another path or
    // through a link. The temporary copy counts as well.
    return id == tempId_ || (archiveExists_ && id == archiveId_);
}

// Starts a session, dropping an unfinished one. A missing archive begins empty; an existing one
// must have a readable directory, or nothing is started.
int ArchiveWriter::begin(const std::string& archivePath) {
    discard();
    duplicates_.clear();
    archivePath_ = archivePath;
    archiveExists_ = false;
    ArchiveDirectory directory;
    std::FILE* old = std::fopen(archivePath.c_str(), "rb");
    struct stat oldStat {};
    if (old) {
        const ArchiveProblem p = readArchiveDirectory(old, directory);
        if (p != ArchiveProblem::kNone || fstat(fileno(old), &oldStat) != 0) {
            std::fclose(old);
            return fail(std::string("the archive is damaged: ") + describeArchiveProblem(p));
        }
        archiveExists_ = true;
        archiveId_ = {std::uint64_t(oldStat.st_dev), std::uint64_t(oldStat.st_ino)};
    } else if (errno != ENOENT) {
        return fail(std::string("cannot open the archive: ") + std::strerror(errno));
    }

    // The temporary name begins with a dot, so packing the archive's own folder skips it.
    static unsigned counter = 0;
    // It must be in the archive's own folder because rename can't cross file systems. For
    // /d/a.dat, process 123 and counter 0 the name is /d/.a.dat.~zk123-0.
    const std::string stem = joinPath(folderOf(archivePath), "." + baseName(archivePath) + ".~zk");
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempPath_ = stem + std::to_string(getpid()) + "-" + std::to_string(counter++);
        // 0666 lets the umask decide, as for a new file; an existing archive keeps its mode.
        fd = ::open(tempPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL refuses a name already in use, so the next counter value is tried, up to 100
        // times. Another error would not go away with a new name.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const std::string why = std::strerror(errno);
        // No file was created, so the path is forgotten and a later discard won't unlink somebody
        // else's file.
        tempPath_.clear();
        if (old) std::fclose(old);
        return fail("cannot create a temporary file beside the archive: " + why);
    }
    // The mask drops the file type bits and keeps the permission bits.
    if (archiveExists_) fchmod(fd, oldStat.st_mode & 07777);
    struct stat tempStat {};
    fstat(fd, &tempStat);
    tempId_ = {std::uint64_t(tempStat.st_dev), std::uint64_t(tempStat.st_ino)};
    temp_ = fdopen(fd, "w+b");
    if (!temp_) {
        ::close(fd);
        if (old) std::fclose(old);
        discard();
        return fail("cannot create a temporary file beside the archive");
    }
    int result = 0;
    if (old) {
        // Copying stops where the old directory starts, since commit writes a new one. The data
        // keeps its position, so the old entries' offsets stay valid.
        result = copyExistingData(old, directory.directoryOffset);
        std::fclose(old);
        for (MemberEntry& e : directory.members) {
            // The key is taken before the entry, name included, is moved away on the next line.
            keys_.push_back(memberKey(e.name));
            entries_.push_back(std::move(e));
        }
    }
    if (result != 0) {
        const std::string why = error_;
        discard();
        error_ = why;
    }
    return result;
}

int ArchiveWriter::copyExistingData(std::FILE* from, std::uint32_t bytes) {
    if (std::fseek(from, 0, SEEK_SET) != 0) return fail("cannot read the archive");
    std::vector<std::uint8_t> block(kCopyBlock);
    std::uint64_t left = bytes;
    while (left > 0) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(left, block.size()));
        if (std::fread(block.data(), 1, n, from) != n) return fail("cannot read the archive");
        if (std::fwrite(block.data(), 1, n, temp_) != n) return fail("cannot write the temporary file");
        left -= n;
    }
    dataEnd_ = bytes;
    return 0;
}

int ArchiveWriter::addFile(const std::string& filePath, std::uint8_t key) {
    if (!temp_) return fail("no archive session");
    struct stat st {};
    std::string why;
    std::FILE* file = openRegular(filePath, st, why);
    if (!file) return fail("cannot read " + filePath + ": " + why);
    // Adding the archive to itself by name is an error, whereas addDirectoryEntries passes over it
    // quietly.
    if (isArchiveItself({std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)})) {
        std::fclose(file);
        return fail(filePath + " is the archive itself");
    }
    const int result = addOpenedFile(file, std::uint64_t(st.st_size), filePath, key);
    std::fclose(file);
    return result;
}

int ArchiveWriter::addOpenedFile(std::FILE* file, std::uint64_t size, const std::string& filePath,
                                 std::uint8_t key) {
    const std::string name = memberKey(filePath);
    // The stored name field includes a closing zero, hence the + 1.
    if (name.size() + 1 > kMaxMemberNameField) return fail(filePath + ": the name is longer than 1023 bytes");
    if (entries_.size() >= std::size_t(kMaxMembers)) return fail("the archive already holds 32767 members");
    // dataEnd_ is 64-bit, so the sum can be compared before it is cut to the 32-bit offset and
    // size below.
    if (dataEnd_ + size > kMaxArchiveData) return fail(filePath + ": the archive would exceed 4 GiB");
    // Written where the directory will follow; the copy is only renamed over the archive once
    // the whole directory is written.
    if (std::fseek(temp_, long(dataEnd_), SEEK_SET) != 0) return fail("cannot write the temporary file");
    std::vector<std::uint8_t> block(kCopyBlock);
    std::uint64_t left = size;
    while (left > 0) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(left, block.size()));
        // Exactly the size found at opening is read: a file that has shrunk since then fails, and
        // bytes added to its end are left out.
        if (std::fread(block.data(), 1, n, file) != n) return fail("cannot read " + filePath + ": it changed while read");
        // XOR with the same key restores the data: with key 0x5A the byte 0x41 becomes 0x1B, and
        // again 0x41. Key 0 stores the bytes as they are.
        if (key != 0)
            for (std::size_t i = 0; i < n; ++i) block[i] ^= key;
        if (std::fwrite(block.data(), 1, n, temp_) != n) return fail("cannot write the temporary file");
        left -= n;
    }
    // A repeated name is noted but not refused; both members stay in the archive.
    if (std::find(keys_.begin(), keys_.end(), name) != keys_.end()) duplicates_.push_back(name);
    MemberEntry e;
    e.offset = std::uint32_t(dataEnd_);
    e.size = std::uint32_t(size);
    e.key = key;
    e.name = name;
    entries_.push_back(std::move(e));
    keys_.push_back(name);
    // Moved only after all the data is written and the entry recorded, so the next member starts
    // right behind this one.
    dataEnd_ += size;
    return 0;
}

int ArchiveWriter::addDirectory(const std::string& directoryPath, std::uint8_t key) {
    if (!temp_) return fail("no archive session");
    std::vector<FileId> ancestors;
    return addDirectoryEntries(directoryPath, key, ancestors);
}

int ArchiveWriter::addDirectoryEntries(const std::string& directoryPath, std::uint8_t key,
                                       std::vector<FileId>& ancestors) {
    DIR* dir = ::opendir(directoryPath.c_str());
    struct stat dirStat {};
    if (!dir || fstat(dirfd(dir), &dirStat) != 0) {
        const std::string why = std::strerror(errno);
        if (dir) ::closedir(dir);
        if (report_) std::fputs("Nie ma zadnych plikow w katalogu\n", report_);
        return fail("cannot list " + directoryPath + ": " + why);
    }
    const FileId self{std::uint64_t(dirStat.st_dev), std::uint64_t(dirStat.st_ino)};
    std::vector<std::string> names;
    // The leading dot rules out "." and ".." along with hidden files. Names are collected and the
    // folder closed before descending, so deep trees don't pile up open handles.
    while (const dirent* e = ::readdir(dir))
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());  // byte order: char_traits compares as unsigned

    // The list holds just the folders on the current path and is popped at the end, so a folder
    // reached from two siblings is packed twice while a loop is cut. The loop below leaves by
    // break, never by return, to keep push and pop paired.
    ancestors.push_back(self);
    int result = 0;
    for (const std::string& name : names) {
        const std::string path = joinPath(directoryPath, name);
        struct stat st {};
        // stat follows links, so a linked file is packed as its target and a dangling link ends
        // the walk with an error.
        if (::stat(path.c_str(), &st) != 0) {
            result = fail("cannot read " + path + ": " + std::strerror(errno));
            break;
        }
        const FileId id{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
        if (S_ISDIR(st.st_mode)) {
            // A link back to a folder being walked would never end.
            if (std::find(ancestors.begin(), ancestors.end(), id) != ancestors.end()) continue;
            if (report_) std::fprintf(report_, "Podkatalog: %s\n", path.c_str());
            result = addDirectoryEntries(path + "/", key, ancestors);
        } else if (S_ISREG(st.st_mode) && !isArchiveItself(id)) {
            result = addFile(path, key);
            if (result == 0 && report_) std::fprintf(report_, "Plik: %s - dodany\n", path.c_str());
        }
        if (result != 0) break;
    }
    ancestors.pop_back();
    return result;
}

int ArchiveWriter::commit() {
    if (!temp_) return fail("no archive session");
    // The directory is a 2-byte count, then for each member 11 bytes of head and the name with its
    // zero, then the 4-byte offset where the directory starts. One member of 100 bytes named
    // "A.BMP" takes 2 + 11 + 6 + 4 = 23 bytes at offset 100.
    std::vector<std::uint8_t> dir(2);
    le::put16(dir.data(), std::uint16_t(entries_.size()));
    for (const MemberEntry& e : entries_) {
        std::uint8_t head[11];
        le::put32(head, e.offset);
        le::put32(head + 4, e.size);
        head[8] = e.key;
        le::put16(head + 9, std::uint16_t(e.name.size() + 1));
        dir.insert(dir.end(), head, head + sizeof head);
        dir.insert(dir.end(), e.name.begin(), e.name.end());
        dir.push_back(0);
    }
    std::uint8_t trailer[4];
    le::put32(trailer, std::uint32_t(dataEnd_));
    dir.insert(dir.end(), trailer, trailer + 4);

    // The chain stops at the first failure. The stream is flushed before fsync, so the data is
    // handed to the disk before the rename makes it the archive.
    bool ok = std::fseek(temp_, long(dataEnd_), SEEK_SET) == 0 &&
              std::fwrite(dir.data(), 1, dir.size(), temp_) == dir.size() && std::fflush(temp_) == 0 &&
              fsync(fileno(temp_)) == 0;
    // fclose stands first so that it runs even when a write has failed; its own failure counts
    // too.
    ok = std::fclose(temp_) == 0 && ok;
    temp_ = nullptr;
    if (!ok) {
        discard();
        return fail("cannot write the temporary file");
    }
    if (std::rename(tempPath_.c_str(), archivePath_.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        discard();
        return fail("cannot replace " + archivePath_ + ": " + why);
    }
    // The temporary name no longer exists after the rename, so it is cleared before discard, which
    // would try to unlink it. Further adds need a new begin.
    tempPath_.clear();
    discard();
    return 0;
}

}  // namespace zk::app
