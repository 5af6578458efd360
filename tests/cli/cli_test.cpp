// zelkora-cli as scripts use it: exit statuses, messages, and the files it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "base/byte_order.h"
#include "engine/sound_engine.h"
#include "fakes/test_files.h"
#include "platform/null/null_sound_device.h"

namespace zk::test {
namespace {

// The result of one run. The status is -1 if the command could not be started or did not exit
// normally; out holds normal output and error messages together.
struct CliRun {
    int status;
    std::string out;
};

CliRun cli(const std::string& args) {
    // The string goes through the shell, so arguments are split at spaces and a test can add shell
    // syntax of its own.
    const std::string command = std::string(ZK_CLI) + " " + args + " 2>&1";
    CliRun r{-1, {}};
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // Reached after the output has been read to its end. Closing earlier could cut off a program
    // that is still writing. The value is a wait status, from which the exit code has to be
    // extracted.
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Builds songs in-process with an engine on a null sound device, saves them to a temporary folder,
// and then runs the real program on those files.
class CliTest : public ::testing::Test {
protected:
    CliTest() {
        e.setDeviceFactory([] { return platform::createNullSoundDevice(false); });
        e.initDevice(16, nullptr, false);
    }
    // Writes a mono 16-bit file and returns its path. Callers may pass c_str() of the result
    // straight on, since the temporary string lives until that call has finished.
    std::string wav(const std::string& name, std::vector<int> samples, std::uint32_t rate = 22050) {
        writeFile(dir.file(name), wavFile(rate, 16, 1, samples));
        return dir.file(name);
    }
    TempDir dir;
    engine::SoundEngine e{22050, 16, 0};
};

TEST_F(CliTest, InfoJsonDescribesTheSong) {
    // The sync time is the reciprocal of the factor in milliseconds: 1 / 0.0005 = 2000.
    e.setTimeFactor(0.0005);
    ASSERT_EQ(e.createWave(5, wav("bass.wav", std::vector<int>(44100, 3)).c_str(), true, true, false, -3), 0);
    e.addEvent(0, engine::ChannelEvent::start(0.25, 5));
    e.addEvent(0, engine::ChannelEvent::position(2.0, 1.0f, 0.0f, -2.5f));
    e.insertMasterEvent({0.0, engine::kMasterVolume, -2000});
    ASSERT_EQ(e.saveSong(dir.file("s.zks"), true, false), 0);
    const CliRun r = cli("info " + dir.file("s.zks") + " --json");
    ASSERT_EQ(r.status, 0) << r.out;
    // The fragments are searched for one by one, so their order in the output does not matter.
    // storedFrames has to be the 44100 samples of the source, although the wave has a pitch of -3.
    for (const char* part : {"\"version\": 4100", "\"channelCount\": 16", "\"waveCount\": 1",
                             "\"timeFactor\": 0.0005", "\"syncTimeMs\": 2000.0",
                             "\"masters\": [{\"time\": 0.0, \"kind\": 0, \"value\": -2000}]",
                             "{\"time\": 0.25, \"kind\": 0, \"wave\": 5, \"volume\": 0, \"offset\": 0.0}",
                             "{\"time\": 2.0, \"kind\": 2, \"x\": 1.0, \"y\": 0.0, \"z\": -2.5}",
                             "\"slot\": 5, \"pitch\": -3, \"synchronised\": 1, \"fitted\": 0, \"looped\": 1",
                             "\"storedFrames\": 44100"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

TEST_F(CliTest, CopyReproducesACanonicalSong) {
    ASSERT_EQ(e.createWave(0, wav("k.wav", {1, 2, 3, 4}).c_str(), false, false, false, 0), 0);
    e.addEvent(3, engine::ChannelEvent::start(0.5, 0));
    ASSERT_EQ(e.saveSong(dir.file("a.zks"), true, false), 0);
    ASSERT_EQ(cli("copy " + dir.file("a.zks") + " " + dir.file("b.zks") + " --embed-samples").status, 0);
    // Comparing bytes means that loading and saving again may neither lose, reorder nor renumber
    // anything.
    EXPECT_EQ(readFile(dir.file("a.zks")), readFile(dir.file("b.zks")));
}

TEST_F(CliTest, PrepareWritesTheConvertedSound) {
    const std::string in = wav("in.wav", {100, 200, 300, 400}, 44100);
    ASSERT_EQ(cli("prepare " + in + " " + dir.file("out.wav")).status, 0);
    // Without --storage the result is 22050 Hz and 16 bits; going down from 44100 Hz keeps every
    // second sample, 100 and 300.
    EXPECT_EQ(readFile(dir.file("out.wav")),
              riff("WAVE", chunk("fmt ", fmtPayload(1, 1, 22050, 16)) + chunk("data", pcmBytes({100, 300}, 16))));
    ASSERT_EQ(cli("prepare " + in + " " + dir.file("out8.wav") + " --storage 44100:8").status, 0);
    // An 8-bit sample is the 16-bit value divided by 256, rounded down, plus 128: 200 gives 128
    // and 300 gives 129.
    EXPECT_EQ(readFile(dir.file("out8.wav")),
              riff("WAVE", chunk("fmt ", fmtPayload(1, 1, 44100, 8)) + chunk("data", Bytes{128, 128, 129, 129})));
}

TEST_F(CliTest, RenderDefaultsToTheSongsEnd) {
    e.setTimeFactor(0.01);  // sync time 100 ms
    ASSERT_EQ(e.createWave(0, wav("k.wav", std::vector<int>(2205, 8192)).c_str(), false, true, false, 0), 0);
    e.addEvent(0, engine::ChannelEvent::start(0.0, 0));
    e.addEvent(0, engine::ChannelEvent::stop(2.0, 0));  // song end: 2 periods = 200 ms
    ASSERT_EQ(e.saveSong(dir.file("r.zks"), true, false), 0);
    ASSERT_EQ(cli("render " + dir.file("r.zks") + " " + dir.file("r.wav") + " --rate 11025").status, 0);
    const Bytes out = readFile(dir.file("r.wav"));
    ASSERT_GE(out.size(), 46u);
    EXPECT_EQ(le::u32(out.data() + 24), 11025u);
    // The header takes 46 bytes: 12 for RIFF and WAVE, 8 + 18 for the format chunk and 8 for the
    // data chunk's head. Two periods of 100 ms at 11025 Hz are 2205 samples, and one more is
    // allowed for rounding.
    const std::size_t samples = (out.size() - 46) / 2;
    EXPECT_GE(samples, 2205u);
    EXPECT_LE(samples, 2206u);
    EXPECT_EQ(le::i16(out.data() + 46), 8191);
    ASSERT_EQ(cli("render " + dir.file("r.zks") + " " + dir.file("s.wav") + " --stereo --seconds 0.5").status, 0);
    // A stereo 16-bit frame has 4 bytes, and 22050 frames in half a second show that the default
    // rate is 44100.
    EXPECT_NEAR(double(readFile(dir.file("s.wav")).size() - 46) / 4, 22050.0, 1.0);
}

TEST_F(CliTest, CtrlCCancelsARenderIntoAValidFile) {
    e.setTimeFactor(0.001);
    ASSERT_EQ(e.createWave(0, wav("k.wav", std::vector<int>(22050, 100)).c_str(), true, true, false, 0), 0);
    e.addEvent(0, engine::ChannelEvent::start(0.0, 0));
    ASSERT_EQ(e.saveSong(dir.file("long.zks"), true, false), 0);
    const std::string out = dir.file("long.wav");
    // Ten hours of stereo would take long; the interrupt comes after a moment.
    const CliRun r = cli("render " + dir.file("long.zks") + " " + out +
                         " --stereo --seconds 8000 & pid=$!; sleep 0.5; kill -INT $pid; wait $pid; echo exit=$?");
    // The shell's last command is the echo, so r.status says nothing about the render; its status
    // has to be found in the text. 130 is 128 plus 2, the number of SIGINT.
    EXPECT_NE(r.out.find("exit=130"), std::string::npos) << r.out;
    const Bytes file = readFile(out);
    ASSERT_GE(file.size(), 46u);
    // The data size at offset 42 and the RIFF size at offset 4 must match what was really written,
    // so a cancelled render still has to fill in its header.
    EXPECT_EQ(le::u32(file.data() + 42), file.size() - 46);
    EXPECT_EQ(le::u32(file.data() + 4), file.size() - 8);
    // A file of full length would mean that the render finished before the interrupt and the test
    // proved nothing.
    EXPECT_LT(file.size(), 8000u * 44100 * 4);
}

TEST_F(CliTest, SpectrumOfAOneKilohertzSine) {
    std::vector<int> sine(22050);
    // One second of sound, with a peak of 12000 that stays well inside the 16-bit range.
    for (int i = 0; i < 22050; ++i) sine[i] = int(std::lround(12000 * std::sin(2 * M_PI * 1000.0 * i / 22050)));
    const std::string in = wav("k1.wav", sine);
    for (const char* mode : {"0", "1", "2"}) {
        const CliRun r = cli("spectrum " + in + " --mode " + mode + " 2>/dev/null");
        ASSERT_EQ(r.status, 0) << mode;
        std::istringstream lines(r.out);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, "row,b0,b1,b2,b3,b4,b5,b6,b7,level");
        int rows = 0;
        while (std::getline(lines, line)) {
            std::vector<double> v;
            std::istringstream fields(line);
            for (std::string f; std::getline(fields, f, ',');) v.push_back(std::stod(f));
            // Ten fields: the row number, eight bands and the level.
            ASSERT_EQ(v.size(), 10u) << line;
            EXPECT_EQ(v[0], rows);
            // 1 kHz is the fifth band's frequency: it dominates every row of the correlations
            // (the FFT's sums saturate several bands of so loud a tone).
            if (std::string(mode) != "1") {
                // The search covers fields 1 to 8, leaving out row number and level. Subtracting 1
                // turns the field into a band index, so 4 means b4.
                EXPECT_EQ(std::max_element(v.begin() + 1, v.begin() + 9) - v.begin() - 1, 4) << mode << ": " << line;
            }
            for (int b = 1; b <= 8; ++b) EXPECT_TRUE(v[b] >= 0.0 && v[b] <= 1.0) << line;
            EXPECT_TRUE(v[9] >= 0 && v[9] <= 8) << line;
            ++rows;
        }
        // One second gives 50 rows, one for every 20 ms.
        EXPECT_EQ(rows, 50) << mode;
    }
    EXPECT_EQ(cli("spectrum " + in + " --mode 3").status, 2);
}

TEST_F(CliTest, FailuresAndWrongUsage) {
    struct Case { std::string args; int status; std::string text; };
    // Status 1 is a failed operation, 2 is wrong usage and 0 is a request for help. The usage
    // cases name files that were not created, so getting 2 shows that the arguments are checked
    // before a file is opened.
    const Case cases[] = {
        {"info " + dir.file("none.zks"), 1, "zelkora-cli: cannot load " + dir.file("none.zks") +
                                                ": the song file cannot be opened (code 30)"},
        {"prepare " + dir.file("none.wav") + " " + dir.file("o.wav"), 1, "(code 7)"},
        {"info", 2, "Usage: zelkora-cli info"},
        {"info a.zks --bogus", 2, "unknown option --bogus"},
        {"prepare a.wav b.wav --storage 48000:16", 2, "bad --storage"},
        {"prepare a.wav b.wav --pitch 13", 2, "--pitch"},
        {"prepare a.wav b.wav --fit", 2, "--fit needs --sync-ms"},
        {"frobnicate", 2, "unknown command"},
        {"copy --help", 0, "--embed-samples"},
        {"--help", 0, "zelkora-cli prepare"},
    };
    for (const Case& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.text), std::string::npos) << c.args << "\n" << r.out;
    }
    // The prepare run with a missing input must not leave an output file behind.
    EXPECT_FALSE(fileExists(dir.file("o.wav")));
}

}  // namespace
}  // namespace zk::test
