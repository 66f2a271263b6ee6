// The REFI-QDA import through the real main window: archives and code books made by the export,
// the hint, the forced save with its proposed name, the warnings, and a file that cannot be read.
#include "app/mainframe/OpeningTestSupport.h"

#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Text.h"
#include "export/RefiExport.h"
#include "import/Q7ProjectLoader.h"
#include "import/RefiArchive.h"
#include "import/RefiImportHooks.h"

#include <boost/filesystem/operations.hpp>
#include <wx/uiaction.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

using namespace openingtest;

namespace {

/// Answers the file dialogs with a fixed path (or cancels) and records where each one opened.
class SaveAnswers {
public:
    SaveAnswers()
    {
        // The runner captures `this`, so the object must stay at its address while it is
        // installed; that is why copying is deleted below.
        m_previous = Files::setDialogRunner([this](wxFileDialog& dialog) {
            // Joins the folder and the name the dialog was prepared with, which is the proposal
            // the user would see. It is recorded for cancelled dialogs too.
            opened.push_back(wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath());
            // `answer` is read at each call, not when the runner is installed, so a test can
            // cancel one save and accept the next with the same object.
            if (answer.empty()) {
                return Files::DialogOutcome{wxID_CANCEL, {}, {}, 0};
            }
            return Files::DialogOutcome{wxID_OK, wxArrayString(1, &answer),
                                        wxFileName(answer).GetPath(), 0};
        });
    }
    ~SaveAnswers() { Files::setDialogRunner(m_previous); }
    SaveAnswers(const SaveAnswers&) = delete;
    SaveAnswers& operator=(const SaveAnswers&) = delete;

    wxString answer;
    std::vector<wxString> opened;

private:
    Files::DialogRunner m_previous;
};

// Keeps a loaded project, `m_source`, registered beside the one open in the window. The tests
// export it to a REFI file, import that file through the window and compare the result with the
// source's counts.
class MainFrameRefiImportTest : public OpeningTest {
protected:
    MainFrameRefiImportTest()
    {
        controlstest::showAndActivate(main);
        main->finishStartup();
        // The REFI files come from the export of a full project of this program.
        Q7ProjectLoader loader;
        EXPECT_TRUE(loader.loadProject(v3File("full.q7project")));
        m_source = loader.getProject();
        m_sourceTexts = DocumentRegistry::getAllTexts(m_source).size();
        // With no texts in the source, the later comparisons of text counts would hold even for an
        // import that read nothing.
        EXPECT_GT(m_sourceTexts, 0u);
    }
    ~MainFrameRefiImportTest() override { ProjectRegistry::remove(m_source); }

    // Writes the source project into the test's folder under the given name. The name matters: its
    // ending appears again in the proposed project name, and the tests also use it in upper case.
    boost::filesystem::path archive(const std::string& name)
    {
        const auto path = dir.path() / name;
        EXPECT_TRUE(RefiExport::writeProjectArchive(m_source, path));
        return path;
    }
    boost::filesystem::path codebook(const std::string& name)
    {
        const auto path = dir.path() / name;
        EXPECT_TRUE(RefiExport::writeCodebook(m_source, path));
        return path;
    }

    // Goes through the main window's open() as a list of one path, then waits until the window is
    // idle, so callers can check messages and project state directly afterwards.
    void import(const boost::filesystem::path& path)
    {
        main->open(wxArrayString(1, wxString(path.wstring())));
        waitIdle();
    }

    /// The projects of the user (not the prompt projects made on demand).
    static size_t defaultProjects()
    {
        // Counting by type keeps projects of other types, which may appear during a test, from
        // upsetting a comparison of before and after.
        const auto projects = ProjectRegistry::getProjects();
        return static_cast<size_t>(
            std::count_if(projects.begin(), projects.end(), [](const std::shared_ptr<Project>& p) {
                return p->getProjectType() == ProjectType::DEFAULT;
            }));
    }

    static size_t textCount()
    {
        return DocumentRegistry::getAllTexts(Project::getActiveProject()).size();
    }

    std::shared_ptr<Project> m_source;
    size_t m_sourceTexts = 0;
};

}  // namespace

TEST_F(MainFrameRefiImportTest, ArchivesAndCodeBooksOpenAsANewProjectThatIsSavedAtOnce)
{
    struct Case {
        const char* file;
        bool archive;
        const char* proposal;
    };
    // "LOUD.QDPX" shows that the ending is recognised in capitals and that the proposal keeps
    // their case.
    const Case cases[] = {
        {"study.qdpx", true, "study_qdpx.q7project"},
        {"codes.qdc", false, "codes_qdc.q7project"},
        {"LOUD.QDPX", true, "LOUD_QDPX.q7project"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto file = c.archive ? archive(c.file) : codebook(c.file);
        const auto saved = dir.path() / c.proposal;
        MessageAnswers messages;
        SaveAnswers answers;
        answers.answer = wxString(saved.wstring());
        import(file);

        ASSERT_FALSE(messages.messages.empty());
        // The recorded message is cut at its first '|' and must be the beginning of the hint; the
        // hint text itself may go on after that.
        EXPECT_TRUE(
            text("REFI_IMPORT_HINT").StartsWith(messages.messages.front().BeforeFirst('|')));
        ASSERT_EQ(answers.opened.size(), 1u) << "the forced save as";
        // The dialog gets the proposal without its ending: for "study.qdpx" the file saved is
        // "study_qdpx.q7project", and the name shown is its stem, "study_qdpx".
        EXPECT_EQ(answers.opened.front(), wxString((dir.path() / saved.stem()).wstring()))
            << "the proposal, in the file's own folder";
        const std::shared_ptr<Project> active = Project::getActiveProject();
        EXPECT_NE(active, project) << "the imported project is the active one";
        EXPECT_EQ(active->getProjectState(), ProjectState::ACTIVE_READY);
        // A code book carries no sources, so its import must end with no text at all, while an
        // archive brings every text of the source project.
        EXPECT_EQ(textCount(), c.archive ? m_sourceTexts : 0u);
        EXPECT_TRUE(boost::filesystem::exists(saved));
        EXPECT_EQ(main->getCurProjectFile(), wxString(saved.wstring()));
        EXPECT_FALSE(active->isDirty());
        // The import is not an undoable step: undoing it would take the user back into a
        // half-filled project.
        EXPECT_FALSE(CommandRegistry::canUndo(active));
        EXPECT_EQ(project->getProjectState(), ProjectState::INACTIVE_READY)
            << "the emptied project gives way";
        // The next round compares with the project just imported, which by then is the one that
        // has to give way.
        project = active;
    }
}

TEST_F(MainFrameRefiImportTest, TheOpenKeyTakesAnArchiveNamedZipAndAProjectDocumentBesideItsSources)
{
    // Other programs name the archive ".zip"; unpacked, its project document lies beside the
    // folder "sources".
    const auto exported = archive("export.qdpx");
    boost::filesystem::copy_file(exported, dir.path() / "export.zip");
    const auto study = dir.path() / "study";
    {
        RefiArchive unpacked(exported);
        for (boost::filesystem::recursive_directory_iterator it(unpacked.getFolder()), end;
             it != end; ++it) {
            // The path below the unpacked folder is kept, so "sources/x.txt" there becomes
            // "study/sources/x.txt" and the project document still finds its sources beside it.
            const auto target = study / it->path().lexically_relative(unpacked.getFolder());
            if (boost::filesystem::is_directory(it->path())) {
                boost::filesystem::create_directories(target);
            } else {
                // The iterator does not yield the top folder itself, so a file directly in it,
                // such as the project document, may come before "study" exists.
                boost::filesystem::create_directories(target.parent_path());
                boost::filesystem::copy_file(it->path(), target);
            }
        }
    }
    // The lambda is called on the spot, so this is the number of codings in the source project,
    // fixed before the first import.
    const auto sourceCodings = [this] {
        std::size_t codings = 0;
        for (const auto& text : DocumentRegistry::getAllTexts(m_source)) {
            codings += PassageRegistry::getCodings(text).size();
        }
        return codings;
    }();
    wxUIActionSimulator keys;
    const wxRect area = main->GetScreenRect();
    keys.MouseMove(area.GetPosition() + area.GetSize() / 2);
    main->SetFocus();
    // A simulated key goes to whichever window is active on the screen, so pressing it before the
    // main window is active would send it elsewhere.
    ASSERT_TRUE(waitFor([this] { return main->IsActive(); }, 2000));
    testsupport::waitForInputHandled();
    struct Case {
        const char* name;
        boost::filesystem::path file;
        const char* proposal;
    };
    const Case cases[] = {
        {"an archive named .zip", dir.path() / "export.zip", "export_zip.q7project"},
        {"a bare project document", study / "project.qde", "project_qde.q7project"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The proposal lies in the folder of the opened file: the second case saves to
        // "study/project_qde.q7project", not beside the exported archive.
        const auto saved = c.file.parent_path() / c.proposal;
        MessageAnswers messages;
        DialogAnswers answers;
        // The answers are used up in order: the first serves the open dialog, the second the
        // forced save that follows the import.
        answers.choose({c.file});
        answers.choose({saved});
        keys.Char('O', wxMOD_CONTROL);
        // The key press is handled some time after Char() returns. The current file takes the
        // saved name only once the forced save is done, so this one condition covers the whole
        // course from opening to saving.
        ASSERT_TRUE(
            waitFor([&] { return main->getCurProjectFile() == wxString(saved.wstring()); }, 20000))
            << messages.messages.size();
        waitIdle();
        EXPECT_EQ(answers.asked, 2) << "the file to open, then the forced save";
        // The hint and nothing else: every source was found.
        ASSERT_EQ(messages.messages.size(), 1u) << messages.messages.back();
        EXPECT_TRUE(
            text("REFI_IMPORT_HINT").StartsWith(messages.messages.front().BeforeFirst('|')));
        const std::shared_ptr<Project> active = Project::getActiveProject();
        EXPECT_NE(active, project);
        EXPECT_EQ(textCount(), m_sourceTexts);
        std::size_t codings = 0;
        for (const auto& text : DocumentRegistry::getAllTexts(active)) {
            // A text whose source was not found could still be counted, so each one must also have
            // content.
            EXPECT_GT(text->getContentLength(), 0);
            codings += PassageRegistry::getCodings(text).size();
        }
        EXPECT_EQ(codings, sourceCodings);
        EXPECT_TRUE(boost::filesystem::exists(saved));
        project = active;
    }
}

TEST_F(MainFrameRefiImportTest, ACancelledSaveKeepsTheImportOpenAndDirtyWithTheProposalForLater)
{
    const auto file = archive("study.qdpx");
    MessageAnswers messages;
    SaveAnswers answers;  // cancels
    import(file);
    const std::shared_ptr<Project> active = Project::getActiveProject();
    EXPECT_EQ(textCount(), m_sourceTexts);
    // With the save cancelled the imported data exists only in memory; the dirty mark and the
    // empty file name are what show that it still needs a place.
    EXPECT_TRUE(active->isDirty());
    EXPECT_TRUE(main->getCurProjectFile().empty());

    // The next save as starts from the proposal again.
    const auto saved = dir.path() / "study_qdpx.q7project";
    answers.answer = wxString(saved.wstring());
    EXPECT_TRUE(main->saveProject(true));
    // The first entry is the dialog cancelled during the import, the second the one from this
    // save.
    ASSERT_EQ(answers.opened.size(), 2u);
    EXPECT_EQ(answers.opened.back(), wxString((dir.path() / saved.stem()).wstring()));
    EXPECT_FALSE(active->isDirty());
}

TEST_F(MainFrameRefiImportTest, TheReadersWarningsAreListedAfterTheSave)
{
    // A project document without its archive: the sources it names cannot be found.
    const auto full = archive("full.qdpx");
    const auto bare = dir.path() / "bare.qdpx";
    // Writes the bare bytes of the project document under an archive's name, so the result is no
    // zip file. The shell takes the script in single quotes, and the Python code therefore uses
    // double quotes only.
    const std::string command = "python3 -c 'import sys, zipfile\n"
                                "open(sys.argv[2], \"wb\").write(zipfile.ZipFile(sys.argv[1])"
                                ".read(\"project.qde\"))' '" +
                                full.string() + "' '" + bare.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    MessageAnswers messages;
    SaveAnswers answers;
    answers.answer = wxString((dir.path() / "bare_qdpx.q7project").wstring());
    import(bare);
    ASSERT_GE(messages.messages.size(), 2u);
    const wxString& warnings = messages.messages.back();
    // Only the first line of the text is compared, since the warnings themselves follow it.
    EXPECT_TRUE(warnings.StartsWith(text("IMPORT_FINISHED_WITH_WARNINGS").BeforeFirst('\n')))
        << warnings;
    EXPECT_TRUE(boost::filesystem::exists(dir.path() / "bare_qdpx.q7project"));
}

TEST_F(MainFrameRefiImportTest, SourcesAtAbsolutePathsAreReadOnlyWithTheUsersConsent)
{
    // The archive unpacked, its project document naming the sources by absolute paths, and the
    // document opened from another folder.
    const auto full = archive("full.qdpx");
    const auto unpacked = dir.path() / "unpacked";
    const auto elsewhere = dir.path() / "elsewhere";
    boost::filesystem::create_directories(elsewhere);
    const std::string script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1]); z.extractall(sys.argv[2])\n"
        "qde = z.read(\"project.qde\").decode().replace(\"\\\"internal://\", \"\\\"absolute://\" + "
        "sys.argv[2] + \"/sources/\")\n"
        "open(sys.argv[3], \"w\").write(qde)";
    // No "sources" folder lies beside this document, so the sources can be reached only by their
    // absolute paths.
    const auto document = elsewhere / "absolute.qdpx";
    const std::string command = "python3 -c '" + script + "' '" + full.string() + "' '" +
                                unpacked.string() + "' '" + document.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    /// Answers the consent question and records the paths it was asked about.
    class Consent : public RefiImportHooks {
    public:
        Consent(bool allow, std::vector<std::wstring>& asked) : m_allow(allow), m_asked(asked) {}
        // One answer holds for the whole list. The paths are appended to the test's own vector,
        // because the hooks object is handed over and later replaced.
        bool allowAbsolutePaths(const std::vector<std::wstring>& paths) override
        {
            m_asked.insert(m_asked.end(), paths.begin(), paths.end());
            return m_allow;
        }

    private:
        bool m_allow;
        std::vector<std::wstring>& m_asked;
    };
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow ? "allowed" : "declined");
        std::vector<std::wstring> asked;
        auto previous = RefiImportHooks::set(std::make_unique<Consent>(allow, asked));
        MessageAnswers messages;
        // No answer is set, so the forced save is cancelled and the texts are counted in the
        // import that is still open.
        SaveAnswers answers;
        import(document);
        // Put back before the first ASSERT, which would leave the test on failure with the hooks
        // still holding a reference to the destroyed `asked`.
        RefiImportHooks::set(std::move(previous));
        ASSERT_FALSE(asked.empty());
        for (const std::wstring& path : asked) {
            // rfind() with start 0 can match only at the beginning, so the result 0 means that the
            // path starts with the unpacked sources folder.
            EXPECT_EQ(path.rfind((unpacked / "sources").wstring(), 0), 0u);
        }
        if (allow) {
            EXPECT_EQ(textCount(), m_sourceTexts);
        } else {
            ASSERT_FALSE(messages.messages.empty());
            EXPECT_TRUE(messages.messages.back().Contains(wxString(asked.front())))
                << messages.messages.back();
        }
    }
}

TEST_F(MainFrameRefiImportTest, AFileThatCannotBeReadShowsTheErrorAndLeavesNoProjectBehind)
{
    // Begins with the letters "PK" like a zip file but has no archive behind them, so a look at
    // the first two bytes is not enough to reject it.
    const auto broken = dir.writeFile("broken.qdpx", "PK this is no archive");
    MessageAnswers messages;
    SaveAnswers answers;
    // Taken before the import, so that a project the reader made and did not remove shows up as
    // one more at the end.
    const size_t projects = defaultProjects();
    import(broken);
    ASSERT_EQ(messages.messages.size(), 2u) << "the hint and the file error";
    EXPECT_TRUE(messages.messages.back().Contains("broken.qdpx")) << messages.messages.back();
    // The reader's reason in the user's language, not the general file error.
    EXPECT_EQ(messages.messages.back(),
              wxString::Format(text("LOAD_ERROR_REFI_NOT_REFI"), "broken.qdpx"));
    EXPECT_EQ(status->getText(), text("PROJECT_LOAD_FAILED"));
    EXPECT_TRUE(answers.opened.empty()) << "no save";
    EXPECT_EQ(Project::getActiveProject(), project) << "the emptied project stays active";
    EXPECT_EQ(defaultProjects(), projects) << "the reader's project is removed";
}

// Needs no window, as the function is static and works on the path alone.
TEST(MainFrameImportSavePath, OnlyTheFileNameChanges)
{
    struct Case {
        const char* path;
        const char* proposal;
    };
    // Every dot in the file name becomes '_' before ".q7project" is added: "b.qdc.qdpx" gives
    // "b_qdc_qdpx.q7project". Dots in folder names stay, as "/old.qdpx/exports.qdc/" shows, and a
    // name without a folder gets none.
    const Case cases[] = {
        {"/data/study.qdpx", "/data/study_qdpx.q7project"},
        {"/data/a.qdc", "/data/a_qdc.q7project"},
        {"/old.qdpx/exports.qdc/a.qdc", "/old.qdpx/exports.qdc/a_qdc.q7project"},
        {"study.qdpx", "study_qdpx.q7project"},
        {"/data/STUDY.QdPx", "/data/STUDY_QdPx.q7project"},
        {"/data/b.qdc.qdpx", "/data/b_qdc_qdpx.q7project"},
        {"/data/export.ZIP", "/data/export_ZIP.q7project"},
        {"/data/study/project.qde", "/data/study/project_qde.q7project"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MainFrame::proposeImportSavePath(c.path), wxString(c.proposal));
    }
}
