// Opening files by kind and loading projects into the main window.
#include "app/mainframe/OpeningTestSupport.h"

#include "app/mainframe/MainCommandIds.h"
#include "app/mainframe/SidePanelManagers.h"
#include "data/DocumentRegistry.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/ProjectMutator.h"
#include "data/Text.h"
#include "gui/editor/Block.h"
#include "gui/editor/StyledText.h"
#include "gui/editor/StyledToken.h"
#include "gui/editorwindow/Editor.h"
#include "gui/frame/FileDropPanel.h"
#include "gui/textview/TextViewArea.h"
#include "import/LoadResult.h"
#include "import/MemoryBudget.h"
#include "import/ProjectLoadHooks.h"
#include "import/Q7ProjectLoader.h"
#include "import/RefiTestSupport.h"
#include "import/TextImportQuestions.h"
#include "support/HostileReaderInputs.h"
#include "support/ResidentMemory.h"
#include "support/TranscriptProjectFile.h"
#include "utils/LongWork.h"
#include "utils/ScopedHook.h"

#include <boost/filesystem/operations.hpp>
#include <wx/uiaction.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <list>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace openingtest;

namespace {

// Shared helpers for the opening tests. They build input files in the test's folder, read speaker
// ranges back as plain values and save with a real key press, so that a test can compare the
// project in memory with the file that was written and loaded again.
class MainFrameOpeningTest : public OpeningTest {
protected:
    /// A copy of a fixture with one text replaced, in the test's folder.
    boost::filesystem::path editedCopy(const boost::filesystem::path& source,
                                       const std::string& name, const std::string& from,
                                       const std::string& to)
    {
        std::ifstream in(source.string(), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto at = content.find(from);
        // A missing text is reported with EXPECT because ASSERT needs a function that returns
        // nothing. The copy is then written unchanged, so the test goes on with a valid path but
        // is already marked as failed.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            content.replace(at, from.size(), to);
        }
        return dir.writeFile(name, content);
    }

    /// Opens `file` through the import menu or as a file to open, with the questions it asks
    /// recorded, and checks that it is refused at once: `message` told, no text made, and the
    /// resident memory never 200 MB above what it was.
    void expectRefusedAtOnce(const boost::filesystem::path& file, bool throughImportMenu,
                             const wxString& message);

    // Looks up the active project on each call instead of keeping a pointer, so the count belongs
    // to whichever project is active after an opening.
    size_t textCount() const
    {
        return DocumentRegistry::getAllTexts(Project::getActiveProject()).size();
    }

    static wxString asString(const boost::filesystem::path& path) { return {path.wstring()}; }

    /// A project file of the one text "Interview" that Anna speaks in, and Ben with `withBen`;
    /// `content` and `ranges` are its paragraph and speaker range elements, "@" standing for
    /// the speaker mark.
    static std::string interviewProject(bool withBen, std::string content,
                                        const std::string& ranges)
    {
        // The three bytes are the UTF-8 form of one character, so a mark counts as one in the
        // offsets of the ranges. "@one" is four characters and its paragraph end a fifth, which
        // puts the next paragraph at offset 5. The search goes on from the replaced place; the
        // inserted bytes hold no "@", so the loop ends.
        for (std::size_t at = content.find('@'); at != std::string::npos;
             at = content.find('@', at)) {
            content.replace(at, 1, "\xEF\x91\xB6");
        }
        // Ranges name their speaker through the meta info: "mi_0" leads to Anna, "mi_1" to Ben.
        // Ben's person and his meta info are added together, so a range that refers to "mi_1"
        // needs `withBen` set.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<q7:project xmlns:q7=\"http://q7.example/2026/q7projectV3\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xsi:schemaLocation=\"http://q7.example/2026/q7projectV3 "
               "q7project-V3-project.xsd\">"
               "<q7:version>2026</q7:version><q7:projectVersion>3</q7:projectVersion><q7:persons>"
               "<q7:person id=\"per_0\" name=\"Anna\" document=\"t_0\"/>" +
               std::string(withBen ? "<q7:person id=\"per_1\" name=\"Ben\" document=\"t_0\"/>"
                                   : "") +
               "</q7:persons><q7:metaInfos><q7:PersonMetaInfo id=\"mi_0\" person=\"per_0\"/>" +
               std::string(withBen ? "<q7:PersonMetaInfo id=\"mi_1\" person=\"per_1\"/>" : "") +
               "</q7:metaInfos><q7:texts><q7:text id=\"t_0\" title=\"Interview\"><q7:content>" +
               content + "</q7:content><q7:metaInfoRanges>" + ranges +
               "</q7:metaInfoRanges></q7:text></q7:texts><q7:dialogs/><q7:codes/><q7:groups/>"
               "</q7:project>\n";
    }

    /// Where each speaker range of the text starts, with its speaker's name.
    static std::vector<std::pair<int, std::wstring>> speakersOf(const std::shared_ptr<Text>& text)
    {
        // The result holds copied offsets and names, no pointers into the project. Two lists can
        // therefore be compared even when they come from different projects, such as the open one
        // and the one loaded again from the saved file.
        std::vector<std::pair<int, std::wstring>> speakers;
        for (const auto& range : PersonRegistry::getSpeakerRanges(text)) {
            const auto person = std::dynamic_pointer_cast<PersonMetaInfo>(range->getMetaInfo());
            speakers.emplace_back(range->getStart(), person->getPerson()->getName());
        }
        return speakers;
    }

    /// Ctrl+S in the main window, in the main loop (where the save's end arrives), until the
    /// project file `name` in the test's folder was written anew.
    void saveWithTheKey(const std::string& name)
    {
        // Read before the key is sent, because the changed content is the proof that a save took
        // place. The file on disk must therefore differ from what the save will write; otherwise
        // the wait below runs out and the expectation fails.
        const std::string before = dir.readFile(name);
        mainframetest::inMainLoop([&] {
            main->SetFocus();
            testsupport::waitForInputHandled();
            wxUIActionSimulator simulator;
            simulator.Char('S', wxMOD_CONTROL);
            testsupport::waitForInputHandled();
            // All three conditions are needed. Right after the key press the save may not have
            // begun, so an idle window alone proves nothing; and new content alone could be seen
            // while the save is still finishing its work in the window.
            EXPECT_TRUE(waitFor([&] {
                return !main->isSaveInProgress() && !main->getOpToken().isBusy() &&
                       dir.readFile(name) != before;
            }));
        });
    }
};

/// Records what the text import tells instead of showing it.
class RecordedImportChanges : public TextImportQuestions {
public:
    void notifyFileError(const wxString& message) override { messages->push_back(message); }
    void notifyImportChanges(const wxString& message) override { messages->push_back(message); }

    // Shared, because the recorder itself is handed over to TextImportQuestions::set. A test
    // copies this pointer before the move and can read the messages without touching the recorder
    // again.
    std::shared_ptr<std::vector<wxString>> messages = std::make_shared<std::vector<wxString>>();
};

void MainFrameOpeningTest::expectRefusedAtOnce(const boost::filesystem::path& file,
                                               bool throughImportMenu, const wxString& message)
{
    MessageAnswers messages;
    auto recording = std::make_unique<RecordedImportChanges>();
    const std::shared_ptr<std::vector<wxString>> told = recording->messages;
    const ScopedHook<std::unique_ptr<TextImportQuestions>> questions{&TextImportQuestions::set,
                                                                     std::move(recording)};
    DialogAnswers answers;  // the import's save is cancelled
    // The starting value is taken after the recorders are set up and just before the file is
    // opened, and the peak is restarted at that point. Whatever the test itself already holds in
    // memory, such as the content it wrote to the file, is thus not counted as growth.
    const std::uint64_t resident = testsupport::residentBytes("VmRSS");
    testsupport::startResidentPeak();
    if (throughImportMenu) {
        // The import command asks for its file in a dialog, so the answer has to be ready before
        // the command is processed. The other branch passes the path directly and needs no answer.
        answers.choose({file});
        wxCommandEvent command(wxEVT_MENU, MainCommandId::IMPORT_TEXTS);
        main->ProcessWindowEvent(command);
    } else {
        main->open(wxArrayString(1, asString(file)));
    }
    waitIdle();
    EXPECT_LT(testsupport::residentPeakSince(resident), std::uint64_t{200} << 20)
        << "nothing of the text was kept";
    // A refusal can be told in two places: in a message dialog of the window or through the
    // questions of the text import. Both lists are joined, and it is enough that one entry
    // contains the expected message, whichever way the file came in.
    std::vector<wxString> shown = messages.messages;
    shown.insert(shown.end(), told->begin(), told->end());
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&message](const wxString& one) {
        return one.Find(message) != wxNOT_FOUND;
    })) << message;
    EXPECT_EQ(textCount(), 0u);
}

/// Fails every load by throwing where the reader takes the busy lock.
class ThrowingLoadHooks : public ProjectLoadHooks {
public:
    void addLock() override { throw std::runtime_error("lock refused"); }
};

}  // namespace

TEST_F(MainFrameOpeningTest, AProjectOpensAlikeFromEveryOrigin)
{
    const boost::filesystem::path file = v3File("full.q7project");
    MessageAnswers messages;
    DialogAnswers answers;
    // One answer serves the whole test. Of the four origins the open dialog alone asks for a file,
    // which the count of 1 at the end confirms.
    answers.choose({file});
    const auto fromCommandLine = [&] { main->open(wxArrayString(1, asString(file))); };
    const auto fromOpenDialog = [&] {
        wxCommandEvent command(wxEVT_MENU, MainCommandId::OPEN_PROJECT);
        main->ProcessWindowEvent(command);
    };
    // Takes the newest entry of the file history, so this case depends on the ones before it
    // having opened the file. It must not be moved to the front of the list, where the history
    // could still be empty.
    const auto fromRecentMenu = [&] {
        wxCommandEvent command(wxEVT_MENU, MainCommandId::RECENT_FIRST);
        main->ProcessWindowEvent(command);
    };
    struct Case {
        const char* origin;
        std::function<void()> open;
    };
    const auto fromDrop = [&] {
        // Calls the drop target directly, as wxWidgets does at the end of a drag; 10, 10 is the
        // drop point. The path travels as a list, the same form that the command line uses.
        static_cast<FileDropPanel*>(main->GetDropTarget())
            ->OnDropFiles(10, 10, wxArrayString(1, asString(file)));
        waitIdle();
    };
    const Case cases[] = {{"command line", fromCommandLine},
                          {"open dialog", fromOpenDialog},
                          {"recent projects", fromRecentMenu},
                          {"drop", fromDrop}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin);
        c.open();
        waitIdle();
        const std::shared_ptr<Project> active = Project::getActiveProject();
        EXPECT_EQ(active->getProjectState(), ProjectState::ACTIVE_READY);
        EXPECT_GT(textCount(), 0u);
        EXPECT_EQ(main->getCurProjectFile(), asString(file));
        ASSERT_GE(FileHistory::getInstance()->GetCount(), 1u);
        EXPECT_EQ(FileHistory::getInstance()->GetHistoryFile(0), asString(file));
        // The map is read anew after each opening. A finished load has to leave the file recorded
        // both as last project and as last save, with the state clean, since the project in memory
        // equals what is on disk.
        CrashGuard::StringMap guard = CrashGuard::getInstance()->readMap();
        EXPECT_EQ(guard[CrashGuard::KEY_LAST_SAVE], file.string());
        EXPECT_EQ(guard[CrashGuard::KEY_LAST_PROJECT], file.string());
        EXPECT_EQ(guard[CrashGuard::KEY_DIRTY_STATE], CrashGuard::VALUE_CLEAN);
        EXPECT_FALSE(CommandRegistry::canUndo());
        EXPECT_EQ(status->getText(), text("PROJECT_LOAD_SUCCESS"));
        EXPECT_TRUE(main->GetTitle().Contains(asString(file)));
        // The selection holds weak pointers, so it is locked before the comparison. After a load
        // the first text of the project has to be the one selected text.
        const auto selected = MainFrame::getTextManager()->getSelections();
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected.front().lock(), DocumentRegistry::getAllTexts(active).front());
        // Comparing addresses picks out the first case, so the picture is taken once and not for
        // each origin.
        if (&c == &cases[0]) {
            controlstest::showAndActivate(main);
            testsupport::waitForInputHandled();
            mainframetest::saveScreenshot(main, "open-cmdline");
        }
    }
    EXPECT_EQ(answers.asked, 1);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(MainFrameOpeningTest, InvalidSelectionsAreRefusedWithTheThreeChoices)
{
    // Each row breaks the selection rules in another way: a project next to a text, two projects,
    // an exchange archive next to a code book, media next to a document, and no file at all. The
    // loop only builds paths and creates no files, so the refusal has to come from the names, or
    // from the empty list.
    const std::vector<std::vector<const char*>> selections = {
        {"a.q7project", "b.txt"},
        {"a.q7project", "b.q7project"},
        {"a.qdpx", "b.qdc"},
        {"a.mp3", "b.docx"},
        {},
    };
    MessageAnswers messages;
    for (const auto& names : selections) {
        wxArrayString paths;
        for (const char* name : names) {
            paths.Add(asString(dir / name));
        }
        SCOPED_TRACE(wxJoin(paths, ',').ToStdString());
        const size_t before = messages.messages.size();
        main->open(paths);
        ASSERT_EQ(messages.messages.size(), before + 1);
        // The recorded message joins the parts of the dialog with "|". The first part is the
        // heading and the other three are the list items, which is why three items are expected as
        // well.
        EXPECT_EQ(messages.messages.back(),
                  text("INVALID_FILE_SELECTION_1") + "|" + text("INVALID_FILE_SELECTION_2") + "|" +
                      text("INVALID_FILE_SELECTION_3") + "|" + text("INVALID_FILE_SELECTION_4"));
        EXPECT_EQ(messages.listItems.back(), 3);
    }
    EXPECT_EQ(textCount(), 0u);
    EXPECT_TRUE(main->getCurProjectFile().empty());
}

TEST_F(MainFrameOpeningTest, ImportedDocumentsBecomeTexts)
{
    const boost::filesystem::path docx = sourceDir() / "tests/import/data/transcript.docx";
    // The extension is in capitals on purpose: it still has to be taken as plain text, and the
    // title keeps the spelling of the name without the extension. The titles are compared in the
    // order in which the paths were given.
    const boost::filesystem::path txt =
        dir.writeFile("NOTES.TXT", "First paragraph\nSecond paragraph\n");
    wxArrayString paths;
    paths.Add(asString(docx));
    paths.Add(asString(txt));
    MessageAnswers messages;
    main->open(paths);
    waitIdle();
    std::vector<std::wstring> titles;
    for (const auto& each : DocumentRegistry::getAllTexts(Project::getActiveProject())) {
        titles.push_back(each->getName());
    }
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"transcript", L"NOTES"}));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(MainFrameOpeningTest, NewerFormatWarnsAndStaysLoaded)
{
    // Raises the format version in an otherwise valid file from 3 to 4, so the warning can come
    // from nothing but the version. The project must stay open under its own file name and enter
    // the history like any other.
    const auto file = editedCopy(v3File("full.q7project"), "newer.q7project",
                                 "<q7:projectVersion>3<", "<q7:projectVersion>4<");
    MessageAnswers messages;
    main->open(wxArrayString(1, asString(file)));
    waitIdle();
    ASSERT_EQ(messages.messages.size(), 1u);
    // The hint is one text with line breaks, while the recorded dialog has its parts joined by
    // "|". So the first part alone is compared, with the beginning of the hint.
    EXPECT_TRUE(text("NEW_FORMAT_HINT").StartsWith(messages.messages.front().BeforeFirst('|')));
    EXPECT_GT(textCount(), 0u);
    EXPECT_EQ(main->getCurProjectFile(), asString(file));
    EXPECT_EQ(FileHistory::getInstance()->GetHistoryFile(0), asString(file));
}

TEST_F(MainFrameOpeningTest, EarlierFormatForcesSaveAsAndCancellingLeavesAnEmptyProject)
{
    MessageAnswers messages;
    DialogAnswers answers;  // the save-as question is cancelled
    main->open(wxArrayString(1, asString(fixture("v2.q7project"))));
    waitIdle();
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_TRUE(text("OLD_FORMAT_HINT").StartsWith(messages.messages.front().BeforeFirst('|')));
    // Cancelling has to undo the whole opening: no texts remain, no file name is set and the
    // history gets no entry. The project is still ready for use, so the window can go on working
    // with it.
    EXPECT_EQ(textCount(), 0u);
    EXPECT_TRUE(main->getCurProjectFile().empty());
    EXPECT_EQ(FileHistory::getInstance()->GetCount(), 0u);
    EXPECT_EQ(Project::getActiveProject()->getProjectState(), ProjectState::ACTIVE_READY);
}

TEST_F(MainFrameOpeningTest, AFailedLoadShowsItsReasonAndLeavesAnEmptyReadyProject)
{
    // The inserted tag is never closed, so the XML itself is broken. The other files fail at other
    // stages, which is why each case expects its own reason.
    const auto damaged = editedCopy(v3File("full.q7project"), "damaged.q7project", "<q7:resources>",
                                    "<q7:resources><broken");
    const auto deep =
        dir.writeFile("deep.q7project", HostileReaderInputs::projectNestedDeep(100000));
    // Large enough that its last checks run beside its parse, and while the empty project
    // fills: only they find the second code of the same id.
    const auto lateFault =
        editedCopy(v3File("full.q7project"), "late.q7project", "<q7:code id=\"c_1\" ",
                   "<!--" + std::string(Q7ProjectLoader::KEY_CHECK_ASIDE_BYTES, 'x') +
                       "--><q7:code id=\"c_0\" name=\"Twin\" pos=\"9\"/><q7:code id=\"c_1\" ");
    // The XML is well formed here, but the version is a word where a number is needed. The failure
    // thus comes from reading the value and is told as a content error, not as a damaged file.
    const auto badVersion = editedCopy(v3File("full.q7project"), "version.q7project",
                                       "<q7:projectVersion>3<", "<q7:projectVersion>three<");
    // Cuts the format at its first placeholder and puts the file name there, so a format like
    // "File %s: %s" gives "File " and the name. What follows the name, such as the exact reason,
    // is not compared. This works as long as the file name is the first value in the format.
    const auto startOf = [](const wxString& format, const char* file) {
        return format.BeforeFirst('%') + file;
    };
    struct Case {
        const char* name;
        boost::filesystem::path file;
        bool throwing;
        wxString shownStart;
    };
    const Case cases[] = {
        // First, while the window's project is the empty one it started with.
        {"fault found by the checks beside the parse", lateFault, false,
         startOf(text("LOAD_ERROR_DAMAGED"), "late.q7project")},
        {"a value the reading refuses", badVersion, false,
         startOf(text("LOAD_ERROR_CONTENT"), "version.q7project")},
        {"damaged file", damaged, false, startOf(text("LOAD_ERROR_DAMAGED"), "damaged.q7project")},
        {"nested too deep", deep, false,
         wxString::Format(text("LOAD_ERROR_TOO_DEEP"), "deep.q7project", "256")},
        // A step that throws leaves no reason of the reader.
        {"exception in a step", v3File("full.q7project"), true,
         wxString::Format(text("FILE_ERROR"), "full.q7project")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ProjectLoadHooks> previous;
        if (c.throwing) {
            previous = ProjectLoadHooks::set(std::make_unique<ThrowingLoadHooks>());
        }
        MessageAnswers messages;
        main->open(wxArrayString(1, asString(c.file)));
        waitIdle();
        // Put back before the first assertion, because a failing ASSERT leaves the test at once
        // and would otherwise leave the throwing hooks installed for the tests that follow.
        if (c.throwing) {
            ProjectLoadHooks::set(std::move(previous));
        }
        // No question to save the project that the failed load before left behind.
        ASSERT_EQ(messages.messages.size(), 1u) << messages.messages.front().utf8_string();
        EXPECT_TRUE(messages.messages.front().StartsWith(c.shownStart))
            << messages.messages.front().utf8_string();
        EXPECT_EQ(status->getText(), text("PROJECT_LOAD_FAILED"));
        EXPECT_EQ(textCount(), 0u);
        EXPECT_EQ(Project::getActiveProject()->getProjectState(), ProjectState::ACTIVE_READY);
        EXPECT_TRUE(main->getCurProjectFile().empty());
        EXPECT_EQ(FileHistory::getInstance()->GetCount(), 0u);
        // A token still held after a failure would make the next opening wait in the queue, so
        // each case checks that it was given back.
        EXPECT_FALSE(main->getOpToken().isBusy());
    }
}

TEST_F(MainFrameOpeningTest, AProjectWhoseRangesWereFittedOpensAndListsWhatWasFitted)
{
    // Codings and a comment of length 2^31-1 and a timestamp at 2^31-1 in a text of five
    // characters.
    const auto file =
        dir.writeFile("huge.q7project", HostileReaderInputs::projectWithHugeRanges(20));
    MessageAnswers messages;
    main->open(wxArrayString(1, asString(file)));
    waitIdle();
    ASSERT_EQ(messages.messages.size(), 1u);
    const wxString& shown = messages.messages.front();
    // The dialog's lines are joined by "|".
    EXPECT_EQ(shown.BeforeFirst('|'), text("PROJECT_LOADED_WITH_WARNINGS").BeforeFirst('\n'));
    // The three warnings are looked for anywhere in the dialog, so their order does not matter,
    // but the counts must be exact. The load still counts as a success: the text is there and the
    // file becomes the current one.
    for (const wxString& warning :
         {wxString::Format(text("LOAD_WARNING_RANGES_DROPPED"), "2"),
          wxString::Format(text("LOAD_WARNING_RANGES_TRIMMED"), "21"),
          wxString::Format(text("LOAD_WARNING_TIMESTAMP_DROPPED"), "1")}) {
        EXPECT_NE(shown.Find(warning), wxNOT_FOUND) << warning.utf8_string();
    }
    EXPECT_EQ(textCount(), 1u);
    EXPECT_EQ(status->getText(), text("PROJECT_LOAD_SUCCESS"));
    EXPECT_EQ(main->getCurProjectFile(), asString(file));
}

TEST_F(MainFrameOpeningTest, OfTwoLoadsQueuedBehindARunningJobTheFirstDropsTheSecond)
{
    const auto first = v3File("full.q7project");
    const auto second = v3File("empty.q7project");
    // Holding the lease keeps the token busy, so both loads have to wait in its queue. The
    // assertion below makes sure that the lease was handed over at once; without it the two loads
    // could start right away and the pending count would mean nothing.
    OpToken::Lease running;
    main->getOpToken().startOrDeferWithLease(
        [&](OpToken::Lease lease) { running = std::move(lease); });
    ASSERT_TRUE(running.holds());
    main->loadProject(first);
    main->loadProject(second);
    EXPECT_EQ(main->getOpToken().pendingCount(), 2u);
    running.release();
    waitIdle();
    // The first load has run and the queue is empty, yet the current file is not the second one.
    // So the second load was taken from the queue without being carried out.
    EXPECT_EQ(main->getCurProjectFile(), asString(first));
    EXPECT_EQ(main->getOpToken().pendingCount(), 0u);
}

TEST_F(MainFrameOpeningTest, DroppedProjectWithATextIsRefused)
{
    MessageAnswers messages;
    wxArrayString names;
    names.Add(asString(v3File("full.q7project")));
    names.Add(asString(dir / "notes.txt"));
    static_cast<FileDropPanel*>(main->GetDropTarget())->OnDropFiles(10, 10, names);
    // Waits for the dialog itself, as it need not be there when the drop call returns. The
    // assertion also protects the lines below, which read the first entry of the lists.
    ASSERT_TRUE(waitFor([&] { return !messages.messages.empty(); }));
    EXPECT_EQ(messages.listItems.front(), 3);
    EXPECT_TRUE(messages.messages.front().StartsWith(text("INVALID_FILE_SELECTION_1")));
    EXPECT_TRUE(main->getCurProjectFile().empty());
}

TEST_F(MainFrameOpeningTest, MediaFilesMakeOneTextEachAndOnlyTheLastIsSelected)
{
    wxArrayString paths;
    for (const char* name : {"first.mp3", "second.wav", "third.mp4"}) {
        // The files hold plain words under media names. Making a text for a media file must
        // therefore not depend on its content being playable.
        paths.Add(asString(dir.writeFile(name, "not really media")));
    }
    main->open(paths);
    waitIdle();
    const auto texts = DocumentRegistry::getAllTexts(Project::getActiveProject());
    std::vector<std::wstring> titles;
    for (const auto& each : texts) {
        titles.push_back(each->getName());
    }
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"first", L"second", L"third"}));
    const auto selected = MainFrame::getTextManager()->getSelections();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front().lock(), texts.back());
}

TEST_F(MainFrameOpeningTest, ImportWarningsAreReadAsUtf8WhateverTheLocale)
{
    // Copied into a string because setlocale returns a pointer to storage that a later call may
    // overwrite. The old locale is set again before the first assertion, so a failure does not
    // leave the "C" locale behind for other tests.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    MessageAnswers messages;
    // The literals are split because a hexadecimal escape takes every hex digit that follows.
    // Without the split, the letters b, f and e after the escapes would be read as part of them
    // and the bytes would no longer be the intended UTF-8.
    main->showImportWithWarningsDlg({"Kodierung \xc3\xbc"
                                     "berpr\xc3\xbc"
                                     "ft",
                                     "Stra\xc3\x9f"
                                     "e"});
    std::setlocale(LC_CTYPE, previous.c_str());
    ASSERT_EQ(messages.messages.size(), 1u);
    const wxString shown = messages.messages.front();
    EXPECT_NE(shown.Find(wxString::FromUTF8("Kodierung überprüft")), wxNOT_FOUND) << shown;
    EXPECT_NE(shown.Find(wxString::FromUTF8("Straße")), wxNOT_FOUND) << shown;
}

// Plain texts that other programs wrote open from the main window whole: a UTF-16 file without
// byte-order mark reads right without a word; what a file's reading left out or replaced is told
// in one message dialog for that file.
/// The main window's hooks of long work, with each answer of the window: the work's text, what a
/// quit does to it and whether it waited for its worker.
class AnsweringWorks : public LongWork::Hooks {
public:
    // Setting no hooks returns the ones installed so far, so the recorder owns the window's hooks
    // while it stands in front of them. This has to happen before the recorder itself is
    // installed, or it would receive itself.
    AnsweringWorks() { m_window = LongWork::setHooks(nullptr); }
    ~AnsweringWorks() override = default;
    /// Installs `works` in front of the main window's hooks until `restore`.
    static AnsweringWorks* install()
    {
        auto works = std::make_unique<AnsweringWorks>();
        // The plain pointer is taken before ownership moves to LongWork. It stays valid until
        // `restore` or another call replaces the hooks.
        AnsweringWorks* installed = works.get();
        LongWork::setHooks(std::move(works));
        return installed;
    }
    // Setting the window's hooks returns the recorder that was installed, and as nobody keeps it,
    // it is destroyed in this statement. After this call neither the recorder nor its list may be
    // used.
    void restore() { LongWork::setHooks(std::move(m_window)); }

    void begin(LongWork& work) override { window().begin(work); }
    void answer(LongWork& work) override
    {
        // Copies the values at the moment of the answer, so the list can still be read after the
        // work has ended. The call is then passed on, so the window behaves as it does without the
        // recorder.
        answered.push_back({work.getText(), work.getOnQuit(), work.isWaitingAside()});
        window().answer(work);
    }
    void showProgress(LongWork& work, int percent) override
    {
        window().showProgress(work, percent);
    }
    void end(LongWork& work) override { window().end(work); }

    struct Answer {
        wxString text;
        LongWork::OnQuit onQuit;
        bool aside;
    };
    std::vector<Answer> answered;

private:
    // Falls back to plain hooks when none were installed before, so the forwarding methods always
    // have a target.
    LongWork::Hooks& window() { return m_window ? *m_window : m_default; }
    std::unique_ptr<LongWork::Hooks> m_window;
    LongWork::Hooks m_default;
};

TEST_F(MainFrameOpeningTest, ALongImportedTextLetsTheWindowAnswerWhileItIsMadeAndShown)
{
    // More characters than a step converts where it is called and more paragraphs than one batch
    // of the editor's blocks: the text is made in steps and shown in batches.
    std::string lines;
    // Two lines, one per speaker, take 34 and 33 bytes. The loop runs until the text has at least
    // 524288 bytes, which is reached with 15651 lines and 524309 bytes.
    for (int i = 0; lines.size() < (std::size_t{1} << 19); ++i) {
        lines += (i % 2 == 0 ? "Anna: " : "Ben: ") + std::string("so we talked about the plan\n");
    }
    const int paragraphs = static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
    ASSERT_GT(paragraphs, Editor::BLOCK_BATCH);
    wxArrayString paths;
    paths.Add(asString(dir.writeFile("long.txt", lines)));
    MessageAnswers dialogs;
    Editor::BlockBatchPause::setPeriodForTests(0);
    AnsweringWorks* works = AnsweringWorks::install();
    main->open(paths);
    waitIdle();
    // The answers are copied first because `restore` destroys the recorder. The hooks and the
    // batch period are both set back before anything is checked, so a failing assertion cannot
    // carry them into later tests.
    const auto answered = works->answered;
    works->restore();
    Editor::BlockBatchPause::setPeriodForTests(-1);

    // The text made (each text one step that a quit lets finish, its long parts aside) and the
    // text shown.
    const auto making = std::count_if(answered.begin(), answered.end(), [](const auto& answer) {
        return answer.text.empty() && answer.onQuit == LongWork::OnQuit::FINISH && answer.aside;
    });
    const auto showing = std::count_if(answered.begin(), answered.end(), [](const auto& answer) {
        return answer.text == text("IMPORT_TEXT") && answer.onQuit == LongWork::OnQuit::FINISH;
    });
    EXPECT_GT(making, 0);
    EXPECT_GT(showing, 0);
    const auto texts = DocumentRegistry::getAllTexts(Project::getActiveProject());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front()->getParaStarts().size(), static_cast<std::size_t>(paragraphs));
    // Every line begins with a speaker's name, so there are as many speaker ranges as paragraphs.
    // A step that lost or joined a turn where the long text is divided would show up in this
    // count.
    EXPECT_EQ(PersonRegistry::getSpeakerRanges(texts.front()).size(),
              static_cast<std::size_t>(paragraphs));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainFrameOpeningTest, PlainTextsOpenWholeAndTheirChangesAreToldOnce)
{
    std::string utf16;
    // Each letter is followed by a zero byte, which is UTF-16 with the low byte first: "G" becomes
    // 47 00. No byte-order mark is written, so the reader has to recognise the encoding from the
    // bytes.
    for (const char c : std::string("Guten Tag\nund mehr")) {
        utf16 += std::string{c, '\0'};
    }
    wxArrayString paths;
    paths.Add(asString(dir.writeFile("windows.txt", utf16)));
    // The length 11 is given because the content holds a zero byte, at which a plain literal would
    // end after nine bytes. The byte 96 stands alone and is not valid UTF-8, while C3 A9 before it
    // is a correct "é", so the file mixes two encodings.
    paths.Add(asString(dir.writeFile("mixed.txt", std::string("caf\xC3\xA9 \x96 a\0b", 11))));
    MessageAnswers dialogs;
    auto recording = std::make_unique<RecordedImportChanges>();
    const std::shared_ptr<std::vector<wxString>> messages = recording->messages;
    const ScopedHook<std::unique_ptr<TextImportQuestions>> questions{&TextImportQuestions::set,
                                                                     std::move(recording)};
    main->open(paths);
    waitIdle();
    std::vector<std::wstring> contents;
    for (const auto& each : DocumentRegistry::getAllTexts(Project::getActiveProject())) {
        contents.push_back(each->getName() + L"=" + each->getContent());
    }
    // The line break becomes the paragraph separator U+2029. In the second file the zero byte is
    // gone and the stray byte 96 is read as an en dash, its meaning in Windows-1252.
    EXPECT_EQ(contents, (std::vector<std::wstring>{L"windows=Guten Tag\u2029und mehr",
                                                   L"mixed=caf\u00E9 \u2013 ab"}));
    // Both changes concern one file and arrive as one message, separated by an empty line. The
    // UTF-16 file is half zero bytes, yet it adds nothing, since those belong to its encoding.
    const wxString expected = wxString::Format(text("IMPORT_TXT_NULS_LEFT_OUT"), "mixed.txt", "1") +
                              "\n\n" +
                              wxString::Format(text("IMPORT_TXT_BYTES_NOT_UTF8"), "mixed.txt", "1");
    EXPECT_EQ(*messages, std::vector<wxString>{expected});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainFrameOpeningTest,
       SpeakerRangesALittleOffOrOverTwoTurnsOpenWithEverySpeakerAndKeepThemAfterASave)
{
    // Each turn's speaker range starts a character after its mark, or reaches a character into
    // the next turn, or one range holds a speaker's two turns in a row: every turn keeps its
    // speaker, on screen, in the project and in the file that Ctrl+S writes.
    // A file that holds each speaker's two turns in a row in one range: every turn keeps its
    // mark and gets its own range.
    struct Case {
        const char* name;
        int turns;
        TranscriptSpeakers speakers;
        int turnsEach;
    };
    const Case cases[] = {
        {"late-20k.q7project", 20000, TranscriptSpeakers::RANGES_START_LATE, 1},
        {"long-10k.q7project", 10000, TranscriptSpeakers::RANGES_END_LATE, 1},
        {"joined-2k.q7project", 2000, TranscriptSpeakers::JOINED_TURNS, 2},
        {"two-late-2k.q7project", 2000, TranscriptSpeakers::RANGES_TWO_LATE, 1},
        {"crlf-2k.q7project", 2000, TranscriptSpeakers::RANGES_CR_LF, 1},
    };
    const AppFilter filter(main);
    controlstest::showAndActivate(main);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.writeFile(c.name, transcriptProjectFile(c.turns, c.speakers));
        MessageAnswers messages;
        main->open(wxArrayString(1, asString(file)));
        waitIdle();
        EXPECT_TRUE(messages.messages.empty()) << "nothing was left out";
        const auto text = DocumentRegistry::getAllTexts(Project::getActiveProject()).front();
        const auto speakers = speakersOf(text);
        const std::list<int> marks = text->getPersonCharPositions();
        ASSERT_EQ(speakers.size(), static_cast<std::size_t>(c.turns));
        ASSERT_EQ(marks.size(), static_cast<std::size_t>(c.turns));
        auto mark = marks.begin();
        // The marks are in a list without access by index, so an iterator runs beside the counter.
        // The sizes were asserted to be equal before, so it cannot pass the end. ASSERT stops at
        // the first wrong turn instead of reporting thousands.
        for (std::size_t i = 0; i < speakers.size(); ++i, ++mark) {
            ASSERT_EQ(speakers[i].first, *mark) << "turn " << i << " opens at its mark";
            // The speaker changes after every `turnsEach` turns. With 2, turns 0 and 1 are Anna's,
            // 2 and 3 are Ben's and 4 is Anna's again; with 1 they alternate from turn to turn.
            ASSERT_EQ(speakers[i].second, i / c.turnsEach % 2 == 0 ? L"Anna" : L"Ben")
                << "turn " << i;
        }
        EXPECT_FALSE(Project::getActiveProject()->isDirty()) << "nothing was lost on the way";
        // The label the editor draws at each mark names that turn's speaker.
        Editor* editor = main->getTextViewArea()->getEditor();
        // The editor may still show the text of the case before, so the blocks are read after the
        // new text is the one on display.
        ASSERT_TRUE(waitFor([&] { return main->getTextViewArea()->getShownText() == text; }));
        std::vector<std::wstring> labels;
        for (Block* block = editor->getFirstBlock(); block != nullptr;
             block = block->getNextBlock()) {
            const StyledText drawn =
                editor->getStyledTextForBlock(block, editor->GetClientSize().x, nullptr);
            for (const auto& token : drawn.getTokens()) {
                // The cast to PersonToken is valid only for tokens that have a person, so this
                // check must stay in front of it. A token whose person pointer is empty adds an
                // empty label, which then shows up as a difference in the comparison.
                if (token->hasPerson()) {
                    const auto& person = static_cast<const PersonToken&>(*token).getPerson();
                    labels.push_back(person ? person->getName() : L"");
                }
            }
        }
        std::vector<std::wstring> spoken;
        for (const auto& [at, name] : speakers) {
            spoken.push_back(name);
        }
        EXPECT_EQ(labels, spoken);
        if (&c == &cases[0] || c.speakers == TranscriptSpeakers::JOINED_TURNS) {
            testsupport::waitForInputHandled();
            mainframetest::saveScreenshot(main, &c == &cases[0] ? "speakers-a-character-late"
                                                                : "speakers-two-turns-in-a-row");
        }

        saveWithTheKey(c.name);
        // The saved file is loaded into a project of its own, directly with the loader and without
        // the window. The comparison thus shows what is really in the file and not what the open
        // project still has in memory. The inner block ends the loader before that project is
        // removed.
        const std::shared_ptr<Project> saved = ProjectRegistry::create();
        {
            Q7ProjectLoader loader(saved);
            ASSERT_TRUE(loader.loadProject(file));
            EXPECT_TRUE(loader.getResult().getWarnings().empty());
        }
        EXPECT_EQ(speakersOf(DocumentRegistry::getAllTexts(saved).front()), speakers)
            << "the saved file holds every speaker at its mark";
        ProjectRegistry::remove(saved);
    }
}

TEST_F(MainFrameOpeningTest, AMarkWithoutARangeIsNamedAndTheProjectOpensChangedUntilASaveRemovesIt)
{
    // Anna's range covers the second turn too, which is her turn; the third turn's mark has no
    // range at all.
    const std::string project = interviewProject(
        false, "<q7:p>@one</q7:p><q7:p>@two</q7:p><q7:p>@three</q7:p>",
        "<q7:metaInfoRange id=\"mir_0\" start=\"0\" length=\"9\" metaInfo=\"mi_0\"/>");
    // In offsets, "@one" takes 0 to 3 and "@two" 5 to 8, each followed by a paragraph end, so
    // "@three" starts at 10. The range from 0 with length 9 ends with the last letter of the
    // second turn and leaves the mark at 10 without a speaker.
    const auto file = dir.writeFile("marks.q7project", project);
    const AppFilter filter(main);
    controlstest::showAndActivate(main);
    MessageAnswers messages;
    main->open(wxArrayString(1, asString(file)));
    waitIdle();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages.front().Find(
                  wxString::Format(text("LOAD_WARNING_SPEAKER_MARK_REMOVED"), "Interview", "1")),
              wxNOT_FOUND)
        << messages.messages.front();
    EXPECT_TRUE(Project::getActiveProject()->isDirty()) << "the file still holds the marks";
    // The crash guard has to agree with the project: the change made while loading is unsaved
    // work, even though the user has not typed anything yet.
    EXPECT_EQ(CrashGuard::getInstance()->readMap()[CrashGuard::KEY_DIRTY_STATE],
              CrashGuard::VALUE_DIRTY);
    EXPECT_EQ(dir.readFile("marks.q7project"), project) << "nothing is written before a save";

    saveWithTheKey("marks.q7project");
    EXPECT_FALSE(Project::getActiveProject()->isDirty());
    const std::shared_ptr<Project> saved = ProjectRegistry::create();
    {
        Q7ProjectLoader loader(saved);
        ASSERT_TRUE(loader.loadProject(file));
        EXPECT_TRUE(loader.getResult().getWarnings().empty()) << "the save removed them";
    }
    // The marks at 0 and 5 remain and the one at 10 is gone. The single range of the original file
    // has become two, one for each of Anna's turns.
    EXPECT_EQ(DocumentRegistry::getAllTexts(saved).front()->getPersonCharPositions(),
              (std::list<int>{0, 5}));
    EXPECT_EQ(PersonRegistry::getSpeakerRanges(DocumentRegistry::getAllTexts(saved).front()).size(),
              2u);
    ProjectRegistry::remove(saved);
}

TEST_F(MainFrameOpeningTest, ASpeakerTypedForTheNextParagraphOfHerTurnKeepsBothTurnsAfterASave)
{
    // Anna's turn runs over two paragraphs, Ben's follows. Typing "Anna:" at the start of her
    // second paragraph makes it a turn of its own: after Ctrl+S the file opens with both of
    // her turns, each at its mark, and nothing to warn about.
    const std::string project = interviewProject(
        true, "<q7:p>@one</q7:p><q7:p>two</q7:p><q7:p>@three</q7:p>",
        "<q7:metaInfoRange id=\"mir_0\" start=\"0\" length=\"9\" metaInfo=\"mi_0\"/>"
        "<q7:metaInfoRange id=\"mir_1\" start=\"9\" length=\"6\" metaInfo=\"mi_1\"/>");
    const auto file = dir.writeFile("turns.q7project", project);
    const AppFilter filter(main);
    controlstest::showAndActivate(main);
    mainframetest::useMode(GlobalMode::TRANSCRIPTION);
    MessageAnswers messages;
    main->open(wxArrayString(1, asString(file)));
    waitIdle();
    EXPECT_TRUE(messages.messages.empty());
    const auto text = DocumentRegistry::getAllTexts(Project::getActiveProject()).front();
    Editor* editor = main->getTextViewArea()->getEditor();
    ASSERT_TRUE(controlstest::focusAndWait(editor));
    // Offset 5 is the start of the word "two": the mark and "one" take 0 to 3 and the paragraph
    // end is at 4.
    editor->setCaretPosition(5, text.get(), true);
    wxUIActionSimulator simulator;
    simulator.Text("Anna:");
    testsupport::waitForInputHandled();
    // The typed name goes, a mark takes its place before the paragraph's words.
    ASSERT_TRUE(waitFor([&] { return text->isPersonCharAt(5); }));
    // The five typed characters are replaced by one mark, so the text grows by one and Ben's turn
    // moves from 9 to 10. Anna's range, which ran across both paragraphs, is now divided at 5.
    const std::vector<std::pair<int, std::wstring>> turns = {
        {0, L"Anna"}, {5, L"Anna"}, {10, L"Ben"}};
    EXPECT_EQ(speakersOf(text), turns);

    saveWithTheKey("turns.q7project");
    const std::shared_ptr<Project> saved = ProjectRegistry::create();
    {
        Q7ProjectLoader loader(saved);
        ASSERT_TRUE(loader.loadProject(file));
        EXPECT_TRUE(loader.getResult().getWarnings().empty());
    }
    const auto reopened = DocumentRegistry::getAllTexts(saved).front();
    EXPECT_EQ(reopened->getPersonCharPositions(), (std::list<int>{0, 5, 10}));
    EXPECT_EQ(speakersOf(reopened), turns);
    ProjectRegistry::remove(saved);
}

TEST_F(MainFrameOpeningTest, SourcesLargerThanAnyTranscriptAreRefusedAtOnceWithTheirSizeAndTheLimit)
{
    // An archive of a megabyte whose text inflates to 1 GiB, a plain text of 300 MiB and an RTF
    // file of 200 MiB (both sparse): each is refused before a byte of its text is read.
    const std::string limit = "64";
    dir.writeFile("bomb.qdpx", HostileReaderInputs::archiveInflatingTo(1024));
    for (const auto& [name, size] : {std::pair{"huge.txt", 300}, std::pair{"huge.rtf", 200}}) {
        // The unnamed stream creates the empty file and closes it at the end of the statement, so
        // it can be resized next. Resizing sets the length without writing content: 300 shifted by
        // 20 gives 314572800 bytes.
        std::ofstream(dir.path() / name);
        boost::filesystem::resize_file(dir / name, std::uintmax_t(size) << 20);
    }
    struct Case {
        const char* file;
        bool throughImportMenu;
        wxString message;
    };
    const Case cases[] = {
        {"bomb.qdpx", false,
         LoadResult::format("REFI_SOURCE_TOO_LARGE", {"Interview",
                                                      "internal://00000000-0000-4000-8000-"
                                                      "000000000001.txt",
                                                      "1024.0", limit})},
        {"huge.txt", false,
         wxString::Format(text("IMPORT_SOURCE_TOO_LARGE"), "huge.txt", "300.0", limit)},
        {"huge.rtf", true,
         wxString::Format(text("IMPORT_SOURCE_TOO_LARGE"), "huge.rtf", "200.0", limit)},
    };
    // The files take different ways into the window, the RTF file through the import menu and the
    // others as files to open. The size limit has to hold on both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        expectRefusedAtOnce(dir / c.file, c.throughImportMenu, c.message);
    }
}

TEST_F(MainFrameOpeningTest, TextsThatWouldExhaustTheMemoryAreRefusedAtOnceWithWhatTheyHold)
{
    // Files of 64 MiB, within the size limit, whose paragraphs or style runs would take tens of
    // GB in the window: a plain text of a letter a line, an RTF file of one-letter bold runs, and
    // an archive whose source is that plain text.
    constexpr int MIB = 1 << 20;
    // Two bytes repeated 33554432 times give exactly 64 MiB and as many one-letter paragraphs. The
    // file is thus small enough for the size limit, and it is the number of paragraphs that makes
    // it costly.
    const std::string lines = HostileReaderInputs::repeated("a\n", 32 * MIB);
    dir.writeFile("lines.txt", lines);
    // One repetition is seven bytes long, and 9586979 of them with the eight bytes around them
    // make 67108861 bytes, three below 64 MiB. Each repetition switches bold on and off again, so
    // the runs are as short as possible.
    dir.writeFile("runs.rtf",
                  "{\\rtf1 " + HostileReaderInputs::repeated("{\\b x}y", 9586979) + "}");
    const std::string guid = "00000000-0000-4000-8000-000000000001";
    // The path in the project description and the name of the entry below "sources/" are built
    // from the same identifier. They have to match, or the source would not be found and the
    // archive would fail for another reason.
    writeStoredZip(dir / "lines.qdpx",
                   {{"project.qde", refiProject("<Sources><TextSource guid=\"" + guid +
                                                "\" name=\"Lines\" plainTextPath=\"internal://" +
                                                guid + ".txt\"/></Sources>\n")},
                    {"sources/" + guid + ".txt", lines}});
    // The expected amounts are counted with MemoryBudget from the same file and not written down
    // as numbers. The test therefore stays right when the cost of a paragraph or a run is changed,
    // as long as the file still exceeds the budget.
    const auto refusal = [this](const std::string& file, bool rtf) {
        const ImportCost cost = MemoryBudget::countFile(dir / file, rtf).value_or(ImportCost{});
        return std::pair{MemoryBudget::describe(cost), MemoryBudget::megabytesOf(cost.bytes())};
    };
    const wxString limit = MemoryBudget::megabytesOf(MemoryBudget::LIMIT_BYTES);
    const auto [linesHold, linesNeed] = refusal("lines.txt", false);
    const auto [runsHold, runsNeed] = refusal("runs.rtf", true);
    struct Case {
        const char* file;
        bool throughImportMenu;
        wxString message;
    };
    // The archive is expected to report the same amounts as the plain text file, since its source
    // has the same content. Its message names the source and the path inside the archive instead
    // of the file.
    const Case cases[] = {
        {"lines.txt", false,
         wxString::Format(text("IMPORT_OVER_MEMORY_BUDGET"), "lines.txt", linesHold, linesNeed,
                          limit)},
        {"runs.rtf", true,
         wxString::Format(text("IMPORT_OVER_MEMORY_BUDGET"), "runs.rtf", runsHold, runsNeed,
                          limit)},
        {"lines.qdpx", false,
         LoadResult::format("REFI_SOURCE_OVER_MEMORY_BUDGET",
                            {"Lines", "internal://" + guid + ".txt", linesHold, linesNeed, limit})},
    };
    // The generated text is already in memory when the helper takes its starting value, so it does
    // not count towards the 200 MB that each refusal may use.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        expectRefusedAtOnce(dir / c.file, c.throughImportMenu, c.message);
    }
}
