/*
 * Defines twenty percussion sounds as fixed parameter sets and writes them, with a metronome
 * click, as WAV files. Each row is a small function of the sample rate that runs one synthesis
 * voice and brings the result to a common peak. A static table pairs these functions with
 * backslash-separated names; the writer walks it in order, renders one sound at a time and stops
 * at the first failure. Other code can render a row at its own rate through the table's function
 * pointer.
 */
#include "drum_kit.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/result_code.h"
#include "drum_voices.h"

namespace zk::datagen {
namespace {

// Every kit hit peaks at -1 dBFS, so rows mix alike and leave headroom for the sum.
constexpr float kKitPeak = 0.89f;

Signal finished(Signal s) {
    finishHit(s, kKitPeak);
    return s;
}

// The last argument here and in the rows below is the noise seed. No two rows use the same one,
// and changing a seed changes the bytes of that row's file.
Signal rockSnare(std::uint32_t r) {
    return finished(snare({185, 330, 0.06, 0.9, 0.17, 0.85, 900, 9000, 0.5, 2.2}, r, 101));
}
Signal plainSnare(std::uint32_t r) {
    return finished(snare({200, 360, 0.045, 0.65, 0.12, 0.8, 1200, 10000, 0.38, 1.3}, r, 102));
}
Signal synthSnare(std::uint32_t r) {
    return finished(snare({240, 480, 0.035, 0.8, 0.09, 0.7, 1800, 7000, 0.32, 1.6}, r, 103));
}
Signal closedHat10(std::uint32_t r) {
    return finished(hihat({1.35, 0.03, 0.14, 9500, 7000, 0.35}, r, 201));
}
Signal closedHat8(std::uint32_t r) {
    return finished(hihat({1.0, 0.055, 0.22, 10500, 7500, 0.55}, r, 202));
}
Signal openHat1(std::uint32_t r) {
    return finished(hihat({1.2, 0.3, 1.0, 9000, 6500, 0.45}, r, 203));
}
Signal openHat10(std::uint32_t r) {
    return finished(hihat({1.0, 0.5, 1.5, 8000, 6000, 0.5}, r, 204));
}
Signal openHat11(std::uint32_t r) {
    return finished(hihat({1.5, 0.17, 0.65, 11000, 7500, 0.4}, r, 205));
}
Signal kickBass1(std::uint32_t r) {
    return finished(kick({160, 52, 0.035, 0.01, 0.22, 0.6, 1.8, 0.35, 3500}, r, 301));
}
Signal kickBass2(std::uint32_t r) {
    return finished(kick({120, 45, 0.045, 0.02, 0.3, 0.8, 1.3, 0.2, 2500}, r, 302));
}
Signal technoKick1(std::uint32_t r) {
    return finished(kick({230, 50, 0.025, 0.03, 0.22, 0.7, 3.0, 0.3, 4000}, r, 303));
}
Signal technoKick2(std::uint32_t r) {
    return finished(kick({300, 55, 0.018, 0.0, 0.12, 0.4, 4.5, 0.5, 5000}, r, 304));
}
Signal technoKick3(std::uint32_t r) {
    return finished(kick({180, 42, 0.05, 0.05, 0.4, 1.2, 2.2, 0.25, 3000}, r, 305));
}
Signal triangle1(std::uint32_t r) {
    return finished(triangle({1320, 1.4, 3.0, 0.3}, r, 401));
}
Signal triangle2(std::uint32_t r) {
    return finished(triangle({1760, 0.9, 2.0, 0.3}, r, 402));
}
Signal triangle3(std::uint32_t r) {
    return finished(triangle({1500, 0.12, 0.4, 0.4}, r, 403));
}
Signal tom1(std::uint32_t r) {
    return finished(tom({210, 0.35, 0.32, 0.75}, r, 501));
}
Signal tom2(std::uint32_t r) {
    return finished(tom({150, 0.35, 0.42, 0.95}, r, 502));
}
Signal tom3(std::uint32_t r) {
    return finished(tom({100, 0.4, 0.55, 1.2}, r, 503));
}
Signal woodblock1(std::uint32_t r) {
    return finished(woodblock(880, 0.045, 0.25, r, 601));
}

}  // namespace

// Row order is a contract: the demo picks its sounds by index, for example row 10 for
// technokick1.wav. The table holds just names and function pointers, so building it on the first
// call renders nothing. The size is fixed at 20; with fewer entries the remaining rows would have
// a null name and a null function, which the writer would then use.
const std::array<KitSound, 20>& defaultKit() {
    static const std::array<KitSound, 20> kit{{
        {"Drums\\Snare\\rocksnare1.wav", rockSnare},
        {"Drums\\Snare\\snare1.wav", plainSnare},
        {"Drums\\Snare\\synthsnare2.wav", synthSnare},
        {"Drums\\Hihat\\hihat10.wav", closedHat10},
        {"Drums\\Hihat\\hihat8.wav", closedHat8},
        {"Drums\\Hihat\\ophihat1.wav", openHat1},
        {"Drums\\Hihat\\ophihat10.wav", openHat10},
        {"Drums\\Hihat\\ophihat11.wav", openHat11},
        {"Drums\\Kickbass\\kickbass1.wav", kickBass1},
        {"Drums\\Kickbass\\kickbass2.wav", kickBass2},
        {"Drums\\Kickbass\\technokick1.wav", technoKick1},
        {"Drums\\Kickbass\\technokick2.wav", technoKick2},
        {"Drums\\Kickbass\\technokick3.wav", technoKick3},
        {"Drums\\Triangle\\triangle1.wav", triangle1},
        {"Drums\\Triangle\\triangle2.wav", triangle2},
        {"Drums\\Triangle\\triangle3.wav", triangle3},
        {"Drums\\Tomtom\\tom1.wav", tom1},
        {"Drums\\Tomtom\\tom2.wav", tom2},
        {"Drums\\Tomtom\\tom3.wav", tom3},
        {"Drums\\Latin\\woodblock1.wav", woodblock1},
    }};
    return kit;
}

// Works on a copy, as the table's names are literals. With "out" as the folder,
// "Drums\\Snare\\snare1.wav" becomes "out/Drums/Snare/snare1.wav".
std::string dataFile(const std::string& dataDir, const std::string& name) {
    std::string relative = name;
    for (char& c : relative)
        if (c == '\\') c = '/';
    return dataDir + "/" + relative;
}

bool writeDrumKit(const std::string& dataDir) {
    for (const KitSound& sound : defaultKit()) {
        const std::string path = dataFile(dataDir, sound.name);
        std::error_code error;
        // A folder that already exists is not an error, so rows sharing a folder and repeated runs
        // both pass.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        if (error) {
            std::fprintf(stderr, "zk_datagen: cannot create the folder of %s: %s\n", path.c_str(),
                         error.message().c_str());
            return false;
        }
        // The sound is synthesised here as a temporary. A failure leaves the files of the earlier
        // rows in place.
        if (const int code = writeWav(path, sound.make(kKitRate)); code != kOk) {
            std::fprintf(stderr, "zk_datagen: cannot write %s (code %d)\n", path.c_str(), code);
            return false;
        }
    }
    // Needs no folder of its own: creating the kit's subfolders above has already created the data
    // folder.
    const std::string metronome = dataFile(dataDir, "Metronom.wav");
    if (const int code = writeWav(metronome, click(kKitRate)); code != kOk) {
        std::fprintf(stderr, "zk_datagen: cannot write %s (code %d)\n", metronome.c_str(), code);
        return false;
    }
    return true;
}

}  // namespace zk::datagen
