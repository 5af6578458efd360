// The start-up song "Demo.zks" as the build writes it: a song file with its samples inside,
// made of synchronised loops and one-shots, that renders to a healthy, balanced mix.
#include <cmath>
#include <filesystem>
#include <set>

#include "data_files.h"

namespace zk::test {
namespace {

using engine::ChannelEvent;

constexpr double kSyncMs = 4000.0;  // two bars at 120 BPM
// An eighth of 4000 ms is 500 ms, so an event time of 0.375 is beat 3.
constexpr double kBeat = 1.0 / 8.0; // in sync periods

// The tolerance is in beats and only absorbs rounding: 0.375 gives 3 and passes, 0.4 gives 3.2 and
// fails.
bool onBeat(double t) { return std::fabs(t / kBeat - std::round(t / kBeat)) < 1e-9; }

// The pointers lead into the channel's own linked list, so they are good only while the song is
// loaded and unchanged.
std::vector<const ChannelEvent*> eventsOf(const engine::Channel& c) {
    std::vector<const ChannelEvent*> list;
    for (const ChannelEvent* e = c.firstEvent; e; e = e->next) list.push_back(e);
    return list;
}

class DemoSong : public ::testing::Test {
protected:
    void SetUp() override {
        // Loaded from a folder without the sample files: the samples must come from the song.
        previous_ = std::filesystem::current_path();
        // The current folder belongs to the whole process, so TearDown must put it back, and does
        // so before dir_ is destroyed. It also runs when the load below fails.
        std::filesystem::current_path(dir_.path());
        song = nullEngine(22050, 16);
        ASSERT_EQ(song->loadSong(dataPath("Demo.zks")), 0);
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    TempDir dir_;
    std::filesystem::path previous_;
    std::unique_ptr<engine::SoundEngine> song;
};

TEST_F(DemoSong, FileStoresEverySampleAndStaysSmall) {
    const Bytes b = readFile(dataPath("Demo.zks"));
    // Covers the fixed offsets read below, up to byte 23.
    ASSERT_GT(b.size(), 40u);
    EXPECT_LT(b.size(), 4u * 1024 * 1024);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "ZKSG");
    EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "fhdr");
    // Bytes 16 to 19 hold the size of the "fhdr" chunk, so its content begins at 20, lowest byte
    // first.
    EXPECT_EQ(b[20] | b[21] << 8 | b[22] << 16 | b[23] << 24, 4100);
    // Every "wave" chunk is followed by a "WAVE" chunk holding a format and the samples.
    auto u32 = [&](std::size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
    };
    auto idAt = [&](std::size_t at) { return std::string(b.begin() + long(at), b.begin() + long(at) + 4); };
    // Steps over the 8-byte header, the content and a pad byte after an odd size: a chunk of 5
    // bytes at 12 leads to 26.
    auto next = [&](std::size_t at) { return at + 8 + u32(at + 4) + (u32(at + 4) & 1); };
    int waves = 0;
    for (std::size_t at = 12; at + 8 <= b.size(); at = next(at)) {
        // Names are case-sensitive, so the "WAVE" chunk after each "wave" is passed over here and
        // not counted twice.
        if (idAt(at) != "wave") continue;
        ++waves;
        const std::size_t samples = next(at);
        ASSERT_LE(samples + 8, b.size());
        ASSERT_EQ(idAt(samples), "WAVE");
        // The content of "WAVE" is itself a row of chunks, so next() walks inside it too.
        const std::size_t fmt = samples + 8;
        EXPECT_EQ(idAt(fmt), "fmt ");
        EXPECT_EQ(u32(fmt + 4), 18u);
        EXPECT_EQ(idAt(next(fmt)), "data");
    }
    EXPECT_EQ(waves, song->waveCount());
}

TEST_F(DemoSong, LoopsFollowTheSyncTimeAndOneShotsSpreadOverTracks) {
    // The time factor is sync periods per millisecond, here 1 / 4000 = 0.00025.
    EXPECT_DOUBLE_EQ(1.0 / song->timeFactor(), kSyncMs);
    // The first sound fixes the sync time.
    ASSERT_NE(song->wave(0), nullptr);
    EXPECT_TRUE(song->wave(0)->isSynchronised());
    EXPECT_DOUBLE_EQ(song->wave(0)->storedDurationMs(), kSyncMs);

    int loops = 0;
    std::set<int> oneShotTracks;
    for (int slot = 0; slot < engine::kMaxWaves; ++slot) {
        const engine::SlotWave* w = song->wave(slot);
        if (!w) continue;
        SCOPED_TRACE(*song->wavePath(slot));
        if (w->isSynchronised()) {
            ++loops;
            // A loop of 8000 ms gives 2 and passes; one of 6000 ms gives 1.5 and fails.
            const double periods = w->durationMs() / kSyncMs;
            EXPECT_NEAR(periods, std::round(periods), 1e-9) << "a loop lasts whole sync periods";
        } else {
            // Sixteen slots make a track: slots 0 to 15 fall in track 0, 16 to 31 in track 1. The
            // set keeps each track once, however many one-shots it has.
            oneShotTracks.insert(slot / 16);
            EXPECT_FALSE(w->isLooped());
        }
        EXPECT_EQ(w->format().samplesPerSec, 22050u);
    }
    EXPECT_GE(loops, 4);
    EXPECT_GE(oneShotTracks.size(), 2u);
}

TEST_F(DemoSong, StartsAndStopsAlternateOnBeats) {
    bool loopComesBack = false;
    for (int n = 0; n < engine::kMaxChannels; ++n) {
        const engine::Channel* c = song->channel(n);
        if (!c || !c->firstEvent) continue;
        SCOPED_TRACE(n);
        // Follows the channel through its list as playing or silent. A Start must find it silent
        // and a stop must find it playing, so doubled events fail as well as missing ones.
        bool open = false;
        double lastStop = -1.0;
        int starts = 0;
        for (const ChannelEvent* e : eventsOf(*c)) {
            // Position events may lie between beats and do not change whether the sound plays.
            if (e->kind == engine::kPosition) continue;
            EXPECT_TRUE(onBeat(e->time)) << e->time;
            if (e->kind == engine::kStart) {
                EXPECT_FALSE(open) << "a Start while the sound plays would be ignored";
                // Channel n plays the wave in slot n, which the lookups of wave(n) below rely on.
                EXPECT_EQ(e->waveIndex(), std::uint32_t(n));
                ASSERT_NE(song->wave(n), nullptr);
                // lastStop is negative until the first stop, so this needs a Start after a stop,
                // on a synchronised wave.
                if (lastStop >= 0.0 && song->wave(n)->isSynchronised()) loopComesBack = true;
                ++starts;
                open = true;
            } else {
                EXPECT_TRUE(open);
                lastStop = e->time;
                open = false;
            }
        }
        EXPECT_GE(starts, 1);
        EXPECT_FALSE(open) << "every sound is stopped by the end";
    }
    EXPECT_TRUE(loopComesBack) << "some loop is muted and brought back";
    // The end is counted in sync periods: 6 to 12 of them are 24 to 48 seconds.
    EXPECT_GE(song->songEnd(), 6.0);
    EXPECT_LE(song->songEnd(), 12.0);
}

TEST_F(DemoSong, AChannelCirclesTheListener) {
    bool circles = false;
    for (int n = 0; n < engine::kMaxChannels; ++n) {
        const engine::Channel* c = song->channel(n);
        if (!c) continue;
        // Collected over the whole channel in no particular order. One channel must reach all four
        // sides by itself; two channels with half a circle each do not count.
        bool left = false, right = false, front = false, back = false;
        for (const ChannelEvent* e : eventsOf(*c)) {
            if (e->kind != engine::kPosition) continue;
            left |= e->x() < -1.0f;
            right |= e->x() > 1.0f;
            front |= e->z() < -1.0f;
            back |= e->z() > 1.0f;
        }
        circles |= left && right && front && back;
    }
    EXPECT_TRUE(circles);
}

TEST_F(DemoSong, RendersToAHealthyBalancedMix) {
    const std::string out = dir_.file("demo.wav");
    // Dividing by the time factor turns periods into milliseconds: 8 / 0.00025 = 32000.
    ASSERT_EQ(song->renderToWave(out, 44100, true, 0.0, song->songEnd() / song->timeFactor()), 0);
    const WavFile w = readWav(out);
    // Fatal, because the measurements below read channel 1, which a mono file does not have.
    ASSERT_EQ(w.channels, 2);
    const PcmView v = w.view();
    EXPECT_NEAR(v.seconds(), song->songEnd() * kSyncMs / 1000.0, 0.01);

    const double peak = std::max(peakOf(v, 0), peakOf(v, 1));
    // As a share of full scale, the peak must lie between about 0.71 and 0.89.
    EXPECT_GE(dB(peak), -3.0);
    EXPECT_LE(dB(peak), -1.0);
    EXPECT_EQ(fullScaleCount(v), 0u);
    const double left = dB(rmsOf(v, 0)), right = dB(rmsOf(v, 1));
    EXPECT_GT(left, -24.0);
    EXPECT_NEAR(left, right, 1.5);
    // Something plays from the first moment, and no bar falls silent before the last chord
    // rings out.
    const std::size_t bar = std::size_t(2.0 * v.rate);
    // The last period is left out, since the final chord may fade there. A song of 8 periods is
    // checked for 7 * 4 = 28 seconds, which is 14 bars, on the left channel.
    const auto lastPeriod = std::size_t((song->songEnd() - 1.0) * kSyncMs / 1000.0 * v.rate);
    for (std::size_t from = 0; from + bar <= lastPeriod; from += bar)
        EXPECT_GT(dB(rmsOf(v, 0, from, from + bar)), -40.0) << "bar at " << from / v.rate << " s";
}

}  // namespace
}  // namespace zk::test
