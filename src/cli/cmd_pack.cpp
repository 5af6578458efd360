// zelkora-cli pack: adds files and folders to a data archive.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/archive_writer.h"
#include "cli/command.h"

namespace zk::cli {
namespace {

int run(const Command& self, std::vector<std::string> args) {
    const ParsedArgs p = parseArgs(args, {}, {"--key"});
    if (!p.error.empty()) return usage(self, p.error);
    // The archive and at least one path to add are required.
    if (p.positional.size() < 2) return usage(self);
    long key = 0;
    // The range test keeps the later cast to one byte from wrapping: 256 would otherwise turn into
    // key 0 unnoticed. A missing --key leaves key at 0.
    if (auto k = p.value("--key"); k && (!parseInt(*k, key) || key < 0 || key > 255))
        return usage(self, "bad --key " + *k + " (0..255)");
    const std::string& archive = p.positional[0];

    // Everything goes into one temporary copy, renamed over the archive at the end: a failure
    // anywhere leaves the archive as it was.
    app::ArchiveWriter writer(stdout);
    if (writer.begin(archive) != 0) return fail("cannot pack " + archive, writer.error());
    for (std::size_t i = 1; i < p.positional.size(); ++i) {
        const std::string& path = p.positional[i];
        struct stat st {};
        // stat follows symbolic links, so a link to a folder is packed as a folder. A path that
        // cannot be examined ends the whole run before commit, even if earlier paths were added.
        if (::stat(path.c_str(), &st) != 0) return fail("cannot add " + path, std::strerror(errno));
        if (S_ISDIR(st.st_mode)) {
            if (writer.addDirectory(path, std::uint8_t(key)) != 0) return fail("cannot add " + path, writer.error());
        } else {
            if (writer.addFile(path, std::uint8_t(key)) != 0) return fail("cannot add " + path, writer.error());
            // Reports just the files named on the command line. For folders no line is printed
            // here; the writer was given stdout at construction.
            std::printf("Plik: %s - dodany\n", path.c_str());
        }
    }
    // Duplicates are a warning and not a failure: the members are still committed and the exit
    // status is unaffected. The text goes to stderr, which keeps stdout to the list of added
    // files.
    for (const std::string& name : writer.duplicates())
        std::fprintf(stderr, "zelkora-cli: warning: %s was already in %s; the earlier member is the one read\n",
                     name.c_str(), archive.c_str());
    if (writer.commit() != 0) return fail("cannot pack " + archive, writer.error());
    // The archive has already been replaced by now, so a failure status from here concerns the
    // printed report alone.
    if (std::fflush(stdout) != 0) return fail("cannot write to standard output", std::strerror(errno));
    return 0;
}

const Registration registration({
    "pack",
    "pack ARCHIVE PATH... [--key K]",
    "Adds each file, and each file of each folder (recursively, entries in byte order of their\n"
    "names, names beginning with a dot skipped), to ARCHIVE, creating it when absent. Every\n"
    "member is scrambled with key K (0..255, default 0). Member names are the paths as given,\n"
    "upper-cased, with '/' written as '\\' (data/script.txt becomes DATA\\SCRIPT.TXT).\n"
    "Prints \"Plik: PATH - dodany\" per file and \"Podkatalog: PATH\" per subfolder.\n"
    "Members are appended: a name already in the archive keeps its earlier member, which is the\n"
    "one read (a warning says so). The archive is replaced only when everything was added.",
    run,
});

}  // namespace
}  // namespace zk::cli
