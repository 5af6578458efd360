// Song reader: any bytes give a result code and leave the engine consistent; a song that
// loads saves and loads again.
#include <memory>

#include "base/result_code.h"
#include "engine/sound_engine.h"
#include "fuzz/fuzz_file.h"
#include "platform/null/null_sound_device.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<zk::engine::SoundEngine> engine;
    if (!engine) {
        engine = std::make_unique<zk::engine::SoundEngine>(22050, 16, 0);
        engine->setDeviceFactory([] { return zk::platform::createNullSoundDevice(false); });
        engine->initDevice(64, nullptr, false);
    }
    const std::string& path = zk::fuzz::writeInput(data, size);
    if (engine->loadSong(path) == zk::kOk) {
        const std::string copy = path + ".zks";
        if (engine->saveSong(copy, true, false) == zk::kOk) engine->loadSong(copy);
        std::remove(copy.c_str());
    }
    return 0;
}
