/*
 * Holds a wave in its stored form and derives from it the version that is played, shifted in pitch
 * and, when synchronised, stretched or padded to the sync period. prepare() drives this: it notes
 * the stored sizes, converts pcm_ in place over a backup, analyses the spectrum, creates the
 * playback buffer and then swaps the stored samples back. The sizes in pcm_ stay those of the
 * converted sound, so the setters call restoreStoredSizes() before preparing again.
 */
#include "engine/slot_wave.h"

#include <cstring>

#include "base/result_code.h"
#include "engine/sound_engine.h"
#include "wave/pitch_shift.h"
#include "wave/spectrum.h"
#include "wave/sync_fitting.h"

namespace zk::engine {

SlotWave::SlotWave(SoundEngine* engine, const char* path, double syncPeriodMs, bool fitted, int pitch,
                   RiffFile* songFile, const ChunkInfo* parent)
    : Wave(engine, nullptr, false),
      synchronised_(true),
      fitted_(fitted),
      looped_(true),
      syncPeriodMs_(syncPeriodMs),
      pitch_(pitch) {
    load(path, songFile, parent);
}

SlotWave::SlotWave(SoundEngine* engine, const char* path, bool looped, int pitch, RiffFile* songFile,
                   const ChunkInfo* parent)
    : Wave(engine, nullptr, false), looped_(looped), pitch_(pitch) {
    load(path, songFile, parent);
}

SlotWave::~SlotWave() {
    backup_.free();
    hasBackup_ = false;
}

// A wave found in the song file wins, and path_ is then not set here. Otherwise the given path is
// tried, then its last component alone; path_ keeps the path as given even when the short one
// loaded.
void SlotWave::load(const char* path, RiffFile* songFile, const ChunkInfo* parent) {
    const std::string given = path ? path : "";
    if (songFile && readWave(given, *songFile, Descend::FindChunk, parent) == kOk) return;
    if (given.empty()) return;
    if (loadFromPath(given) != kOk) {
        const std::string last = lastPathComponent(given);
        if (last == given || loadFromPath(last) != kOk) return;
    }
    path_ = given;
}

void SlotWave::restoreStoredSizes() {
    pcm_.dataBytes = storedBytes_;
    pcm_.frames = storedFrames_;
    pcm_.durationMs = storedDurationMs_;
}

// Leaves pcm_ converted and the stored samples in backup_, until restoreStored() swaps them back.
// Pitch comes first, so that the fit to the period works on the shifted sound.
int SlotWave::convert() {
    if (!backup_.allocate(storedBytes_)) return kOutOfMemory;
    const std::size_t bytes = std::min<std::size_t>(storedBytes_, pcm_.data.size());
    if (bytes) std::memcpy(backup_.data(), pcm_.data.data(), bytes);
    hasBackup_ = true;
    int code = kOk;
    if (pitch_ != 0) code = wave::pitchShift(pcm_, pitch_);
    if (code != kOk) return code;
    if (synchronised_) {
        const wave::StoredSize stored{storedBytes_, storedFrames_};
        code = fitted_ ? wave::stretchToPeriod(pcm_, stored, syncPeriodMs_)
                       : wave::padToPeriods(pcm_, stored, syncPeriodMs_);
    }
    return code;
}

// Unlike prepare(), this ends with pcm_ still converted; samples and sizes both return to the
// stored form first, so conversions don't pile up.
int SlotWave::convertStored() {
    restoreStored();
    restoreStoredSizes();
    return convert();
}

void SlotWave::restoreStored() {
    mixConverted_ = false;
    if (!hasBackup_) return;
    pcm_.data.swap(backup_);
    backup_.free();
    hasBackup_ = false;
}

int SlotWave::prepare() {
    // pcm_ must describe the stored sound on entry, because these values become the reference for
    // later restores.
    storedBytes_ = pcm_.dataBytes;
    storedFrames_ = pcm_.frames;
    storedDurationMs_ = pcm_.durationMs;
    releasePlayback();
    int code = convert();
    if (code != kOk) return code;
    spectrum_.clear();
    code = wave::analyseSpectrum(pcm_, spectrum_, [this](double f) { engine_->progressStepFraction(f); });
    if (code != kOk) return code;
    code = Wave::createPlaybackBuffer();
    if (code != kOk) return code;
    // Only the samples go back; dataBytes, frames and durationMs keep the converted values that
    // bandLevelNow() passes on with the play position.
    restoreStored();
    return kOk;
}

double SlotWave::bandLevelAt(int band, double timeMs) const {
    return wave::bandLevelAt(spectrum_, looped_, band, timeMs);
}

std::uint8_t SlotWave::frameLevelAt(double timeMs) const {
    return wave::frameLevelAt(spectrum_, looped_, timeMs);
}

double SlotWave::bandLevelNow(int band) const {
    std::optional<std::uint32_t> position;
    if (hasSoundBuffer()) position = playPositionBytes();
    return wave::bandLevelNow(spectrum_, looped_, band, position, pcm_.dataBytes, pcm_.durationMs);
}

void SlotWave::setLooped(bool looped) {
    // A synchronised wave stays looped, so the request is ignored.
    if (!synchronised_) looped_ = looped;
}

int SlotWave::setSynchronised(bool fitted) {
    synchronised_ = true;
    looped_ = true;
    fitted_ = fitted;
    // The period is the reciprocal of the time factor: a factor of 0.002 gives 500 ms.
    syncPeriodMs_ = 1.0 / engine_->timeFactor();
    restoreStoredSizes();
    return prepare();
}

int SlotWave::setUnsynchronised() {
    if (!synchronised_) return kOk;
    restoreStoredSizes();
    synchronised_ = false;
    return prepare();
}

int SlotWave::setPitch(int semitones) {
    // An out-of-range or unchanged pitch reports success and skips the costly rebuild.
    if (semitones < -12 || semitones > 12 || semitones == pitch_) return kOk;
    pitch_ = semitones;
    restoreStoredSizes();
    return prepare();
}

}  // namespace zk::engine
