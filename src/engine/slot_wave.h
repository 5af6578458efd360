#pragma once

#include <cstdint>
#include <vector>

#include "base/byte_order.h"
#include "engine/mix_positions.h"
#include "engine/wave.h"
#include "wave/spectrum_table.h"

namespace zk::engine {

/* SlotWave
The sound of a key. The data block keeps the stored samples (at the storage format, before pitch
and fitting); prepare() derives the playable sound, puts it into the sound buffer and restores
the stored samples, while the size fields describe the prepared sound. */
class SlotWave : public Wave {
public:
    // A synchronised sound: looped, fitted to or padded to `syncPeriodMs`.
    SlotWave(SoundEngine* engine, const char* path, double syncPeriodMs, bool fitted, int pitch,
             RiffFile* songFile = nullptr, const ChunkInfo* parent = nullptr);
    // A one-shot or looped sound.
    SlotWave(SoundEngine* engine, const char* path, bool looped, int pitch,
             RiffFile* songFile = nullptr, const ChunkInfo* parent = nullptr);
    ~SlotWave() override;

    int createPlaybackBuffer() override { return prepare(); }
    int prepare();

    bool isSynchronised() const { return synchronised_; }
    bool isLooped() const { return looped_; }
    bool isFitted() const { return fitted_; }
    int getPitch() const { return pitch_; }
    double syncPeriodMs() const { return syncPeriodMs_; }
    std::uint32_t storedBytes() const { return storedBytes_; }
    std::uint32_t storedFrames() const { return storedFrames_; }
    double storedDurationMs() const { return storedDurationMs_; }

    void setLooped(bool looped);
    int setSynchronised(bool fitted);
    int setUnsynchronised();
    int setPitch(int semitones);

    // The prepared sound's derivation without the sound buffer, from the stored samples:
    // afterwards the data block holds the prepared samples and the size fields describe them,
    // until restoreStored() (the render mixes from this state).
    int convertStored();
    // Puts the stored samples back into the data block after convert().
    void restoreStored();
    bool hasBackup() const { return hasBackup_; }

    // The spectrum of the prepared sound (empty for sounds shorter than 20 ms).
    const wave::SpectrumTable& spectrum() const { return spectrum_; }
    double bandLevelAt(int band, double timeMs) const;
    std::uint8_t frameLevelAt(double timeMs) const;
    // The band's level where the sound buffer is playing now.
    double bandLevelNow(int band) const;

    // Offline mixing (the render): the prepared sound stepped sample by sample.
    // Starts at `startMs` into the sound; `stepMs` is the output sample period (0 keeps the
    // step). Returns the convert step's code.
    int startMixing(double startMs, double stepMs);
    // Stops reading; the prepared sound stays for the next start.
    void endMixing();
    // Ends the mixing and puts the stored samples back.
    void finishMixing();
    bool isMixing() const { return mixSamples_ != nullptr; }
    // Moves on by one output sample; a one-shot ends its mixing at its end.
    void advanceMixing();
    // The positions of the next `count` samples as runs (advancing after each but the last; the
    // caller advances once more after its dispatch), and how many come before a one-shot ends.
    // The samples stay readable through mixSource() until the caller ends the mixing of a
    // one-shot that ended (done < count). Runs without an array only move on.
    std::size_t mixPositions(PositionRuns& out, std::size_t count);
    // Bytes readable after a mixed sound's last sample; the first of them repeat its first sample.
    static constexpr std::size_t kMixPadding = 64;
    struct MixSource {
        const std::uint8_t* samples;
        std::uint32_t frames;
        bool is16Bit;
        // Whether samples[frames] (a mono sound's) repeats the first sample and kMixPadding
        // bytes are readable after the last.
        bool firstAfterLast = false;
        // The sample at position p (0 <= p < frames) in -1..1, interpolated towards the next
        // (the last towards the first).
        double sampleAt(double p) const {
            const auto i = std::uint32_t(p);
            const double f = p - double(i);
            const std::uint32_t j = i + 1 >= frames ? i + 1 - frames : i + 1;
            if (is16Bit) return (le::i16(samples + 2 * i) * (1.0 - f) + le::i16(samples + 2 * j) * f) / 32768.0;
            return ((samples[i] - 128) * (1.0 - f) + (samples[j] - 128) * f) / 128.0;
        }
    };
    MixSource mixSource() const {
        return {mixSamples_, std::uint32_t(mixFrames_), pcm_.format.is16Bit(), pcm_.format.channels == 1};
    }

private:
    void load(const char* path, RiffFile* songFile, const ChunkInfo* parent);
    void restoreStoredSizes();
    int convert();

    bool synchronised_ = false;
    bool fitted_ = false;
    bool looped_ = false;
    double syncPeriodMs_ = 0.0;
    int pitch_ = 0;
    std::uint32_t storedBytes_ = 0;
    std::uint32_t storedFrames_ = 0;
    double storedDurationMs_ = 0.0;
    MemoryBlock backup_;
    bool hasBackup_ = false;
    wave::SpectrumTable spectrum_;

    bool mixConverted_ = false;  // the data block holds the prepared sound for mixing
    const std::uint8_t* mixSamples_ = nullptr;
    double mixFrames_ = 0.0;
    double mixPosition_ = 0.0;
    double mixStep_ = 0.0;
};

}  // namespace zk::engine
