/*
 * Drives PreferenceFile through its three steps: parse turns bytes in several encodings into an
 * ordered list of entries, format turns a map into sorted UTF-8 lines, and writeAtomically puts
 * bytes in place of a file. The main rule under test is the round trip: valid text must read back
 * as the same keys and values, even with line breaks, backslashes or = in it. Parsing and
 * formatting are tested in memory, the replacing of files in a temporary folder.
 */
#include "settings/PreferenceFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <iterator>
#include <map>

namespace {

using Entries = std::vector<PreferenceFile::Entry>;

wxString utf8(const char* text)
{
    return wxString::FromUTF8(text);
}

}  // namespace

TEST(PreferenceFileTest, ParsesLinesAsTheyStand)
{
    // A std::string, because the UTF-16 and UTF-32 samples contain NUL bytes. They pass their
    // length explicitly, since a plain literal would end at the first NUL: a 2-byte mark and four
    // 2-byte units make 10.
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

// Unlike a bad line without a mark, which falls back to ISO 8859-1, broken UTF-16 or UTF-32 makes
// the whole parse fail.
TEST(PreferenceFileTest, BrokenByteOrderMarkContentIsRefused)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"odd UTF-16 length", std::string("\xFF\xFE"
                                          "A\0=",
                                          5)},
        {"UTF-16 lone high surrogate", std::string("\xFF\xFE"
                                                   "A\0=\0\x00\xD8",
                                                   8)},
        {"UTF-16 lone low surrogate", std::string("\xFE\xFF\0A\0=\xDC\x00", 8)},
        {"UTF-32 beyond U+10FFFF", std::string("\xFF\xFE\0\0A\0\0\0=\0\0\0\0\0\x11\0", 16)},
        {"UTF-32 surrogate", std::string("\x00\x00\xFE\xFF\0\0\0A\0\0\0=\0\0\xD8\0", 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entries entries;
        EXPECT_FALSE(PreferenceFile::parse(c.bytes, entries));
        // Several samples have a readable A= before the damage; no partial result may be handed
        // out.
        EXPECT_TRUE(entries.empty());
    }
}

namespace {

using Sorted = std::map<wxString, wxString>;

// Collapses duplicates as a reader of the list would: a later line wins, so A=1 followed by A=2
// leaves A=2.
Sorted applied(const Entries& entries)
{
    Sorted map;
    for (const auto& [key, value] : entries) {
        map[key] = value;
    }
    return map;
}

/// Parses `bytes`; when that succeeds, writes the entries and parses them again, which must give
/// the same entries. The entries of the first read.
Sorted readWriteRead(const std::string& bytes)
{
    Entries first;
    // A refused input is no failure here. A table row still notices it, because the empty map
    // differs from its expected entries; the generated lines below ignore the result.
    if (!PreferenceFile::parse(bytes, first)) {
        return {};
    }
    const Sorted map = applied(first);
    preferenceMap toWrite;
    for (const auto& [key, value] : map) {
        toWrite[key] = value;
    }
    const std::string written = PreferenceFile::format(toWrite);
    Entries second;
    EXPECT_TRUE(PreferenceFile::parse(written, second));
    EXPECT_EQ(applied(second), map) << written;
    return map;
}

}  // namespace

TEST(PreferenceFileTest, WhatWasReadIsWrittenSoThatItReadsTheSame)
{
    const wxString bom(wxUniChar(0xFEFF));
    struct Case {
        const char* name;
        std::string bytes;
        Sorted expected;
    };
    // Just one mark is taken off the start of the file; a further U+FEFF belongs to the key and
    // must survive rewriting. ED A0 80 would encode a surrogate, so the line falls back to ISO
    // 8859-1 and gives three characters, U+00ED, U+00A0 and U+0080. In an escaped line an unknown
    // escape such as \q and a backslash at the end stay as they are.
    const Case cases[] = {
        {"key starting with U+FEFF on a later line",
         "A=1\n\xEF\xBB\xBF"
         "B=2\n",
         {{"A", "1"}, {bom + "B", "2"}}},
        {"key starting with U+FEFF after the mark",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "B=2\n",
         {{bom + "B", "2"}}},
        {"key starting with U+FEFF in UTF-16",
         std::string("\xFF\xFE\xFF\xFE"
                     "B\0=\0"
                     "2\0",
                     10),
         {{bom + "B", "2"}}},
        {"encoded surrogate is not UTF-8",
         "K=\xED\xA0\x80\n",
         {{"K", utf8("\xC3\xAD\xC2\xA0\xC2\x80")}}},
        {"encoded code point beyond U+10FFFF is not UTF-8",
         "K=\xF4\x90\x80\x80\n",
         {{"K", utf8("\xC3\xB4\xC2\x90\xC2\x80\xC2\x80")}}},
        {"NUL in a value", std::string("K=a\0b\n", 6), {{"K", wxString("a\0b", 3)}}},
        {"unknown escape and trailing backslash", "\\a\\qb=c\\\n", {{"a\\qb", "c\\"}}},
        {"ISO 8859-1 line starting with a backslash", "\\\xFC=1\n", {{utf8("\xC3\xBC"), "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readWriteRead(c.bytes), c.expected);
    }

    // Every line made of up to four of these pieces, alone and behind a UTF-8 byte-order mark
    // with another line after it.
    const std::string pieces[] = {
        "\\", "=", "\xEF\xBB\xBF", "\r", "\n", "a", "\xFC", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
    const std::size_t count = std::size(pieces);
    // Each code is read as a four-digit number in base 10, lowest digit first, and digit d adds
    // pieces[d - 1]. Code 21 gives digit 1, a backslash, then digit 2, =, so the line is \=. Zero
    // digits add nothing, which also covers the shorter lines, some of them repeatedly, within
    // 10000 codes.
    const std::size_t base = count + 1;  // digit 0: no piece
    for (std::size_t code = 0; code < base * base * base * base; ++code) {
        std::string line;
        for (std::size_t rest = code; rest > 0; rest /= base) {
            if (rest % base != 0) {
                line += pieces[rest % base - 1];
            }
        }
        SCOPED_TRACE(testing::Message() << "line " << testing::PrintToString(line));
        readWriteRead(line);
        readWriteRead("\xEF\xBB\xBF" + line + "\nZ=1");
    }
}

// The one case where text does not read back as it was: U+D800 and U+110000 have no valid UTF-8
// form, so U+FFFD (EF BF BD) takes their place and the characters around them stay.
TEST(PreferenceFileTest, CodePointsThatAreNoScalarValuesAreWrittenAsReplacementCharacters)
{
    preferenceMap entries;
    entries["A"] = wxString(wxUniChar(0xD800)) + "x";
    entries["B"] = wxString(wxUniChar(0x110000));
    EXPECT_EQ(PreferenceFile::format(entries), "A=\xEF\xBF\xBDx\nB=\xEF\xBF\xBD\n");
}

TEST(PreferenceFileTest, WritesSortedLinesEachWithALineFeed)
{
    preferenceMap entries;
    // Inserted out of order on purpose, as the sorted output must not depend on the order of
    // insertion.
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
        // Two entries must fill exactly two physical lines. A raw line feed from a key or value
        // would raise the count and split the entry when read back.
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
    // The target is a folder with something in it, which a file cannot replace.
    EXPECT_FALSE(PreferenceFile::writeAtomically((dir / "blocked").string(), "X=1\n", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(boost::filesystem::is_directory(dir / "blocked" / "inside"));
    int files = 0;
    for (const auto& entry : boost::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    // The two are prefs.pref and blocked; a leftover temporary file would be a third.
    EXPECT_EQ(files, 2);

    EXPECT_FALSE(PreferenceFile::writeAtomically((dir / "missing" / "p.pref").string(), "", error));
}

// Renaming a new file onto the link's own path would turn the link into a plain file and leave
// real.pref at its old content, so the link has to be resolved before the replacement.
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
