#pragma once
// ArchiveWriter: the building side of the data archive, for the tool that makes archives (the
// running program never writes one).
//
// A session works on a temporary copy beside the archive and renames it over the archive only
// in commit(), so a failure at any point leaves the previous archive as it was. The result is
// the layout the format's own builder gives: each new member where the old directory stood,
// then the whole directory (old entries unchanged, new ones after them) and the trailer.
//
// Single-threaded: one session per object.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/data_archive.h"

namespace zk::app {

class ArchiveWriter {
public:
    // `report` receives the builder's progress lines ("Plik: ... - dodany"); none to keep quiet.
    explicit ArchiveWriter(std::FILE* report = stdout);
    ~ArchiveWriter();  // an uncommitted session is discarded
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // Starts a session: an existing archive's members and directory are carried over; a missing
    // one starts empty. -1 when the archive is damaged or unreadable (it is left untouched) or
    // no temporary file can be made beside it.
    int begin(const std::string& archivePath);
    // Adds a file, scrambled with `key`, under its path upper-cased with '/' written as '\'.
    // -1 when it is the archive itself, cannot be read, is not a regular file, or the archive
    // would exceed the format's limits (32767 members, 4 GiB, names of 1023 bytes).
    int addFile(const std::string& filePath, std::uint8_t key);
    // Adds every file below the directory, entries in byte order of their names, names
    // beginning with a dot skipped, reporting "Plik: %s - dodany" per file and "Podkatalog: %s"
    // per subdirectory. A directory that cannot be listed reports "Nie ma zadnych plikow w
    // katalogu" and gives -1.
    int addDirectory(const std::string& directoryPath, std::uint8_t key);
    // Writes the directory and trailer and renames the copy over the archive. 0 or -1.
    int commit();

    // What went wrong in the last call that gave -1.
    const std::string& error() const { return error_; }
    // Names added in this session that an earlier member already has (the earlier one is what
    // dataOpen finds).
    const std::vector<std::string>& duplicates() const { return duplicates_; }

private:
    int fail(std::string message);
    struct FileId {
        std::uint64_t device = 0, inode = 0;
        bool operator==(const FileId&) const = default;
    };
    bool isArchiveItself(const FileId& id) const;
    int addOpenedFile(std::FILE* file, std::uint64_t size, const std::string& filePath, std::uint8_t key);
    int addDirectoryEntries(const std::string& directoryPath, std::uint8_t key, std::vector<FileId>& ancestors);
    int copyExistingData(std::FILE* from, std::uint32_t bytes);
    void discard();

    std::FILE* report_;
    std::string archivePath_;
    std::string tempPath_;
    std::FILE* temp_ = nullptr;
    std::vector<MemberEntry> entries_;
    std::vector<std::string> keys_;  // the entries' names as compared
    std::uint64_t dataEnd_ = 0;
    bool archiveExists_ = false;
    FileId archiveId_, tempId_;
    std::string error_;
    std::vector<std::string> duplicates_;
};

}  // namespace zk::app
