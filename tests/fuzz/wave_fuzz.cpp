// WAV reader: any bytes give a result code, never a crash, a hang or a huge allocation.
#include <memory>

#include "engine/sound_engine.h"
#include "fuzz/fuzz_file.h"
#include "platform/null/null_sound_device.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<zk::engine::SoundEngine> engines[6];
    if (size < 1) return 0;
    const int format = data[0] % 6;  // each storage format: 11025/22050/44100 × 8/16
    auto& engine = engines[format];
    if (!engine) {
        static const std::uint32_t rates[] = {11025, 22050, 44100};
        engine = std::make_unique<zk::engine::SoundEngine>(rates[format / 2], format % 2 ? 16 : 8, 0);
        engine->setDeviceFactory([] { return zk::platform::createNullSoundDevice(false); });
        engine->initDevice(1, nullptr, false);
    }
    const std::string& path = zk::fuzz::writeInput(data + 1, size - 1);
    engine->setTimeFactor(1.0 / 500.0);
    engine->createWave(0, path.c_str(), data[0] & 8, data[0] & 16, data[0] & 32, 0);
    engine->removeWave(0);
    return 0;
}
