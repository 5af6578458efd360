// zelkora-cli info: loads a song as the program does and describes it.
#include <cstdio>
#include <string>

#include "base/result_code.h"
#include "cli/command.h"
#include "cli/json_writer.h"
#include "engine/sound_engine.h"

namespace zk::cli {
namespace {

using engine::ChannelEvent;
using engine::SoundEngine;

// The version word of a song file's "fhdr" chunk (0 when unreadable).
std::uint32_t songVersion(const std::string& path) {
    // Opens the song a second time, apart from the engine's own load, just to fetch one word.
    // Every failure below returns 0, so the reports then show version 0 instead of stopping.
    engine::RiffFile file;
    if (!file.openRead(path)) return 0;
    engine::ChunkInfo riff, fhdr;
    riff.formType = le::fourcc("ZKSG");
    fhdr.id = le::fourcc("fhdr");
    std::uint8_t word[4];
    // The tests must run in this order. The first descend finds the RIFF form named in riff, the
    // second looks for the chunk inside that form, and the read then takes the first four bytes of
    // the chunk. A chunk shorter than that gives 0.
    if (!file.descend(riff, nullptr, engine::Descend::FindRiff) ||
        !file.descend(fhdr, &riff, engine::Descend::FindChunk) || file.read(word, 4) != 4)
        return 0;
    return le::u32(word);
}

// Every event yields its time and numeric kind. The switch adds the fields that have a meaning for
// that kind, so a kind without a case still closes as a valid object with just those two.
std::string eventJson(const ChannelEvent& e) {
    std::string s = "{\"time\": " + formatDouble(e.time) + ", \"kind\": " + std::to_string(e.kind);
    switch (e.kind) {
        case engine::kStart:
            s += ", \"wave\": " + std::to_string(e.waveIndex()) + ", \"volume\": " + std::to_string(e.volume()) +
                 ", \"offset\": " + formatDouble(e.offset);
            break;
        case engine::kStop:
            s += ", \"wave\": " + std::to_string(e.waveIndex());
            break;
        case engine::kPosition:
            s += ", \"x\": " + formatFloat(e.x()) + ", \"y\": " + formatFloat(e.y()) + ", \"z\": " + formatFloat(e.z());
            break;
        default:
            break;
    }
    return s + "}";
}

// Builds the whole document in one string and writes it with a single call at the end. The
// punctuation is placed by hand, so a new field or array must bring its own commas and brackets.
// The version is printed raw, with the 0x1000 flag still in it, unlike in the summary.
void printJson(const SoundEngine& e, std::uint32_t version) {
    std::string out = "{\"version\": " + std::to_string(version) +
                      ", \"channelCount\": " + std::to_string(e.channelCount()) +
                      ", \"waveCount\": " + std::to_string(e.waveCount()) +
                      ", \"timeFactor\": " + formatDouble(e.timeFactor()) +
                      ", \"syncTimeMs\": " + formatDouble(1.0 / e.timeFactor()) + ",\n \"masters\": [";
    // Separators go in front of an item, and first suppresses the one before item one. It is set
    // back to true before each further array.
    bool first = true;
    for (const auto& m : e.masterEvents()) {
        out += first ? "" : ", ";
        first = false;
        out += "{\"time\": " + formatDouble(m.time) + ", \"kind\": " + std::to_string(m.kind) +
               ", \"value\": " + std::to_string(m.value) + "}";
    }
    out += "],\n \"channels\": [";
    first = true;
    // Walks every possible channel number, not channelCount() of them, and skips the null ones.
    // The array index can therefore differ from the channel number, which is why each object
    // carries its own.
    for (int n = 0; n < engine::kMaxChannels; ++n) {
        const engine::Channel* ch = e.channel(n);
        if (!ch) continue;
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += "{\"channel\": " + std::to_string(n) + ", \"volume\": " + std::to_string(ch->volume) +
               ", \"x\": " + formatFloat(ch->x) + ", \"y\": " + formatFloat(ch->y) + ", \"z\": " + formatFloat(ch->z) +
               ", \"enabled\": " + std::to_string(ch->enabled) + ", \"events\": [";
        // Events form a linked list ending in null. Comparing with the list head decides the comma
        // here, because first is still in use for the channels around this loop.
        for (const ChannelEvent* ev = ch->firstEvent; ev; ev = ev->next)
            out += (ev == ch->firstEvent ? "" : ", ") + eventJson(*ev);
        out += "]}";
    }
    out += "],\n \"waves\": [";
    first = true;
    for (int slot = 0; slot < engine::kMaxWaves; ++slot) {
        const engine::SlotWave* w = e.wave(slot);
        if (!w) continue;
        out += first ? "\n  " : ",\n  ";
        first = false;
        // A slot without a path is written as an empty string, so the key is present for every
        // wave. The flags are written as numbers, not as true or false.
        out += "{\"slot\": " + std::to_string(slot) + ", \"pitch\": " + std::to_string(w->getPitch()) +
               ", \"synchronised\": " + std::to_string(int(w->isSynchronised())) +
               ", \"fitted\": " + std::to_string(int(w->isFitted())) +
               ", \"looped\": " + std::to_string(int(w->isLooped())) +
               ", \"path\": " + jsonString(w->path() ? *w->path() : std::string()) +
               ", \"durationMs\": " + formatDouble(w->durationMs()) +
               ", \"storedFrames\": " + std::to_string(w->storedFrames()) + "}";
    }
    out += "]}\n";
    std::fputs(out.c_str(), stdout);
}

void printSummary(const SoundEngine& e, std::uint32_t version) {
    // Bit 0x1000 of the version word is a flag and not part of the number: 0x1004 prints as
    // version 4 with the note about stored samples.
    std::printf("Song version %u%s\n", version & ~0x1000u, (version & 0x1000) ? " (samples stored inside)" : "");
    std::printf("Sync time: %.3f ms (time factor %.10g)\n", 1.0 / e.timeFactor(), e.timeFactor());
    std::printf("Channels: %d declared\n", e.channelCount());
    std::printf("Master events: %zu\n", e.masterEvents().size());
    for (int n = 0; n < engine::kMaxChannels; ++n) {
        const engine::Channel* ch = e.channel(n);
        // Channels without events are left out here, though the JSON form lists them, so fewer
        // lines than the declared count are normal.
        if (!ch || ch->eventCount == 0) continue;
        // A channel number combines track and key, 16 keys to a track: channel 37 prints as track
        // 2, key 5.
        std::printf("  channel %2d (track %d key %2d): %d events, volume %d, at (%g, %g, %g)%s\n", n, n / 16,
                    n % 16, ch->eventCount, ch->volume, ch->x, ch->y, ch->z, ch->enabled ? "" : ", disabled");
    }
    std::printf("Waves: %d\n", e.waveCount());
    for (int slot = 0; slot < engine::kMaxWaves; ++slot) {
        const engine::SlotWave* w = e.wave(slot);
        if (!w) continue;
        // Fitted is looked at just for synchronised waves and looped just for the others. A
        // synchronised wave that also has its loop flag set shows only as synchronised; the JSON
        // form gives all three flags.
        const char* mode = w->isSynchronised() ? (w->isFitted() ? "synchronised, fitted" : "synchronised")
                                               : (w->isLooped() ? "looped" : "one-shot");
        std::printf("  slot %2d: %s, %s, pitch %+d, %.1f ms\n", slot, w->path() ? w->path()->c_str() : "", mode,
                    w->getPitch(), w->durationMs());
    }
}

int run(const Command& self, std::vector<std::string> args) {
    const ParsedArgs p = parseArgs(args, {"--json"}, {"--storage"});
    // The error is tested before the positional count, because parsing stops at the first bad
    // option and the positional list may then be incomplete.
    if (!p.error.empty()) return usage(self, p.error);
    if (p.positional.size() != 1) return usage(self);
    StorageFormat storage;
    if (auto s = p.value("--storage"); s && !parseStorage(*s, storage)) return usage(self, "bad --storage " + *s);
    const std::string& path = p.positional[0];
    auto engine = makeEngine(storage);
    // Loading comes before songVersion, so a file the engine refuses is reported with its result
    // code and never reaches the version lookup.
    if (const int code = engine->loadSong(path); code != kOk) return fail("cannot load " + path, code);
    const std::uint32_t version = songVersion(path);
    if (p.has("--json"))
        printJson(*engine, version);
    else
        printSummary(*engine, version);
    return 0;
}

const Registration registration({
    "info",
    "info SONG.zks [--json] [--storage RATE:BITS]",
    "Loads the song as the program does (samples from the file, else from their path, else from\n"
    "the current folder) and describes it. --json prints one JSON object: version, channelCount,\n"
    "waveCount, timeFactor, syncTimeMs, masters, channels (with their events) and waves.",
    run,
});

}  // namespace
}  // namespace zk::cli
