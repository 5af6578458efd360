/*
 * Synthesises single drum hits sample by sample. Each voice allocates a signal of the wanted
 * length, then for each frame derives the time t, advances its sources and filters, and multiplies
 * them by envelopes computed from t. Oscillators, noise and filters carry state from one frame to
 * the next, so frames must be computed in order and each source stepped once per frame. The voices
 * return raw levels, and finishHit trims, fades and scales them afterwards; the metronome click
 * does its own fade and scaling.
 */
#include "drum_voices.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp.h"

namespace zk::datagen {
namespace {

// Frequencies of the metallic oscillators of classic analogue hats and cymbals.
constexpr std::array<double, 6> kMetalHz{205.3, 304.4, 369.6, 522.7, 540.0, 800.0};

Signal blank(double seconds, std::uint32_t rate) { return Signal(rate, frameAt(rate, seconds)); }

// Linear rise from 0 to 1 that keeps a hit from starting with a jump: 0.4 ms into a 0.8 ms attack
// gives 0.5. A zero length never reaches the division, since t starts at 0.
double attack(double t, double seconds) { return t < seconds ? t / seconds : 1.0; }

}  // namespace

void finishHit(Signal& s, float peakLevel) {
    // The threshold follows the hit's own peak, about 66 dB below it, so raw voices of different
    // loudness are trimmed alike. Trimming comes first because the fade length is taken from what
    // remains: 0.6 s left gives a 100 ms fade.
    trimTail(s, peak(s) * 0.0005f, 1.0);
    // A decaying sound fades out over its last sixth without it being heard.
    fadeOut(s, s.seconds() * 1000.0 / 6.0);
    // Comes last, so that the final peak is exact even if the fade has lowered the loudest sample.
    normalise(s, peakLevel);
}

Signal kick(const KickParams& p, std::uint32_t rate, std::uint32_t seed) {
    Signal s = blank(p.lengthS, rate);
    Oscillator body(rate);
    Noise noise(seed);
    Svf clickFilter(p.clickHz, 0.8, rate);
    OnePole dcBlock(18.0, rate);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / rate;
        // The pitch glides from startHz to endHz: from 160 to 52 Hz, a decay value of 0.5 gives
        // 106 Hz. The oscillator is stepped because sin(2 pi hz t) gives the wrong pitch while hz
        // is moving.
        body.step(p.endHz + (p.startHz - p.endHz) * decay(t, p.pitchTau));
        // The decay counts from the end of the hold, not from the start of the hit.
        const double amp = t < p.holdS ? 1.0 : decay(t - p.holdS, p.ampTau);
        const double beater = clickFilter.process(noise.next()).band * decay(t, 0.004) * p.click;
        const double x = saturate(body.sine() * amp + beater, p.drive);
        s.samples[i] = float(dcBlock.high(x));
    }
    return s;
}

Signal snare(const SnareParams& p, std::uint32_t rate, std::uint32_t seed) {
    Signal s = blank(p.lengthS, rate);
    Oscillator head(rate), head2(rate);
    Noise noise(seed);
    Svf low(p.noiseLowHz, 0.7, rate), high(p.noiseHighHz, 0.7, rate);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / rate;
        // Both head tones start sharp and settle together, so their ratio stays constant; a decay
        // value of 1 turns 200 Hz into 260 Hz.
        const double bend = 1.0 + 0.3 * decay(t, 0.012);
        head.step(p.toneHz * bend);
        head2.step(p.tone2Hz * bend);
        const double tone = (0.65 * head.sine() + 0.35 * head2.sine()) * decay(t, p.toneTau) * p.toneLevel;
        // High-pass, then low-pass: what remains is the noise between noiseLowHz and noiseHighHz.
        const double wires = high.process(low.process(noise.next()).high).low;
        const double wireEnv = attack(t, 0.0008) * (decay(t, p.noiseTau) + 0.6 * decay(t, 0.01));
        s.samples[i] = float(saturate(tone + wires * wireEnv * p.noiseLevel, p.drive));
    }
    return s;
}

Signal hihat(const HatParams& p, std::uint32_t rate, std::uint32_t seed) {
    Signal s = blank(p.lengthS, rate);
    std::array<Oscillator, kMetalHz.size()> metal{Oscillator(rate, 0.0), Oscillator(rate, 0.31),
                                                  Oscillator(rate, 0.57), Oscillator(rate, 0.12),
                                                  Oscillator(rate, 0.83), Oscillator(rate, 0.44)};
    Noise noise(seed);
    Svf band(p.bandHz, 1.2, rate), high1(p.highHz, 0.7, rate), high2(p.highHz, 0.7, rate);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / rate;
        double m = 0.0;
        for (std::size_t k = 0; k < metal.size(); ++k) {
            metal[k].step(kMetalHz[k] * p.scale);
            m += metal[k].square();
        }
        // The 6 is the number of oscillators in kMetalHz and must change with it. A noiseMix of
        // 0.35 leaves 0.65 for the metal.
        const double x = (1.0 - p.noiseMix) * m / 6.0 + p.noiseMix * noise.next();
        // Two high-passes in series cut the low end more steeply than one.
        const double y = high2.process(high1.process(band.process(x).band).high).high;
        s.samples[i] = float(y * attack(t, 0.0003) * decay(t, p.decayTau));
    }
    return s;
}

Signal triangle(const TriangleParams& p, std::uint32_t rate, std::uint32_t seed) {
    // A bent steel rod: a nearly harmonic series over the bar's inharmonic bending modes.
    constexpr std::array<double, 7> harmonic{1.0, 2.006, 3.017, 4.04, 5.07, 6.13, 7.22};
    constexpr std::array<double, 5> bending{1.47, 3.31, 4.58, 6.93, 8.61};
    Signal s = blank(p.lengthS, rate);
    Noise noise(seed);
    Svf strikeFilter(7000.0, 1.0, rate);
    auto partial = [&](double ratio, double level, double tau, double t) {
        const double hz = p.baseHz * ratio;
        // Partials near or above half the sample rate would fold back as false tones, so they are
        // dropped: above 19845 Hz at a rate of 44100.
        if (hz > rate * 0.45) return 0.0;
        // A second, slightly sharper partial beats against the first: the rod's shimmer.
        const double pair = std::sin(kTwoPi * hz * t) + 0.4 * std::sin(kTwoPi * hz * 1.0021 * t);
        return pair * level * decay(t, tau);
    };
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / rate;
        double x = 0.0;
        // Higher partials are both weaker and shorter; the seventh decays with tau / 3.7.
        for (std::size_t k = 0; k < harmonic.size(); ++k)
            x += partial(harmonic[k], 1.0 / std::pow(double(k + 1), 0.7), p.tau / (1.0 + 0.45 * k), t);
        for (std::size_t k = 0; k < bending.size(); ++k)
            x += partial(bending[k], 0.45 / std::pow(double(k + 1), 0.5), p.tau / (1.5 + 0.6 * k), t);
        const double strike = strikeFilter.process(noise.next()).band * decay(t, 0.002) * p.strike;
        // The strike noise stays outside the attack ramp, so the contact is heard at once while
        // the partials rise.
        s.samples[i] = float(x * attack(t, 0.0005) + strike);
    }
    return s;
}

Signal tom(const TomParams& p, std::uint32_t rate, std::uint32_t seed) {
    Signal s = blank(p.lengthS, rate);
    Oscillator head(rate), overtone(rate);
    Noise noise(seed);
    Svf stick(p.hz * 8.0, 0.9, rate);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / rate;
        const double hz = p.hz * (1.0 + p.bend * decay(t, 0.05));
        head.step(hz);
        // 1.59 is close to the second mode of an ideal round drumhead.
        overtone.step(hz * 1.59);
        const double x = head.sine() * decay(t, p.tau) + 0.25 * overtone.sine() * decay(t, p.tau * 0.4) +
                         0.35 * stick.process(noise.next()).band * decay(t, 0.006);
        s.samples[i] = float(saturate(x, 1.6));
    }
    return s;
}

Signal woodblock(double hz, double tau, double lengthS, std::uint32_t rate, std::uint32_t seed) {
    Signal s = blank(lengthS, rate);
    Noise noise(seed);
    Svf knock(hz * 3.0, 1.0, rate);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / rate;
        // The pitches are fixed, so plain sines of t suffice. They start at zero and need no
        // attack ramp.
        const double x = std::sin(kTwoPi * hz * t) * decay(t, tau) +
                         0.45 * std::sin(kTwoPi * hz * 2.71 * t) * decay(t, tau * 0.5) +
                         0.2 * std::sin(kTwoPi * hz * 4.93 * t) * decay(t, tau * 0.3) +
                         0.3 * knock.process(noise.next()).band * decay(t, 0.0008);
        s.samples[i] = float(x);
    }
    return s;
}

Signal crash(double tau, double lengthS, std::uint32_t rate, std::uint32_t seed) {
    Signal s = blank(lengthS, rate);
    std::array<Oscillator, kMetalHz.size()> metal{Oscillator(rate, 0.0), Oscillator(rate, 0.21),
                                                  Oscillator(rate, 0.67), Oscillator(rate, 0.35),
                                                  Oscillator(rate, 0.9), Oscillator(rate, 0.52)};
    Noise noise(seed);
    // The top cut follows the rate to stay below half of it: 17640 Hz at 44100.
    Svf high1(3500.0, 0.7, rate), high2(3500.0, 0.7, rate), top(rate * 0.4, 0.7, rate);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / rate;
        double m = 0.0;
        for (std::size_t k = 0; k < metal.size(); ++k) {
            metal[k].step(kMetalHz[k] * 2.7);
            m += metal[k].square();
        }
        const double x = 0.35 * m / 6.0 + 0.65 * noise.next();
        const double y = top.process(high2.process(high1.process(x).high).high).low;
        s.samples[i] = float(y * attack(t, 0.002) * (decay(t, tau) + 0.8 * decay(t, 0.06)));
    }
    return s;
}

Signal clap(std::uint32_t rate, std::uint32_t seed) {
    Signal s = blank(0.35, rate);
    Noise noise(seed);
    Svf band(1300.0, 1.4, rate);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / rate;
        double env = 0.0;
        // Three bursts 11 ms apart. Taking the maximum keeps the remains of one burst from adding
        // to the next.
        for (double at : {0.0, 0.011, 0.022})
            if (t >= at) env = std::max(env, decay(t - at, 0.004));
        // The longer tail starts with the third burst and is added to it.
        if (t >= 0.022) env += 0.55 * decay(t - 0.022, 0.09);
        s.samples[i] = float(band.process(noise.next()).band * env);
    }
    return s;
}

Signal click(std::uint32_t rate) {
    Signal s = blank(0.04, rate);
    // Two sines an octave apart and no noise, hence no seed.
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / rate;
        s.samples[i] = float(std::sin(kTwoPi * 2093.0 * t) * decay(t, 0.005) +
                             0.5 * std::sin(kTwoPi * 1046.5 * t) * decay(t, 0.008));
    }
    fadeOut(s, 4.0);
    normalise(s, 0.7f);
    return s;
}

}  // namespace zk::datagen
