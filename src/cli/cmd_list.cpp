// zelkora-cli list: the members of a data archive.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/data_archive.h"
#include "cli/command.h"

namespace zk::cli {
namespace {

int run(const Command& self, std::vector<std::string> args) {
    const ParsedArgs p = parseArgs(args, {}, {});
    if (!p.error.empty()) return usage(self, p.error);
    if (p.positional.size() != 1) return usage(self);
    const std::string& path = p.positional[0];
    // Failures arrive by two routes: a negative return means out of memory, and any other trouble
    // is left in problem. Both must be ruled out before findArchive's result is dereferenced
    // below.
    app::ArchiveProblem problem = app::ArchiveProblem::kNone;
    if (app::mountArchive(path, &problem) < 0) return fail("cannot read " + path, "out of memory");
    if (problem != app::ArchiveProblem::kNone)
        return fail("cannot read " + path, app::describeArchiveProblem(problem));
    for (const app::DataFile& m : app::findArchive(path)->members())
        std::printf("%s\t%u\t%u\n", m.name().c_str(), unsigned(m.size()), unsigned(m.key()));
    // Unmounting waits until the loop is done, because the members are read from the mounted
    // archive.
    app::unmountArchive(path);
    // printf only fills a buffer, so a full disk or closed pipe may not show until this flush.
    if (std::fflush(stdout) != 0) return fail("cannot write to standard output", std::strerror(errno));
    return 0;
}

const Registration registration({
    "list",
    "list ARCHIVE",
    "One line per member of the data archive, in directory order: NAME<TAB>SIZE<TAB>KEY.",
    run,
});

}  // namespace
}  // namespace zk::cli
