#pragma once
// The tonal voices of the demo song: each renders one note (or chord) of a given length in
// seconds, including its release, so that it can be mixed into a loop at its start frame.

#include <cstdint>
#include <vector>

#include "signal.h"

namespace zk::datagen {

// A plucked analogue bass: saw and sine under a low-pass that closes after the attack.
Signal bassNote(double hz, double gateS, std::uint32_t rate);

// A soft string pad: three detuned saws per chord note, slow attack, held for `gateS` and
// released over kPadReleaseS after it.
inline constexpr double kPadReleaseS = 0.2;
Signal padChord(const std::vector<double>& notesHz, double gateS, std::uint32_t rate);

// A short bright pluck for the arpeggio.
Signal pluck(double hz, double gateS, std::uint32_t rate);

// A singing lead with delayed vibrato.
Signal leadNote(double hz, double gateS, std::uint32_t rate);

// A rising noise sweep that swells towards its end: the build-up before a section.
Signal sweep(double lengthS, std::uint32_t rate, std::uint32_t seed);

// The closing chord: the pad's chord over a low root, dying away over `lengthS`.
Signal endChord(const std::vector<double>& notesHz, double rootHz, double lengthS, std::uint32_t rate);

}  // namespace zk::datagen
