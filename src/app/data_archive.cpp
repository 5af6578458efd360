/*
 * Reads the directory at the end of a packed archive, checks it, and keeps a process-wide list of
 * mounted archives for lookup by name. Mounting opens the file, follows the trailer to the
 * directory, parses the entries and hands the open handle to a new DataArchive, which closes it on
 * destruction. Lookups walk the list in mounting order and compare normalised names, so an earlier
 * archive hides a same-named member of a later one. Unmounting destroys the archive and with it
 * the DataFile records callers may still point to.
 */
#include "app/data_archive.h"

#include <sys/stat.h>

#include <climits>
#include <memory>
#include <string>

#include "app/archive_writer.h"
#include "app/member_name.h"
#include "base/byte_order.h"

namespace zk::app {
namespace {

constexpr std::size_t kTrailer = 4;
constexpr std::size_t kCount = 2;
constexpr std::size_t kEntryHead = 11;  // offset, size, key, name length
// The largest directory the format can hold; a file claiming more is refused before anything
// is allocated for it.
constexpr std::uint64_t kMaxDirectory = kCount + std::uint64_t(kMaxMembers) * (kEntryHead + kMaxMemberNameField);

// Holding archives by pointer keeps their addresses, and those of their members, unchanged when
// the list grows or an earlier archive is erased.
std::vector<std::unique_ptr<DataArchive>>& table() {
    static std::vector<std::unique_ptr<DataArchive>> archives;
    return archives;
}

// Offsets above LONG_MAX are refused before the cast, which could otherwise turn them negative. A
// short read counts as a failure, so on kNone the whole buffer is filled.
ArchiveProblem readAt(std::FILE* file, std::uint64_t at, void* out, std::size_t bytes) {
    if (at > std::uint64_t(LONG_MAX) || std::fseek(file, long(at), SEEK_SET) != 0) return ArchiveProblem::kReadFailed;
    return std::fread(out, 1, bytes, file) == bytes ? ArchiveProblem::kNone : ArchiveProblem::kReadFailed;
}

// Parses the entries of a directory already read into memory and checked to fit the file.
ArchiveProblem parseEntries(const std::vector<std::uint8_t>& dir, ArchiveDirectory& out) {
    const int count = le::i16(dir.data());
    if (count < 0) return ArchiveProblem::kBadMemberCount;
    std::size_t at = kCount;
    out.members.clear();
    out.members.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        if (dir.size() - at < kEntryHead) return ArchiveProblem::kDirectoryTruncated;
        MemberEntry e;
        e.offset = le::u32(&dir[at]);
        e.size = le::u32(&dir[at + 4]);
        e.key = dir[at + 8];
        const std::size_t nameLength = le::u16(&dir[at + 9]);
        at += kEntryHead;
        // Rejecting a zero length here also keeps name[nameLength - 1] below from indexing before
        // the name.
        if (nameLength == 0 || nameLength > kMaxMemberNameField) return ArchiveProblem::kBadNameLength;
        if (dir.size() - at < nameLength) return ArchiveProblem::kDirectoryTruncated;
        const auto* name = reinterpret_cast<const char*>(&dir[at]);
        // The name's one zero byte is its last: anything else is not a name this format writes.
        if (name[nameLength - 1] != '\0' || std::char_traits<char>::length(name) != nameLength - 1)
            return ArchiveProblem::kUnterminatedName;
        e.name.assign(name, nameLength - 1);
        at += nameLength;
        // The sum is taken in 64 bits: offset 0xFFFFFFFF with size 2 would wrap to 1 in 32 bits
        // and pass. Members must end at or before the directory, though they may overlap each
        // other.
        if (std::uint64_t(e.offset) + e.size > out.directoryOffset) return ArchiveProblem::kMemberOutside;
        out.members.push_back(std::move(e));
    }
    return at == dir.size() ? ArchiveProblem::kNone : ArchiveProblem::kTrailingBytes;
}

}  // namespace

const char* describeArchiveProblem(ArchiveProblem problem) {
    switch (problem) {
        case ArchiveProblem::kNone: return "no problem";
        case ArchiveProblem::kCannotOpen: return "the file cannot be opened";
        case ArchiveProblem::kNotRegularFile: return "not a regular file";
        case ArchiveProblem::kTooShort: return "too short to be an archive";
        case ArchiveProblem::kDirectoryOutside: return "the directory offset points outside the file";
        case ArchiveProblem::kDirectoryTooLarge: return "the directory is larger than any archive's";
        case ArchiveProblem::kBadMemberCount: return "the member count is negative";
        case ArchiveProblem::kDirectoryTruncated: return "the directory ends inside an entry";
        case ArchiveProblem::kBadNameLength: return "an entry declares an impossible name length";
        case ArchiveProblem::kUnterminatedName: return "an entry's name is not zero-terminated";
        case ArchiveProblem::kMemberOutside: return "an entry points outside the members' data";
        case ArchiveProblem::kTrailingBytes: return "the directory holds bytes after its last entry";
        case ArchiveProblem::kReadFailed: return "reading the file failed";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "damaged archive";
}

ArchiveProblem readArchiveDirectory(std::FILE* file, ArchiveDirectory& out) {
    struct stat st {};
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return ArchiveProblem::kNotRegularFile;
    const std::uint64_t fileSize = std::uint64_t(st.st_size);
    // This minimum also keeps fileSize - kTrailer from wrapping. Six zero bytes are the smallest
    // valid archive: directory offset 0, count 0.
    if (fileSize < kCount + kTrailer) return ArchiveProblem::kTooShort;
    std::uint8_t trailer[kTrailer];
    if (auto p = readAt(file, fileSize - kTrailer, trailer, kTrailer); p != ArchiveProblem::kNone) return p;
    out.directoryOffset = le::u32(trailer);
    const std::uint64_t end = fileSize - kTrailer;
    // Leaves room for the count, so dirBytes is at least 2 and the subtraction below cannot go
    // negative.
    if (std::uint64_t(out.directoryOffset) + kCount > end) return ArchiveProblem::kDirectoryOutside;
    const std::uint64_t dirBytes = end - out.directoryOffset;
    if (dirBytes > kMaxDirectory) return ArchiveProblem::kDirectoryTooLarge;
    std::vector<std::uint8_t> dir(static_cast<std::size_t>(dirBytes));
    if (auto p = readAt(file, out.directoryOffset, dir.data(), dir.size()); p != ArchiveProblem::kNone) return p;
    return parseEntries(dir, out);
}

ArchiveProblem readArchiveDirectory(const std::string& path, ArchiveDirectory& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return ArchiveProblem::kCannotOpen;
    const ArchiveProblem p = readArchiveDirectory(file, out);
    std::fclose(file);
    return p;
}

// key_ is built from path_ after the move, which relies on path_ being declared before it.
// Ownership of the handle passes only once construction succeeds; if it throws, the destructor
// does not run and the caller still has to close the file.
DataArchive::DataArchive(std::string path, std::FILE* handle, const ArchiveDirectory& directory)
    : path_(std::move(path)), key_(upperAscii(path_)), handle_(handle) {
    members_.reserve(directory.members.size());
    // members_ and memberKeys_ run in parallel: find() uses an index from one to pick from the
    // other, so both must be filled together.
    memberKeys_.reserve(directory.members.size());
    for (const MemberEntry& e : directory.members) {
        members_.emplace_back(e.name, e.offset, e.size, e.key, handle_);
        memberKeys_.push_back(memberKey(e.name));
    }
}

DataArchive::~DataArchive() {
    members_.clear();  // closes the members' own handles first
    if (handle_) std::fclose(handle_);
}

// Expects a key already normalised by memberKey(). The scan runs in directory order, so of two
// equal names the earlier is returned.
DataFile* DataArchive::find(const std::string& key) {
    for (std::size_t i = 0; i < memberKeys_.size(); ++i)
        if (memberKeys_[i] == key) return &members_[i];
    return nullptr;
}

// A return of 0 can also mean a mounted archive whose members hold no bytes; `problem` is kNone in
// that case.
std::int32_t mountArchive(const std::string& path, ArchiveProblem* problem) {
    ArchiveProblem local = ArchiveProblem::kNone;
    ArchiveProblem& p = problem ? *problem : local;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        p = ArchiveProblem::kCannotOpen;
        return 0;
    }
    std::unique_ptr<DataArchive> archive;
    try {
        ArchiveDirectory directory;
        p = readArchiveDirectory(file, directory);
        if (p != ArchiveProblem::kNone) {
            std::fclose(file);
            return 0;
        }
        archive = std::make_unique<DataArchive>(path, file, directory);
        // Clearing the pointer stops the catch block from closing the handle a second time: if
        // push_back throws, `archive` still owns the object and its destructor closes the file.
        file = nullptr;  // the archive owns it now
        table().push_back(std::move(archive));
    } catch (...) {
        if (file) std::fclose(file);
        return -1;
    }
    // Summed in 64 bits, which 32767 members of just under 4 GiB cannot overflow, and capped
    // afterwards.
    std::uint64_t total = 0;
    for (const DataFile& m : table().back()->members()) total += m.size();
    return total > std::uint64_t(INT32_MAX) ? INT32_MAX : std::int32_t(total);
}

int unmountArchive(const std::string& path) {
    auto& archives = table();
    const std::string key = upperAscii(path);
    for (auto it = archives.begin(); it != archives.end(); ++it) {
        if ((*it)->key() == key) {
            // Erasing invalidates the iterator, hence the immediate return. If a path was mounted
            // twice, the later mount stays.
            archives.erase(it);
            return 0;
        }
    }
    return -1;
}

void unmountAllArchives() { table().clear(); }

DataArchive* findArchive(const std::string& path) {
    const std::string key = upperAscii(path);
    for (auto& a : table())
        if (a->key() == key) return a.get();
    return nullptr;
}

// `archive` is written only on a match and otherwise keeps the caller's value.
DataFile* findMember(const std::string& name, DataArchive** archive) {
    if (table().empty()) return nullptr;
    const std::string key = memberKey(name);
    for (auto& a : table()) {
        if (DataFile* f = a->find(key)) {
            if (archive) *archive = a.get();
            return f;
        }
    }
    return nullptr;
}

int archiveAddFile(const std::string& archivePath, const std::string& filePath, std::uint8_t key) {
    ArchiveWriter writer(nullptr);
    // Returning before commit() leaves the session to the writer's destructor, which discards it.
    if (writer.begin(archivePath) != 0 || writer.addFile(filePath, key) != 0) return -1;
    return writer.commit();
}

int archiveAddDirectory(const std::string& archivePath, const std::string& directoryPath) {
    ArchiveWriter writer(stdout);
    // Key 0 stores the bytes unchanged, since XOR with 0 has no effect.
    if (writer.begin(archivePath) != 0 || writer.addDirectory(directoryPath, 0) != 0) return -1;
    return writer.commit();
}

}  // namespace zk::app
