#include "app/data_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "app/member_name.h"

namespace zk::app {
namespace {

std::optional<std::string>& folderSetting() {
    static std::optional<std::string> folder;
    return folder;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of `dir` whose name equals `name` ignoring ASCII letter case, or "".
std::string findIgnoringCase(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string found;
    const std::string wanted = upperAscii(name);
    while (const dirent* e = ::readdir(d)) {
        if (upperAscii(e->d_name) == wanted) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Walks `relative` component by component below `base`, taking each component as it is when it
// exists and else the entry that matches it ignoring case; "" when some component has neither.
std::string matchIgnoringCase(const std::string& base, const std::string& relative) {
    std::string path = base;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        const std::string exact = join(path, part);
        if (part == ".." || exists(exact)) {
            path = exact;
            continue;
        }
        const std::string other = findIgnoringCase(path, part);
        if (other.empty()) return {};
        path = join(path, other);
    }
    return path;
}

}  // namespace

void setDataFolder(const std::string& path) { folderSetting() = path; }

const std::string& dataFolder() {
    auto& folder = folderSetting();
    if (!folder) folder = findDataFolder();
    return *folder;
}

std::string findDataFolder() {
    std::string exe(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (n <= 0) return {};
    exe.resize(std::size_t(n));
    const auto slash = exe.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
    // A build tree keeps the data beside the programs (data/, Drums/, ...), as the program
    // folder did; an installation keeps the same layout under share/zelkora.
    if (isDirectory(dir + "/data")) return dir;
    if (isDirectory(dir + "/../share/zelkora")) return dir + "/../share/zelkora";
    return {};
}

std::string resolveDataPath(const std::string& name) {
    std::string relative = name;
    for (char& c : relative)
        if (c == '\\') c = '/';
    if (!relative.empty() && relative[0] == '/') {
        if (exists(relative)) return relative;
        const std::string other = matchIgnoringCase("/", relative.substr(1));
        return other.empty() ? relative : other;
    }
    const std::string& base = dataFolder();
    const std::string exact = join(base, relative);
    if (exists(exact)) return exact;
    const std::string other = matchIgnoringCase(base, relative);
    return other.empty() ? exact : other;
}

}  // namespace zk::app
