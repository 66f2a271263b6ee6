/*
 * Exercises unpacking of zip archives into a temporary folder: how entry names become path steps,
 * how long the folder lives, how name bytes are decoded and which size limits stop the work. The
 * tests build small archives on disk, construct the archive object, which unpacks or throws at
 * once, and then look files up by name. Files found this way must be read while that object is
 * alive, because its folder disappears with it.
 */
#include "import/RefiArchive.h"

#include "import/ImportTestSupport.h"
#include "import/RefiTestSupport.h"
#include "support/HostileReaderInputs.h"
#include "support/TempDir.h"

#include <Poco/Checksum.h>
#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

TEST(RefiArchiveTest, EntryNamesAreConfinedToTheFolder)
{
    using Steps = std::optional<std::vector<std::string>>;
    struct Case {
        const char* name;
        Steps expected;
    };
    // Empty and "." steps are dropped and a backslash separates like a slash, so
    // "./sources//a.txt" and "sources\a.txt" both give the steps sources, a.txt. Absolute names,
    // drive prefixes, names that climb with ".." and names with no step left give no value at all.
    const Case cases[] = {
        {"project.qde", Steps({"project.qde"})},
        {"sources/a.txt", Steps({"sources", "a.txt"})},
        {"./sources//a.txt", Steps({"sources", "a.txt"})},
        {"sources\\a.txt", Steps({"sources", "a.txt"})},
        {"sources/", Steps({"sources"})},
        {"", std::nullopt},
        {"/", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"../x", std::nullopt},
        {"sources/../../x", std::nullopt},
        {"..\\x", std::nullopt},
        {"\\x", std::nullopt},
        {"C:/x", std::nullopt},
        {"C:x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RefiArchive::safeSteps(c.name), c.expected);
    }
}

TEST(RefiArchiveTest, UnpacksIntoAPrivateFolderThatGoesWithTheObject)
{
    TempDir dir;
    writeZip(dir / "a.qdpx", {{"project.qde", "<x/>"}, {"Sources/", ""}, {"Sources/A.txt", "a"}});
    boost::filesystem::path folder;
    {
        // The inner scope ends the archive's life early, so that the removal of its folder can be
        // checked afterwards.
        RefiArchive archive(dir / "a.qdpx");
        folder = archive.getFolder();
        EXPECT_NE(folder.parent_path(), dir.path());
        EXPECT_EQ(boost::filesystem::status(folder).permissions(), boost::filesystem::owner_all);
        // The entry was stored as "Sources/A.txt", so this succeeds only if the lookup ignores
        // case.
        const auto found = archive.find("sources/a.TXT");
        ASSERT_TRUE(found);
        std::ifstream in(found->string());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a");
        // The name would lead back to project.qde, which was unpacked, yet a lookup containing
        // ".." finds nothing.
        EXPECT_FALSE(archive.find("sources/../project.qde"));
        EXPECT_FALSE(archive.find("missing.txt"));
    }
    EXPECT_FALSE(boost::filesystem::exists(folder));
    RefiArchive second(dir / "a.qdpx");
    EXPECT_NE(second.getFolder(), folder) << "every archive gets a fresh folder";
}

TEST(RefiArchiveTest, NamesAreReadInUtf8WhenFlaggedAndInCodePage437Otherwise)
{
    const std::string utf8 = "sources/Interview M\xC3\xBCller 1.txt";
    const std::string cp437 = "sources/Interview M\x81ller 1.txt";
    // The "Info-ZIP Unicode Path" field: version 1, the checksum of the stored name, the name.
    const auto unicodePath = [&utf8](const std::string& stored) {
        // The checksum covers the stored name, not the UTF-8 one, which ties the field to the
        // exact bytes in the header.
        Poco::Checksum crc(Poco::Checksum::TYPE_CRC32);
        crc.update(stored);
        std::string field = "\x75\x70";
        // The size counts one version byte, four checksum bytes and the name: 5 + 31 = 36 here. It
        // fits the low byte, so the high byte that follows is zero.
        const auto size = static_cast<char>(5 + utf8.size());
        field += std::string{size, '\0', '\x01'};
        // Appends the checksum lowest byte first, as zip stores its numbers: 0x12345678 would
        // become 78 56 34 12.
        for (int i = 0; i < 4; ++i) {
            field.push_back(static_cast<char>((crc.checksum() >> (8 * i)) & 0xFF));
        }
        return field + utf8;
    };
    struct Case {
        const char* name;
        StoredZipEntry entry;
    };
    // Bit 11 of the flags marks a name as UTF-8. Byte 0x81 is a small u umlaut in code page 437
    // but 0x9A is the capital one, so the third row's correct spelling comes from its extra field.
    // The last row expects unflagged bytes that form valid UTF-8 to be found under their UTF-8
    // name too.
    const Case cases[] = {
        {"flagged UTF-8", {utf8, "text", 1u << 11}},
        {"code page 437 without the flag", {cp437, "text"}},
        {"a Unicode path beside the name",
         {"sources/Interview M\x9Aller 1.txt", "text", 0,
          unicodePath("sources/Interview M\x9Aller 1.txt")}},
        {"UTF-8 without the flag", {utf8, "text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeStoredZip(dir / "names.zip", {{"project.qde", "<x/>"}, c.entry});
        RefiArchive archive(dir / "names.zip");
        EXPECT_TRUE(archive.getSkippedEntries().empty());
        const auto found = archive.find(utf8);
        ASSERT_TRUE(found);
        std::ifstream in(found->string());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "text");
        EXPECT_TRUE(archive.find("project.qde"));
    }
}

TEST(RefiArchiveTest, EachBrokenLimitIsNamedAndALyingEntryStopsAtItsDeclaredSize)
{
    TempDir dir;
    using Limit = RefiArchiveError::Limit;
    const std::string source = "sources/00000000-0000-4000-8000-000000000001.txt";
    struct Case {
        const char* name;
        std::string bytes;
        RefiArchive::Limits limits;
        Limit limit;
        std::uint64_t bound;
        std::string entry;
    };
    // Each row's limits leave room for the other checks, so only one can trip. In the third, both
    // files of 800 bytes pass the entry limit of 1024 but their sum of 1600 breaks the total.
    // Limits on the whole archive report an empty entry name.
    const Case cases[] = {
        // 64 MiB of data behind a header that declares 100 bytes: refused after the first
        // block read past the declared size, long before the entry limit of 1 GiB.
        {"lying entry",
         HostileReaderInputs::archiveWithLyingEntry(64u << 20),
         {},
         Limit::DECLARED_BYTES,
         100,
         source},
        {"entry too large",
         zipPackage({{"a.txt", std::string(2048, 'a')}}),
         {1024, 1 << 20, 10},
         Limit::ENTRY_BYTES,
         1024,
         "a.txt"},
        {"too much in all",
         zipPackage({{"a.txt", std::string(800, 'a')}, {"b.txt", std::string(800, 'b')}}),
         {1024, 1024, 10},
         Limit::TOTAL_BYTES,
         1024,
         ""},
        {"too many entries",
         zipPackage({{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}}),
         {1024, 1024, 2},
         Limit::ENTRIES,
         2,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.writeFile("archive.qdpx", c.bytes);
        try {
            RefiArchive archive(file, c.limits);
            // Reached only when the constructor accepts the archive; every case must throw
            // instead.
            ADD_FAILURE() << "unpacked";
        } catch (const RefiArchiveError& e) {
            EXPECT_EQ(e.getReason(), RefiArchiveError::Reason::LIMITS) << e.what();
            EXPECT_EQ(e.getLimit(), c.limit) << e.what();
            EXPECT_EQ(e.getBound(), c.bound);
            EXPECT_EQ(e.getEntry(), c.entry);
        }
    }
    // Sizes written after the data (a data descriptor) are the declared sizes as well.
    dir.writeFile("streamed.qdpx", zipPackage({{"a.txt", std::string(5000, 'a')}}, false));
    const RefiArchive streamed(dir / "streamed.qdpx");
    ASSERT_TRUE(streamed.find("a.txt"));
    // The full 5000 bytes must arrive, which shows that the declared-size check does not cut off
    // or refuse a streamed entry.
    EXPECT_EQ(boost::filesystem::file_size(*streamed.find("a.txt")), 5000u);
}
