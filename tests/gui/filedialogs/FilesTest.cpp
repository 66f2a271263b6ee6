/*
 * Checks the file choosers in Files without a user at the screen. A runner installed with
 * setDialogRunner receives the finished wxFileDialog and returns an outcome, from which the
 * chooser makes its status, paths, kind and stored folder. Messages and questions go to a fake
 * that records them and gives a preset answer. Scoped hooks in the fixture install both
 * replacements, and the preferences live in a temporary folder. Two tests go further: one runs the
 * dialog modally, the other puts a file name to the GTK filters.
 */
#include "gui/filedialogs/Files.h"

#include "files/FileQuestions.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"
#include "utils/ScopedHook.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Takes the place of the message boxes. The media provider is ignored in both media methods, which
// is why tests can pass nullptr for it.
class FakeQuestions : public FileQuestions {
public:
    void notify(wxTopLevelWindow*, const wxString& message) override
    {
        notified.push_back(message);
    }
    bool askIfYes(wxTopLevelWindow*, const wxString& question) override
    {
        asked.push_back(question);
        // The same reply goes to every question until a test changes it; the default is no.
        return answer;
    }
    void setStatusText(const wxString& text) override { status = text; }
    wxString getMediaPath(const std::shared_ptr<MediaProvider>&) override { return mediaPath; }
    bool assignMedia(const std::shared_ptr<MediaProvider>&, const wxString& path) override
    {
        // Only records the path and reports success. mediaPath stays as it was, so a later check
        // still sees the old one.
        assigned.push_back(path);
        return true;
    }

    bool answer = false;
    wxString mediaPath;
    std::vector<wxString> notified, asked, assigned;
    wxString status;
};

class FilesTest : public ::testing::Test {
protected:
    FilesTest()
    {
        // m_settings is a member and exists before this body runs, so the folder is there for the
        // preferences.
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
    }

    // Answers every dialog with `outcome` and records what the dialog was built with.
    void answer(Files::DialogOutcome outcome)
    {
        // The outcome is captured by value because the runner is called after answer() has
        // returned. It serves every further dialog until another runner is set, and each dialog
        // overwrites the recorded fields.
        Files::setDialogRunner([this, outcome](wxFileDialog& dialog) {
            style = dialog.GetWindowStyle();
            wildcard = dialog.GetWildcard();
            title = dialog.GetMessage();
            return outcome;
        });
    }

    static wxArrayString list(std::initializer_list<wxString> paths)
    {
        wxArrayString result;
        for (const wxString& path : paths) {
            result.Add(path);
        }
        return result;
    }

    TempDir m_settings;
    TempDir m_work;
    // The raw pointer is for inspection only; the hook below takes ownership. It must be declared
    // before the hook, since members are initialised in the order of declaration.
    FakeQuestions* m_questions = new FakeQuestions;
    ScopedHook<std::unique_ptr<FileQuestions>> m_questionsHook{
        &FileQuestions::set, std::unique_ptr<FileQuestions>(m_questions)};
    // Each test's runner is replaced by the one before the test when it ends.
    ScopedHook<Files::DialogRunner> m_runnerHook{&Files::setDialogRunner, nullptr};
    // Filled by the runner from answer(). Tests that install a runner of their own leave these
    // three untouched.
    long style = 0;
    wxString wildcard, title;
};

wxString str(const boost::filesystem::path& path)
{
    return wxString(path.string());
}

}  // namespace

TEST_F(FilesTest, OpenChooserValidatesSelectionAndStoresFolder)
{
    const wxString folder = str(m_work.path());
    // An outcome holds the dialog's return code, the chosen paths, the folder and the index of the
    // chosen filter. The paths need not exist, as no dialog is shown.
    answer({wxID_OK, list({folder + "/a.mp3", folder + "/b.wav"}), folder, 0});
    FileDialogResult result = Files::choseFilesForOpen(nullptr);
    EXPECT_TRUE(result.hasPaths());
    EXPECT_EQ(result.getWxPaths().size(), 2u);
    EXPECT_EQ(mainPrefs->GetPref(PREFID_LAST_PATH), folder);
    EXPECT_EQ(style, wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    EXPECT_EQ(title, "Open project / Import text / Open media files");
    EXPECT_EQ(wildcard, Files::openingFilters(Files::buildOpenFilter()));

    // Media files may be chosen together, as above, but a project beside a media file is an error.
    answer({wxID_OK, list({folder + "/a.q7project", folder + "/b.mp3"}), folder, 0});
    EXPECT_EQ(Files::choseFilesForOpen(nullptr).getStatus(), FileDialogResult::ERROR);

    answer({wxID_CANCEL, wxArrayString(), folder, 0});
    EXPECT_EQ(Files::choseFilesForOpen(nullptr).getStatus(), FileDialogResult::CANCELLED);
    // OK without a path counts as cancelled, not as an error.
    answer({wxID_OK, wxArrayString(), folder, 0});
    EXPECT_EQ(Files::choseFilesForDocumentImport(nullptr).getStatus(), FileDialogResult::CANCELLED);
}

TEST_F(FilesTest, MergeChooserTakesAnyOneFileAndNamesTheKindsItMerges)
{
    struct Case {
        const char* path;
        FileDialogResult::FileDialogResultStatus status;
        DescriptorEnum kind;
    };
    const Case cases[] = {
        {"/p/a.qdc", FileDialogResult::OK, REFI_QDC},
        {"/p/a.qdpx", FileDialogResult::OK, REFI_QDPX},
        {"/p/a.q7a3", FileDialogResult::OK, Q7A3_PROJECT},
        // A REFI-QDA archive named as other programs name archives, and a project document on
        // its own; what a file holds is the merge's to find out.
        {"/p/export.zip", FileDialogResult::OK, REFI_ZIP},
        {"/p/study/project.qde", FileDialogResult::OK, REFI_QDE},
        {"/p/a.docx", FileDialogResult::OK, UNKNOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        answer({wxID_OK, list({c.path}), "/p", 0});
        const FileDialogResult result = Files::choseFilesForProjectFusion(nullptr);
        EXPECT_EQ(result.getStatus(), c.status);
        EXPECT_EQ(result.getDescriptorEnum(), c.kind);
        // No wxFD_MULTIPLE, so the dialog lets the user pick one file.
        EXPECT_EQ(style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    }
}

TEST_F(FilesTest, SaveChooserCompletesExtensionAndTakesChosenKind)
{
    const wxString folder = str(m_work.path());
    struct Case {
        const char* typed;
        std::initializer_list<DescriptorEnum> kinds;
        // Index into kinds, as the dialog reports the chosen filter. With {ZIP_DOCX, DOCX}, index
        // 1 turns "all" into all.docx and index 0 into all.zip.
        int filter;
        const char* path;
        DescriptorEnum kind;
    };
    // An extension that is already there is not added twice. The comparison heeds case:
    // report.DOCX does not count as having .docx and becomes report.DOCX.docx.
    const Case cases[] = {
        {"report", {DOCX}, 0, "report.docx", DOCX},
        {"report.docx", {DOCX}, 0, "report.docx", DOCX},
        {"report.DOCX", {DOCX}, 0, "report.DOCX.docx", DOCX},
        {"all", {ZIP_DOCX, DOCX}, 1, "all.docx", DOCX},
        {"all", {ZIP_DOCX, DOCX}, 0, "all.zip", ZIP_DOCX},
    };
    // Remembered to show after the loop that choosing a path leaves the working folder of the
    // process alone.
    const wxString workingFolder = wxGetCwd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        answer({wxID_OK, list({folder + "/" + c.typed}), folder, c.filter});
        const FileDialogResult result =
            Files::choseSavePath(nullptr, "Export", "proposal", c.kinds);
        ASSERT_TRUE(result.hasOnePath());
        EXPECT_EQ(result.getFirstWxPath(), folder + "/" + c.path);
        EXPECT_EQ(result.getDescriptorEnum(), c.kind);
        EXPECT_EQ(style & wxFD_CHANGE_DIR, 0);
        EXPECT_EQ(style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        // The writability probe leaves nothing behind.
        EXPECT_FALSE(wxFileExists(result.getFirstWxPath()));
    }
    EXPECT_EQ(wxGetCwd(), workingFolder);
    EXPECT_TRUE(m_questions->notified.empty());
}

TEST_F(FilesTest, SaveIntoUnwritablePlaceReportsError)
{
    // This folder is not created, so the attempt to write into it has to fail.
    const wxString folder = str(m_work / "missing");
    answer({wxID_OK, list({folder + "/report"}), folder, 0});
    const FileDialogResult result = Files::choseSavePath(nullptr, "Export", "", {DOCX});
    EXPECT_EQ(result.getStatus(), FileDialogResult::ERROR);
    ASSERT_EQ(m_questions->notified.size(), 1u);
    EXPECT_TRUE(m_questions->notified[0].StartsWith("Saving did not work."));
    EXPECT_EQ(m_questions->status, "Save failed");
    // The folder is remembered although the save failed.
    EXPECT_EQ(mainPrefs->GetPref(PREFID_LAST_PATH), folder);

    answer({wxID_CANCEL, wxArrayString(), folder, 0});
    EXPECT_EQ(Files::choseSavePath(nullptr, "Export", "", {DOCX}).getStatus(),
              FileDialogResult::CANCELLED);
}

TEST_F(FilesTest, MediaChooserStartsAtCurrentFileAndStoresItsFolder)
{
    // The runner below returns an empty folder, so the stored last path can only come from this
    // file's own path.
    const wxString chosen = str(m_work.path()) + "/new.mp3";
    wxString directory, filename;
    // A runner of its own, because answer() does not record the directory and file name the dialog
    // starts with. It refers to locals of this test and is replaced by answer() further down.
    Files::setDialogRunner([&](wxFileDialog& dialog) {
        directory = dialog.GetDirectory();
        filename = dialog.GetFilename();
        return Files::DialogOutcome{wxID_OK, list({chosen}), "", 0};
    });
    EXPECT_EQ(Files::choseMediaFile(nullptr, "/old/place/clip.mp3"), chosen);
    EXPECT_EQ(directory, "/old/place");
    EXPECT_EQ(filename, "clip.mp3");
    EXPECT_EQ(mainPrefs->GetPref(PREFID_LAST_PATH), str(m_work.path()));

    answer({wxID_CANCEL, wxArrayString(), "", 0});
    EXPECT_EQ(Files::choseMediaFile(nullptr, ""), "");
}

TEST_F(FilesTest, MediaRelinkAsksWithFileNameAndAssignsChosenFile)
{
    // A file that can be read settles the matter: true, without a question.
    const auto readable = m_work.writeFile("clip.mp3", "x");
    m_questions->mediaPath = str(readable);
    EXPECT_TRUE(Files::checkAndAskForMedia(nullptr, nullptr));
    EXPECT_TRUE(m_questions->asked.empty());

    // The file is missing and the answer is still no, so the check fails after one question and no
    // chooser is opened.
    m_questions->mediaPath = str(m_work / "moved.mp3");
    EXPECT_FALSE(Files::checkAndAskForMedia(nullptr, nullptr));
    ASSERT_EQ(m_questions->asked.size(), 1u);
    EXPECT_EQ(m_questions->asked[0], "The media file moved.mp3 is no longer at its location; it "
                                     "may have been moved. Would you like to assign a different "
                                     "media file?");
    EXPECT_TRUE(m_questions->assigned.empty());

    // Yes leads to the chooser, and the file picked there is assigned. The answer stays yes for
    // the next step, so the false there comes from the cancelled dialog.
    m_questions->answer = true;
    answer({wxID_OK, list({str(readable)}), "", 0});
    EXPECT_TRUE(Files::checkAndAskForMedia(nullptr, nullptr));
    EXPECT_EQ(m_questions->assigned, std::vector<wxString>{str(readable)});

    // An empty path means no media yet and brings a different question from the one for a missing
    // file.
    m_questions->mediaPath = "";
    answer({wxID_CANCEL, wxArrayString(), "", 0});
    EXPECT_FALSE(Files::checkAndAskForMedia(nullptr, nullptr));
    EXPECT_EQ(m_questions->asked.back(),
              "This transcript doesn't have a media file yet. Would you like to assign one now?");
}

namespace {

// Opens up the two checkboxes that the base class keeps, so the test can read and change them
// while the dialog runs.
class InspectableExportHook : public ExportOptionsHook {
public:
    wxFileDialogCheckBox* timestamps() const { return m_first; }
    wxFileDialogCheckBox* paragraphs() const { return m_second; }
};

}  // namespace

TEST_F(FilesTest, ExportHookShowsPreferencesAndStoresThemAlsoOnCancel)
{
    auto hook = std::make_unique<InspectableExportHook>();
    // Kept because ownership of the hook moves into choseSavePath; it is used only while the
    // dialog is running.
    InspectableExportHook* inspect = hook.get();
    bool shownChecked = false;
    Files::setDialogRunner([&](wxFileDialog& dialog) {
        // ShowModal blocks until the dialog ends, so the work is queued beforehand and runs inside
        // its event loop. Without the queued EndModal the test would wait for a user.
        dialog.CallAfter([&] {
            shownChecked = inspect->timestamps() && inspect->timestamps()->GetValue() &&
                           inspect->paragraphs()->GetValue();
            // If the checkbox was not created, shownChecked stays false and the test fails by its
            // expectation instead of crashing here.
            if (inspect->timestamps()) {
                inspect->timestamps()->SetValue(false);
            }
            dialog.EndModal(wxID_CANCEL);
        });
        return Files::DialogOutcome{dialog.ShowModal(), wxArrayString(), "", 0};
    });
    const FileDialogResult result = Files::choseSavePath(
        nullptr, "Export", "text", {DOCX},
        std::optional<std::unique_ptr<FileDialogCustomizeHook>>(std::move(hook)));
    EXPECT_EQ(result.getStatus(), FileDialogResult::CANCELLED);
    EXPECT_TRUE(shownChecked);
    // The box that was unticked is stored as false despite the cancel, and the untouched one keeps
    // its true.
    EXPECT_FALSE(mainPrefs->GetPrefBool(PREFID_EXPORT_WITH_TIMESTAMPS));
    EXPECT_TRUE(mainPrefs->GetPrefBool(PREFID_EXPORT_WITH_PARAGRAPH_NUMBERS));
}

TEST_F(FilesTest, TheUploadChooserListsARecordingWithAnUpperCaseExtensionUnderTheMediaFilter)
{
    // Recorders name their files in capitals. The toolkit's own chooser decides which of its
    // entries list the file.
    const std::string recording = m_work.writeFile("ZOOM0001.WAV", "RIFF").string();
    std::vector<std::string> takenBy;
    Files::setDialogRunner([&](wxFileDialog& dialog) {
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.GetHandle());
        // GTK returns a new list whose filters still belong to the chooser, so only the list
        // itself is freed below.
        GSList* filters = gtk_file_chooser_list_filters(chooser);
        for (GSList* each = filters; each != nullptr; each = each->next) {
            GtkFileFilterInfo info{};
            // Tells GTK which fields of the info are filled in; a filter can match only on these.
            info.contains = static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_FILENAME |
                                                            GTK_FILE_FILTER_DISPLAY_NAME);
            info.filename = recording.c_str();
            info.display_name = "ZOOM0001.WAV";
            if (gtk_file_filter_filter(GTK_FILE_FILTER(each->data), &info)) {
                takenBy.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(each->data)));
            }
        }
        g_slist_free(filters);
        return Files::DialogOutcome{wxID_CANCEL, wxArrayString(), "", 0};
    });
    // Runs the same check on the chooser for several files and on the one for a single file.
    for (const auto& choose :
         std::vector<std::function<void()>>{[] { Files::choseMediaFiles(nullptr, "Upload"); },
                                            [] { Files::choseMediaFile(nullptr, ""); }}) {
        // Both choosers write to the same vector, so the names from the first must go.
        takenBy.clear();
        choose();
        // The order is that of the chooser's entries. The upper-case name has to pass the general
        // media filter as well as the one for *.wav.
        EXPECT_EQ(takenBy,
                  (std::vector<std::string>{"Media files", "Waveform Audio File Format (*.wav)",
                                            "All files (*)"}));
    }
}
