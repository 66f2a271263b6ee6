/*
 * Pins the table of file kinds and what is derived from it: the kind found from a path, the filter
 * strings for file choosers, file names with an extension and the order of descriptors. A filter
 * string alternates descriptions and patterns, split by bars, with semicolons between patterns.
 * Extension lookup ignores letter case, whereas comparison and withExtension count it. forOpening
 * rewrites the patterns so that a chooser which counts letter case still takes both forms.
 */
#include "files/FileDescriptor.h"

#include "files/FilesTestEnvironment.h"
#include "settings/PreferenceManager.h"

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <vector>

TEST(FileDescriptorTest, TableHoldsEveryKindUnderItsNumber)
{
    const auto& table = FileDescriptor::getDescriptorMap();
    ASSERT_EQ(table.size(), 38u);
    int expected = 0;
    // The map is walked in key order, so counting up from 0 shows that the 38 numbers run from 0
    // to 37 without a gap and that each row knows its own number.
    for (const auto& [kind, descriptor] : table) {
        EXPECT_EQ(kind, expected);
        EXPECT_EQ(descriptor.getEnum(), kind);
        ++expected;
    }
    EXPECT_EQ(FileDescriptor::getDescriptor(FLV).getExtension(), ".flv");
    EXPECT_EQ(FileDescriptor::getDescriptor(FLAC).getExtension(), ".flac");
    EXPECT_EQ(FileDescriptor::getDescriptor(WMV).getExtension(), ".wmv");
    EXPECT_EQ(FileDescriptor::getDescriptor(UNKNOWN).getDescription(), "Unknown file");
    EXPECT_TRUE(FileDescriptor::getDescriptor(UNKNOWN).getExtension().empty());
}

TEST(FileDescriptorTest, KeyedDescriptionsComeFromTheLanguageTableOthersAreFixed)
{
    EXPECT_EQ(FileDescriptor::getDescriptor(RTF).getDescription(),
              languagePrefs->GetPref("FILE_DESCRIPTION_RTF"));
    EXPECT_EQ(FileDescriptor::getDescriptor(RTF).getDescription(), "Rich Text Format");
    EXPECT_EQ(FileDescriptor::getDescriptor(MP3).getDescription(), "MP3");
    EXPECT_EQ(FileDescriptor::getDescriptor(REFI_QDPX).getDescription(), "REFI-QDA Project");
}

TEST(FileDescriptorTest, OutOfTableNumberGivesEmptyDescriptor)
{
    // 38 is the first number past the table. It gives a descriptor with empty texts, unlike the
    // UNKNOWN row, whose description is "Unknown file", though both report UNKNOWN.
    const FileDescriptor& none = FileDescriptor::getDescriptor(static_cast<DescriptorEnum>(38));
    EXPECT_TRUE(none.getDescription().empty());
    EXPECT_TRUE(none.getExtension().empty());
    EXPECT_EQ(none.getEnum(), UNKNOWN);
    EXPECT_EQ(FileDescriptor::getDescriptor(static_cast<DescriptorEnum>(-1)).getEnum(), UNKNOWN);
}

TEST(FileDescriptorTest, KindOfPathByExtension)
{
    struct Case {
        const char* path;
        DescriptorEnum kind;
    };
    // The last dot of the file name decides: "archive.tar.gz" is looked up as .gz, and the dot in
    // the folder "a.b" does not count. A name that begins with its sole dot, such as ".mp3", has
    // no extension.
    const Case cases[] = {
        {"/home/u/interview.mp3", MP3},
        {"/home/u/Interview.MP3", MP3},
        {"/home/u/interview.Mp3", MP3},
        {"/home/u/a.b/study.q7project", Q7_PROJECT},
        {"old.q7", Q7A2_PROJECT},
        {"codes.QDC", REFI_QDC},
        {"clip.mpga", MPGA},
        {"/home/u/archive.tar.gz", UNKNOWN},
        {"/home/u/notes", UNKNOWN},
        {"/home/u/notes.", UNKNOWN},
        {"/home/u/.mp3", UNKNOWN},
        {"/home/u/clip.mp3.part", UNKNOWN},
        {"", UNKNOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileDescriptor::getDescriptorEnum(c.path), c.kind);
        EXPECT_EQ(FileDescriptor::getDescriptor(wxString(c.path)).getEnum(), c.kind);
    }
    // Three kinds share .zip, so the extension cannot tell them apart and the test accepts
    // whichever is found.
    const DescriptorEnum zip = FileDescriptor::getDescriptorEnum("/tmp/all.zip");
    EXPECT_TRUE(zip == ZIP_DOCX || zip == ZIP_RTF || zip == ZIP_SRT) << zip;
}

TEST(FileDescriptorTest, FilterEntries)
{
    using V = std::vector<FileDescriptor>;
    const auto row = [](DescriptorEnum kind) { return FileDescriptor::getDescriptor(kind); };
    EXPECT_EQ(row(RTF).buildWildcardFilter(), "Rich Text Format (*.rtf)|*.rtf");
    EXPECT_EQ(row(ZIP_DOCX).buildWildcardFilter(), "Word documents (*.docx) as ZIP (*.zip)|*.zip");
    EXPECT_EQ(row(UNKNOWN).buildWildcardFilter(), "Unknown file (*)|*");
    // An empty description leaves no leading space before the bracket.
    EXPECT_EQ(FileDescriptor("", ".x", UNKNOWN).buildWildcardFilter(), "(*.x)|*.x");

    EXPECT_EQ(FileDescriptor::buildWildcardFilters(V{row(REFI_QDPX), row(REFI_QDC)}),
              "REFI-QDA Project (*.qdpx)|*.qdpx|REFI-QDA Codebook (*.qdc)|*.qdc");
    EXPECT_EQ(FileDescriptor::buildWildcardFilters(V{}), "");
    EXPECT_EQ(FileDescriptor::buildCombinedWildcardFilter("Text documents",
                                                          V{row(DOCX), row(RTF), row(TXT)}),
              "Text documents|*.docx;*.rtf;*.txt");
    // With no kinds, the combined filter is the bare label, while the version with single entries
    // still adds the bar.
    EXPECT_EQ(FileDescriptor::buildCombinedWildcardFilter("Label", V{}), "Label");
    EXPECT_EQ(FileDescriptor::buildCombinedAndWildcardFilters("Label", V{}), "Label|");
    EXPECT_EQ(FileDescriptor::buildCombinedAndWildcardFilters("Docs", V{row(DOCX), row(TXT)}),
              "Docs|*.docx;*.txt|Word document (*.docx)|*.docx|Plain text (*.txt)|*.txt");
}

TEST(FileDescriptorTest, OpeningFiltersMatchExtensionsInAnyCaseAndEndWithAllFiles)
{
    // The patterns as a chooser matches them (shell patterns, letter case counting): the
    // entries that take each name, by their descriptions.
    const wxString filters = FileDescriptor::forOpening(
        "Recordings|*.wav;*.mp3|Waveform (*.wav)|*.wav|Numbered (*.mp3)|*.mp3|Bare|", "All files");
    // Four pairs go in, "Bare" with an empty pattern list, and the pair for all files is added,
    // which makes 10 parts. The '\0' turns off wxSplit's escape character.
    const wxArrayString parts = wxSplit(filters, '|', '\0');
    ASSERT_EQ(parts.size(), 10u);
    EXPECT_EQ(parts[2], "Waveform (*.wav)") << "descriptions unchanged";
    EXPECT_EQ(parts[8], "All files (*)");
    const auto takenBy = [&parts](const char* name) {
        std::vector<wxString> entries;
        // Descriptions sit at even indexes and their patterns at the odd ones after them, so the
        // loop visits the pattern lists and takes the description from i - 1.
        for (std::size_t i = 1; i < parts.size(); i += 2) {
            for (const wxString& pattern : wxSplit(parts[i], ';', '\0')) {
                if (!pattern.empty() &&
                    fnmatch(pattern.utf8_string().c_str(), name, FNM_PERIOD) == 0) {
                    entries.push_back(parts[i - 1]);
                    // One matching pattern is enough; going on could list the same entry twice.
                    break;
                }
            }
        }
        return entries;
    };
    struct Case {
        const char* name;
        std::vector<wxString> entries;
    };
    // A pattern must match the whole name, so "notes.WAVE" and "ZOOM0001.WAV.txt" are left to the
    // catch-all entry.
    const Case cases[] = {
        {"ZOOM0001.WAV", {"Recordings", "Waveform (*.wav)", "All files (*)"}},
        {"zoom0001.wav", {"Recordings", "Waveform (*.wav)", "All files (*)"}},
        {"Take.Wav", {"Recordings", "Waveform (*.wav)", "All files (*)"}},
        {"song.MP3", {"Recordings", "Numbered (*.mp3)", "All files (*)"}},
        {"notes.WAVE", {"All files (*)"}},
        {"ZOOM0001.WAV.txt", {"All files (*)"}},
        {"README", {"All files (*)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(takenBy(c.name), c.entries);
    }
    EXPECT_EQ(FileDescriptor::forOpening("", "All files"), "All files (*)|*");
}

TEST(FileDescriptorTest, WithExtensionComparesLetterCaseExactly)
{
    const FileDescriptor& docx = FileDescriptor::getDescriptor(DOCX);
    EXPECT_EQ(docx.withExtension("report"), "report.docx");
    EXPECT_EQ(docx.withExtension("report.docx"), "report.docx");
    // "report.DOCX" does not end in ".docx" letter for letter, so the extension is added after it.
    EXPECT_EQ(docx.withExtension("report.DOCX"), "report.DOCX.docx");
    EXPECT_EQ(FileDescriptor::getDescriptor(UNKNOWN).withExtension("report"), "report");
}

TEST(FileDescriptorTest, MakeCaseInsensitive)
{
    // Letters become a bracket pair, lower case first; the star, the dot and the digit 3 stay as
    // they are.
    EXPECT_EQ(FileDescriptor::makeCaseInsensitive("*.mp3"), "*.[mM][pP]3");
    EXPECT_EQ(FileDescriptor::makeCaseInsensitive("A"), "[aA]");
    EXPECT_EQ(FileDescriptor::makeCaseInsensitive(""), "");
}

TEST(FileDescriptorTest, ComparisonByExtensionOnly)
{
    const auto row = [](DescriptorEnum kind) { return FileDescriptor::getDescriptor(kind); };
    // Both have the extension .zip, so they are equal although their kinds differ.
    EXPECT_TRUE(row(ZIP_DOCX) == row(ZIP_SRT));
    EXPECT_FALSE(row(ZIP_DOCX) != row(ZIP_SRT));
    EXPECT_TRUE(row(RTF) < row(TXT));
    EXPECT_TRUE(row(TXT) > row(RTF));
    EXPECT_TRUE(row(AIF) < row(AIFF));
    EXPECT_TRUE(row(RTF) <= row(RTF));
    EXPECT_TRUE(row(RTF) >= row(RTF));
    EXPECT_FALSE(row(RTF) > row(RTF));
    EXPECT_FALSE(row(TXT) <= row(RTF));
    // The capital D has a lower character code than d, so ".DOCX" comes first; the description "a"
    // plays no part.
    EXPECT_TRUE(FileDescriptor("a", ".DOCX", DOCX) < row(DOCX));  // letter case counts
}
