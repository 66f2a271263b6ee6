/*
 * Checks how files are sorted into groups such as projects, texts and media, and what the file
 * dialogs build from these groups. The group lists fix the order of the filter entries and
 * patterns, so a kind added to a list changes the counts and strings expected here. The selection
 * check decides from the groups whether chosen paths may be opened together. The later tests cover
 * name proposals, the start folder taken from the shared mainPrefs, and the result object that
 * carries the chosen paths and their kind.
 */
#include "files/FileKinds.h"

#include "files/FileDialogResult.h"
#include "files/FilesTestEnvironment.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <initializer_list>

namespace {

wxArrayString paths(std::initializer_list<const char*> list)
{
    wxArrayString result;
    for (const char* path : list) {
        result.Add(path);
    }
    return result;
}

}  // namespace

TEST(FileKindsTest, ValidOpenSelection)
{
    struct Case {
        std::initializer_list<const char*> paths;
        bool valid;
    };
    // A selection must stay within one group. Media files and documents may come in numbers, a
    // project or REFI-QDA file must stand alone, and an empty selection is refused. ".srt" is a
    // known kind but belongs to none of the groups that can be opened.
    const Case cases[] = {
        {{"/d/a.q7project"}, true},
        {{"/d/a.q7project", "/d/b.q7project"}, false},
        {{"/d/a.mp3", "/d/b.WAV"}, true},
        {{"/d/a.docx", "/d/b.rtf", "/d/c.txt"}, true},
        {{"/d/a.mp3", "/d/b.docx"}, false},
        {{"/d/a.qdpx"}, true},
        {{"/d/a.qdc"}, true},
        {{"/d/a.qdc", "/d/b.qdpx"}, false},
        {{"/d/a.q7project", "/d/b.mp3"}, false},
        {{"/d/a.srt"}, false},
        // Other programs name REFI-QDA archives ".zip" and give the project document alone.
        {{"/d/a.zip"}, true},
        {{"/d/study/project.qde"}, true},
        {{"/d/a.zip", "/d/b.zip"}, false},
        {{"/d/noextension"}, false},
        {{"/d/a.q7a3"}, true},
        {{}, false},
    };
    for (const Case& c : cases) {
        const wxArrayString list = paths(c.paths);
        SCOPED_TRACE(wxJoin(list, ',').utf8_string());
        EXPECT_EQ(FileKinds::isValidOpenFileSelection(list), c.valid);
    }
}

TEST(FileKindsTest, GroupTests)
{
    EXPECT_TRUE(FileKinds::isMediaFile("/m/Interview.MP4"));
    // A name that starts with its sole dot has no extension, and for "clip.mp3.part" the last one,
    // .part, counts.
    EXPECT_FALSE(FileKinds::isMediaFile("/m/.mp3"));
    EXPECT_FALSE(FileKinds::isMediaFile("/m/clip.mp3.part"));
    EXPECT_FALSE(FileKinds::isMediaFile("/m/clip"));
    EXPECT_TRUE(FileKinds::isProjectFile("/p/x.Q7"));
    EXPECT_FALSE(FileKinds::isProjectFile("/p/x.qdpx"));
    EXPECT_TRUE(FileKinds::isRefiFile("/p/x.qdpx"));
    EXPECT_TRUE(FileKinds::isImportDocumentFile("/p/x.RTF"));
    EXPECT_FALSE(FileKinds::isImportDocumentFile("/p/x.srt"));
    EXPECT_TRUE(FileKinds::hasPathOneOfFileDescriptors(
        "a.srt", [] { return std::vector<FileDescriptor>{FileDescriptor::getDescriptor(SRT)}; }));
    EXPECT_FALSE(FileKinds::hasPathOneOfFileDescriptors("a.srt", {}));
    // An empty list does not count as "only media", even though it holds no file of another kind.
    EXPECT_FALSE(FileKinds::isOnlyMediaFiles(wxArrayString()));
    EXPECT_FALSE(FileKinds::isOnlyImportDocumentFiles(wxArrayString()));
}

TEST(FileKindsTest, KindListsInDialogOrder)
{
    EXPECT_EQ(FileKinds::getProjectFileDescriptors().size(), 3u);
    EXPECT_EQ(FileKinds::getRefiFileDescriptors().size(), 4u);
    EXPECT_EQ(FileKinds::getImportDocumentFileDescriptors().size(), 3u);
    const auto& media = FileKinds::getMediaFileDescriptors();
    ASSERT_EQ(media.size(), 22u);
    wxString extensions;
    for (const auto& kind : media) {
        extensions += kind.getExtension();
    }
    // The joined extensions fix the order as well as the content, since the filters list their
    // patterns in this order.
    EXPECT_EQ(extensions, ".aac.aif.aiff.avi.flac.flv.m4a.m4v.mkv.mov.mp3.mp4.mpga.mpg.mpeg.mts"
                          ".opus.ogg.wav.webm.wma.wmv");
    // The lists are built once and handed out by reference.
    EXPECT_EQ(&FileKinds::getMediaFileDescriptors(), &media);
}

TEST(FileKindsTest, OpenFilterHasTenEntriesAndThirtyTwoPatternsFirst)
{
    const wxString filter = FileKinds::buildOpenFilter();
    wxArrayString parts = wxSplit(filter, '|', 0);
    // Ten entries give 20 parts: the combined one, three project kinds, text documents, media
    // files and four REFI-QDA kinds. Even indexes hold descriptions, odd ones patterns.
    ASSERT_EQ(parts.size(), 20u);
    EXPECT_EQ(parts[0], "Projects, text files, media files");
    EXPECT_TRUE(parts[1].StartsWith(
        "*.q7project;*.q7;*.q7a3;*.docx;*.rtf;*.txt;*.qdc;*.qdpx;*.qde;*.zip;*.aac"))
        << parts[1];
    // 3 project, 3 text, 4 REFI-QDA and 22 media patterns make 32.
    EXPECT_EQ(wxSplit(parts[1], ';', 0).size(), 32u);
    EXPECT_EQ(parts[2], "q7 project (*.q7project)");
    EXPECT_EQ(parts[8], "Text documents");
    EXPECT_EQ(parts[9], "*.docx;*.rtf;*.txt");
    EXPECT_EQ(parts[10], "Media files");
    EXPECT_EQ(parts[12], "REFI-QDA Codebook (*.qdc)");
    EXPECT_EQ(parts[14], "REFI-QDA Project (*.qdpx)");
    EXPECT_EQ(parts[16], "REFI-QDA Project (*.qde)");
    EXPECT_EQ(parts[18], "REFI-QDA Project (*.zip)");
    EXPECT_EQ(FileKinds::buildOpenFilter(), filter);
}

TEST(FileKindsTest, OtherFilters)
{
    // The 3 project and 4 REFI-QDA kinds come first together under one label and then singly; text
    // and media files are left out.
    EXPECT_EQ(FileKinds::buildFusionFilter(),
              "Projects|*.q7project;*.q7;*.q7a3;*.qdc;*.qdpx;*.qde;*.zip|q7 project (*.q7project)|"
              "*.q7project|tarvik 2 project (*.q7)|*.q7|tarvik 3 project (*.q7a3)|*.q7a3|"
              "REFI-QDA Codebook (*.qdc)|*.qdc|REFI-QDA Project (*.qdpx)|*.qdpx|"
              "REFI-QDA Project (*.qde)|*.qde|REFI-QDA Project (*.zip)|*.zip");
    EXPECT_EQ(FileKinds::buildDocumentImportFilter(),
              "Text documents|*.docx;*.rtf;*.txt|Word document (*.docx)|*.docx|"
              "Rich Text Format (*.rtf)|*.rtf|Plain text (*.txt)|*.txt");
    const wxString media = FileKinds::buildMediaFilter();
    EXPECT_TRUE(media.StartsWith("Media files|*.aac;*.aif;")) << media;
    EXPECT_TRUE(media.EndsWith("Windows Media Video (*.wmv)|*.wmv")) << media;
    // Two parts for the combined entry and two for each of the 22 kinds give 46.
    EXPECT_EQ(wxSplit(media, '|', 0).size(), 2u + 2u * 22u);
}

TEST(FileKindsTest, FileNameProposals)
{
    struct Case {
        const char* projectPath;
        const char* suffix;
        const char* proposal;
    };
    // The proposal is the file name without its last extension, then " - " and the suffix. If
    // either part is empty the separator goes too, and "archive.final.q7project" loses just
    // ".q7project".
    const Case cases[] = {
        {"/home/u/Study.q7project", "Interview 1", "Study - Interview 1"},
        {"", "Interview 1", "Interview 1"},
        {"/home/u/Study.q7project", "", "Study"},
        {"/home/u/archive.final.q7project", "", "archive.final"},
        {"/home/u/noext", "", "noext"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projectPath);
        EXPECT_EQ(FileKinds::buildProjectFileNameProposal(wxString::FromUTF8(c.projectPath),
                                                          wxString::FromUTF8(c.suffix)),
                  wxString::FromUTF8(c.proposal));
    }
    // A name that starts with its sole dot leaves an empty stem, whereas "noext" above is kept
    // whole.
    EXPECT_EQ(FileKinds::stem("/home/u/.hidden"), "");
    EXPECT_EQ(FileKinds::stem(wxString::FromUTF8("/home/u/Übung.q7project")),
              wxString::FromUTF8("Übung"));
}

TEST(FileKindsTest, ValidatedLastPathFallsBackToDocumentsFolder)
{
    TempDir dir;
    // An empty preference yields the default folder. It is kept so that the later cases can
    // compare with it and need not know the machine's actual path.
    const wxString fallback = [] {
        mainPrefs->ChangePref(PREFID_LAST_PATH, wxString());
        return FileKinds::getValidatedLastPath();
    }();
    EXPECT_FALSE(fallback.empty());

    mainPrefs->ChangePref(PREFID_LAST_PATH, wxString(dir.path().string()));
    EXPECT_EQ(FileKinds::getValidatedLastPath(), wxString(dir.path().string()));

    // An existing path is not enough; a file in place of a folder leads to the default as well.
    const auto file = dir.writeFile("a.txt", "x");
    mainPrefs->ChangePref(PREFID_LAST_PATH, wxString(file.string()));
    EXPECT_EQ(FileKinds::getValidatedLastPath(), fallback);

    // The folder exists when it is stored and is gone when it is read, so the disk has to be
    // checked at the time of the call.
    const auto gone = dir / "gone";
    boost::filesystem::create_directory(gone);
    mainPrefs->ChangePref(PREFID_LAST_PATH, wxString(gone.string()));
    boost::filesystem::remove(gone);
    EXPECT_EQ(FileKinds::getValidatedLastPath(), fallback);
}

TEST(FileDialogResultTest, Factories)
{
    const FileDialogResult cancelled = FileDialogResult::createCancelled();
    EXPECT_EQ(cancelled.getStatus(), FileDialogResult::CANCELLED);
    // A cancelled result still holds one path, an empty string, so the size of the list does not
    // tell whether something was chosen; hasPaths and hasOnePath do.
    EXPECT_EQ(cancelled.getWxPaths().size(), 1u);
    EXPECT_EQ(cancelled.getFirstWxPath(), "");
    EXPECT_EQ(cancelled.getDescriptorEnum(), UNKNOWN);
    EXPECT_FALSE(cancelled.hasPaths());
    EXPECT_FALSE(cancelled.hasOnePath());

    const FileDialogResult error = FileDialogResult::createError();
    EXPECT_EQ(error.getStatus(), FileDialogResult::ERROR);
    // The number of OK is pinned to 3, so reordering the enum would fail here.
    EXPECT_EQ(static_cast<int>(FileDialogResult::OK), 3);
    EXPECT_FALSE(error.hasPaths());
    EXPECT_FALSE(error.hasOnePath());

    const FileDialogResult two = FileDialogResult::createOk(paths({"/m/a.mp3", "/m/b.mp3"}));
    EXPECT_TRUE(two.hasPaths());
    EXPECT_FALSE(two.hasOnePath());
    // The form of the call decides, not the count: a list of one still reports hasPaths and not
    // hasOnePath.
    const FileDialogResult one = FileDialogResult::createOk(paths({"/m/a.mp3"}));
    EXPECT_TRUE(one.hasPaths());
    EXPECT_FALSE(one.hasOnePath());
    // An empty list keeps the status OK, so the status alone does not show that there is a path.
    const FileDialogResult none = FileDialogResult::createOk(wxArrayString());
    EXPECT_EQ(none.getStatus(), FileDialogResult::OK);
    EXPECT_FALSE(none.hasPaths());
    EXPECT_FALSE(none.hasOnePath());

    const FileDialogResult save =
        FileDialogResult::createOk("/d/report.docx", FileDescriptor::getDescriptor(DOCX));
    EXPECT_TRUE(save.hasOnePath());
    EXPECT_FALSE(save.hasPaths());
    EXPECT_EQ(save.getDescriptorEnum(), DOCX);
    EXPECT_EQ(save.getFirstPath().string(), "/d/report.docx");

    // Without a descriptor the kind comes from the extension: .q7project gives Q7_PROJECT and
    // hasOnePath. The unknown .xyz gives UNKNOWN and then hasPaths in place of hasOnePath,
    // although one path was passed.
    const FileDialogResult project = FileDialogResult::createOk(wxString("/d/s.q7project"));
    EXPECT_EQ(project.getDescriptorEnum(), Q7_PROJECT);
    EXPECT_TRUE(project.hasOnePath());
    const FileDialogResult other = FileDialogResult::createOk(wxString("/d/s.xyz"));
    EXPECT_EQ(other.getDescriptorEnum(), UNKNOWN);
    EXPECT_FALSE(other.hasOnePath());
    EXPECT_TRUE(other.hasPaths());
}
