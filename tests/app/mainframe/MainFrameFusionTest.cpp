// Merging another project through the real main window: the dialogs answered by a recorder, the
// source read from a project file, the autosave copy, one undo step, and every way to stop.
#include "app/mainframe/OpeningTestSupport.h"

#include "commands/Fusion/FusionTestData.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Text.h"
#include "gui/dialogs/FusionDialogs.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/textview/TextViewArea.h"
#include "support/HostileReaderInputs.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstdint>

using namespace openingtest;

namespace {

/// Answers the three merge dialogs as told and records which were shown.
class FusionAnswers : public FusionDialogs {
public:
    // What a merge showed: a count for each dialog, and the sizes of the lists passed to the
    // differences dialog. Zero sizes can also mean that this dialog never appeared, so tests check
    // its count too.
    struct Record {
        int explanations = 0;
        int identifiers = 0;
        int differences = 0;
        size_t textDifferences = 0;
        size_t dialogDifferences = 0;
    };
    // The three answers are fixed for one merge; the counts go to the caller's record.
    FusionAnswers(Record& record, int explanation, int identifier, int differences)
        : m_record(record), m_explanation(explanation), m_identifier(identifier),
          m_differences(differences)
    {
    }
    int showExplanationDialog(wxTopLevelWindow*) override
    {
        ++m_record.explanations;
        return m_explanation;
    }
    int showIdentificatorDialog(wxTopLevelWindow*, std::wstring& identifier) override
    {
        ++m_record.identifiers;
        // Filled in even when the answer is cancel, so a merge that stops here does so because of
        // the returned code and not for want of an identifier.
        identifier = L"Team B";
        return m_identifier;
    }
    int showDifferences(wxTopLevelWindow*, const TextDifferences& texts,
                        const DialogDifferences& dialogs) override
    {
        ++m_record.differences;
        m_record.textDifferences = texts.size();
        m_record.dialogDifferences = dialogs.size();
        return m_differences;
    }

private:
    Record& m_record;
    int m_explanation;
    int m_identifier;
    int m_differences;
};

// The values of wxWidgets' wxID_OK and wxID_CANCEL, which the dialogs return.
constexpr int OK = 5100;
constexpr int CANCEL = 5101;

// Opens the rich project from a file in the real window and gives the autosave a directory of its
// own, so that its copies can be counted. merge() then runs one whole merge with prepared answers
// and returns the record of the dialogs.
class MainFrameFusionTest : public OpeningTest {
protected:
    MainFrameFusionTest()
    {
        controlstest::showAndActivate(main);
        main->finishStartup();
        // Created up front because autosaveCopies() walks it, and a directory_iterator throws on a
        // directory that does not exist.
        boost::filesystem::create_directories(autosaveDir());
        mainPrefs->ChangePref(PREFID_AUTOSAVE_DIR, wxString(autosaveDir().wstring()));
        // The open project: the rich project, read from its file as a user would have it.
        const auto own = writeProject("own.q7project", fusiontest::richProject());
        main->loadProject(own);
        waitIdle();
        // Loading has replaced the active project, so the pointer is fetched again; the undo
        // checks would otherwise ask about the earlier one.
        project = Project::getActiveProject();
    }
    ~MainFrameFusionTest() override { setFusionDialogs(nullptr); }

    boost::filesystem::path autosaveDir() const { return dir.path() / "autosave"; }

    /// Answers every message (a format hint of the load, the file error).
    MessageAnswers messages;

    // Uses up its source: once written, the project is taken out of the registry, so the projects
    // built for a test do not disturb the counts of registered projects taken later.
    boost::filesystem::path writeProject(const std::string& name,
                                         const std::shared_ptr<Project>& source)
    {
        const auto path = dir.path() / name;
        EXPECT_TRUE(MainFrame::writeQ7ProjectFile(source, path));
        ProjectRegistry::remove(source);
        return path;
    }

    /// Merges `file` with the dialogs answering as given (the file dialog cancels without a
    /// file).
    FusionAnswers::Record merge(const boost::filesystem::path& file, int explanation = OK,
                                int identifier = OK, int differences = OK)
    {
        FusionAnswers::Record record;
        setFusionDialogs(
            std::make_unique<FusionAnswers>(record, explanation, identifier, differences));
        DialogAnswers answers;
        // With no file chosen the file dialog cancels, which is how a test stops the merge at that
        // step.
        if (!file.empty()) {
            answers.choose({file});
        }
        // Inside the main loop, where the autosave's completion arrives.
        wxTheApp->CallAfter([this] {
            wxCommandEvent command(wxEVT_MENU, 213);
            main->ProcessWindowEvent(command);
            // Waits within the loop until the autosave is over, so that its copy exists and its
            // snapshot is gone before the caller counts them. A merge stopped early starts no
            // autosave and passes at once.
            EXPECT_TRUE(waitFor([this] { return !main->isAutosaveRunning(); }));
            wxTheApp->ExitMainLoop();
        });
        wxTheApp->MainLoop();
        testsupport::waitForInputHandled();
        return record;
    }

    // Looks through the whole registry, so a source project or a snapshot that was not removed
    // shows up here.
    static size_t projectsOfType(ProjectType type)
    {
        // Held in a variable so that begin and end belong to the same list.
        const auto projects = ProjectRegistry::getProjects();
        return static_cast<size_t>(std::count_if(
            projects.begin(), projects.end(),
            [type](const std::shared_ptr<Project>& p) { return p->getProjectType() == type; }));
    }
    // Asks for the active project each time instead of using the fixture's pointer, so it counts
    // what the window has open.
    static size_t textCount()
    {
        return DocumentRegistry::getAllTexts(Project::getActiveProject()).size();
    }
    size_t autosaveCopies() const
    {
        return static_cast<size_t>(
            std::distance(boost::filesystem::directory_iterator(autosaveDir()),
                          boost::filesystem::directory_iterator()));
    }
};

}  // namespace

TEST_F(MainFrameFusionTest, StoppingAnywhereLeavesTheProjectAndTheRegistryUntouched)
{
    // The extra text makes a merge visible: if a stopped merge went on after all, the number of
    // texts would rise.
    auto changed = fusiontest::richProject();
    fusiontest::newText(changed, L"Interview 9", L"a new text");
    const auto file = writeProject("other.q7project", changed);
    struct Case {
        const char* stop;
        boost::filesystem::path file;
        int explanation, identifier, differences;
        int shownIdentifiers;
    };
    // The cases follow the order of the steps. Cancelling the explanation or the file dialog stops
    // before the identifier is asked for, hence 0; cancelling the identifier itself has shown it
    // once, hence 1.
    const Case cases[] = {
        {"explanation", file, CANCEL, OK, OK, 0},
        {"file dialog", {}, OK, OK, OK, 0},
        {"identifier", file, OK, CANCEL, OK, 1},
    };
    const size_t texts = textCount();
    const size_t projects = ProjectRegistry::getProjects().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        const auto record = merge(c.file, c.explanation, c.identifier, c.differences);
        EXPECT_EQ(record.explanations, 1);
        EXPECT_EQ(record.identifiers, c.shownIdentifiers);
        EXPECT_EQ(record.differences, 0);
        EXPECT_EQ(textCount(), texts);
        EXPECT_EQ(ProjectRegistry::getProjects().size(), projects);
        // Not even an empty step may be left behind for the user to undo.
        EXPECT_FALSE(CommandRegistry::canUndo(project));
        EXPECT_EQ(autosaveCopies(), 0u) << "no autosave copy before a confirmed merge";
    }
}

TEST_F(MainFrameFusionTest, TheDifferencesAppearWhenEitherTextsOrAIDialogsDiffer)
{
    auto texts = fusiontest::richProject();
    // The text keeps its name but no longer its content, so it meets "Interview 1" of the open
    // project and differs from it.
    DocumentCommand::createInsertTextCommand(DocumentRegistry::getText(texts, L"Interview 1"), 0,
                                             L"Changed ", {0})
        ->execute();
    auto dialogs = fusiontest::richProject();
    // Changes an AI dialog and leaves the texts equal, to show that a difference in dialogs alone
    // is enough.
    AIDialogRegistry::getAllItems(dialogs).front()->getDialogText()->appendParagraph(L"Me: thanks");
    struct Case {
        const char* differing;
        boost::filesystem::path file;
        size_t textDifferences, dialogDifferences;
    };
    const Case cases[] = {
        {"a text", writeProject("texts.q7project", texts), 1, 0},
        {"only an AI dialog", writeProject("dialogs.q7project", dialogs), 0, 1},
    };
    // Taken after the table is built, when both source projects have been written and removed
    // again.
    const size_t before = textCount();
    const size_t projects = ProjectRegistry::getProjects().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.differing);
        // Cancelling at the differences leaves the open project as it was, so the second case
        // starts from the same state as the first.
        const auto record = merge(c.file, OK, OK, CANCEL);
        EXPECT_EQ(record.differences, 1);
        EXPECT_EQ(record.textDifferences, c.textDifferences);
        EXPECT_EQ(record.dialogDifferences, c.dialogDifferences);
        EXPECT_EQ(textCount(), before) << "cancelled: nothing merged";
        EXPECT_EQ(ProjectRegistry::getProjects().size(), projects);
        EXPECT_EQ(autosaveCopies(), 0u);
    }
}

TEST_F(MainFrameFusionTest, AConfirmedMergeIsOneUndoStepAfterAnAutosaveCopy)
{
    auto other = fusiontest::richProject();
    fusiontest::newText(other, L"Interview 9", L"a new text");
    const auto file = writeProject("other.q7project", other);
    const size_t before = textCount();
    const auto record = merge(file);

    EXPECT_EQ(record.identifiers, 1);
    EXPECT_EQ(record.differences, 0) << "nothing differs, so no differences dialog";
    // Only "Interview 9" is new. The other texts meet their equals in the open project and are not
    // added a second time.
    EXPECT_EQ(textCount(), before + 1);
    // The merged AI dialogs bring their prompt projects; the source and the autosave's
    // snapshot go.
    EXPECT_EQ(projectsOfType(ProjectType::FUSION_SOURCE), 0u);
    EXPECT_EQ(projectsOfType(ProjectType::SNAPSHOT), 0u);
    // The copy is made only for a merge that goes ahead; the tests that stop or fail expect none.
    EXPECT_EQ(autosaveCopies(), 1u);
    // The merge has changed the project, and the crash guard's record must say so.
    EXPECT_EQ(CrashGuard::getInstance()->readMap()[CrashGuard::KEY_DIRTY_STATE],
              CrashGuard::VALUE_DIRTY);

    ASSERT_TRUE(CommandRegistry::canUndo(project));
    CommandRegistry::undo(project);
    EXPECT_EQ(textCount(), before);
    EXPECT_FALSE(CommandRegistry::canUndo(project)) << "the whole merge was one step";
}

namespace {

/// A project of one interview of `turns` paragraphs with a comment and its memo on every 13th.
std::shared_ptr<Project> commentedInterview(int turns)
{
    // The project is entered in the registry on creation; writeProject() takes it out again after
    // writing the file.
    auto made = ProjectRegistry::create();
    std::vector<std::wstring> lines;
    for (int t = 0; t < turns; ++t) {
        lines.push_back(L"Turn " + std::to_wstring(t) + L" tells of the night shift and its end.");
    }
    auto text = DocumentRegistry::createText(L"Interview", lines, made);
    DocumentRegistry::insert(text, -1, made, false);
    const std::vector<int>& starts = text->getParaStartsRef();
    // With 130 turns this gives t = 0, 13, ... 117, so ten comments, each with a memo named after
    // its turn, from "on 0" to "on 117".
    for (int t = 0; t < turns; t += 13) {
        // Starts 8 characters into its paragraph and is 12 long. Even the shortest line, that of a
        // one-digit turn, has 44 characters, so the comment stays within its paragraph.
        auto comment = std::make_shared<Comment>(text, Range(starts[t] + 8, 12),
                                                 std::vector<std::shared_ptr<Memo>>());
        auto memo = DocumentRegistry::createMemo(comment, L"on " + std::to_wstring(t), {0});
        DocumentRegistry::insert(memo, -1, made, false);
        // The memo is attached before the comment is registered, so the comment enters the
        // registry complete.
        comment->addMemo(memo);
        PassageRegistry::insert(comment, false);
    }
    return made;
}

/// The editor's chain: "T" and the range of each text block, "M" and the text of each memo.
std::wstring chainOf(const Editor* editor)
{
    std::wstring line;
    for (Block* b = editor->getFirstBlock(); b != nullptr; b = b->getNextBlock()) {
        const auto& document = b->getDocument();
        // A block without a document counts as text. The leading "|" separates the parts, so a
        // chain reads like "|T…|M:on 0|T…", and comparing two such strings compares the kind,
        // order and extent of all blocks at once.
        line += document && document->getDocType() == 2
                    ? L"|M:" + document->getContent()
                    : L"|T" + std::to_wstring(b->getStart()) + L"-" + std::to_wstring(b->getEnd());
    }
    return line;
}

}  // namespace

TEST_F(MainFrameFusionTest, AProjectMergedIntoItselfKeepsEveryMemoOfTheShownTextInItsPlace)
{
    // The open project's interview with its memos shown, merged with its own file: every
    // comment meets its copy, so the text view shows the same blocks after the merge, its undo
    // and its redo, and the editor's searches of its chain stay near each comment.
    const auto file = writeProject("interview.q7project", commentedInterview(130));
    main->loadProject(file);
    waitIdle();
    project = Project::getActiveProject();
    const auto text = DocumentRegistry::getAllTexts(project).front();
    TextViewArea* view = main->getTextViewArea();
    view->showText(text);
    Editor* editor = view->getEditor();
    // The memos must be in the chain before it is recorded, or the comparisons after the merge
    // would say nothing about them.
    editor->setShowMemos(true);
    waitIdle();
    const std::wstring before = chainOf(editor);
    // The closing "|" demands the whole name and a block after it. Finding the first and the last
    // memo makes sure that the comparisons below really cover them.
    ASSERT_NE(before.find(L"|M:on 0|"), std::wstring::npos) << before;
    ASSERT_NE(before.find(L"|M:on 117|"), std::wstring::npos) << before;

    // A running total, so only the difference across the merge counts.
    const std::uint64_t stepsBefore = Block::getSearchSteps();
    merge(file);
    EXPECT_EQ(textCount(), 1u) << "the interview met itself";
    EXPECT_EQ(chainOf(editor), before);
    // Ten comments; a walk of the chain of some 150 blocks for each would take thousands.
    EXPECT_LT(Block::getSearchSteps() - stepsBefore, 1000u);

    // The chain is compared after undo and redo too, since each of them can take blocks out and
    // put them back.
    CommandRegistry::undo(project);
    waitIdle();
    EXPECT_EQ(chainOf(editor), before);
    CommandRegistry::redo(project);
    waitIdle();
    EXPECT_EQ(chainOf(editor), before);
}

TEST_F(MainFrameFusionTest, AFileThatCannotBeReadShowsTheErrorAndLeavesNoSourceProject)
{
    // A tag that is never closed, so the XML cannot be parsed.
    const auto broken = dir.writeFile("broken.q7project", "<not a project");
    const size_t texts = textCount();
    const size_t projects = ProjectRegistry::getProjects().size();
    // Drops what came up while the fixture loaded its project; exactly one message is expected
    // from the merge.
    messages.messages.clear();
    const auto record = merge(broken);
    // The file is read before the identifier is asked for, so one that cannot be read never gets
    // that far.
    EXPECT_EQ(record.identifiers, 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages.front().Contains("broken.q7project"));
    EXPECT_EQ(status->getText(), text("PROJECT_LOAD_FAILED"));
    EXPECT_EQ(textCount(), texts);
    EXPECT_EQ(ProjectRegistry::getProjects().size(), projects);
    EXPECT_EQ(autosaveCopies(), 0u);
}

TEST_F(MainFrameFusionTest, AREFIArchiveMergesWhateverItsNameAndAnyOtherFileSaysWhyNot)
{
    // Holds just one text and nothing that could meet the open project's texts, so a merge adds
    // exactly one.
    const auto other = fusiontest::newProject();
    fusiontest::newText(other, L"Interview 9", L"a new text");
    const auto archive = dir.path() / "export.qdpx";
    ASSERT_TRUE(MainFrame::writeQdpxFile(other, archive));
    ProjectRegistry::remove(other);
    // Other programs name their REFI-QDA archives ".zip".
    boost::filesystem::copy_file(archive, dir.path() / "export.zip");
    struct Case {
        const char* name;
        bool merges;
    };
    const Case cases[] = {
        {"export.zip", true},
        {"export.qdpx", true},
        {"notes.txt", false},
    };
    dir.writeFile("notes.txt", "plain notes");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = textCount();
        // Compared with afterwards, because the cases share one project and only a change made by
        // this merge matters.
        const bool couldUndo = CommandRegistry::canUndo(project);
        messages.messages.clear();
        const auto record = merge(dir.path() / c.name);
        if (c.merges) {
            EXPECT_EQ(record.identifiers, 1);
            EXPECT_EQ(textCount(), before + 1);
            EXPECT_TRUE(CommandRegistry::canUndo(project));
            // Puts the project back for the next case. Both archives hold the same text, and the
            // second would otherwise meet the "Interview 9" merged from the first and add nothing.
            CommandRegistry::undo(project);
            EXPECT_EQ(textCount(), before);
        } else {
            EXPECT_EQ(record.identifiers, 0);
            EXPECT_EQ(textCount(), before);
            EXPECT_EQ(CommandRegistry::canUndo(project), couldUndo);
            ASSERT_EQ(messages.messages.size(), 1u) << "never silently nothing";
            EXPECT_TRUE(messages.messages.front().Contains(c.name)) << messages.messages.front();
            EXPECT_EQ(status->getText(), text("PROJECT_LOAD_FAILED"));
        }
        EXPECT_EQ(projectsOfType(ProjectType::FUSION_SOURCE), 0u);
    }
}

TEST_F(MainFrameFusionTest, TheReadersWarningsAreShownBeforeTheMergeAsOpeningShowsThem)
{
    // A REFI-QDA project document whose text holds one selection that reaches past its end and
    // one beyond it; a project file whose ranges lie outside and reach past their text.
    const std::string guid = "00000000-0000-4000-8000-0000000000";
    // Builds a selection with one coding that points to the code "01". The numbers 10 + n and 20 +
    // n keep the identifiers two digits long and distinct from each other, from the code and from
    // the text "02".
    const auto selection = [&guid](int n, int start, int end) {
        return "<PlainTextSelection guid=\"" + guid + std::to_string(10 + n) +
               "\" startPosition=\"" + std::to_string(start) + "\" endPosition=\"" +
               std::to_string(end) + "\"><Coding guid=\"" + guid + std::to_string(20 + n) +
               "\"><CodeRef targetGUID=\"" + guid + "01\"/></Coding></PlainTextSelection>";
    };
    // "a new text" has 10 characters. The selection from 6 to 40 begins inside and is shortened;
    // the one from 50 to 60 lies wholly beyond the end and is skipped. Each of the two warnings
    // therefore counts one.
    const auto refi = dir.writeFile(
        "other.qde",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project xmlns=\"urn:QDA-XML:project:1.0\" "
        "name=\"other\"><CodeBook><Codes><Code guid=\"" +
            guid +
            "01\" name=\"Topic\" isCodable=\"true\"/></Codes></CodeBook><Sources>"
            "<TextSource guid=\"" +
            guid + "02\" name=\"Interview 9\"><PlainTextContent>a new text</PlainTextContent>" +
            selection(0, 6, 40) + selection(1, 50, 60) + "</TextSource></Sources></Project>\n");
    const auto huge =
        dir.writeFile("huge.q7project", HostileReaderInputs::projectWithHugeRanges(20));
    struct Case {
        const char* name;
        boost::filesystem::path file;
        std::vector<wxString> warnings;
    };
    const Case cases[] = {
        {"REFI-QDA",
         refi,
         {wxString::Format(text("REFI_SELECTION_SKIPPED"), "1"),
          wxString::Format(text("REFI_SELECTION_SHORTENED"), "1")}},
        {"project file",
         huge,
         {wxString::Format(text("LOAD_WARNING_RANGES_DROPPED"), "2"),
          wxString::Format(text("LOAD_WARNING_RANGES_TRIMMED"), "21")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        // Cancels at the identifier: by then the warnings have been shown, and the project stays
        // unchanged for the next case.
        const auto record = merge(c.file, OK, CANCEL);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(record.identifiers, 1) << "the warnings come first, then the merge goes on";
        const wxString& shown = messages.messages.front();
        // The dialog's lines are joined by "|".
        EXPECT_EQ(shown.BeforeFirst('|'), text("FUSION_READ_WITH_WARNINGS").BeforeFirst('\n'));
        for (const wxString& warning : c.warnings) {
            EXPECT_NE(shown.Find(warning), wxNOT_FOUND)
                << warning.utf8_string() << " in " << shown.utf8_string();
        }
        // The source project that was read must go although the user cancelled after it was
        // loaded.
        EXPECT_EQ(projectsOfType(ProjectType::FUSION_SOURCE), 0u);
    }
}
