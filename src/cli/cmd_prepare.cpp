// zelkora-cli prepare: loads a WAV file as a key's sound and writes the prepared sound.
#include "base/result_code.h"
#include "cli/command.h"
#include "cli/prepared_sound.h"
#include "engine/sound_engine.h"
#include "engine/wav_writer.h"

namespace zk::cli {
namespace {

int run(const Command& self, std::vector<std::string> args) {
    const ParsedArgs p = parseArgs(args, {"--fit"}, {"--storage", "--sync-ms", "--pitch"});
    if (!p.error.empty()) return usage(self, p.error);
    if (p.positional.size() != 2) return usage(self);
    PrepareOptions options;
    // An empty string means the options were good; anything else is the message to show with the
    // usage line.
    if (const std::string problem = readPrepareOptions(p, options); !problem.empty()) return usage(self, problem);

    const std::string& in = p.positional[0];
    const std::string& out = p.positional[1];
    std::unique_ptr<engine::SoundEngine> engine;
    std::string what;
    // On failure, what holds the text describing the step that failed, and the code supplies the
    // reason after it.
    if (const int code = loadPrepared(options, in, engine, what); code != kOk) return fail(what, code);
    // The sound is in slot 0. This is a reference into the engine, so engine must stay alive as
    // long as w is used.
    engine::SlotWave& w = *engine->wave(0);
    // The write comes before restoreStored, so that the file gets the prepared samples. Its code
    // is kept and tested afterwards, which lets the restore run whether or not the write
    // succeeded.
    const int code = engine::writeWavFile(out, w.format(), w.data(), w.dataBytes());
    w.restoreStored();
    if (code != kOk) return fail("cannot write " + out, code);
    return 0;
}

const Registration registration({
    "prepare",
    "prepare IN.wav OUT.wav [--storage RATE:BITS] [--sync-ms P [--fit]] [--pitch N]",
    "Loads IN as a key's sound is loaded (converted to the storage format) and prepares it:\n"
    "pitch shift by N semitones (-12..12) and, with --sync-ms, a synchronised sound of sync\n"
    "period P ms (padded to whole periods, or time-stretched to the period with --fit).\n"
    "Writes the prepared sound as a PCM WAV file at the storage format.",
    run,
});

}  // namespace
}  // namespace zk::cli
