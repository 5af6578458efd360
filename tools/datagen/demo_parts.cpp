#include "demo_parts.h"

#include <array>
#include <vector>

#include "drum_kit.h"
#include "drum_voices.h"
#include "dsp.h"
#include "instruments.h"

namespace zk::datagen {
namespace {

constexpr double kSixteenthS = kBeatS / 4.0;
constexpr double kEighthS = kBeatS / 2.0;
constexpr float kPartPeak = 0.9f;

// Rows of the default kit that the demo plays.
enum KitRow { kSnare = 1, kRockSnare = 0, kTechnoKick = 10,
              kTechnoKick3 = 12, kTriangleOpen = 14, kTriangleMuted = 15, kTom1 = 16, kTom2 = 17,
              kTom3 = 18, kWoodblock = 19 };

// Made at the kit's rate and brought down cleanly: synthesised directly at the demo's rate,
// the hats and cymbals would crowd its upper band edge.
Signal kitSound(KitRow row) { return halfRate(defaultKit()[row].make(2 * kDemoRate)); }

// The kit's hats ring around 10 kHz, past the demo's band: these are tuned a little lower.
Signal demoHat(const HatParams& p, std::uint32_t seed) {
    Signal s = halfRate(hihat(p, 2 * kDemoRate, seed));
    finishHit(s, kPartPeak);
    return s;
}

Signal periodLoop() { return Signal(kDemoRate, frameAt(kDemoRate, kPeriodS)); }
Signal barLoop() { return Signal(kDemoRate, frameAt(kDemoRate, kPeriodS / 2.0)); }

std::size_t at(double seconds) { return frameAt(kDemoRate, seconds); }

// The chords, one per half bar: Am, F, C, G, as MIDI notes.
struct Chord {
    int bass;                 // root in the bass register
    std::array<int, 3> pad;   // close voicing around middle C
    std::array<int, 4> arp;   // chord tones an octave higher
};
constexpr std::array<Chord, 4> kChords{{
    {33, {57, 60, 64}, {69, 72, 76, 81}},
    {29, {57, 60, 65}, {65, 69, 72, 77}},
    {36, {55, 60, 64}, {67, 72, 76, 79}},
    {31, {55, 59, 62}, {67, 71, 74, 79}},
}};
constexpr double kChordS = 2 * kBeatS;

void finishLoop(Signal& s) {
    removeDc(s);
    normalise(s, kPartPeak);
}

}  // namespace

Signal drumsLoop() {
    Signal loop = periodLoop();
    const Signal kick = kitSound(kTechnoKick), snare = kitSound(kSnare), hand = clap(kDemoRate, 701);
    for (int beat = 0; beat < kBeatsPerPeriod; ++beat) {
        mixInto(loop, kick, at(beat * kBeatS), 1.0f, true);
        if (beat % 2 == 1) {
            mixInto(loop, snare, at(beat * kBeatS), 0.45f, true);
            mixInto(loop, hand, at(beat * kBeatS + 0.004), 0.5f, true);
        }
    }
    // The pickup kick on the last sixteenth leads back into the period's first beat.
    mixInto(loop, kick, at(kPeriodS - kSixteenthS), 0.45f, true);
    // Gentle bus saturation: the kit sits denser and its peaks leave room for the mix.
    normalise(loop, 1.0f);
    for (float& v : loop.samples) v = float(saturate(v, 1.3));
    finishLoop(loop);
    return loop;
}

Signal bassLoop() {
    Signal loop = periodLoop();
    for (int c = 0; c < int(kChords.size()); ++c)
        for (int b = 0; b < 2; ++b) {
            const double start = c * kChordS + b * kBeatS + kEighthS;
            const int note = kChords[c].bass + (b == 1 ? 12 : 0);
            mixInto(loop, bassNote(noteHz(note), kEighthS * 0.8, kDemoRate), at(start), 1.0f, true);
        }
    finishLoop(loop);
    return loop;
}

Signal padLoop() {
    Signal loop = periodLoop();
    for (int c = 0; c < int(kChords.size()); ++c) {
        std::vector<double> notes;
        for (int n : kChords[c].pad) notes.push_back(noteHz(n));
        // Each chord's release overlaps the next chord; the last one dies away inside the loop
        // so that the song's first beat starts clean.
        const bool last = c + 1 == int(kChords.size());
        const double gate = last ? kChordS - kPadReleaseS : kChordS - 0.03;
        mixInto(loop, padChord(notes, gate, kDemoRate), at(c * kChordS), 1.0f, false);
    }
    finishLoop(loop);
    return loop;
}

Signal arpLoop() {
    constexpr std::array<int, 8> order{0, 1, 2, 3, 2, 1, 3, 2};
    Signal loop = periodLoop();
    for (int c = 0; c < int(kChords.size()); ++c)
        for (int k = 0; k < 8; ++k) {
            const double start = c * kChordS + k * kSixteenthS;
            const float gain = k % 4 == 0 ? 1.0f : 0.7f;
            const Signal note = pluck(noteHz(kChords[c].arp[order[k]]), kSixteenthS * 0.7, kDemoRate);
            mixInto(loop, note, at(start), gain, true);
        }
    finishLoop(loop);
    return loop;
}

Signal melodyLoop() {
    struct Note {
        int step, eighths, midi;
    };
    // Over Am | F | C | G, in eighths.
    constexpr std::array<Note, 10> tune{{{0, 2, 76}, {2, 1, 74}, {3, 1, 72}, {4, 3, 69}, {7, 1, 72},
                                         {8, 2, 67}, {10, 1, 72}, {11, 1, 76}, {12, 3, 74}, {15, 1, 71}}};
    Signal loop = periodLoop();
    for (const Note& n : tune) {
        const Signal note = leadNote(noteHz(n.midi), n.eighths * kEighthS - 0.04, kDemoRate);
        mixInto(loop, note, at(n.step * kEighthS), 1.0f, true);
    }
    finishLoop(loop);
    return loop;
}

Signal hatsLoop() {
    Signal loop = barLoop();
    const Signal closed = demoHat({1.35, 0.03, 0.14, 7000, 5000, 0.35}, 211);
    // The open hat is choked by the closed hat that follows it, as a drummer's foot would.
    Signal open = demoHat({1.5, 0.17, 0.65, 7500, 5500, 0.4}, 212);
    open.samples.resize(std::min(open.frames(), at(kEighthS - 0.01)));
    fadeOut(open, 15.0);
    constexpr std::array<float, 4> accents{0.9f, 0.45f, 0.65f, 0.45f};
    for (int s = 0; s < 16; ++s) {
        if (s % 4 == 2)
            mixInto(loop, open, at(s * kSixteenthS), 0.7f, true);
        else
            mixInto(loop, closed, at(s * kSixteenthS), accents[s % 4], true);
    }
    finishLoop(loop);
    return loop;
}

Signal percussionLoop() {
    Signal loop = barLoop();
    const Signal wood = kitSound(kWoodblock), muted = kitSound(kTriangleMuted), ring = kitSound(kTriangleOpen);
    for (int s : {3, 6, 11, 14}) mixInto(loop, wood, at(s * kSixteenthS), s == 3 ? 0.55f : 0.4f, true);
    for (int s : {2, 10}) mixInto(loop, muted, at(s * kSixteenthS), 0.3f, true);
    mixInto(loop, ring, at(12 * kSixteenthS), 0.22f, true);
    finishLoop(loop);
    return loop;
}

Signal crashHit() {
    Signal s = halfRate(crash(0.7, 2.2, 2 * kDemoRate, 801));
    finishHit(s, kPartPeak);
    return s;
}

Signal riser() {
    Signal s = sweep(4 * kBeatS, kDemoRate, 802);
    normalise(s, kPartPeak);
    return s;
}

Signal tomFill() {
    const std::array<KitRow, 8> hits{kTom1, kTom1, kTom2, kTom2, kTom3, kTom3, kRockSnare, kRockSnare};
    Signal fill(kDemoRate, at(2 * kBeatS + 1.2));
    for (int k = 0; k < 8; ++k)
        mixInto(fill, kitSound(hits[k]), at(k * kSixteenthS), 0.55f + 0.06f * float(k), false);
    finishHit(fill, kPartPeak);
    return fill;
}

Signal finalChord() {
    std::vector<double> notes;
    for (int n : {57, 60, 64, 69}) notes.push_back(noteHz(n));
    Signal s = endChord(notes, noteHz(33), 4.0, kDemoRate);
    mixInto(s, kitSound(kTechnoKick3), 0, 0.8f, false);
    finishHit(s, kPartPeak);
    return s;
}

}  // namespace zk::datagen
