// zelkora-cli spectrum: prepares a WAV file as a key's sound and prints its spectrum table.
#include <cstdio>

#include "base/result_code.h"
#include "cli/command.h"
#include "cli/prepared_sound.h"
#include "engine/sound_engine.h"
#include "wave/analysis_choice.h"
#include "wave/cpu_info.h"

namespace zk::cli {
namespace {

// The analysis --mode names, or the one processor detection picks.
wave::AnalysisChoice analysisFor(long mode) {
    // A negative mode stands for no --mode given, since run() rejects negative values typed by the
    // user.
    if (mode < 0) {
        wave::CpuInfo cpu;
        wave::detectProcessor(cpu);  // cpuType stays 0 when the processor cannot be identified
        return wave::chooseAnalysis(cpu.cpuType, true);
    }
    wave::AnalysisChoice c;
    // The cast relies on run() having limited mode to 0..2. Only the FFT needs an entry point; for
    // the two correlations entry keeps its default.
    c.mode = wave::SpectrumMode(mode);
    if (c.mode == wave::SpectrumMode::kFft) c.entry = wave::fftwFftEntry();
    return c;
}

// One CSV line per 20 ms row; false when stdout could not take it.
bool printTable(const wave::SpectrumTable& t) {
    // The header names eight bands, while the rows print as many values as the table holds, so
    // both must change together. frameLevels is read with the row's index and needs an entry for
    // every spectrum row.
    std::printf("row,b0,b1,b2,b3,b4,b5,b6,b7,level\n");
    for (std::size_t r = 0; r < t.spectrum.size(); ++r) {
        std::printf("%zu", r);
        for (const float v : t.spectrum[r]) std::printf(",%.6f", double(v));
        std::printf(",%d\n", int(t.frameLevels[r]));
    }
    // Both tests are needed: the flush reports a failure of the last buffered part, and ferror
    // remembers one from an earlier printf even if this flush succeeds.
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

int run(const Command& self, std::vector<std::string> args) {
    const ParsedArgs p = parseArgs(args, {"--fit"}, {"--storage", "--sync-ms", "--pitch", "--mode"});
    if (!p.error.empty()) return usage(self, p.error);
    if (p.positional.size() != 1) return usage(self);
    PrepareOptions options;
    if (const std::string problem = readPrepareOptions(p, options); !problem.empty()) return usage(self, problem);
    // -1 survives only when --mode is absent; an explicit -1 fails the range test below.
    long mode = -1;
    if (auto s = p.value("--mode"); s && (!parseInt(*s, mode) || mode < 0 || mode > 2))
        return usage(self, "--mode needs 0, 1 or 2");

    const wave::AnalysisChoice analysis = analysisFor(mode);
    // The choice is made once and applied before the sound is loaded. The same mode and entry are
    // passed to analyseSpectrum below, so the two cannot disagree.
    wave::applyAnalysisChoice(analysis);
    const std::string& in = p.positional[0];
    std::unique_ptr<engine::SoundEngine> engine;
    std::string what;
    if (const int code = loadPrepared(options, in, engine, what); code != kOk) return fail(what, code);
    engine::SlotWave& w = *engine->wave(0);
    wave::SpectrumTable table;
    // The analysis must see the prepared sound, so it runs before restoreStored. The code is
    // tested after the restore, which therefore happens on failure too; the table is a separate
    // object and is printed later.
    const int code = wave::analyseSpectrum(w.sound(), analysis.mode, analysis.entry, table);
    w.restoreStored();
    if (code != kOk) return fail("cannot analyse " + in, code);
    if (!printTable(table)) return fail("cannot write the table", "standard output failed");
    return 0;
}

const Registration registration({
    "spectrum",
    "spectrum IN.wav [--storage RATE:BITS] [--sync-ms P [--fit]] [--pitch N] [--mode 0|1|2]",
    "Loads and prepares IN as the prepare command does and prints the prepared sound's spectrum\n"
    "table as CSV: a header line row,b0,...,b7,level, then one line per 20 ms: the row number,\n"
    "the eight band levels (0..1, six decimals) and the frame level (0..8). --mode chooses the\n"
    "analysis: 0 single-precision correlation, 1 32-point FFT, 2 double-precision correlation;\n"
    "by default the one processor detection picks.",
    run,
});

}  // namespace
}  // namespace zk::cli
