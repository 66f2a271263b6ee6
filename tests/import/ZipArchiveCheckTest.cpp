/*
 * Tests the structural check of zip archives with bytes built in memory. Sound archives come from
 * zipPackage; damaged ones are made by cutting or patching such an archive, or by joining
 * hand-made end records to it. Each goes through ZipArchiveCheck::check with an entry limit, and
 * the verdict, the entry count or the reason is compared. The last test also takes the route
 * through files on disk.
 */
#include "import/ZipArchiveCheck.h"

#include "import/ImportTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using Verdict = ZipArchiveCheck::Verdict;

// Writes the lowest `bytes` bytes of `value`, least significant first, as zip fields are stored:
// little(46, 4) gives 2E 00 00 00.
std::string little(std::uint64_t value, int bytes)
{
    std::string text;
    for (int i = 0; i < bytes; ++i) {
        text += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return text;
}

/// A Zip64 end record declaring `recordSize` further bytes, and nothing else of it.
std::string zip64EndDeclaring(std::uint64_t recordSize)
{
    return std::string("PK\x06\x06", 4) + little(recordSize, 8);
}

/// The end record of an archive without entries, declaring `entries` entries and a directory
/// of `directorySize` bytes at `directoryOffset`.
std::string endRecord(std::uint16_t entries, std::uint32_t directorySize,
                      std::uint32_t directoryOffset)
{
    // The entry count appears twice, for this disk and for the whole archive. With the zeroed disk
    // numbers and comment length the record comes to 22 bytes.
    return std::string("PK\x05\x06", 4) + little(0, 4) + little(entries, 2) + little(entries, 2) +
           little(directorySize, 4) + little(directoryOffset, 4) + little(0, 2);
}

}  // namespace

TEST(ZipArchiveCheckTest, ArchivesAsZipWritersMakeThemPass)
{
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"word/document.xml", std::string(5000, 'x')}, {"a.txt", "short"}, {"empty.txt", ""}};
    for (const bool seekable : {true, false}) {
        SCOPED_TRACE(seekable ? "sizes in the local headers" : "data descriptors");
        const ZipArchiveCheck::Result result =
            ZipArchiveCheck::check(zipPackage(entries, seekable), 10);
        EXPECT_TRUE(result.ok()) << result.reason;
        EXPECT_EQ(result.entries, 3u);
    }
    // An end record on its own is a complete archive with no entries, so it must pass.
    const ZipArchiveCheck::Result empty = ZipArchiveCheck::check(endRecord(0, 0, 0), 10);
    EXPECT_TRUE(empty.ok()) << empty.reason;
    EXPECT_EQ(empty.entries, 0u);
}

TEST(ZipArchiveCheckTest, RecordsThatDeclareMoreThanTheFileHoldsAreDamaged)
{
    const std::string valid = zipPackage({{"a.txt", "some text"}, {"b.txt", "more text"}});
    // The directory of the valid archive starts where its last entry's data ends.
    const std::size_t directory = valid.rfind(std::string("PK\x01\x02", 4), valid.rfind("a.txt"));
    ASSERT_NE(directory, std::string::npos);
    // 44 bytes: the fixed part of a local header (30), the name "a.txt" (5) and the text "some
    // text" (9).
    const std::string firstEntry = zipPackage({{"a.txt", "some text"}}).substr(0, 30 + 5 + 9);
    std::string wrongCount = valid;
    // The end record fills the last 22 bytes, and the total entry count sits at its offset 10.
    // Only the low byte of that count changes; the count for this disk stays at two.
    wrongCount[wrongCount.size() - 22 + 10] = 9;  // nine entries in a directory of two
    std::string shifted = valid;
    // Everything after the insertion moves by four bytes while the offsets recorded in the archive
    // stay as they were.
    shifted.insert(firstEntry.size(), "junk");
    struct Case {
        const char* name;
        std::string bytes;
    };
    // In the last case the 12 declared bytes and 44 zeros make up a full 56-byte Zip64 end record.
    // The locator points to it at offset 44, and the all-ones fields of the final end record send
    // the reader there.
    const Case cases[] = {
        {"a Zip64 end record alone, declaring 4 GB", zip64EndDeclaring(0xFFFFFFFFu)},
        {"one valid entry, then such a record", firstEntry + zip64EndDeclaring(0xFFFFFFFFFFull)},
        {"too short", "PK\x03\x04"},
        {"cut short", valid.substr(0, valid.size() / 2)},
        {"a directory that lies beyond the file", endRecord(1, 46, 1000)},
        {"more entries than the directory holds", wrongCount},
        {"bytes between the entries", shifted},
        {"a Zip64 locator pointing to a record of 4 GB",
         firstEntry + zip64EndDeclaring(0xFFFFFFFFull) + std::string(44, '\0') +
             std::string("PK\x06\x07", 4) + little(0, 4) + little(firstEntry.size(), 8) +
             little(1, 4) + endRecord(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZipArchiveCheck::Result result = ZipArchiveCheck::check(c.bytes, 1000);
        EXPECT_EQ(result.verdict, Verdict::DAMAGED);
        EXPECT_FALSE(result.reason.empty());
    }
}

TEST(ZipArchiveCheckTest, TooManyEntriesAreCountedFromTheDirectory)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 6; ++i) {
        entries.emplace_back("e" + std::to_string(i) + ".txt", "x");
    }
    const std::string archive = zipPackage(entries);
    // The limit is inclusive: six entries pass with a limit of 6 and fail with 5.
    EXPECT_TRUE(ZipArchiveCheck::check(archive, 6).ok());
    const ZipArchiveCheck::Result result = ZipArchiveCheck::check(archive, 5);
    EXPECT_EQ(result.verdict, Verdict::TOO_MANY_ENTRIES);
    EXPECT_EQ(result.entries, 6u);

    TempDir dir;
    EXPECT_EQ(ZipArchiveCheck::checkFile(dir.writeFile("six.zip", archive), 5).verdict,
              Verdict::TOO_MANY_ENTRIES);
    // The file holds 12 bytes but declares 2 GiB more.
    EXPECT_EQ(ZipArchiveCheck::checkFile(dir.writeFile("tiny.zip", zip64EndDeclaring(1u << 31)), 5)
                  .verdict,
              Verdict::DAMAGED);
    // A file that cannot be opened is reported through the verdict, not by an exception.
    EXPECT_EQ(ZipArchiveCheck::checkFile(dir.path() / "missing.zip", 5).verdict, Verdict::DAMAGED);
}
