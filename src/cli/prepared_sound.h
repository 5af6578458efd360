#pragma once
// What the prepare and spectrum commands share: the options that say how a sound is prepared,
// and loading a WAV file as a key's sound prepared by them.

#include <memory>
#include <optional>
#include <string>

#include "cli/command.h"
#include "engine/sound_engine.h"

namespace zk::cli {

struct PrepareOptions {
    StorageFormat storage;
    std::optional<double> syncMs;  // a synchronised sound of this sync period
    bool fit = false;
    int pitch = 0;
};

// Reads --storage, --sync-ms, --fit and --pitch; returns "" or what is wrong with them.
std::string readPrepareOptions(const ParsedArgs& args, PrepareOptions& out);

// Loads `path` into slot 0 of a fresh engine as a key's sound and derives the prepared sound:
// afterwards the wave's data block holds the prepared samples. Returns 0, or the engine's code
// with `what` saying which step failed.
int loadPrepared(const PrepareOptions& options, const std::string& path,
                 std::unique_ptr<engine::SoundEngine>& engine, std::string& what);

}  // namespace zk::cli
