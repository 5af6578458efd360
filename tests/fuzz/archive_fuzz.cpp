// libFuzzer: arbitrary bytes are mounted as a data archive and every member is read through
// every operation; then a file is appended to them, and when that succeeds the new member must
// read back exactly.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/archive_writer.h"
#include "app/data_archive.h"
#include "app/data_file.h"

namespace {

using namespace zk::app;

const std::string& scratch(const char* what) {
    static const std::string base = [] {
        struct stat st {};
        // Memory-backed when there is such a folder: every input is written and renamed.
        const char* dir = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
        return std::string(dir) + "/zk-archive-fuzz-" + std::to_string(getpid());
    }();
    static std::string archive = base + ".dat", payload = base + ".txt";
    static const bool cleanup = std::atexit([] {
        ::unlink(archive.c_str());
        ::unlink(payload.c_str());
    }) == 0;
    (void)cleanup;
    return what[0] == 'a' ? archive : payload;
}

void check(bool ok) {
    if (!ok) std::abort();
}

void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    check(f != nullptr);
    if (size) check(std::fwrite(data, 1, size, f) == size);
    std::fclose(f);
}

// Reads one member by block, by line and by byte; no read may give more than the member holds.
void readEverything(DataFile* f) {
    const std::size_t size = f->size();
    f->rewind();
    check(dataSeek(f, 0, SEEK_END) == 0 && dataTell(f) == long(size));
    dataSeek(f, 0, SEEK_SET);
    std::vector<std::uint8_t> block(size + 16);
    check(dataRead(block.data(), 1, block.size(), f) <= size);

    f->rewind();
    char line[7];
    std::size_t lines = 0;
    while (dataGets(line, sizeof line, f)) check(++lines <= size);  // each line takes a byte

    f->rewind();
    std::size_t bytes = 0;
    while (dataGetc(f) != -1) check(++bytes <= size);
    check(bytes == size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& archive = scratch("archive");
    const std::string& payload = scratch("payload");
    writeBytes(archive, data, size);

    mountArchive(archive);
    if (DataArchive* a = findArchive(archive)) {
        for (DataFile& m : a->members()) readEverything(&m);
        if (!a->members().empty()) readEverything(dataOpen(a->members().front().name(), "rt"));
    }
    unmountAllArchives();

    static const std::uint8_t kPayload[] = "payload line\nsecond";
    writeBytes(payload, kPayload, sizeof kPayload - 1);
    ArchiveWriter writer(nullptr);
    if (writer.begin(archive) == 0 && writer.addFile(payload, 0x5A) == 0 && writer.commit() == 0) {
        check(mountArchive(archive) >= std::int32_t(sizeof kPayload - 1));
        DataArchive* a = findArchive(archive);
        check(a != nullptr && !a->members().empty());
        DataFile& added = a->members().back();
        added.rewind();
        std::uint8_t back[sizeof kPayload] = {};
        check(dataRead(back, 1, sizeof back, &added) == sizeof kPayload - 1);
        for (std::size_t i = 0; i + 1 < sizeof kPayload; ++i) check(back[i] == kPayload[i]);
        unmountAllArchives();
    }
    return 0;
}
