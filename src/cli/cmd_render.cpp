// zelkora-cli render: mixes a song offline into a 16-bit WAV file, as the program's
// "Zapisz jako plik WAV" does.
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "base/result_code.h"
#include "cli/command.h"
#include "engine/sound_engine.h"
#include "platform/null/null_sound_device.h"

namespace zk::cli {
namespace {

// volatile sig_atomic_t is the type a signal handler may portably write. The handler does nothing
// but set it; progressFraction polls it and does the actual cancelling.
volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) { interrupted = 1; }

// Shows the render's progress on a terminal and turns Ctrl+C into a cancel.
class RenderingEngine : public engine::SoundEngine {
public:
    RenderingEngine(const StorageFormat& s, bool bar) : SoundEngine(s.rate, s.bits, 0), bar_(bar) {}
    void progressFraction(double fraction) override {
        // The cancel test stands before the bar_ test so that Ctrl+C also works when stderr is
        // redirected and no bar is drawn.
        if (interrupted) cancelRender();
        if (!bar_) return;
        // Rounds to the nearest percent: 0.126 becomes 13. Calls that leave the percentage
        // unchanged draw nothing, which keeps terminal output small.
        const int percent = int(fraction * 100.0 + 0.5);
        if (percent == shown_) return;
        shown_ = percent;
        const int filled = percent * 40 / 100;
        // The carriage return redraws the same line. The first field cuts the row of signs to
        // filled characters and the second pads an empty string to the rest of 40, so the closing
        // bracket stays in place: 50% gives 20 signs and 20 spaces.
        std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled, "========================================", 40 - filled, "",
                     percent);
    }
    // Ends the bar's line, so that a following error message or prompt starts on a fresh one.
    // Prints nothing if no bar was ever drawn.
    void finishBar() const {
        if (bar_ && shown_ >= 0) std::fprintf(stderr, "\n");
    }

private:
    bool bar_;
    // No percentage equals -1, so the first call draws even at 0%.
    int shown_ = -1;
};

int run(const Command& self, std::vector<std::string> args) {
    const ParsedArgs p =
        parseArgs(args, {"--stereo"}, {"--rate", "--start-ms", "--end-ms", "--seconds", "--storage"});
    if (!p.error.empty()) return usage(self, p.error);
    if (p.positional.size() != 2) return usage(self);
    StorageFormat storage;
    if (auto s = p.value("--storage"); s && !parseStorage(*s, storage)) return usage(self, "bad --storage " + *s);
    long rate = 44100;
    if (auto s = p.value("--rate"); s && (!parseInt(*s, rate) || (rate != 11025 && rate != 22050 && rate != 44100)))
        return usage(self, "--rate must be 11025, 22050 or 44100");
    double startMs = 0.0, endMs = 0.0, seconds = 0.0;
    // Written as a negated comparison because parseDouble accepts "nan", for which startMs < 0.0
    // would be false and let it through. The end and length tests below do the same.
    if (auto s = p.value("--start-ms"); s && (!parseDouble(*s, startMs) || !(startMs >= 0.0)))
        return usage(self, "--start-ms needs a time in ms, 0 or more");
    const auto end = p.value("--end-ms");
    const auto secs = p.value("--seconds");
    if (end && secs) return usage(self, "give --end-ms or --seconds, not both");
    if (end && (!parseDouble(*end, endMs) || !(endMs > startMs)))
        return usage(self, "--end-ms needs a time after the start");
    if (secs && (!parseDouble(*secs, seconds) || !(seconds > 0.0)))
        return usage(self, "--seconds needs a length greater than 0");

    RenderingEngine engine(storage, isatty(STDERR_FILENO) == 1);
    // Repeats the setup of makeEngine, which builds a plain SoundEngine and so cannot supply this
    // subclass. The factory has to be set before initDevice.
    engine.setDeviceFactory([] { return platform::createNullSoundDevice(false); });
    engine.initDevice(engine::kMaxChannels, nullptr, false);
    const std::string& in = p.positional[0];
    const std::string& out = p.positional[1];
    if (const int code = engine.loadSong(in); code != kOk) return fail("cannot load " + in, code);
    if (secs) endMs = startMs + seconds * 1000.0;
    // songEnd() is in song time units and timeFactor() is units per millisecond, so an end of 16
    // at a factor of 0.008 is 2000 ms. This needs the loaded song, hence its place after loadSong.
    if (!end && !secs) endMs = engine.songEnd() / engine.timeFactor();
    if (!(endMs > startMs)) return fail("cannot render " + in, "the song has no events to render");
    // Hours of audio would not fit a WAV file's 4 GiB.
    if ((endMs - startMs) / 1000.0 * double(rate) * (p.has("--stereo") ? 4 : 2) > 4.0e9)
        return fail("cannot render " + in, "the render would exceed the 4 GiB a WAV file can hold");

    // The handler is in force only around the render; outside it Ctrl+C ends the process in the
    // usual way.
    std::signal(SIGINT, onInterrupt);
    const int code = engine.renderToWave(out, std::int32_t(rate), p.has("--stereo"), startMs, endMs);
    std::signal(SIGINT, SIG_DFL);
    engine.finishBar();
    if (code != kOk) return fail("cannot render " + out, code);
    // 130 is the shell convention of 128 plus the signal number, 2 for SIGINT. A render error
    // takes precedence and has already returned 1.
    return interrupted ? 130 : 0;
}

const Registration registration({
    "render",
    "render SONG.zks OUT.wav [--rate 11025|22050|44100] [--stereo] [--start-ms MS] "
    "[--end-ms MS | --seconds S] [--storage RATE:BITS]",
    "Loads the song and mixes it offline to a 16-bit PCM WAV file, as the program's\n"
    "\"Zapisz jako plik WAV\" does. Defaults: 44100 Hz, mono, from 0 to the song's end (its last\n"
    "event, plus one sync period for a sound still open). --seconds gives the length from the\n"
    "start. Ctrl+C cancels: the file then holds what was rendered so far (exit status 130).",
    run,
});

}  // namespace
}  // namespace zk::cli
