/*
 * Renders tonal notes and effects sample by sample, each into a Signal of its own. The loops step
 * their oscillators or noise, mix, pass the sound through an Svf whose cutoff moves, and scale it
 * by a loudness curve. Gated voices take both buffer length and loudness from one Envelope, so the
 * buffer ends where the release reaches zero; sweep and endChord get a total length and close with
 * fadeOut. An oscillator must be stepped before its waveform is read, because the waveform uses
 * the phase and step size stored by step().
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace zk::datagen {
namespace {

/* Envelope
Attack, decay to a sustain level, and a linear release that starts at the gate's end. */
struct Envelope {
    double attackS, decayTau, sustain, releaseS;

    // Both pieces give 1 at t = attackS, so the level has no jump there. With bassNote's values, t
    // = 0.002 gives 0.5 and t = 0.124 gives 0.7 + 0.3 / e, about 0.81.
    double held(double t) const {
        if (t < attackS) return t / attackS;
        return sustain + (1.0 - sustain) * decay(t - attackS, decayTau);
    }
    // The release scales the level reached at the gate's end, not the sustain level, so even a
    // gate shorter than the attack is released without a jump.
    double at(double t, double gateS) const {
        if (t < gateS) return held(t);
        const double r = 1.0 - (t - gateS) / releaseS;
        return r > 0.0 ? held(gateS) * r : 0.0;
    }
    double lengthS(double gateS) const { return gateS + releaseS; }
};

Signal blank(double seconds, std::uint32_t rate) { return Signal(rate, frameAt(rate, seconds)); }

}  // namespace

Signal bassNote(double hz, double gateS, std::uint32_t rate) {
    const Envelope env{0.004, 0.12, 0.7, 0.03};
    Signal s = blank(env.lengthS(gateS), rate);
    Oscillator saw(rate), sub(rate);
    Svf filter(400.0, 1.4, rate);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / rate;
        saw.step(hz);
        sub.step(hz);
        // Set for each sample: the cutoff starts at 1580 Hz and is near 695 Hz after 0.07 s. The
        // filter's integrators keep their state across set().
        filter.set(180.0 + 1400.0 * decay(t, 0.07), 1.4);
        // The sine bypasses the filter, so the note keeps its fundamental as the saw darkens.
        const double x = filter.process(0.7 * saw.saw()).low + 0.6 * sub.sine();
        // Saturation comes before the envelope, so the release lowers the loudness without
        // changing the amount of distortion.
        s.samples[i] = float(saturate(x, 1.5) * env.at(t, gateS));
    }
    return s;
}

Signal padChord(const std::vector<double>& notesHz, double gateS, std::uint32_t rate) {
    constexpr double kDetune[3] = {-0.007, 0.0, 0.0068};
    const Envelope env{0.12, 0.5, 0.85, kPadReleaseS};
    Signal s = blank(env.lengthS(gateS), rate);
    std::vector<Oscillator> oscs;
    // Three consecutive oscillators belong to one note, which is why the loop below finds the note
    // with k / 3 and the detuning with k % 3.
    for (std::size_t n = 0; n < notesHz.size(); ++n)
        for (int d = 0; d < 3; ++d) oscs.emplace_back(rate, 0.13 * double(n * 3 + d));
    Svf filter(1600.0, 0.8, rate);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / rate;
        double x = 0.0;
        for (std::size_t k = 0; k < oscs.size(); ++k) {
            oscs[k].step(notesHz[k / 3] * (1.0 + kDetune[k % 3]));
            x += oscs[k].saw();
        }
        // A slow breath in the filter keeps the held chord alive.
        filter.set(1300.0 + 500.0 * std::sin(kTwoPi * 0.5 * t), 0.8);
        // Dividing by the oscillator count keeps the level from growing with the chord's size;
        // notesHz must hold at least one note.
        const double y = filter.process(x / double(oscs.size())).low;
        s.samples[i] = float(y * env.at(t, gateS));
    }
    return s;
}

Signal pluck(double hz, double gateS, std::uint32_t rate) {
    const Envelope env{0.002, 0.09, 0.25, 0.05};
    Signal s = blank(env.lengthS(gateS), rate);
    Oscillator osc(rate), osc2(rate, 0.25);
    Svf filter(3000.0, 1.2, rate);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / rate;
        osc.step(hz);
        // Slightly above the octave, so the two waves drift against each other: at 440 Hz this one
        // runs at 881.32 Hz.
        osc2.step(hz * 2.003);
        filter.set(700.0 + 3800.0 * decay(t, 0.04), 1.2);
        const double x = 0.7 * osc.square() + 0.3 * osc2.saw();
        s.samples[i] = float(filter.process(x).low * env.at(t, gateS));
    }
    return s;
}

Signal leadNote(double hz, double gateS, std::uint32_t rate) {
    const Envelope env{0.012, 0.3, 0.8, 0.08};
    Signal s = blank(env.lengthS(gateS), rate);
    Oscillator saw(rate), square(rate, 0.5);
    Svf filter(2400.0, 0.9, rate);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / rate;
        // Vibrato is absent up to 0.18 s and complete from 0.43 s; halfway, at 0.305 s, the depth
        // is 0.002.
        const double depth = 0.004 * std::clamp((t - 0.18) / 0.25, 0.0, 1.0);
        const double f = hz * (1.0 + depth * std::sin(kTwoPi * 5.5 * t));
        saw.step(f);
        square.step(f * 0.5);
        const double x = 0.6 * saw.saw() + 0.4 * square.square();
        s.samples[i] = float(filter.process(x).low * env.at(t, gateS));
    }
    return s;
}

Signal sweep(double lengthS, std::uint32_t rate, std::uint32_t seed) {
    Signal s = blank(lengthS, rate);
    Noise noise(seed);
    Svf filter(300.0, 3.0, rate);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double u = double(i) / double(s.frames());
        // The exponential rise spends equal time on each octave: 250 Hz at u = 0, about 1225 Hz at
        // u = 0.5, close to 6000 Hz at the end.
        filter.set(250.0 * std::pow(6000.0 / 250.0, u), 2.0 + 4.0 * u);
        const double swell = u * u * (0.3 + 0.7 * u);
        s.samples[i] = float(filter.process(noise.next()).band * swell);
    }
    // The swell is loudest at the last frame, so without this fade the sound would stop with a
    // click.
    fadeOut(s, 25.0);
    return s;
}

Signal endChord(const std::vector<double>& notesHz, double rootHz, double lengthS, std::uint32_t rate) {
    Signal s = blank(lengthS, rate);
    std::vector<Oscillator> oscs;
    for (std::size_t n = 0; n < notesHz.size() * 2; ++n) oscs.emplace_back(rate, 0.17 * double(n));
    Oscillator root(rate), rootSaw(rate);
    Svf filter(3000.0, 0.8, rate), rootFilter(300.0, 0.8, rate);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / rate;
        double x = 0.0;
        for (std::size_t k = 0; k < oscs.size(); ++k) {
            // Two oscillators per note, one slightly flat and one slightly sharp.
            oscs[k].step(notesHz[k / 2] * (k % 2 ? 1.006 : 0.995));
            x += oscs[k].saw();
        }
        filter.set(600.0 + 3000.0 * decay(t, 0.5), 0.8);
        root.step(rootHz);
        rootSaw.step(rootHz);
        // The root has its own fixed filter, so it stays full while the chord's cutoff falls.
        const double low = 0.8 * root.sine() + rootFilter.process(0.5 * rootSaw.saw()).low;
        const double y = filter.process(x / double(oscs.size())).low * 1.6 + low * 0.7;
        // A 4 ms ramp softens the start. The decay is still at e^-4, about 0.018, when the buffer
        // ends, so the fade below takes the last fifth to zero.
        s.samples[i] = float(saturate(y, 1.2) * std::min(1.0, t / 0.004) * decay(t, lengthS / 4.0));
    }
    fadeOut(s, lengthS * 1000.0 / 5.0);
    return s;
}

}  // namespace zk::datagen
