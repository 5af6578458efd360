// The data archive and the DataFile layer: the format as built, member reads against plain-file
// reads, name lookup and order, the data folder, and damaged archives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/archive_writer.h"
#include "app/data_archive.h"
#include "app/data_file.h"
#include "app/data_folder.h"
#include "fakes/test_files.h"

namespace zk::app {
namespace {

using test::Bytes;

// One member as it goes into the hand-built archive. The name is copied without conversion, so a
// test must give the stored form itself, such as DATA\A.TXT. Every content byte is XORed with the
// key, and key 0 stores the content unchanged.
struct HandMember {
    std::string name;  // as stored
    std::string content;
    std::uint8_t key = 0;
};

// An archive assembled by hand from the format's description.
Bytes archiveBytes(const std::vector<HandMember>& members) {
    // Contents collect in b and directory entries in dir, because the directory follows the last
    // member. The result is contents, then a 16-bit count with its entries, then a 32-bit
    // directory offset as the last four bytes. With no members that leaves 2 + 4 = 6 bytes.
    Bytes b, dir;
    test::put16(dir, std::uint16_t(members.size()));
    for (const HandMember& m : members) {
        // Taken before this member's content is appended, so the current length of b is the
        // member's offset.
        test::put32(dir, std::uint32_t(b.size()));
        test::put32(dir, std::uint32_t(m.content.size()));
        dir.push_back(m.key);
        // The stored length counts the terminating zero: DATA\A.TXT has 10 characters and is
        // recorded as 11.
        test::put16(dir, std::uint16_t(m.name.size() + 1));
        test::appendText(dir, m.name);
        dir.push_back(0);
        for (char c : m.content) b.push_back(std::uint8_t(c) ^ m.key);
    }
    // Must be read before the directory is appended; afterwards b.size() would point at the
    // trailer instead.
    const auto dirOffset = std::uint32_t(b.size());
    test::append(b, dir);
    test::put32(b, dirOffset);
    return b;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Finds the size by seeking to the end, then reads it all in one call. With an item size of 1 the
// returned item count is a byte count, so a short read shortens the string instead of leaving zero
// padding. Leaves the position at the end.
std::string readBlock(DataFile* f) {
    dataSeek(f, 0, SEEK_END);
    const long size = dataTell(f);
    dataSeek(f, 0, SEEK_SET);
    std::string s(std::size_t(size), '\0');
    s.resize(dataRead(s.data(), 1, s.size(), f));
    return s;
}

// Reads on from the current position without rewinding. The result stays an int until it has been
// compared with -1, so a 0xFF byte is not taken for the end.
std::string readBytes(DataFile* f) {
    std::string s;
    for (int c; (c = dataGetc(f)) != -1;) s.push_back(char(c));
    return s;
}

// Collects the pieces dataGets returns until it gives null. Each piece is copied as a C string, so
// whatever follows an embedded zero in a piece is dropped; comparing two such lists stays fair
// because both lose the same part.
std::vector<std::string> readLines(DataFile* f, int limit) {
    std::vector<std::string> lines;
    // The '#' filling makes a missing terminator visible, since the marks would then turn up in
    // the collected text. The 8 spare bytes lie beyond the limit passed on.
    std::vector<char> buffer(std::size_t(limit) + 8, '#');
    while (dataGets(buffer.data(), limit, f)) lines.emplace_back(buffer.data());
    return lines;
}

// Gives each test an empty temporary folder that is both the working directory and the data
// folder. Mounted archives and the data folder are process-wide state, so both are reset after
// each test.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());  // member names stay short and relative
        setDataFolder(dir_.path());
        std::filesystem::create_directories("data");
    }
    void TearDown() override {
        // Unmounting comes first, while the relative archive paths still refer to the temporary
        // folder. The working directory is restored here because dir_ is destroyed after TearDown
        // has run.
        unmountAllArchives();
        setDataFolder("");
        std::filesystem::current_path(oldCwd_);
    }
    static void put(const std::string& path, const std::string& content) { test::writeFile(path, text(content)); }
    static std::string openAndRead(const std::string& name) {
        DataFileHandle f(dataOpen(name, "rb"));
        return f ? readBlock(f.get()) : "<none>";
    }

    test::TempDir dir_;
    std::filesystem::path oldCwd_;
};

TEST_F(ArchiveTest, BuilderWritesTheFormatByteForByte) {
    put("data/script.txt", "KEY=1\n");
    put("data/pic.bmp", "BMPDATA");
    ASSERT_EQ(archiveAddFile("a.dat", "data/script.txt", 0), 0);
    // A new archive: one entry, and the trailer holds the file's size as the directory offset.
    const Bytes one = archiveBytes({{"DATA\\SCRIPT.TXT", "KEY=1\n", 0}});
    EXPECT_EQ(test::readFile("a.dat"), one);
    // The content KEY=1 with its line feed is 6 bytes, so the directory starts at 6, and the
    // lowest byte of the little-endian trailer shows it.
    EXPECT_EQ(one[one.size() - 4], 6);

    // The next member goes over the old directory; the old entry is kept as it was.
    ASSERT_EQ(archiveAddFile("a.dat", "data/pic.bmp", 0x5A), 0);
    // The second member's content starts at offset 6, where the first directory used to be, and
    // the new directory lists both members after it.
    const Bytes two = archiveBytes({{"DATA\\SCRIPT.TXT", "KEY=1\n", 0}, {"DATA\\PIC.BMP", "BMPDATA", 0x5A}});
    const Bytes got = test::readFile("a.dat");
    EXPECT_EQ(got, two);
    // Scrambled storage differs from the file in every byte.
    const std::string plain = "BMPDATA";
    // The second member begins at offset 6. XOR with a nonzero key changes every byte, so no
    // position may match. The bound on got.size() avoids reading past a file that came out too
    // short.
    for (std::size_t i = 0; i < plain.size() && 6 + i < got.size(); ++i)
        EXPECT_NE(got[6 + i], std::uint8_t(plain[i])) << i;
}

// The same bytes read as a member and as a plain file give the same results through every
// operation, with or without a key; the member that follows never leaks into them.
TEST_F(ArchiveTest, MemberReadsMatchPlainFileReads) {
    // The length is given explicitly because the literal holds a zero byte, at which the plain
    // C-string constructor would stop. The 12 counts that zero and the line feed.
    const std::string nul("nul\0inside\nx", 12);
    const std::vector<std::string> contents = {
        "", "a", "one\ntwo\n", "no line feed at the end", "\n\n\nx", "crlf\r\nline\r\n",
        std::string(300, 'L') + "\n" + "tail", nul,
    };
    std::filesystem::create_directories("plain");
    int index = 0;
    for (const std::string& content : contents) {
        for (const std::uint8_t key : {0x00, 0x5A, 0xFF}) {
            SCOPED_TRACE("content " + std::to_string(index) + " key " + std::to_string(key));
            const std::string arc = "m" + std::to_string(index) + "-" + std::to_string(key) + ".dat";
            // The second member directly follows the tested one under the same key, so a read that
            // ran over the end would show up as readable LEAK text.
            test::writeFile(arc, archiveBytes({{"DATA\\F.TXT", content, key}, {"DATA\\NEXT", "LEAK\n", key}}));
            put("plain/f.txt", content);
            // Mounting returns the summed content size of the members; the 5 is the length of LEAK
            // plus its line feed.
            ASSERT_EQ(mountArchive(arc), std::int32_t(content.size() + 5));

            // Kept as a plain pointer because the member belongs to the mounted archive. Later
            // opens of the same name rewind this same object, which is why their results can be
            // ignored below.
            DataFile* member = dataOpen("data\\f.txt", "rb");
            DataFileHandle plain(dataOpen("plain/f.txt", "rb"));
            ASSERT_TRUE(member && member->isMember());
            ASSERT_TRUE(plain && !plain->isMember());

            // Whole-file pattern: the read of exactly the size sets the flag, the next gives 0.
            EXPECT_EQ(readBlock(member), content);
            EXPECT_TRUE(dataEof(member));
            char c;
            EXPECT_EQ(dataRead(&c, 1, 1, member), 0u);

            dataOpen("data\\f.txt", "rb");
            std::string bytes;
            for (std::size_t i = 0; i < content.size(); ++i) bytes += char(dataGetc(member));
            EXPECT_EQ(bytes, content);
            // With empty content the loop above makes no read, so the flag is still clear after
            // the reopening. With any other content the last dataGetc has reached the end.
            EXPECT_EQ(dataEof(member), !content.empty());  // set by the read of the last byte
            EXPECT_EQ(dataGetc(member), -1);
            dataSeek(plain.get(), 0, SEEK_SET);
            EXPECT_EQ(readBytes(plain.get()), content);

            // The run of 300 letters is longer than the largest limit, so one line has to come
            // back in several pieces, and the member must split it where the plain file does.
            for (const int limit : {2, 5, 256}) {
                dataOpen("data\\f.txt", "rb");
                dataSeek(plain.get(), 0, SEEK_SET);
                EXPECT_EQ(readLines(member, limit), readLines(plain.get(), limit)) << "limit " << limit;
                EXPECT_TRUE(dataEof(member));
            }
            // Every round stores the same member name, and the archive mounted first wins a
            // lookup. One left mounted would answer for all later rounds.
            unmountArchive(arc);
            ++index;
        }
    }
}

TEST_F(ArchiveTest, BlockReadsAreCutAtTheMemberEnd) {
    test::writeFile("a.dat", archiveBytes({{"M", "0123456789", 0x21}, {"N", "LEAK", 0x21}}));
    ASSERT_EQ(mountArchive("a.dat"), 14);
    struct Case { long start; std::size_t item, count, items; std::string bytes; bool eof; };
    // The items column counts whole items, while the bytes column shows everything copied. Four
    // items of 3 bytes ask for 12 of the 10 available: 3 items are reported, yet the tenth byte is
    // delivered too. SIZE_MAX times 2 does not fit in size_t; the read is still cut to 10 bytes
    // and counts 0 complete items.
    const Case cases[] = {
        {0, 1, 4, 4, "0123", false},
        {6, 1, 4, 4, "6789", true},   // reaching the end sets the flag
        {6, 1, 10, 4, "6789", true},  // passing it cuts the read
        {0, 3, 4, 3, "0123456789", true},
        {10, 1, 1, 0, "", true},
        {12, 1, 3, 0, "", true},  // a position past the end reads nothing
        {0, 0, 5, 0, "", false},  // an item size of 0 reads nothing
        {0, SIZE_MAX, 2, 0, "0123456789", true},
    };
    for (const Case& c : cases) {
        // Each open returns the same member, rewound and with a clear end flag, so the cases do
        // not affect one another.
        DataFile* f = dataOpen("m", "rb");
        ASSERT_EQ(dataSeek(f, c.start, SEEK_SET), 0);
        std::string buffer(20, '#');
        EXPECT_EQ(dataRead(buffer.data(), c.item, c.count, f), c.items) << c.start << " " << c.count;
        // The buffer is larger than the member, and the untouched '#' marks prove that nothing was
        // written beyond the expected bytes.
        EXPECT_EQ(buffer, c.bytes + std::string(20 - c.bytes.size(), '#')) << c.start << " " << c.count;
        EXPECT_EQ(dataEof(f), c.eof) << c.start << " " << c.count;
    }

    DataFile* f = dataOpen("m", "rb");
    EXPECT_EQ(dataSeek(f, 0, SEEK_END), 0);
    EXPECT_EQ(dataTell(f), 10);
    EXPECT_EQ(dataSeek(f, -3, SEEK_CUR), 0);
    EXPECT_EQ(dataTell(f), 7);
    EXPECT_EQ(dataSeek(f, -1, SEEK_SET), -1);  // before the start: refused, position kept
    EXPECT_EQ(dataSeek(f, 0, 7), -1);
    EXPECT_EQ(dataTell(f), 7);
    // The flag stays set across seeks; only an open clears it.
    char buffer[16];
    // From position 7 three of the ten bytes are left. The read sets the end flag, which then
    // makes the read after the seek give 0 although the position is back at the start.
    EXPECT_EQ(dataRead(buffer, 1, 16, f), 3u);
    dataSeek(f, 0, SEEK_SET);
    EXPECT_EQ(dataRead(buffer, 1, 4, f), 0u);
    dataOpen("m", "rb");
    EXPECT_EQ(dataRead(buffer, 1, 4, f), 4u);
}

TEST_F(ArchiveTest, OneMemberHasOneReadPosition) {
    test::writeFile("a.dat", archiveBytes({{"DATA\\A", "abcdef", 0x33}, {"DATA\\B", "uvwxyz", 0}}));
    ASSERT_GT(mountArchive("a.dat"), 0);
    DataFile* a = dataOpen("data\\a", "rb");
    char buffer[4] = {};
    ASSERT_EQ(dataRead(buffer, 1, 3, a), 3u);
    // Another spelling of the name finds the same object, and the open moves its position from 3
    // back to 0. Code holding the first pointer sees that rewind as well.
    DataFile* again = dataOpen("DATA/A", "rb");
    EXPECT_EQ(again, a);
    EXPECT_EQ(dataTell(a), 0);
    // Members interleave on the shared handle; a text-mode open reads through its own.
    DataFile* b = dataOpen("data\\b", "rt");
    std::string mixed;
    for (int i = 0; i < 3; ++i) {
        mixed += char(dataGetc(a));
        mixed += char(dataGetc(b));
    }
    // Taking turns gives a, u, b, v, c, w: each member keeps its own position even though the
    // reads alternate.
    EXPECT_EQ(mixed, "aubvcw");
    // Three bytes were taken through a, so again, which is the same object, continues at the
    // fourth.
    EXPECT_EQ(readBytes(again), "def");
}

TEST_F(ArchiveTest, NamesMatchIgnoringCaseWithEitherSlash) {
    test::writeFile("a.dat", archiveBytes({{"DATA\\SKIN\\MAIN.BMP", "x", 0}}));
    ASSERT_EQ(mountArchive("a.dat"), 1);
    struct Case { const char* name; bool found; };
    // The misses cover a dropped extension, a trailing space and a dropped leading folder. Apart
    // from case and slash direction the whole name has to match; nothing is trimmed and no part of
    // a path is enough.
    for (const Case c : {Case{"data\\skin\\main.bmp", true}, Case{"DATA/SKIN/MAIN.BMP", true},
                         Case{"Data/skin\\Main.bmp", true}, Case{"data\\skin\\main", false},
                         Case{"data\\skin\\main.bmp ", false}, Case{"skin\\main.bmp", false}}) {
        EXPECT_EQ(findMember(c.name) != nullptr, c.found) << c.name;
    }
}

TEST_F(ArchiveTest, ArchivesAreSearchedInMountingOrderBeforeTheDisk) {
    // The name occurs twice within one archive, and the earlier entry is the one found.
    test::writeFile("one.dat", archiveBytes({{"DATA\\X", "first", 0}, {"DATA\\X", "shadowed", 0}}));
    test::writeFile("two.dat", archiveBytes({{"DATA\\X", "second", 7}}));
    put("data/x", "disk");
    EXPECT_EQ(openAndRead("data\\x"), "disk");
    ASSERT_GT(mountArchive("one.dat"), 0);
    ASSERT_GT(mountArchive("two.dat"), 0);
    EXPECT_EQ(openAndRead("data\\x"), "first");
    EXPECT_EQ(unmountArchive("ONE.DAT"), 0);  // paths compare upper-cased
    EXPECT_EQ(openAndRead("data\\x"), "second");
    // The archive is already gone, so a second unmount reports -1.
    EXPECT_EQ(unmountArchive("one.dat"), -1);
    EXPECT_EQ(unmountArchive("two.dat"), 0);
    EXPECT_EQ(openAndRead("data\\x"), "disk");

    ArchiveProblem problem = ArchiveProblem::kNone;
    EXPECT_EQ(mountArchive("missing.dat", &problem), 0);
    EXPECT_EQ(problem, ArchiveProblem::kCannotOpen);
}

TEST_F(ArchiveTest, PlainFilesComeFromTheDataFolder) {
    std::filesystem::create_directories("root/data/Skin");
    put("root/data/Skin/Main.bmp", "pixels");
    // Replaces the folder chosen in SetUp, so relative names now resolve below root and no longer
    // below the temporary folder itself.
    setDataFolder(dir_.path() + "/root");
    EXPECT_EQ(openAndRead("data\\Skin\\Main.bmp"), "pixels");
    EXPECT_EQ(openAndRead("DATA\\SKIN\\MAIN.BMP"), "pixels");  // letter case as on the old platform
    EXPECT_EQ(openAndRead("data/skin/main.bmp"), "pixels");
    EXPECT_EQ(openAndRead("data\\Skin\\Other.bmp"), "<none>");
    EXPECT_EQ(openAndRead("data\\Skin"), "<none>");  // a folder is no data file
    // An absolute path is used as it stands and is not joined to the data folder.
    EXPECT_EQ(openAndRead(dir_.path() + "/root/data/Skin/Main.bmp"), "pixels");

    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(dataReadAll("data\\skin\\main.bmp", bytes));
    EXPECT_EQ(bytes, text("pixels"));
    EXPECT_FALSE(dataReadAll("data\\skin\\main.bmp", bytes, 5));  // larger than allowed
    EXPECT_FALSE(dataReadAll("data\\none", bytes));
}

// Every damaged archive is refused whole and reads as a missing one: the name falls back to
// the file on disk.
TEST_F(ArchiveTest, DamagedArchivesAreRefusedAsMissing) {
    // The same name exists on disk and in the archive, so the text that comes back tells which of
    // the two was used.
    put("data/a.txt", "disk");
    // The contents take 8 + 3 = 11 bytes. Each entry has 11 fixed bytes (offset 4, size 4, key 1,
    // name length 2) and an 11-byte name, so the directory ends at 57 and the file is 61 bytes
    // long.
    const Bytes good = archiveBytes({{"DATA\\A.TXT", "archived", 0}, {"DATA\\B.TXT", "bee", 3}});
    // Offsets into `good`: data 0..10, directory at 11 (count), entry 1 at 13 (name length at
    // 22, name at 24..35), entry 2 at 35.
    auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        Bytes b = good;
        for (std::size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
        return b;
    };
    auto cutAt = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + long(n)); };
    struct Case { const char* what; Bytes bytes; ArchiveProblem problem; };
    // Each row damages one field, so the reported problem can be tied to it. Five bytes is one
    // less than an empty archive. A first member of size 12 would run one byte into the directory
    // at 11. The length bytes 0x01, 0x04 mean 1025. Offset 34 holds the first name's terminator.
    const Case cases[] = {
        {"empty", {}, ArchiveProblem::kTooShort},
        {"five bytes", {0, 0, 0, 0, 0}, ArchiveProblem::kTooShort},
        {"directory beyond the end", patched(good.size() - 4, {0xF0, 0xFF, 0xFF, 0xFF}), ArchiveProblem::kDirectoryOutside},
        {"directory inside the trailer", patched(good.size() - 4, {std::uint8_t(good.size() - 5), 0, 0, 0}), ArchiveProblem::kDirectoryOutside},
        {"member offset outside", patched(13, {0xF0, 0xFF, 0xFF, 0xFF}), ArchiveProblem::kMemberOutside},
        {"member size outside", patched(17, {0, 0, 0, 0x80}), ArchiveProblem::kMemberOutside},
        {"member over the directory", patched(17, {12, 0, 0, 0}), ArchiveProblem::kMemberOutside},
        {"absurd name length", patched(22, {0xFF, 0xFF}), ArchiveProblem::kBadNameLength},
        {"name longer than a path", patched(22, {0x01, 0x04}), ArchiveProblem::kBadNameLength},
        {"zero name length", patched(22, {0, 0}), ArchiveProblem::kBadNameLength},
        {"name past the directory", patched(35 + 9, {200, 0}), ArchiveProblem::kDirectoryTruncated},
        {"unterminated name", patched(34, {'X'}), ArchiveProblem::kUnterminatedName},
        {"zero inside the name", patched(26, {0}), ArchiveProblem::kUnterminatedName},
        {"negative count", patched(11, {0xFF, 0xFF}), ArchiveProblem::kBadMemberCount},
        {"count above the entries", patched(11, {3, 0}), ArchiveProblem::kDirectoryTruncated},
        {"count below the entries", patched(11, {1, 0}), ArchiveProblem::kTrailingBytes},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = "bad" + std::to_string(n++) + ".dat";
        test::writeFile(path, c.bytes);
        ArchiveProblem problem = ArchiveProblem::kNone;
        // A return of 0 alone does not prove refusal, since it is also the total of an archive
        // without content. The problem code and findArchive are therefore checked too.
        EXPECT_EQ(mountArchive(path, &problem), 0) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
        EXPECT_EQ(findArchive(path), nullptr) << c.what;
        EXPECT_EQ(openAndRead("data\\a.txt"), "disk") << c.what;
    }
    // Every truncation of a good archive is refused.
    for (std::size_t size = 0; size < good.size(); ++size) {
        test::writeFile("cut.dat", cutAt(size));
        EXPECT_EQ(mountArchive("cut.dat"), 0) << size;
        EXPECT_EQ(findMember("data\\a.txt"), nullptr) << size;
    }
    // A directory larger than the format allows is refused before it is read (a sparse file).
    {
        Bytes trailer;
        test::put32(trailer, 0);
        test::writeFile("huge.dat", {});
        // Extending the file gives it 40 MiB without writing them. A directory offset of 0 then
        // makes nearly the whole file the directory.
        std::filesystem::resize_file("huge.dat", 40u << 20);
        std::FILE* f = std::fopen("huge.dat", "r+b");
        std::fseek(f, -4, SEEK_END);
        std::fwrite(trailer.data(), 1, 4, f);
        std::fclose(f);
        ArchiveProblem problem = ArchiveProblem::kNone;
        EXPECT_EQ(mountArchive("huge.dat", &problem), 0);
        EXPECT_EQ(problem, ArchiveProblem::kDirectoryTooLarge);
    }
    ArchiveProblem problem = ArchiveProblem::kNone;
    EXPECT_EQ(mountArchive("data", &problem), 0);
    EXPECT_EQ(problem, ArchiveProblem::kNotRegularFile);
    // The file does not exist yet. The mount after it has been written succeeds, so an earlier
    // failure is not remembered.
    ASSERT_EQ(mountArchive("good.dat"), 0);
    test::writeFile("good.dat", good);
    EXPECT_EQ(mountArchive("good.dat"), 11);
    EXPECT_EQ(openAndRead("data\\a.txt"), "archived");
}

// Random bytes either are refused or give members that lie inside the file.
TEST_F(ArchiveTest, GarbageNeverGivesAMemberOutsideTheFile) {
    // The fixed seed makes every run try the same 500 files.
    std::mt19937 random(12345);
    for (int round = 0; round < 500; ++round) {
        Bytes b(random() % 64);
        // Zeros are made more frequent than chance would give, which makes small offsets, sizes
        // and counts more likely and lets more files get past the first checks.
        for (auto& x : b) x = std::uint8_t(random() % 4 == 0 ? 0 : random());
        test::writeFile("g.dat", b);
        // A valid archive whose members hold no bytes also returns 0, so a file counts as refused
        // only if it is not mounted either.
        if (mountArchive("g.dat") == 0 && !findArchive("g.dat")) continue;
        for (DataFile& m : findArchive("g.dat")->members()) {
            // Added in 64 bits, because a 32-bit sum of offset and size could wrap round to a
            // small number and pass.
            EXPECT_LE(std::uint64_t(m.offset()) + m.size(), b.size());
            std::string content = readBlock(dataOpen(m.name(), "rb"));
            EXPECT_LE(content.size(), m.size());
        }
        unmountAllArchives();
    }
}

TEST_F(ArchiveTest, AFailedAddLeavesTheArchiveAsItWas) {
    put("data/a.txt", "alpha");
    ASSERT_EQ(archiveAddFile("a.dat", "data/a.txt", 0), 0);
    const Bytes before = test::readFile("a.dat");
    // Opening a pipe for reading normally blocks until a writer appears, so the add has to refuse
    // it without waiting.
    ASSERT_EQ(mkfifo("data/pipe", 0600), 0);
    for (const char* path : {"a.dat", "data/missing.txt", "data", "data/pipe"})
        EXPECT_EQ(archiveAddFile("a.dat", path, 0), -1) << path;
    {
        ArchiveWriter writer(nullptr);
        ASSERT_EQ(writer.begin("a.dat"), 0);
        // This add succeeds, yet the archive must stay unchanged, because additions reach it
        // through commit and the writer is dropped without one.
        ASSERT_EQ(writer.addFile("data/a.txt", 1), 0);
        ASSERT_EQ(writer.addFile("data/missing.txt", 1), -1);
        EXPECT_NE(writer.error().find("data/missing.txt"), std::string::npos);
    }  // dropped without commit
    EXPECT_EQ(test::readFile("a.dat"), before);

    // A damaged archive is not appended to.
    Bytes damaged = before;
    // The old trailer holds 5, the size of alpha. With the last byte gone, the final four bytes
    // are the name's zero followed by 5, 0, 0, which reads as offset 1280 in a 32-byte file.
    damaged.pop_back();
    test::writeFile("a.dat", damaged);
    EXPECT_EQ(archiveAddFile("a.dat", "data/a.txt", 0), -1);
    EXPECT_EQ(test::readFile("a.dat"), damaged);

    // No temporary file is left behind by any of it.
    int files = 0;
    // Counts regular files directly in the temporary folder. Those inside data are not visited, so
    // a.dat is the one expected.
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(ArchiveTest, DirectoriesAreAddedInByteOrderWithoutDotNames) {
    std::filesystem::create_directories("data/sub");
    std::filesystem::create_directories("data/.hidden");
    put("data/b.txt", "b");
    put("data/A.txt", "A");
    put("data/sub/c.txt", "c");
    put("data/.dot", "dot");
    put("data/.hidden/x", "x");
    // The link leads from data/sub back to data. Following it would descend without end, and the
    // expected report has no entry for it.
    std::filesystem::create_directory_symlink("..", "data/sub/up");  // a loop back up the tree

    test::writeFile("data/z.dat", archiveBytes({}));  // inside the folder packed: skipped

    std::FILE* report = std::tmpfile();
    ArchiveWriter writer(report);
    ASSERT_EQ(writer.begin("data/z.dat"), 0);
    ASSERT_EQ(writer.addDirectory("data", 9), 0);
    // A missing folder gives -1 but does not spoil the additions already made: the commit after it
    // succeeds.
    EXPECT_EQ(writer.addDirectory("nothing/", 9), -1);
    ASSERT_EQ(writer.commit(), 0);
    std::string lines(256, '\0');
    // A stream that was written needs a repositioning before it can be read, and the reading has
    // to start at the beginning.
    std::rewind(report);
    lines.resize(std::fread(lines.data(), 1, lines.size(), report));
    std::fclose(report);
    // Byte order puts A (0x41) before b (0x62) and s (0x73), so the capital comes first. The last
    // message comes from the missing folder.
    EXPECT_EQ(lines,
              "Plik: data/A.txt - dodany\n"
              "Plik: data/b.txt - dodany\n"
              "Podkatalog: data/sub\n"
              "Plik: data/sub/c.txt - dodany\n"
              "Nie ma zadnych plikow w katalogu\n");

    ArchiveDirectory directory;
    ASSERT_EQ(readArchiveDirectory("data/z.dat", directory), ArchiveProblem::kNone);
    std::vector<std::string> names;
    for (const MemberEntry& e : directory.members) {
        names.push_back(e.name);
        EXPECT_EQ(e.key, 9);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"DATA\\A.TXT", "DATA\\B.TXT", "DATA\\SUB\\C.TXT"}));
    ASSERT_GT(mountArchive("data/z.dat"), 0);
    // Members were stored with key 9, so getting the plain text back checks that writer and reader
    // agree on the scrambling.
    EXPECT_EQ(openAndRead("data/sub/c.txt"), "c");
}

}  // namespace
}  // namespace zk::app
