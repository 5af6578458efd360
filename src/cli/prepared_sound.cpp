/*
 * Turns command-line options into preparation settings, then runs a sound file through a new
 * engine with them. Bad options come back as text; a failed load or conversion comes back as the
 * engine's code, and conversion is not tried after a failed load.
 */
#include "cli/prepared_sound.h"

#include "base/result_code.h"

namespace zk::cli {

std::string readPrepareOptions(const ParsedArgs& p, PrepareOptions& out) {
    if (auto s = p.value("--storage"); s && !parseStorage(*s, out.storage)) return "bad --storage " + *s;
    // Written as !(ms > 0.0) so that NaN is refused along with zero and negatives.
    if (auto s = p.value("--sync-ms")) {
        double ms = 0.0;
        if (!parseDouble(*s, ms) || !(ms > 0.0) || ms > 3.6e6) return "--sync-ms needs a period in ms (0 < P <= 3600000)";
        out.syncMs = ms;
    }
    out.fit = p.has("--fit");
    if (out.fit && !out.syncMs) return "--fit needs --sync-ms";
    long pitch = 0;
    if (auto s = p.value("--pitch"); s && (!parseInt(*s, pitch) || pitch < -12 || pitch > 12))
        return "--pitch needs a whole number of semitones from -12 to 12";
    out.pitch = int(pitch);
    return {};
}

int loadPrepared(const PrepareOptions& o, const std::string& path, std::unique_ptr<engine::SoundEngine>& engine,
                 std::string& what) {
    engine = makeEngine(o.storage);
    // The factor is the reciprocal of the period: 500 ms gives 0.002. The option check keeps the
    // divisor above zero.
    if (o.syncMs) engine->setTimeFactor(1.0 / *o.syncMs);
    int code = engine->createWave(0, path.c_str(), o.syncMs.has_value(), false, o.fit, o.pitch);
    if (code != kOk) {
        what = "cannot load " + path;
        return code;
    }
    code = engine->wave(0)->convertStored();
    if (code != kOk) what = "cannot prepare " + path;
    return code;
}

}  // namespace zk::cli
