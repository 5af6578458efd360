#include "platform/openal/alsoft_config.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace zk::platform::openal {

namespace {

std::filesystem::path executableFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

void pointAtFirstExisting() {
    if (const char* set = std::getenv("ALSOFT_CONF"); set != nullptr && *set != '\0')
        return;
    const std::filesystem::path folder = executableFolder();
    std::vector<std::filesystem::path> candidates;
    if (!folder.empty()) {
        candidates.push_back(folder / "alsoft.conf");
        candidates.push_back(folder / ".." / "share" / "zelkora" / "alsoft.conf");
    }
    // Programs and tests run from the build tree find its copy.
    candidates.emplace_back(ZK_ALSOFT_CONF_BUILD);
    candidates.emplace_back(ZK_ALSOFT_CONF_INSTALLED);
    for (const auto& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            setenv("ALSOFT_CONF", candidate.c_str(), 0);
            return;
        }
    }
}

}  // namespace

void useShippedAlsoftConfig() {
    static std::once_flag once;
    std::call_once(once, pointAtFirstExisting);
}

}  // namespace zk::platform::openal
