// Writes the program's sound data: the default drum kit under Drums/, "Metronom.wav" and the
// start-up song "Demo.zks" with its samples inside. Everything is synthesised from fixed seeds,
// so every build writes the same bytes.
//
//   zk_datagen <data folder> <work folder for the demo's sample files>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "demo_song.h"
#include "drum_kit.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zk_datagen DATA_FOLDER WORK_FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path data = fs::absolute(argv[1], error);
    if (!error) fs::create_directories(data, error);
    if (!error) fs::create_directories(argv[2], error);
    if (error) {
        std::fprintf(stderr, "zk_datagen: cannot create the folders: %s\n", error.message().c_str());
        return 1;
    }
    if (!zk::datagen::writeDrumKit(data.string())) return 1;
    // The song keeps its samples' bare file names, so they are written in the work folder.
    fs::current_path(argv[2], error);
    if (error) {
        std::fprintf(stderr, "zk_datagen: cannot enter %s: %s\n", argv[2], error.message().c_str());
        return 1;
    }
    return zk::datagen::writeDemoSong((data / "Demo.zks").string()) ? 0 : 1;
}
