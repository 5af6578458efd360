/*
 * Dispatches the tool's commands: main looks up the first argument in a map, answers requests for
 * help itself and otherwise passes the remaining arguments to the command's run function, whose
 * result becomes the exit status. The map is the shared state here, and static Registration
 * objects fill it before the lookup. A run function splits its arguments with parseArgs, converts
 * option texts with the parse helpers, and leaves through usage or fail, which print to stderr and
 * return the status to hand on.
 */
#include "cli/command.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>

#include "base/result_code.h"
#include "engine/sound_engine.h"
#include "platform/null/null_sound_device.h"

namespace zk::cli {
namespace {

// The map is a function-local static, so it is constructed on first use. Registration objects in
// different source files are initialised in no fixed order, and a plain global map might not exist
// yet when the first one runs.
std::map<std::string, Command>& registry() {
    static std::map<std::string, Command> commands;
    return commands;
}

void printOverview(std::FILE* out) {
    std::fprintf(out,
                 "Usage: zelkora-cli COMMAND [ARGS...]\n"
                 "Headless tool on the Zelkora song engine (no window, no sound device needed).\n\n"
                 "Commands:\n");
    // The map keeps its keys sorted, so commands are listed by name whatever order they registered
    // in.
    for (const auto& [name, c] : registry()) std::fprintf(out, "  zelkora-cli %s\n", c.synopsis);
    std::fprintf(out,
                 "\nzelkora-cli COMMAND --help describes a command.\n"
                 "--storage RATE:BITS chooses the samples' storage format (RATE 11025, 22050 or\n"
                 "44100; BITS 8 or 16; default 22050:16); always mono.\n"
                 "Exit status: 0 success, 1 failure, 2 wrong usage.\n");
}

}  // namespace

// A second registration under the same name replaces the first. Only the pointers in Command are
// copied, so its strings must live as long as the program, as literals do.
Registration::Registration(const Command& command) { registry()[command.name] = command; }

bool ParsedArgs::has(const std::string& name) const {
    for (const auto& o : options)
        if (o.first == name) return true;
    return false;
}

// An absent option gives no value, while "--key=" gives an empty string, so callers can tell the
// two apart.
std::optional<std::string> ParsedArgs::value(const std::string& name) const {
    std::optional<std::string> v;
    for (const auto& o : options)
        if (o.first == name) v = o.second;  // the last one given wins
    return v;
}

// Accepts "--pitch 3" and "--pitch=3" alike; both store the pair "--pitch", "3". Parsing stops at
// the first error with the results so far, so callers must check error before using the rest.
ParsedArgs parseArgs(const std::vector<std::string>& args, const std::vector<std::string>& flags,
                     const std::vector<std::string>& valued) {
    ParsedArgs p;
    auto in = [](const std::vector<std::string>& set, const std::string& s) {
        for (const auto& x : set)
            if (x == s) return true;
        return false;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only words of three or more characters that begin with two dashes are options. "--", "-"
        // and "-5" all count as positional arguments.
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            std::string name = a, value;
            const auto eq = a.find('=');
            if (eq != std::string::npos) {
                name = a.substr(0, eq);
                value = a.substr(eq + 1);
            }
            // A flag takes no value: "--json=1" fails this test and, unless the name is also in
            // valued, is reported as an unknown option.
            if (in(flags, name) && eq == std::string::npos) {
                p.options.emplace_back(name, "");
            } else if (in(valued, name)) {
                if (eq == std::string::npos) {
                    if (i + 1 >= args.size()) {
                        p.error = "option " + name + " needs a value";
                        return p;
                    }
                    // The next argument is taken whatever it looks like, which lets "--pitch -3"
                    // work but also makes "--storage --json" read "--json" as the value. Advancing
                    // i keeps it from being parsed again.
                    value = args[++i];
                }
                p.options.emplace_back(name, value);
            } else {
                p.error = "unknown option " + a;
                return p;
            }
        } else {
            p.positional.push_back(a);
        }
    }
    return p;
}

bool parseStorage(const std::string& text, StorageFormat& out) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    long rate = 0, bits = 0;
    // The split is at the first colon and parseInt demands a whole number, so "22050:16:1" fails
    // on "16:1".
    if (!parseInt(text.substr(0, colon), rate) || !parseInt(text.substr(colon + 1), bits)) return false;
    if (rate != 11025 && rate != 22050 && rate != 44100) return false;
    if (bits != 8 && bits != 16) return false;
    // out is written only after every check has passed, so a rejected text leaves the caller's
    // defaults untouched.
    out.rate = std::uint32_t(rate);
    out.bits = std::uint32_t(bits);
    return true;
}

// from_chars ignores the locale, so the decimal separator is a point everywhere. It takes no
// leading space or plus sign but does accept "inf" and "nan", which callers must exclude
// themselves. With trailing characters, as in "12x", the result is false although out has already
// become 12.
bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parseInt(const std::string& text, long& out) {
    if (text.empty()) return false;
    // from_chars does not accept a plus sign, so one is skipped to allow "+3". A lone "+" leaves
    // an empty range and fails, as does a number too large for long.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

int fail(const std::string& what, int code) {
    std::fprintf(stderr, "zelkora-cli: %s: %s (code %d)\n", what.c_str(), describeCode(code), code);
    return kExitFailure;
}

int fail(const std::string& what, const std::string& reason) {
    std::fprintf(stderr, "zelkora-cli: %s: %s\n", what.c_str(), reason.c_str());
    return kExitFailure;
}

// Without a problem text only the usage line appears, which is how callers report a wrong number
// of arguments.
int usage(const Command& command, const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "zelkora-cli %s: %s\n", command.name, problem.c_str());
    std::fprintf(stderr, "Usage: zelkora-cli %s\n", command.synopsis);
    return kExitUsage;
}

// Looks at every argument before any parsing, so --help wins wherever it stands, even beside
// invalid options or in the place of an option's value. The help goes to stdout, unlike the usage
// line of an error.
bool wantsHelp(const Command& command, const std::vector<std::string>& args) {
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::printf("Usage: zelkora-cli %s\n\n%s\n", command.synopsis, command.help);
            return true;
        }
    return false;
}

std::unique_ptr<engine::SoundEngine> makeEngine(const StorageFormat& storage) {
    auto e = std::make_unique<engine::SoundEngine>(storage.rate, storage.bits, 0);
    // The factory must be in place before initDevice, so that the silent device is used.
    e->setDeviceFactory([] { return platform::createNullSoundDevice(false); });
    e->initDevice(engine::kMaxChannels, nullptr, false);
    return e;
}

const char* describeCode(int code) {
    switch (code) {
        case kOk: return "success";
        case kDeviceCreate: return "the sound device cannot be created";
        case kDeviceInitialise: return "the sound device cannot be initialised";
        case kWaveOpen: return "the WAV file cannot be opened or is not a RIFF WAVE file with a \"fmt \" chunk";
        case kOutOfMemory: return "out of memory";
        case kShortRead: return "the file ends before the data its chunk declares";
        case kNotPcm: return "the WAV data is not 8- or 16-bit mono or stereo PCM";
        case kNoDataChunk: return "the WAV file has no \"data\" chunk";
        case kEmptyData: return "the WAV \"data\" chunk is empty";
        case kBufferCreate: return "a sound buffer cannot be created";
        case kSlotEmpty: return "the wave slot is empty";
        case kChannelCount: return "the song declares more than 64 channels";
        case kNoSuchItem: return "no such item (a wave to be saved has no file path)";
        case kSongCreate: return "the song file cannot be created";
        case kChunkCreate: return "a file chunk cannot be created";
        case kWriteFailed: return "writing to the file failed";
        case kChunkClose: return "a file chunk cannot be closed";
        case kNotSong: return "the file is not a song file";
        case kChunkMissing: return "a chunk that must come next is missing";
        case kBadVersion: return "the song file's version is not 4";
        case kTooManyWaves: return "the song declares more than 64 waves";
        case kSongOpen: return "the song file cannot be opened";
        case kEventStore: return "an event cannot be stored";
        case kWaveCreate: return "the WAV file cannot be created";
        case kBadIndex: return "a channel, slot or pitch in the file is out of range";
        // Codes without a case still get a text, so the result is never null and can go straight
        // into a printf.
        default: return "failed";
    }
}

}  // namespace zk::cli

int main(int argc, char** argv) {
    using namespace zk::cli;
    // Calling without a command is an error, so the overview goes to stderr with status 2. An
    // explicit request below prints the same text to stdout with status 0.
    if (argc < 2) {
        printOverview(stderr);
        return kExitUsage;
    }
    const std::string name = argv[1];
    // These words are tested before the map, so a command registered as "help" could not be
    // reached.
    if (name == "--help" || name == "-h" || name == "help") {
        printOverview(stdout);
        return 0;
    }
    auto it = registry().find(name);
    if (it == registry().end()) {
        std::fprintf(stderr, "zelkora-cli: unknown command '%s'\n", name.c_str());
        printOverview(stderr);
        return kExitUsage;
    }
    // At least two arguments are certain here, so argv + 2 is at most the end, and a bare command
    // name gives an empty list.
    std::vector<std::string> args(argv + 2, argv + argc);
    if (wantsHelp(it->second, args)) return 0;
    // The command is passed to its own run function so that usage can print its name and synopsis.
    return it->second.run(it->second, std::move(args));
}
