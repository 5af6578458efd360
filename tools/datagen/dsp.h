#pragma once
// Small signal-processing units of the synthesiser. All are deterministic: the noise source is a
// seeded xorshift generator, so every build writes the same samples.

#include <cmath>
#include <cstdint>
#include <numbers>

namespace zk::datagen {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
inline double noteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// exp(-t / tau): the decay of a struck or plucked sound.
inline double decay(double t, double tau) { return std::exp(-t / tau); }

/* Noise
White noise in -1..1 from a 32-bit xorshift generator; the seed fixes the sequence. */
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(double(state_) / 2147483648.0 - 1.0);
    }

private:
    std::uint32_t state_;
};

/* OnePole
A one-pole low-pass; high() gives the complementary high-pass of the same input. */
class OnePole {
public:
    OnePole(double cutoffHz, double rate) { setCutoff(cutoffHz, rate); }
    void setCutoff(double cutoffHz, double rate) { a_ = 1.0 - std::exp(-kTwoPi * cutoffHz / rate); }
    double low(double x) { return y_ += a_ * (x - y_); }
    double high(double x) { return x - low(x); }

private:
    double a_ = 0.0;
    double y_ = 0.0;
};

/* Svf
A state-variable filter (trapezoidal integration) giving low-, band- and high-pass at once; its
cutoff may change at every sample without blowing up. `q` is the resonance (0.5 flat .. 20 ringing). */
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Svf(double cutoffHz, double q, double rate) : rate_(rate) { set(cutoffHz, q); }
    void set(double cutoffHz, double q) {
        const double fc = std::fmin(cutoffHz, rate_ * 0.45);
        const double g = std::tan(std::numbers::pi * fc / rate_);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    Out process(double x) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }

private:
    double rate_;
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

/* Oscillator
A phase accumulator with band-limited saw and square (polyBLEP corrections at the jumps), so
that the tonal sounds stay clean without oversampling. */
class Oscillator {
public:
    explicit Oscillator(double rate, double phase = 0.0) : rate_(rate), phase_(phase) {}
    // Advances by one sample at `hz` and returns the phase before the step (0..1).
    double step(double hz) {
        dt_ = hz / rate_;
        const double p = phase_;
        phase_ += dt_;
        phase_ -= std::floor(phase_);
        last_ = p;
        return p;
    }
    double sine() const { return std::sin(kTwoPi * last_); }
    double saw() const { return 2.0 * last_ - 1.0 - blep(last_); }
    double square() const {
        double t2 = last_ + 0.5;
        t2 -= std::floor(t2);
        return (last_ < 0.5 ? 1.0 : -1.0) + blep(last_) - blep(t2);
    }

private:
    double blep(double t) const {
        if (t < dt_) {
            t /= dt_;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt_) {
            t = (t - 1.0) / dt_;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }

    double rate_;
    double phase_;
    double dt_ = 0.0;
    double last_ = 0.0;
};

// A soft limiter: tanh(drive × x) scaled back so that full scale stays full scale.
inline double saturate(double x, double drive) { return std::tanh(drive * x) / std::tanh(drive); }

}  // namespace zk::datagen
