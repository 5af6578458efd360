// zelkora-cli prepare: loads a WAV file as a key's sound and writes the prepared sound.
#include "base/result_code.h"
#include "cli/command.h"
#include "engine/sound_engine.h"
#include "engine/wav_writer.h"

namespace zk::cli {
namespace {

int run(const Command& self, std::vector<std::string> args) {
    const ParsedArgs p = parseArgs(args, {"--fit"}, {"--storage", "--sync-ms", "--pitch"});
    if (!p.error.empty()) return usage(self, p.error);
    if (p.positional.size() != 2) return usage(self);
    StorageFormat storage;
    if (auto s = p.value("--storage"); s && !parseStorage(*s, storage)) return usage(self, "bad --storage " + *s);
    double syncMs = 0.0;
    const auto sync = p.value("--sync-ms");
    if (sync && (!parseDouble(*sync, syncMs) || !(syncMs > 0.0) || syncMs > 3.6e6))
        return usage(self, "--sync-ms needs a period in ms (0 < P <= 3600000)");
    if (p.has("--fit") && !sync) return usage(self, "--fit needs --sync-ms");
    long pitch = 0;
    if (auto s = p.value("--pitch"); s && (!parseInt(*s, pitch) || pitch < -12 || pitch > 12))
        return usage(self, "--pitch needs a whole number of semitones from -12 to 12");

    auto engine = makeEngine(storage);
    if (sync) engine->setTimeFactor(1.0 / syncMs);
    const std::string& in = p.positional[0];
    const std::string& out = p.positional[1];
    if (const int code = engine->createWave(0, in.c_str(), bool(sync), false, p.has("--fit"), int(pitch));
        code != kOk)
        return fail("cannot load " + in, code);
    engine::SlotWave& w = *engine->wave(0);
    if (const int code = w.convertStored(); code != kOk) return fail("cannot prepare " + in, code);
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
