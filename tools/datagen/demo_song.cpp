#include "demo_song.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/result_code.h"
#include "demo_parts.h"
#include "dsp.h"
#include "engine/sound_engine.h"
#include "level_check.h"
#include "platform/null/null_sound_device.h"

namespace zk::datagen {
namespace {

using engine::ChannelEvent;
using engine::SoundEngine;

constexpr double kBeat = 1.0 / kBeatsPerPeriod;  // in sync periods
constexpr double kBar = 4 * kBeat;

// The mix is first rendered this far down, so that its peak can be measured unclipped, and
// then raised until the loudest moment reaches kTargetPeak (-1.5 dBFS).
constexpr std::int32_t kTrialTrim = -1200;
constexpr double kTargetPeak = 0.841;

// One sound of the song: its slot (and channel), file name, mix level and place in space.
struct Part {
    int slot;
    const char* file;
    Signal (*make)();
    bool synchronised;
    std::int32_t volume;  // hundredths of a dB
    float x, y, z;
};

enum Slot { kDrums = 0, kBass = 1, kPad = 2, kArp = 3, kHats = 4, kMelody = 5, kPercussion = 6,
            kCrash = 16, kRiser = 17, kFill = 18, kEnd = 32 };

const std::vector<Part>& parts() {
    // The drums come first: slot 0's loop is exactly one period long, the song's sync time.
    static const std::vector<Part> list{
        // Volumes balance the parts against the drums; the whole mix is trimmed afterwards.
        {kDrums, "Bebny.wav", drumsLoop, true, 0, 0.0f, 0.0f, 1.0f},
        {kBass, "Bas.wav", bassLoop, true, -300, 0.0f, 0.0f, 1.0f},
        {kPad, "Akordy.wav", padLoop, true, -400, 0.0f, 0.0f, 1.0f},
        {kArp, "Arpeggio.wav", arpLoop, true, -700, 0.0f, 0.0f, 1.5f},
        {kHats, "Hihat.wav", hatsLoop, true, -500, 0.5f, 0.0f, 1.0f},
        {kMelody, "Melodia.wav", melodyLoop, true, -800, -0.5f, 0.0f, 1.0f},
        {kPercussion, "Perkusja.wav", percussionLoop, true, -700, -0.8f, 0.0f, 1.0f},
        {kCrash, "Talerz.wav", crashHit, false, -900, 0.3f, 0.0f, 1.0f},
        {kRiser, "Sweep.wav", riser, false, -400, -2.0f, 0.0f, 1.0f},
        {kFill, "Przejscie.wav", tomFill, false, -300, 0.0f, 0.0f, 1.0f},
        {kEnd, "Koniec.wav", finalChord, false, -200, 0.0f, 0.0f, 1.0f},
    };
    return list;
}

const Part& part(int slot) {
    for (const Part& p : parts())
        if (p.slot == slot) return p;
    return parts().front();
}

bool createPart(SoundEngine& e, const Part& p) {
    const Signal sound = p.make();
    if (const int code = writeWav(p.file, sound); code != kOk) {
        std::fprintf(stderr, "zk_datagen: cannot write %s (code %d)\n", p.file, code);
        return false;
    }
    if (const int code = e.createWave(p.slot, p.file, p.synchronised, p.synchronised, false, 0); code != kOk) {
        std::fprintf(stderr, "zk_datagen: cannot load %s (code %d)\n", p.file, code);
        return false;
    }
    // A loop must come out a whole period long, or it would drift against the others.
    if (p.synchronised && e.waveDurationMs(p.slot) != kPeriodS * 1000.0) {
        std::fprintf(stderr, "zk_datagen: %s lasts %.3f ms, not one period\n", p.file, e.waveDurationMs(p.slot));
        return false;
    }
    return true;
}

// The events of the song are written with every volume lowered by `trim`.
class Arrangement {
public:
    Arrangement(SoundEngine& e, std::int32_t trim) : e_(e), trim_(trim) {}
    void write();

private:
    void sound(int slot, double from, double to);
    void circle(int slot, double from, double to, float radius);
    void flyBy(int slot, double from, double to, float fromX, float toX);

    SoundEngine& e_;
    std::int32_t trim_;
};

// A sound heard from `from` to `to` (sync periods). The Start carries the channel's volume, as
// the offline render takes its level from there.
void Arrangement::sound(int slot, double from, double to) {
    e_.addEvent(slot, ChannelEvent::start(from, std::uint32_t(slot), part(slot).volume + trim_));
    e_.addEvent(slot, ChannelEvent::stop(to, std::uint32_t(slot)));
}

// A coordinate with the rounding dust of sin and cos at the quarter turns swept away.
float tidy(double v) { return std::fabs(v) < 1e-9 ? 0.0f : float(v); }

// The arpeggio circles the listener once every two periods, a point every sixteenth note.
void Arrangement::circle(int slot, double from, double to, float radius) {
    const double step = kBeat / 4.0;
    for (double t = from; t < to + step / 2.0; t += step) {
        const double angle = kTwoPi * (t - from) / 2.0;
        const float x = tidy(radius * std::sin(angle)), z = tidy(radius * std::cos(angle));
        e_.addEvent(slot, ChannelEvent::position(t, x, 0.0f, z));
    }
}

// The riser flies past in front of the listener from one side to the other.
void Arrangement::flyBy(int slot, double from, double to, float fromX, float toX) {
    const int points = 16;
    for (int k = 0; k <= points; ++k) {
        const double u = double(k) / points;
        const auto x = float(fromX + u * (toX - fromX));
        e_.addEvent(slot, ChannelEvent::position(from + u * (to - from), x, 0.0f, 1.0f));
    }
}

void Arrangement::write() {
    // A render moves the channels; each starts from its own place again.
    for (const Part& p : parts()) {
        e_.setChannelVolume(p.slot, p.volume + trim_);
        e_.setChannel3DPosition(p.slot, p.x, p.y, p.z);
    }
    // Intro: the pad alone, the arpeggio from the second bar, then bass and hats.
    sound(kPad, 0.0, 8.0);
    sound(kArp, kBar, 8.0);
    circle(kArp, kBar, 8.0, 1.5f);
    sound(kBass, 1.0, 4.0);
    sound(kHats, 1.0, 4.0);
    // Build-up into the first section: the riser and a fill on the last two beats.
    sound(kRiser, 1.0 + kBar, 2.0);
    flyBy(kRiser, 1.0 + kBar, 2.0, -2.0f, 2.0f);
    sound(kFill, 2.0 - 2 * kBeat, 2.0 + 2 * kBeat);
    // Section A: drums, then the tune and the percussion.
    sound(kCrash, 2.0, 2.0 + 5 * kBeat);
    sound(kDrums, 2.0, 4.0);
    sound(kMelody, 3.0, 4.0);
    sound(kPercussion, 3.0, 6.0);
    // Breakdown: pad, arpeggio and percussion; bass and hats return halfway.
    sound(kCrash, 4.0, 4.0 + 5 * kBeat);
    sound(kBass, 5.0, 8.0);
    sound(kHats, 5.0, 8.0);
    sound(kRiser, 5.0 + kBar, 6.0);
    flyBy(kRiser, 5.0 + kBar, 6.0, 2.0f, -2.0f);
    sound(kFill, 6.0 - 2 * kBeat, 6.0 + 2 * kBeat);
    // Section B: everything.
    sound(kCrash, 6.0, 6.0 + 5 * kBeat);
    sound(kDrums, 6.0, 8.0);
    sound(kMelody, 6.0, 8.0);
    sound(kPercussion, 7.0, 8.0);
    sound(kFill, 8.0 - 2 * kBeat, 8.0 + 2 * kBeat);
    // The end: every loop stops on the downbeat, the last chord rings out.
    sound(kCrash, 8.0, 8.0 + 5 * kBeat);
    sound(kEnd, 8.0, 9.0);
}

}  // namespace

bool writeDemoSong(const std::string& songPath) {
    SoundEngine e(kDemoRate, 16, 0);
    e.setDeviceFactory([] { return platform::createNullSoundDevice(false); });
    if (const int code = e.initDevice(engine::kMaxChannels, nullptr, false); code != kOk) {
        std::fprintf(stderr, "zk_datagen: cannot start the engine (code %d)\n", code);
        return false;
    }
    e.setTimeFactor(1.0 / (kPeriodS * 1000.0));
    for (const Part& p : parts())
        if (!createPart(e, p)) return false;
    Arrangement(e, kTrialTrim).write();
    const double trialPeak = renderedPeak(e, "level_check.wav");
    if (!(trialPeak > 0.0 && trialPeak < 1.0)) {
        std::fprintf(stderr, "zk_datagen: the demo's trial mix peaks at %.3f\n", trialPeak);
        return false;
    }
    const auto raise = std::int32_t(std::floor(2000.0 * std::log10(kTargetPeak / trialPeak)));
    e.removeAllEvents();
    Arrangement(e, kTrialTrim + std::min(raise, -kTrialTrim)).write();
    if (const int code = e.saveSong(songPath, true, false); code != kOk) {
        std::fprintf(stderr, "zk_datagen: cannot save %s (code %d)\n", songPath.c_str(), code);
        return false;
    }
    return true;
}

}  // namespace zk::datagen
