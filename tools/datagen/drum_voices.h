#pragma once
// Synthesised drum and percussion hits. Each voice is shaped by a few parameters so that the
// kit's variants (rock and synth snares, closed and open hats, soft and hard kicks ...) come
// from one recipe; every hit starts at once and is finished by finishHit().

#include <cstdint>

#include "signal.h"

namespace zk::datagen {

// A sine whose pitch falls from startHz to endHz, held then decaying, with a noisy beater
// click and soft saturation for punch.
struct KickParams {
    double startHz, endHz, pitchTau, holdS, ampTau, lengthS, drive, click, clickHz;
};
Signal kick(const KickParams& p, std::uint32_t rate, std::uint32_t seed);

// Two drum-head modes plus band-limited noise for the wires.
struct SnareParams {
    double toneHz, tone2Hz, toneTau, toneLevel, noiseTau, noiseLevel, noiseLowHz, noiseHighHz,
        lengthS, drive;
};
Signal snare(const SnareParams& p, std::uint32_t rate, std::uint32_t seed);

// Six detuned square waves and noise, high-passed: closed with a short decay, open with a
// long one.
struct HatParams {
    double scale, decayTau, lengthS, bandHz, highHz, noiseMix;
};
Signal hihat(const HatParams& p, std::uint32_t rate, std::uint32_t seed);

// A ringing steel bar: nearly harmonic partials whose higher members fade first.
struct TriangleParams {
    double baseHz, tau, lengthS, strike;
};
Signal triangle(const TriangleParams& p, std::uint32_t rate, std::uint32_t seed);

// A tuned drum head with a short downward bend and a stick attack.
struct TomParams {
    double hz, bend, tau, lengthS;
};
Signal tom(const TomParams& p, std::uint32_t rate, std::uint32_t seed);

// A hollow wooden knock: three quickly decaying partials.
Signal woodblock(double hz, double tau, double lengthS, std::uint32_t rate, std::uint32_t seed);

// A crash cymbal, bright at the strike and washing out over `lengthS`.
Signal crash(double tau, double lengthS, std::uint32_t rate, std::uint32_t seed);

// A hand clap: three quick bursts of band-passed noise and a short room tail.
Signal clap(std::uint32_t rate, std::uint32_t seed);

// The metronome's tick: a short high wooden click.
Signal click(std::uint32_t rate);

// Trims what is below -66 dB of the peak, fades the last part out so nothing clicks, and
// normalises the peak to `peakLevel`.
void finishHit(Signal& s, float peakLevel);

}  // namespace zk::datagen
