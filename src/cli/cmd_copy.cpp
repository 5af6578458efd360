// zelkora-cli copy: loads a song and saves it again.
#include "base/result_code.h"
#include "cli/command.h"
#include "engine/sound_engine.h"

namespace zk::cli {
namespace {

// Loads a song into a new engine and saves it from there, so OUT is written from the engine's
// state and not copied byte for byte. The arguments are checked before the engine is made, since
// it is built with the storage format. The first step that fails ends the command with its code.
int run(const Command& self, std::vector<std::string> args) {
    const ParsedArgs p = parseArgs(args, {"--embed-samples", "--write-wavs"}, {"--storage"});
    if (!p.error.empty()) return usage(self, p.error);
    if (p.positional.size() != 2) return usage(self);
    StorageFormat storage;
    if (auto s = p.value("--storage"); s && !parseStorage(*s, storage)) return usage(self, "bad --storage " + *s);
    auto engine = makeEngine(storage);
    const std::string& in = p.positional[0];
    const std::string& out = p.positional[1];
    // A failed load returns before saveSong is called, so OUT is not written then.
    if (const int code = engine->loadSong(in); code != kOk) return fail("cannot load " + in, code);
    if (const int code = engine->saveSong(out, p.has("--embed-samples"), p.has("--write-wavs")); code != kOk)
        return fail("cannot save " + out, code);
    return 0;
}

const Registration registration({
    "copy",
    "copy IN.zks OUT.zks [--embed-samples] [--write-wavs] [--storage RATE:BITS]",
    "Loads IN and saves it as OUT. --embed-samples stores the samples inside the song file;\n"
    "--write-wavs writes each sample as a WAV file beside OUT (its last path component).",
    run,
});

}  // namespace
}  // namespace zk::cli
