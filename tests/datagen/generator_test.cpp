// The generator itself: a second run writes exactly the bytes the build wrote.
#include <cstdlib>
#include <filesystem>

#include "data_files.h"

namespace zk::test {
namespace {

TEST(Generator, WritesTheSameBytesEveryTime) {
    TempDir dir;
    const std::string data = dir.file("data");
    const std::string command = std::string(ZK_DATAGEN) + " '" + data + "' '" + dir.file("work") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = std::filesystem::relative(entry.path(), data).string();
        SCOPED_TRACE(relative);
        EXPECT_TRUE(readFile(entry.path().string()) == readFile(dataPath(relative)));
        ++compared;
    }
    EXPECT_EQ(compared, 22);  // the kit's 20 sounds, the metronome and the demo song
}

}  // namespace
}  // namespace zk::test
