#pragma once
// The packed data archive ("Zelkora.dat"): mounting archives for dataOpen and the table of
// mounted ones.
//
// Layout, all integers little-endian: the members' bytes one after another (each stored XOR its
// key), then the directory at the directory offset — a signed 16-bit member count and one entry
// per member (offset u32, size u32, key u8, name length u16 counting the terminating zero, the
// upper-cased name) — and last the 32-bit directory offset.
//
// Mounting checks the directory: an archive whose directory or a member lies outside the file,
// or whose entries declare impossible name lengths, is refused as a whole (it reads as a missing
// archive). Nothing is allocated beyond what the file's own size allows.
//
// User-interface thread only (and the single thread of a tool).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/data_file.h"

namespace zk::app {

// Longest name field of a directory entry, terminating zero included.
inline constexpr std::size_t kMaxMemberNameField = 1024;
inline constexpr int kMaxMembers = 32767;

// Why an archive was refused.
enum class ArchiveProblem {
    kNone,
    kCannotOpen,
    kNotRegularFile,
    kTooShort,
    kDirectoryOutside,
    kDirectoryTooLarge,
    kBadMemberCount,
    kDirectoryTruncated,
    kBadNameLength,
    kUnterminatedName,
    kMemberOutside,
    kTrailingBytes,
    kReadFailed,
};
const char* describeArchiveProblem(ArchiveProblem problem);

// One directory entry as read from an archive.
struct MemberEntry {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::uint8_t key = 0;
    std::string name;  // without its terminating zero
};

// The directory of an archive, checked as mountArchive checks it.
struct ArchiveDirectory {
    std::uint32_t directoryOffset = 0;
    std::vector<MemberEntry> members;
};
ArchiveProblem readArchiveDirectory(std::FILE* file, ArchiveDirectory& out);
ArchiveProblem readArchiveDirectory(const std::string& path, ArchiveDirectory& out);

// A mounted archive: its path, the one read handle its members share and the member records.
class DataArchive {
public:
    DataArchive(std::string path, std::FILE* handle, const ArchiveDirectory& directory);
    ~DataArchive();
    DataArchive(const DataArchive&) = delete;
    DataArchive& operator=(const DataArchive&) = delete;

    const std::string& path() const { return path_; }
    // The upper-cased path that unmountArchive compares with.
    const std::string& key() const { return key_; }
    std::vector<DataFile>& members() { return members_; }
    const std::vector<DataFile>& members() const { return members_; }
    // The first member whose name matches (upper-cased, '/' and '\' equivalent), or none.
    DataFile* find(const std::string& memberKey);

private:
    std::string path_;
    std::string key_;
    std::FILE* handle_;
    std::vector<DataFile> members_;
    std::vector<std::string> memberKeys_;
};

// Opens the archive, checks its directory and appends it to the table. Returns the sum of the
// members' sizes (capped at INT32_MAX); 0 when the file cannot be opened or is refused (nothing
// is registered then; `problem` says why); -1 when the table cannot grow.
std::int32_t mountArchive(const std::string& path, ArchiveProblem* problem = nullptr);
// Removes the first mounted archive whose upper-cased path equals path upper-cased, closing its
// handles; its DataFiles are gone with it. 0, or -1 when none matches.
int unmountArchive(const std::string& path);
void unmountAllArchives();
// The first mounted archive of that path (compared as unmountArchive does), or none.
DataArchive* findArchive(const std::string& path);
// The first member of any mounted archive matching `name` (archives in mounting order), or none.
// Unlike dataOpen it neither rewinds the member nor looks at the data folder. `archive`, when
// given, receives the archive the member belongs to.
DataFile* findMember(const std::string& name, DataArchive** archive = nullptr);

// The builder's operations, each one session of an ArchiveWriter (archive_writer.h): the archive
// is replaced only when everything was added. archiveAddFile adds one file with `key` (0 or -1);
// archiveAddDirectory adds a folder's files with key 0, reporting each on standard output.
int archiveAddFile(const std::string& archivePath, const std::string& filePath, std::uint8_t key);
int archiveAddDirectory(const std::string& archivePath, const std::string& directoryPath);

}  // namespace zk::app
