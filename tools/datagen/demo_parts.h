#pragma once
// The sounds of the demo song: synchronised loops of one sync period (two bars at 120 BPM in A
// minor over Am-F-C-G) or of one bar, which the engine repeats to the period, and the one-shots
// that mark the sections. All at the demo's storage rate.

#include <cstdint>

#include "signal.h"

namespace zk::datagen {

inline constexpr std::uint32_t kDemoRate = 22050;
inline constexpr double kBeatS = 0.5;           // 120 BPM
inline constexpr int kBeatsPerPeriod = 8;       // two bars of 4/4 make one sync period
inline constexpr double kPeriodS = kBeatS * kBeatsPerPeriod;

// Loops of one period.
Signal drumsLoop();   // kick on every beat, snare and clap on 2 and 4, a pickup kick
Signal bassLoop();    // off-beat eighths on the chord roots
Signal padLoop();     // one sustained chord per half bar
Signal arpLoop();     // sixteenths over the chord tones
Signal melodyLoop();  // a two-bar tune
// Loops of one bar.
Signal hatsLoop();        // sixteenth closed hats with open hats on the off-beats
Signal percussionLoop();  // woodblock and triangle accents

// One-shots.
Signal crashHit();
Signal riser();      // one bar of rising noise
Signal tomFill();    // two beats of toms and snare leading into a section
Signal finalChord(); // the last A minor chord with a kick under it

}  // namespace zk::datagen
