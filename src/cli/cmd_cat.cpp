// zelkora-cli cat: one member of a data archive, descrambled, on standard output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/data_archive.h"
#include "app/data_file.h"
#include "cli/command.h"

namespace zk::cli {
namespace {

// Copies one archive member to standard output in blocks of up to 65536 bytes. The archive is
// mounted first, the name is then looked up among its members, and only after that is the member
// opened and read. The member is closed before its archive is unmounted. Wrong arguments end in
// the usage text, later failures in a message naming the archive or the output.
int run(const Command& self, std::vector<std::string> args) {
    const ParsedArgs p = parseArgs(args, {}, {});
    if (!p.error.empty()) return usage(self, p.error);
    if (p.positional.size() != 2) return usage(self);
    const std::string& path = p.positional[0];
    const std::string& name = p.positional[1];
    app::ArchiveProblem problem = app::ArchiveProblem::kNone;
    if (app::mountArchive(path, &problem) < 0) return fail("cannot read " + path, "out of memory");
    if (problem != app::ArchiveProblem::kNone)
        return fail("cannot read " + path, app::describeArchiveProblem(problem));
    // Only members count here: dataOpen alone would fall back to a file of the data folder.
    if (!app::findMember(name)) return fail("cannot find " + name + " in " + path, "no such member");
    app::DataFile* f = app::dataOpen(name, "rb");
    std::vector<char> block(1 << 16);
    while (const std::size_t n = app::dataRead(block.data(), 1, block.size(), f)) {
        // A short write only leaves the loop, so the member and the archive are still released
        // before the error is reported below.
        if (std::fwrite(block.data(), 1, n, stdout) != n) break;
    }
    app::dataClose(f);
    app::unmountArchive(path);
    // Flushing here brings out errors on bytes still buffered, which would otherwise end in result
    // 0.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return fail("cannot write to standard output", std::strerror(errno));
    return 0;
}

const Registration registration({
    "cat",
    "cat ARCHIVE NAME",
    "Writes the member NAME of the data archive, descrambled, to standard output. NAME is\n"
    "matched as the program matches it: upper-cased, with '/' and '\\' equivalent.",
    run,
});

}  // namespace
}  // namespace zk::cli
