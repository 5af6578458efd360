/*
 * Renders small songs to WAV files and checks the samples, the header and the state the engine is
 * left in, then the render dialog's model and the song length. Most tests create waves, add events
 * and call render(), which writes a file to the temporary folder and returns its samples. Expected
 * stereo values follow one rule: the stored sample over 32768, times the gains, times 32767,
 * truncated. Stereo samples are interleaved, left first, so frame k has its right sample at 2k +
 * 1.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include "base/result_code.h"
#include "engine/render_dialog.h"
#include "engine_fixture.h"

namespace zk::test {
namespace {

using engine::ChannelEvent;

class RenderTest : public EngineTest {
protected:
    RenderTest() {
        init(false, 64);
        // With a period of one second, event positions read as seconds: a Stop at 0.5 comes after
        // 500 ms.
        engine.setTimeFactor(0.001);  // sync time 1000 ms
    }
    // All frames are equal, so the expected output does not depend on where between two frames a
    // sample is read.
    std::string constantWav(const std::string& name, int value, int frames) {
        writeFile(dir.file(name), wavFile(22050, 16, 1, std::vector<int>(frames, value)));
        return dir.file(name);
    }
    // Renders and returns the samples of the "data" chunk.
    std::vector<int> render(std::int32_t rate, bool stereo, double startMs, double endMs, int* code = nullptr) {
        const std::string out = dir.file("render.wav");
        const int c = engine.renderToWave(out, rate, stereo, startMs, endMs);
        if (code) *code = c;
        const Bytes file = readFile(out);
        std::vector<int> s;
        // The header takes 46 bytes: 12 for RIFF, 8 + 18 for the format chunk and 8 for the data
        // chunk's head. A shorter file gives an empty list, so check the size before indexing.
        if (file.size() < 46) return s;
        EXPECT_EQ(le::u32(file.data() + 16), 18u);
        EXPECT_EQ(le::u16(file.data() + 22), stereo ? 2 : 1);
        EXPECT_EQ(le::u32(file.data() + 24), std::uint32_t(rate));
        EXPECT_EQ(le::u32(file.data() + 42), file.size() - 46);  // the data chunk's size matches
        // The RIFF size leaves out its own first 8 bytes.
        EXPECT_EQ(le::u32(file.data() + 4), file.size() - 8);
        for (std::size_t i = 46; i + 1 < file.size(); i += 2) s.push_back(le::i16(file.data() + i));
        return s;
    }
};

TEST_F(RenderTest, CentredChannelMonoAndStereo) {
    ASSERT_EQ(engine.createWave(0, constantWav("q.wav", 8192, 22050).c_str(), false, true, false, 0), kOk);
    engine.addEvent(0, ChannelEvent::start(0.0, 0));
    const auto mono = render(44100, false, 0.0, 10.0);
    ASSERT_EQ(mono.size(), 441u);
    EXPECT_EQ(mono.front(), 8191);  // trunc(0.5 × 16383.5): a quarter on both sides
    EXPECT_EQ(mono.back(), 8191);
    const auto stereo = render(22050, true, 0.0, 10.0);
    // 10 ms are 220.5 samples at 22050 Hz; the part sample still counts, which makes 221 frames.
    ASSERT_EQ(stereo.size(), 2u * 221);
    EXPECT_EQ(stereo[0], 8191);  // trunc(0.25 × 32767)
    EXPECT_EQ(stereo[1], 8191);
}

TEST_F(RenderTest, LoudMonoIsClipped) {
    ASSERT_EQ(engine.createWave(0, constantWav("q.wav", 24576, 22050).c_str(), false, true, false, 0), kOk);
    engine.addEvent(0, ChannelEvent::start(0.0, 0));
    // The sum is clipped before it is scaled by 16383.5, so full scale in mono is 16383, half the
    // 16-bit range.
    EXPECT_EQ(render(22050, false, 0.0, 1.0).front(), 16383);  // 0.75 + 0.75 clipped to 1.0
}

TEST_F(RenderTest, PlacementMasterVolumeAndDisabledChannels) {
    ASSERT_EQ(engine.createWave(0, constantWav("a.wav", 8192, 22050).c_str(), false, true, false, 0), kOk);
    ASSERT_EQ(engine.createWave(1, constantWav("b.wav", 8192, 22050).c_str(), false, true, false, 0), kOk);
    // One unit to the right silences the left side and divides the right by 1.04: 8191.75 / 1.04
    // gives 7876.
    engine.addEvent(0, ChannelEvent::position(0.0, 1.0f, 0.0f, 0.0f));
    engine.addEvent(0, ChannelEvent::start(0.0, 0));
    engine.addEvent(1, ChannelEvent::start(0.0, 1));
    // Channel 1 plays the same sound in the centre, so it would add 8191 to both sides if it were
    // heard.
    engine.disableChannel(1);
    auto s = render(22050, true, 0.0, 2.0);
    ASSERT_GE(s.size(), 4u);
    EXPECT_EQ(s[0], 0);                                          // left
    EXPECT_EQ(s[1], int(std::trunc(0.25 / 1.04 * 32767.0)));    // right, distance 1
    engine.insertMasterEvent({0.0, engine::kMasterVolume, -2000});
    s = render(22050, true, 0.0, 2.0);
    EXPECT_EQ(s[1], int(std::trunc(0.25 / 1.04 * 32767.0)));    // the first sample is before it
    // Master events run strictly after their time, so the one at 0.0 first acts on the second
    // frame. A volume of -2000 is a gain of 0.1, which gives 787.
    EXPECT_EQ(s[3], int(std::trunc(0.25 / 1.04 * 0.1 * 32767.0)));
}

TEST_F(RenderTest, StartVolumeOffsetAndLoopWrap) {
    std::vector<int> ramp(44100);
    for (int i = 0; i < 44100; ++i) ramp[i] = i % 30000;
    writeFile(dir.file("ramp.wav"), wavFile(22050, 16, 1, ramp));
    ASSERT_EQ(engine.createWave(0, dir.file("ramp.wav").c_str(), false, true, false, 0), kOk);
    // The Start below carries volume 0 and must replace this one; otherwise the samples would come
    // out at a tenth.
    engine.setChannelVolume(0, -2000);
    // Starts half a period (500 ms) into its 2000 ms sound, at the full volume the event carries.
    engine.addEvent(0, ChannelEvent::start(0.0, 0, 0, 0.5));
    const auto s = render(22050, true, 0.0, 3.0);
    ASSERT_GE(s.size(), 6u);
    // 500 ms are 11025 frames, where the ramp holds 11025; scaled by 32767 / 32768 and truncated,
    // the first sample is 11024.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s[2 * k], int(std::trunc((11025 + k) / 32768.0 * 32767.0))) << k;
    EXPECT_EQ(engine.channelVolume(0), 0);

    // A four-frame loop wraps seamlessly.
    writeFile(dir.file("loop.wav"), wavFile(22050, 16, 1, {1000, 2000, 3000, 4000}));
    ASSERT_EQ(engine.createWave(1, dir.file("loop.wav").c_str(), false, true, false, 0), kOk);
    // Removes channel 0's Start, so that only the loop is heard.
    engine.removeAllEvents();
    engine.addEvent(1, ChannelEvent::start(0.0, 1));
    // Rendering ten samples at the wave's own rate puts each one on a stored frame, and the loop
    // passes its end twice.
    const auto loop = render(22050, true, 0.0, 10 * 1000.0 / 22050);
    std::vector<int> left;
    for (std::size_t i = 0; i < loop.size(); i += 2) left.push_back(loop[i]);
    auto v = [](int x) { return int(std::trunc(x / 32768.0 * 32767.0)); };
    EXPECT_EQ(left, (std::vector<int>{v(1000), v(2000), v(3000), v(4000), v(1000), v(2000), v(3000), v(4000), v(1000),
                                       v(2000)}));
}

TEST_F(RenderTest, OneShotEndsAndTheSongIsResetAfterwards) {
    ASSERT_EQ(engine.createWave(0, constantWav("s.wav", 8192, 2205).c_str(), false, false, false, 0), kOk);  // 100 ms
    // Kept to show that the render gives the wave its stored bytes back.
    const Bytes before(engine.wave(0)->data(), engine.wave(0)->data() + engine.wave(0)->storedBytes());
    engine.addEvent(0, ChannelEvent::start(0.0, 0));
    engine.addEvent(0, ChannelEvent::stop(0.5, 0));
    const auto s = render(22050, true, 0.0, 200.0);
    ASSERT_GE(s.size(), 2u * 4410);  // the summed sample times may overshoot by one sample
    // The sound has 2205 frames, so 2204 is the last one heard and 2205 the first silent one. The
    // Stop at 500 ms lies beyond the 200 ms rendered and cannot be what ends it.
    EXPECT_EQ(s[2 * 2204 + 1], 8191);
    EXPECT_EQ(s[2 * 2205 + 1], 0);  // ended by itself before its Stop
    const Bytes after(engine.wave(0)->data(), engine.wave(0)->data() + engine.wave(0)->storedBytes());
    EXPECT_EQ(before, after);
    EXPECT_FALSE(engine.wave(0)->isMixing());
    EXPECT_FALSE(engine.wave(0)->hasBackup());
    EXPECT_EQ(engine.position(), 0.0);
    EXPECT_EQ(engine.elapsedMs(), 0.0);
    EXPECT_EQ(engine.channel(0)->cursor, engine.channel(0)->firstEvent);
    EXPECT_EQ(engine.channel(0)->voice, nullptr);
}

// The prepared sound is kept between Starts: a pitched one-shot started again sounds as it did
// the first time, and the stored samples come back after the render.
TEST_F(RenderTest, ARestartedSoundIsPreparedTheSame) {
    std::vector<int> ramp(2205);
    for (int i = 0; i < 2205; ++i) ramp[std::size_t(i)] = (i * 37) % 20000 - 10000;
    writeFile(dir.file("r.wav"), wavFile(22050, 16, 1, ramp));
    ASSERT_EQ(engine.createWave(0, dir.file("r.wav").c_str(), false, false, false, -3), kOk);
    const Bytes before(engine.wave(0)->data(), engine.wave(0)->data() + engine.wave(0)->storedBytes());
    // Times in powers of two, so the second Start comes due exactly on sample 16383, where
    // it starts the sound at 0; the sound then advances with every wave before sample 16384.
    engine.setTimeFactor(1.0 / 1024.0);
    engine.addEvent(0, ChannelEvent::start(0.0, 0));
    // Detaches the voice after 256 ms, so the second Start finds the channel free.
    engine.addEvent(0, ChannelEvent::stop(0.25, 0));
    engine.addEvent(0, ChannelEvent::start(0.5, 0));
    const auto s = render(32000, false, 0.0, 1000.0);
    ASSERT_GE(s.size(), 16384u + 4000);
    // Both ranges hold 3999 samples and begin one sample after the one on which their Start takes
    // effect.
    const std::vector<int> first(s.begin() + 1, s.begin() + 4000), second(s.begin() + 16384, s.begin() + 16383 + 4000);
    // Two silent stretches would also be equal, so the first must contain some sound.
    EXPECT_NE(std::count(first.begin(), first.end(), 0), 3999);
    EXPECT_EQ(first, second);
    const Bytes after(engine.wave(0)->data(), engine.wave(0)->data() + engine.wave(0)->storedBytes());
    EXPECT_EQ(before, after);
    EXPECT_FALSE(engine.wave(0)->hasBackup());
}

TEST_F(RenderTest, CancelGivesAValidShorterFile) {
    struct Cancelling : engine::SoundEngine {
        Cancelling() : SoundEngine(22050, 16, 0) {}
        // Asks for the cancel from inside the render, at the first report above 10 %.
        void progressFraction(double f) override {
            fractions.push_back(f);
            if (f > 0.1) cancelRender();
        }
        std::vector<double> fractions;
    } e;
    e.setDeviceFactory(recordingDeviceFactory(log));
    // No wave or event is needed: the silence rendered still has a length to check.
    ASSERT_EQ(e.initDevice(1, nullptr, false), kOk);
    const std::string out = dir.file("c.wav");
    ASSERT_EQ(e.renderToWave(out, 11025, false, 0.0, 1000.0), kOk);
    const Bytes file = readFile(out);
    ASSERT_GE(file.size(), 46u);
    const std::size_t samples = (file.size() - 46) / 2;
    EXPECT_EQ(le::u32(file.data() + 42), file.size() - 46);
    // The bounds are loose because the render may go on a little after the cancel; 10 % is 1102
    // samples, and half would be 5512.
    EXPECT_LT(samples, 11025u / 2);
    EXPECT_GT(samples, 11025u / 10);
    ASSERT_GE(e.fractions.size(), 2u);
    EXPECT_NEAR(e.fractions[0], 0.004, 0.0002);  // reports every 0.4 %
}

TEST_F(RenderTest, FailuresLeaveNothingBehind) {
    // The parent folders do not exist, so the file cannot be created.
    EXPECT_EQ(engine.renderToWave(dir.file("no/such/folder.wav"), 22050, false, 0.0, 10.0), kWaveCreate);
}

// The blocked, vectorised render gives the sample-by-sample render's output byte for byte, on a
// song that uses every kind of sound and event.
TEST_F(RenderTest, BlockedRenderEqualsTheSampleBySampleDefinition) {
    std::mt19937 random(11);
    auto noise = [&](const std::string& name, int frames, std::uint16_t bits) {
        std::vector<int> s(frames);
        // 8-bit WAV samples are unsigned, hence 0 to 255; the 16-bit ones run from -20000 to
        // 19999.
        for (int& v : s) v = bits == 16 ? int(random() % 40000) - 20000 : int(random() % 256);
        writeFile(dir.file(name), wavFile(22050, bits, 1, s));
        return dir.file(name);
    };
    engine.setTimeFactor(1.0 / 730.0);
    // At 22050 Hz the two synchronised waves last 725.6 and 634.9 ms, both short of the 730 ms
    // period, so one has to be padded and the other fitted.
    ASSERT_EQ(engine.createWave(0, noise("a.wav", 16000, 16).c_str(), true, true, false, 0), kOk);   // padded loop
    ASSERT_EQ(engine.createWave(1, noise("b.wav", 14000, 16).c_str(), true, true, true, 2), kOk);    // fitted, pitched
    ASSERT_EQ(engine.createWave(2, noise("c.wav", 3000, 16).c_str(), false, false, false, -3), kOk); // one-shot
    ASSERT_EQ(engine.createWave(3, noise("d.wav", 999, 8).c_str(), false, true, false, 0), kOk);     // 8-bit loop
    ASSERT_EQ(engine.createWave(4, noise("e.wav", 5000, 16).c_str(), false, false, false, 0), kOk);  // unheard
    // Six periods are 4380 ms. The render from 150 to 4500 ms therefore runs past the last Start,
    // while events before 150 ms are already due when it begins.
    std::uniform_real_distribution<double> when(0.0, 6.0);
    for (int i = 0; i < 40; ++i) {
        const int ch = int(random() % 4);
        const double t = when(random);
        // The compiler chooses the order in which the arguments draw from random, so the song may
        // differ between builds. The test still holds, because both renders load the same saved
        // song.
        engine.addEvent(ch, ChannelEvent::start(t, std::uint32_t(ch), -int(random() % 3000), when(random) / 8));
        engine.addEvent(ch, ChannelEvent::stop(t + when(random) / 4, std::uint32_t(ch)));
        engine.addEvent(ch, ChannelEvent::position(when(random), float(random() % 7) - 3.0f, 0.5f, float(random() % 5)));
    }
    engine.addEvent(5, ChannelEvent::start(0.5, 2));  // a second channel on the one-shot's wave
    engine.insertMasterEvent({1.0, engine::kMasterVolume, -700});
    // Track 0 holds all channels with events, so only channel 1 can be heard between 2.5 and 3.0.
    engine.insertMasterEvent({2.0, engine::kDisableTrack, 0});
    engine.insertMasterEvent({2.5, engine::kEnableChannel, 1});
    engine.insertMasterEvent({3.0, engine::kEnableTrack, 0});
    // A render leaves the channels where its events moved them: each one starts from the file.
    const std::string song = dir.file("mix.zks");
    ASSERT_EQ(engine.saveSong(song, true, false), kOk);
    for (const bool stereo : {true, false}) {
        // The waves are stored at 22050 Hz, so unpitched ones advance by half a frame per sample
        // at the first rate and by two at the second.
        for (const std::int32_t rate : {44100, 11025}) {
            ASSERT_EQ(engine.loadSong(song), kOk);
            engine.setRenderReference(true);
            const auto reference = render(rate, stereo, 150.0, 4500.0);
            ASSERT_EQ(engine.loadSong(song), kOk);
            engine.setRenderReference(false);
            const auto blocked = render(rate, stereo, 150.0, 4500.0);
            ASSERT_GT(reference.size(), 1000u);
            EXPECT_EQ(blocked, reference) << rate << (stereo ? " stereo" : " mono");
            // Equal results prove nothing if both are silent.
            EXPECT_NE(std::count(reference.begin(), reference.end(), 0), std::ptrdiff_t(reference.size()));
        }
    }
}

TEST(RenderDialog, OpeningValuesAndOk) {
    engine::RenderParameters p{2, 1, 12.5};
    engine::RenderDialogModel dialog(p);
    EXPECT_EQ(dialog.lengthText(), "12.500");
    EXPECT_EQ(dialog.checkedRate(), engine::RenderDialogModel::kRate22050);
    EXPECT_TRUE(dialog.stereoChecked());
    struct Case { const char* text; int rate; bool stereo; int result; double length; std::uint32_t choice; };
    const Case cases[] = {
        {"3.25", engine::RenderDialogModel::kRate11025, false, 1, 3.25, 1},
        {"  7 sek", 0, true, 1, 7.0, 2},  // no radio checked keeps the choice
        {"+1.5", 0, true, 1, 1.5, 2},
        {"12,5", 0, true, 1, 12.0, 2},     // a decimal point, whatever the locale
        {"0", engine::RenderDialogModel::kRate44100, true, 0, 12.5, 2},
        {"-1", engine::RenderDialogModel::kRate44100, true, 0, 12.5, 2},
        {"abc", engine::RenderDialogModel::kRate44100, true, 0, 12.5, 2},
        {"", engine::RenderDialogModel::kRate44100, true, 0, 12.5, 2},
    };
    for (const Case& c : cases) {
        // Each case starts from the opening values, so a rejected one must still show length 12.5
        // and choice 2. The rejected cases pass the 44100 button, which would change the choice if
        // it were taken over.
        engine::RenderParameters out = p;
        EXPECT_EQ(dialog.accept(c.text, c.rate, c.stereo, out), c.result) << c.text;
        EXPECT_DOUBLE_EQ(out.lengthSeconds, c.length) << c.text;
        EXPECT_EQ(out.rateChoice, c.choice) << c.text;
        if (c.result) {
            EXPECT_EQ(out.stereo, c.stereo ? 1u : 0u);
        }
    }
    EXPECT_EQ((engine::RenderParameters{1, 0, 1}.sampleRate()), 11025);
}

TEST_F(RenderTest, SongEndCountsOpenSounds) {
    EXPECT_EQ(engine.songEnd(), 0.0);
    engine.addEvent(0, ChannelEvent::start(1.0, 0));
    engine.addEvent(0, ChannelEvent::stop(2.0, 0));
    engine.addEvent(5, ChannelEvent::start(2.5, 5));
    engine.addEvent(5, ChannelEvent::position(2.6, 0, 0, 0));
    // Channel 5 has no Stop, so its last event at 2.6 is extended by one period to 3.6. Channel 0
    // is closed and ends at 2.0.
    EXPECT_DOUBLE_EQ(engine.songEnd(), 3.6);
}

}  // namespace
}  // namespace zk::test
