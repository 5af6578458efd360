// The default drum kit and the metronome as the build writes them.
#include <filesystem>

#include "data_files.h"

namespace zk::test {
namespace {

// What each kit row must be like: its length, and its zero-crossing rate over the first
// 100 ms, which tells a kick from a tom, a snare or a hi-hat.
struct KitCase {
    const char* name;
    double minSeconds, maxSeconds;
    double minCrossings, maxCrossings;
};

constexpr KitCase kKit[] = {
    {"Drums\\Snare\\rocksnare1.wav", 0.2, 0.8, 4000, 15000},
    {"Drums\\Snare\\snare1.wav", 0.2, 0.8, 4000, 15000},
    {"Drums\\Snare\\synthsnare2.wav", 0.2, 0.8, 4000, 15000},
    {"Drums\\Hihat\\hihat10.wav", 0.05, 0.3, 15000, 30000},
    {"Drums\\Hihat\\hihat8.wav", 0.05, 0.3, 15000, 30000},
    {"Drums\\Hihat\\ophihat1.wav", 0.5, 2.0, 15000, 30000},
    {"Drums\\Hihat\\ophihat10.wav", 0.5, 2.0, 15000, 30000},
    {"Drums\\Hihat\\ophihat11.wav", 0.5, 2.0, 15000, 30000},
    {"Drums\\Kickbass\\kickbass1.wav", 0.25, 1.5, 80, 350},
    {"Drums\\Kickbass\\kickbass2.wav", 0.25, 1.5, 80, 350},
    {"Drums\\Kickbass\\technokick1.wav", 0.25, 1.5, 80, 350},
    {"Drums\\Kickbass\\technokick2.wav", 0.25, 1.5, 80, 350},
    {"Drums\\Kickbass\\technokick3.wav", 0.25, 1.5, 80, 350},
    {"Drums\\Triangle\\triangle1.wav", 0.3, 4.0, 3000, 12000},
    {"Drums\\Triangle\\triangle2.wav", 0.3, 4.0, 3000, 12000},
    {"Drums\\Triangle\\triangle3.wav", 0.3, 4.0, 3000, 12000},
    {"Drums\\Tomtom\\tom1.wav", 0.3, 1.5, 150, 800},
    {"Drums\\Tomtom\\tom2.wav", 0.3, 1.5, 150, 800},
    {"Drums\\Tomtom\\tom3.wav", 0.3, 1.5, 150, 800},
    {"Drums\\Latin\\woodblock1.wav", 0.05, 0.5, 1000, 3000},
};

std::string kitFile(const char* name) {
    std::string relative = name;
    for (char& c : relative)
        if (c == '\\') c = '/';
    return dataPath(relative);
}

// The checks every generated hit must pass: a plain mono 16-bit 44100 Hz file that loads, is
// loud but not clipped, strikes at once and ends in silence.
void expectCleanHit(const std::string& path, double minSeconds, double maxSeconds) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(std::filesystem::exists(path));
    const WavFile f = readWav(path);
    EXPECT_EQ(f.tag, 1);
    EXPECT_EQ(f.channels, 1);
    EXPECT_EQ(f.rate, 44100u);
    EXPECT_EQ(f.bits, 16);

    auto e = nullEngine(44100, 16);
    engine::Wave w(e.get(), path.c_str(), false);
    ASSERT_TRUE(w.isLoaded());
    const PcmView v = viewOf(w);
    EXPECT_GE(v.seconds(), minSeconds);
    EXPECT_LE(v.seconds(), maxSeconds);
    EXPECT_GT(peakOf(v), 0.5);
    EXPECT_LT(peakOf(v), 0.99);
    EXPECT_EQ(fullScaleCount(v), 0u);
    EXPECT_GT(dB(rmsOf(v)), -40.0);
    EXPECT_LT(peakTime(v), 0.03) << "the hit should strike at once";
    const std::size_t tail = std::size_t(0.005 * v.rate);
    EXPECT_LT(peakOf(v, 0, v.frames() - std::min(tail, v.frames())), 0.01) << "the sound should end in silence";
}

TEST(DrumKit, EveryRowIsACleanHitOfItsKind) {
    for (const KitCase& c : kKit) {
        const std::string path = kitFile(c.name);
        expectCleanHit(path, c.minSeconds, c.maxSeconds);
        auto e = nullEngine(44100, 16);
        engine::Wave w(e.get(), path.c_str(), false);
        if (!w.isLoaded()) continue;
        const double crossings = zeroCrossingRate(viewOf(w), 0.1);
        EXPECT_GE(crossings, c.minCrossings) << c.name;
        EXPECT_LE(crossings, c.maxCrossings) << c.name;
    }
}

TEST(DrumKit, TomsFallInPitchAndOpenHatsOutlastClosedOnes) {
    auto e = nullEngine(44100, 16);
    auto crossings = [&](const char* name) {
        engine::Wave w(e.get(), kitFile(name).c_str(), false);
        return w.isLoaded() ? zeroCrossingRate(viewOf(w), 0.1) : 0.0;
    };
    EXPECT_GT(crossings("Drums\\Tomtom\\tom1.wav"), crossings("Drums\\Tomtom\\tom2.wav"));
    EXPECT_GT(crossings("Drums\\Tomtom\\tom2.wav"), crossings("Drums\\Tomtom\\tom3.wav"));

    auto seconds = [&](const char* name) {
        engine::Wave w(e.get(), kitFile(name).c_str(), false);
        return w.durationMs() / 1000.0;
    };
    const char* open[] = {"Drums\\Hihat\\ophihat1.wav", "Drums\\Hihat\\ophihat10.wav",
                          "Drums\\Hihat\\ophihat11.wav"};
    const char* closed[] = {"Drums\\Hihat\\hihat10.wav", "Drums\\Hihat\\hihat8.wav"};
    for (const char* o : open)
        for (const char* c : closed) EXPECT_GT(seconds(o), 2.0 * seconds(c)) << o << " vs " << c;
}

TEST(Metronome, IsAShortCleanClick) {
    expectCleanHit(dataPath("Metronom.wav"), 0.01, 0.1);
    // Clicks come 16 to a sync period, 125 ms apart at a 2 s period: each is over well before
    // the next.
    auto e = nullEngine(44100, 16);
    engine::Wave w(e.get(), dataPath("Metronom.wav").c_str(), false);
    EXPECT_LT(w.durationMs(), 60.0);
}

}  // namespace
}  // namespace zk::test
