#pragma once
// The command registry of zelkora-cli and the helpers every command shares.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zk::engine {
class SoundEngine;
}

namespace zk::cli {

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Command {
    const char* name;
    const char* synopsis;  // the usage line after "zelkora-cli"
    const char* help;      // what --help adds
    int (*run)(const Command& self, std::vector<std::string> args);
};

// Adds a command at start-up; declare one static Registration per command file.
struct Registration {
    explicit Registration(const Command& command);
};

// Splits options from positional arguments. Options listed in `valued` take the next argument.
struct ParsedArgs {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;  // name (with --), value or ""
    std::string error;                                         // set on an unknown option
    bool has(const std::string& name) const;
    std::optional<std::string> value(const std::string& name) const;
};
ParsedArgs parseArgs(const std::vector<std::string>& args, const std::vector<std::string>& flags,
                     const std::vector<std::string>& valued);

struct StorageFormat {
    std::uint32_t rate = 22050;
    std::uint32_t bits = 16;
};
// Reads "RATE:BITS"; false when the text is not one of the storage formats.
bool parseStorage(const std::string& text, StorageFormat& out);
// Reads a whole double; false on anything else.
bool parseDouble(const std::string& text, double& out);
bool parseInt(const std::string& text, long& out);

// "zelkora-cli: <what>: <reason> (code N)" on stderr; returns exit status 1.
int fail(const std::string& what, int code);
int fail(const std::string& what, const std::string& reason);
// The usage line on stderr; returns exit status 2.
int usage(const Command& command, const std::string& problem = {});
// True (after printing the command's help) when the arguments ask for it.
bool wantsHelp(const Command& command, const std::vector<std::string>& args);

// An engine on the silent device with 64 channels at the storage format, ready to load songs
// and sounds.
std::unique_ptr<engine::SoundEngine> makeEngine(const StorageFormat& storage);

// What a result code means, for messages.
const char* describeCode(int code);

}  // namespace zk::cli
