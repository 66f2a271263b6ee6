#include "settings/PreferenceFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

namespace {

using Entries = std::vector<PreferenceFile::Entry>;

wxString utf8(const char* text)
{
    return wxString::FromUTF8(text);
}

}  // namespace

TEST(PreferenceFileTest, ParsesLinesAsTheyStand)
{
    struct Case {
        const char* name;
        std::string bytes;
        Entries expected;
    };
    const Case cases[] = {
        {"value holds =", "PROXY=user=x\n", {{"PROXY", "user=x"}}},
        {"no =", "FOO\n", {{"FOO", ""}}},
        {"empty key and empty line skipped", "=x\n\nA=1\n", {{"A", "1"}}},
        {"blanks stay", " K = v \n", {{" K ", " v "}}},
        {"CR LF", "A=1\r\nB=2\r\n", {{"A", "1"}, {"B", "2"}}},
        {"CR alone", "A=1\rB=2", {{"A", "1"}, {"B", "2"}}},
        {"later line kept in order", "A=1\nA=2\n", {{"A", "1"}, {"A", "2"}}},
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "A=\xC3\xBC\n",
         {{"A", utf8("\xC3\xBC")}}},
        {"UTF-16 LE mark",
         std::string("\xFF\xFE"
                     "A\0=\0\xFC\0\n\0",
                     10),
         {{"A", utf8("\xC3\xBC")}}},
        {"UTF-16 BE mark", std::string("\xFE\xFF\0A\0=\0\xFC\0\n", 10), {{"A", utf8("\xC3\xBC")}}},
        {"UTF-32 LE mark", std::string("\xFF\xFE\0\0A\0\0\0=\0\0\0x\0\0\0", 16), {{"A", "x"}}},
        {"invalid UTF-8 only spoils its own line",
         "A=\xFC\nB=\xC3\xBC\n",
         {{"A", utf8("\xC3\xBC")}, {"B", utf8("\xC3\xBC")}}},
        {"backslash inside a plain line", "PATH=C:\\n\n", {{"PATH", "C:\\n"}}},
        {"escaped line", "\\K\\=1=a\\nb\\\\\n", {{"K=1", "a\nb\\"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entries entries;
        EXPECT_TRUE(PreferenceFile::parse(c.bytes, entries));
        EXPECT_EQ(entries, c.expected);
    }
}

TEST(PreferenceFileTest, BrokenByteOrderMarkContentIsRefused)
{
    Entries entries;
    EXPECT_FALSE(PreferenceFile::parse(std::string("\xFF\xFE"
                                                   "A\0=",
                                                   5),
                                       entries));
    EXPECT_TRUE(entries.empty());
}

TEST(PreferenceFileTest, WritesSortedLinesEachWithALineFeed)
{
    preferenceMap entries;
    entries["B2"] = "3";
    entries["A_B"] = "2";
    entries["A"] = "1";
    entries["NEW"] = "";
    EXPECT_EQ(PreferenceFile::format(entries), "A=1\nA_B=2\nB2=3\nNEW=\n");
    EXPECT_EQ(PreferenceFile::format(preferenceMap()), "");
}

TEST(PreferenceFileTest, EveryEntryReadsBackExactly)
{
    struct Case {
        const char* name;
        wxString key;
        wxString value;
    };
    const Case cases[] = {
        {"plain", "LANGUAGE", "de"},
        {"path with line feed", "LAST_PROJECT_01", "/home/u/a\nb.q7"},
        {"CR LF in value", "K", "a\r\nb"},
        {"escape-like text in a plain value", "K", "a\\nb\\"},
        {"escape-like text beside a line feed", "K", "a\\n\nb\\"},
        {"= in value", "PROXY", "user=x"},
        {"= in key", "A=B", "1"},
        {"key starts with backslash", "\\K", "v"},
        {"line feed in key", "A\nB", "v"},
        {"blanks", " K ", " v "},
        {"non-ASCII", utf8("M\xC3\xBCller"), utf8("\xE2\x86\x90 \xF0\x9F\x98\x80")},
        {"empty value", "E", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preferenceMap entries;
        entries[c.key] = c.value;
        entries["OTHER"] = "x";
        const std::string bytes = PreferenceFile::format(entries);
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2);
        Entries read;
        ASSERT_TRUE(PreferenceFile::parse(bytes, read));
        preferenceMap back;
        for (const auto& [key, value] : read) {
            back[key] = value;
        }
        EXPECT_EQ(back.size(), 2u);
        EXPECT_EQ(back[c.key], c.value);
    }
}

TEST(PreferenceFileTest, AtomicWriteReplacesOrLeavesTheTarget)
{
    TempDir dir;
    const auto target = dir.writeFile("prefs.pref", "OLD=1\n");
    std::string error;
    ASSERT_TRUE(PreferenceFile::writeAtomically(target.string(), "NEW=1\n", error)) << error;
    EXPECT_EQ(dir.readFile("prefs.pref"), "NEW=1\n");

    // A target that cannot be replaced stays, and no temporary file is left behind.
    boost::filesystem::create_directories(dir / "blocked" / "inside");
    EXPECT_FALSE(PreferenceFile::writeAtomically((dir / "blocked").string(), "X=1\n", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(boost::filesystem::is_directory(dir / "blocked" / "inside"));
    int files = 0;
    for (const auto& entry : boost::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2);

    EXPECT_FALSE(PreferenceFile::writeAtomically((dir / "missing" / "p.pref").string(), "", error));
}

TEST(PreferenceFileTest, AtomicWriteFollowsASymbolicLink)
{
    TempDir dir;
    dir.writeFile("real.pref", "A=1\n");
    boost::filesystem::create_symlink(dir / "real.pref", dir / "link.pref");
    std::string error;
    ASSERT_TRUE(PreferenceFile::writeAtomically((dir / "link.pref").string(), "A=2\n", error));
    EXPECT_TRUE(boost::filesystem::is_symlink(dir / "link.pref"));
    EXPECT_EQ(dir.readFile("real.pref"), "A=2\n");
}
