// The exports started from the main window, run through the real window with fake exporters:
// proposed names, dialog titles, the worker's result, the snapshot's lifetime and the reports.
#include "app/mainframe/OpeningTestSupport.h"

#include "app/mainframe/MainCommandIds.h"
#include "app/mainframe/MainFrameTestSupport.h"
#include "app/mainframe/SidePanelManagers.h"
#include "data/AIDialog.h"
#include "data/DocumentRegistry.h"
#include "data/Text.h"
#include "export/Exporters.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "support/ArchiveReading.h"
#include "utils/Definitions.h"

#include <boost/filesystem/operations.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace openingtest;
using testsupport::listArchive;
using testsupport::readBytes;

namespace {

/// What the fake exporters were told to do and what they saw.
struct ExportScript {
    // Makes the text and document fakes throw before they write anything; the Excel fake throws
    // only after it has handed over its errors and warnings.
    bool fail = false;
    // Read by the document fake alone, which then raises its warning flag without any warning
    // text.
    bool warn = false;
    // Handed to the Excel exporter one by one. Being a set, it passes them in sorted order
    // whatever order a test lists them in.
    std::set<std::string> errors;
    std::set<std::string> warnings;
    // Names of the exported texts in the order of export. A throwing export adds none, and nothing
    // but a test empties the list between two exports.
    std::vector<std::wstring> exportedTexts;
    // Sharing the pointer keeps the project alive after the window has taken it out of the
    // registry, so that a test can still ask for its type.
    std::shared_ptr<Project> summaryProject;
    // Empty until an Excel export has run, so a comparison with a kind also shows that the
    // exporter was really called.
    std::optional<ExcelExportType> excelKind;
    // Not owned; the tests only compare it with null.
    TableData* excelTable = nullptr;
    DocxTextOptions docxOptions;
};

// Writes the text's name as the whole content of the file, so that the bytes on disk tell which
// text went where. It keeps a reference to the script, which must therefore outlive every exporter
// made from it.
class FakeTextExporter : public TextExporter {
public:
    FakeTextExporter(ExportScript& script, std::string extension)
        : m_script(script), m_extension(std::move(extension))
    {
    }
    void doExport(const std::shared_ptr<Text>& text, const boost::filesystem::path& path) override
    {
        // Thrown before the stream below opens the path, because opening would truncate an
        // existing file. Whatever a failing export leaves at the target is thus the window's doing
        // and not the fake's.
        if (m_script.fail) {
            throw std::runtime_error("disk full");
        }
        m_script.exportedTexts.push_back(text->getName());
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete when the method returns.
        std::ofstream(path.string()) << wxString(text->getName()).utf8_string();
    }
    // The factory picks this, ".docx" or ".srt", and the tests find the file under the dialog's
    // answer plus the extension.
    std::string getDefaultExtension() const override { return m_extension; }

private:
    ExportScript& m_script;
    std::string m_extension;
};

class FakeDocumentExporter : public DocumentExporter {
public:
    explicit FakeDocumentExporter(ExportScript& script) : m_script(script) {}
    void doExport(const boost::filesystem::path& path) override
    {
        // Set before the throw, so with both switches on the exporter fails with its warning flag
        // already raised.
        if (m_script.warn) {
            setWithWarnings();
        }
        if (m_script.fail) {
            throw std::runtime_error("disk full");
        }
        std::ofstream(path.string()) << "document";
    }

private:
    ExportScript& m_script;
};

// Plays back the script's errors, warnings and failure. The base gets null for both its arguments,
// since the overridden export works from the script alone.
class FakeExcelExporter : public ExcelExporter {
public:
    explicit FakeExcelExporter(ExportScript& script)
        : ExcelExporter(nullptr, nullptr), m_script(script)
    {
    }
    // The path is ignored and no workbook is written; tests that use this fake look at the script,
    // the status and the messages instead.
    void doExport(const std::string&, ExcelExportType kind) override
    {
        m_script.excelKind = kind;
        for (const std::string& error : m_script.errors) {
            addError(error);
        }
        for (const std::string& warning : m_script.warnings) {
            addWarning(warning);
        }
        // Comes last, so that the kind, the errors and the warnings are already recorded when the
        // exception leaves.
        if (m_script.fail) {
            throw std::runtime_error("library failure");
        }
    }

private:
    ExportScript& m_script;
};

// Hands out a new fake for each export, all bound to the one script of the fixture, and notes the
// arguments the window passed. Installed with setExporters, it takes the place of the real
// exporters for the whole program until the fixture puts the previous ones back.
class FakeExporters : public Exporters {
public:
    explicit FakeExporters(ExportScript& script) : m_script(script) {}
    std::shared_ptr<TextExporter> createDocxTextExporter(const DocxTextOptions& options) override
    {
        m_script.docxOptions = options;
        return std::make_shared<FakeTextExporter>(m_script, ".docx");
    }
    std::shared_ptr<TextExporter> createSrtTextExporter(const SrtExportOptions&) override
    {
        return std::make_shared<FakeTextExporter>(m_script, ".srt");
    }
    // The kind of summary is dropped, so all summary commands get the same fake; what counts here
    // is which project the window passes.
    std::unique_ptr<DocumentExporter> createSummaryExporter(ProjectSummary,
                                                            std::shared_ptr<Project> p) override
    {
        m_script.summaryProject = p;
        return std::make_unique<FakeDocumentExporter>(m_script);
    }
    std::unique_ptr<ExcelExporter> createExcelExporter(std::shared_ptr<Project>,
                                                       TableData* table) override
    {
        m_script.excelTable = table;
        return std::make_unique<FakeExcelExporter>(m_script);
    }

private:
    ExportScript& m_script;
};

// Runs the real main window with two things replaced: the exporters, by fakes that follow
// `script`, and the file dialog, by a function that records the title and the proposed name and
// answers with `target` or a cancel. Both replacements are program-wide, so the destructor has to
// undo them.
class MainFrameExportsTest : public OpeningTest {
protected:
    MainFrameExportsTest()
    {
        controlstest::showAndActivate(main);
        main->finishStartup();
        // setExporters gives back the ones it replaces; the fixture owns them until its destructor
        // reinstalls them.
        m_previous = setExporters(std::make_unique<FakeExporters>(script));
        // Reads `answer` and `target` each time a dialog opens, so a test can change them between
        // two exports. It captures the fixture and must not stay installed beyond its life.
        m_previousRunner = Files::setDialogRunner([this](wxFileDialog& dialog) {
            titles.push_back(dialog.GetMessage());
            proposals.push_back(dialog.GetFilename());
            // Checked after the title and the proposal are recorded: a cancelled dialog counts as
            // shown, and tests can still look at what it offered.
            if (!answer) {
                return Files::DialogOutcome{wxID_CANCEL, {}, {}, 0};
            }
            // The chosen path carries no extension; adding it is left to the window, and written()
            // names the result.
            return Files::DialogOutcome{wxID_OK, wxArrayString(1, wxString(target.wstring())),
                                        wxString(dir.path().wstring()), 0};
        });
        TextManager* texts = MainFrame::getTextManager();
        // The second name holds ":" and "?", which Windows does not allow in file names; the
        // archive test expects "_" for each of them.
        for (const char* media : {"/media/Interview 1.mp3", "/media/Interview: 2?.mp3"}) {
            texts->newText(false, false, media)
                ->setContent(std::vector<std::wstring>{L"First answer.", L"Second answer."});
        }
        // The tests rely on the first text being "Interview 1", the one created first.
        interview = DocumentRegistry::getAllTexts(project).front();
        target = dir.path() / "export";
    }
    // Runs before the members and the base fixture go, so neither the dialog function, which
    // captures `this`, nor the fakes, which refer to `script`, outlive what they use.
    ~MainFrameExportsTest() override
    {
        Files::setDialogRunner(m_previousRunner);
        setExporters(std::move(m_previous));
    }

    /// The file the dialog's answer names once the chosen kind's extension is added.
    boost::filesystem::path written(const std::string& extension) const
    {
        return target.string() + extension;
    }

    // Sends the command as a button would, through the window's own event handling, and then lets
    // waiting events be handled, so that the status and the messages can be read right after it
    // returns.
    void command(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        main->ProcessWindowEvent(event);
        testsupport::waitForInputHandled();
    }

    ExportScript script;
    std::vector<wxString> titles;
    std::vector<wxString> proposals;
    // False makes the following file dialogs cancel.
    bool answer = true;
    boost::filesystem::path target;
    std::shared_ptr<Text> interview;
    // Collects the message boxes shown. It keeps adding to its list, so a test that counts
    // messages for one step clears the list first or counts on from the earlier ones.
    MessageAnswers messages;

private:
    std::unique_ptr<Exporters> m_previous;
    Files::DialogRunner m_previousRunner;
};

}  // namespace

TEST(MainFrameExportNames, TheProjectStemLeadsAndTheViewsAddTheTime)
{
    struct Case {
        const char* projectFile;
        const char* suggestion;
        bool timeStamped;
        const char* proposal;
    };
    // The parts are optional on both sides: the stem of the project file and " - " lead only when
    // there is a project file, and the time follows only when one is given.
    // "/data/study.q7project" with "Selection" and a time gives "study - Selection
    // 2024-03-05_1407".
    const Case cases[] = {
        {"", "Text Interview 1", false, "Text Interview 1"},
        {"/data/study.q7project", "Text Interview 1", false, "study - Text Interview 1"},
        {"/data/study.q7project", "Selection", true, "study - Selection 2024-03-05_1407"},
        {"", "Summary", true, "Summary 2024-03-05_1407"},
    };
    // The 42 seconds are there to be dropped: 14:07:42 must appear as "1407".
    const wxDateTime time(5, wxDateTime::Mar, 2024, 14, 7, 42);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposal);
        const auto stamp = c.timeStamped ? std::optional<wxDateTime>(time) : std::nullopt;
        EXPECT_EQ(MainFrame::proposeExportName(c.projectFile, c.suggestion, stamp),
                  wxString(c.proposal));
    }
}

TEST(MainFrameExportResult, TheMessageListsErrorsOrWarningsInByteOrder)
{
    // Has to come before the cases, which read their expected messages from the language
    // preferences while the table is built.
    mainframetest::usePreferencesAndTexts();
    const auto text = [](const char* key) { return languagePrefs->GetPref(key); };
    struct Case {
        const char* name;
        bool failed;
        bool withWarning;
        std::set<std::string> errors;
        std::set<std::string> warnings;
        wxString message;
    };
    // The order of precedence: a failed export gives the bare error text even with a warning "w"
    // at hand; listed errors count as failure although `failed` is false, and again push out the
    // warnings; then come listed warnings, each after a line break; then the warning flag alone,
    // with a general text. The empty result means there is nothing to report. Byte order puts "Ä
    // error" last, since the UTF-8 bytes of "Ä" are greater than those of any ASCII letter.
    const Case cases[] = {
        {"failed", true, true, {}, {"w"}, text("SAVE_FILE_ERROR")},
        {"errors",
         false,
         false,
         {"b error", "a error", "Ä error"},
         {"w"},
         text("SAVE_FILE_ERROR") + "\na error\nb error\n" + wxString::FromUTF8("Ä error")},
        {"warnings", false, true, {}, {"z", "y"}, "\ny\nz"},
        {"warning flag", false, true, {}, {}, text("EXPORT_FINISHED_WITH_WARNING")},
        {"clean", false, false, {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainFrame::exportResultMessage(c.failed, c.withWarning, c.errors, c.warnings),
                  c.message);
    }
}

TEST_F(MainFrameExportsTest, ATextIsExportedLiveWithTheProposedNameAndTheResultReported)
{
    // Without this the options handed to the exporter could carry a timestamp style, and the check
    // for TIMESTAMP_NONE below depends on the preference.
    mainPrefs->ChangePref(PREFID_EXPORT_WITH_TIMESTAMPS, false);
    command(MainCommandId::EXPORT_TEXT);  // no text clicked yet: nothing happens
    EXPECT_TRUE(titles.empty());

    // Called directly with the text, because the command needs a text clicked before, as the step
    // above shows.
    main->exportText(interview);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles.back(), text("EXPORT_TEXT"));
    EXPECT_EQ(proposals.back(), text("TEXT") + " Interview 1");
    // The fake writes the name of the text it was given, so these bytes show that the chosen text
    // reached the exporter.
    EXPECT_EQ(readBytes(written(".docx")), "Interview 1");
    EXPECT_EQ(script.docxOptions.timestampStyle, TIMESTAMP_NONE);
    EXPECT_EQ(status->getText(), text("EXPORT_FINISHED"));
    EXPECT_TRUE(messages.messages.empty());

    // Only the path matters for the proposal, which now starts with "study - "; the file itself is
    // not created here.
    main->setCurProjectFile(wxString((dir.path() / "study.q7project").wstring()));
    main->exportTextAsSrt(interview);
    EXPECT_EQ(titles.back(), text("EXPORT_TEXT_SRT_TITLE"));
    EXPECT_EQ(proposals.back(), "study - " + text("TEXT") + " Interview 1");
}

TEST_F(MainFrameExportsTest, AThrowingExporterIsReportedAndLeavesTheTargetAsItWas)
{
    script.fail = true;
    // Taken before any export. A snapshot adds a project to the registry, so the same count
    // afterwards means that it was removed although the exporter threw.
    const size_t projects = ProjectRegistry::getProjects().size();
    struct Case {
        const char* name;
        const char* extension;
        std::function<void()> run;
    };
    // One case for each way into an export: a single text, the archive of all texts, a summary and
    // the table. Each has its own extension and so its own target file.
    const Case cases[] = {
        {"single text", ".docx", [this] { main->exportText(interview); }},
        {"all texts", ".zip", [this] { main->exportAllTexts(); }},
        {"summary", ".docx", [this] { command(MainCommandId::EXPORT_CASE_SUMMARIES); }},
        {"table", ".xlsx", [this] { main->exportTable(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a file at the target first: only then can the test see that a failed export neither
        // truncates, replaces nor deletes what the user had there.
        std::ofstream(written(c.extension).string()) << "old";
        messages.messages.clear();
        c.run();
        // The cases that call the window directly have not waited for pending events yet, unlike
        // those that go through command().
        testsupport::waitForInputHandled();
        EXPECT_EQ(status->getText(), text("SAVE_FILE_FAILED_STATUS"));
        ASSERT_EQ(messages.messages.size(), 1u);
        // The user gets the general error text alone; the exception's own words, "disk full" or
        // "library failure", do not appear.
        EXPECT_EQ(messages.messages.front(), text("SAVE_FILE_ERROR"));
        EXPECT_EQ(readBytes(written(c.extension)), "old");
        EXPECT_EQ(ProjectRegistry::getProjects().size(), projects) << "no snapshot left";
    }
}

TEST_F(MainFrameExportsTest, AllTextsGoIntoOneZipFromASnapshotAndSuccessIsSilent)
{
    const size_t projects = ProjectRegistry::getProjects().size();
    // Compared afterwards: unlike the export of a single text, a successful archive does not touch
    // the status line.
    const wxString statusBefore = status->getText();
    command(MainCommandId::EXPORT_ALL_TEXTS);
    EXPECT_EQ(titles.back(), text("EXPORT_ALL_TEXTS_TITLE"));
    EXPECT_EQ(proposals.back(), text("ALL_TEXTS"));
    // Entries are numbered from 1 in the order of the texts, which keeps equal names apart, and
    // the characters ":" and "?" of the second name have become "_".
    EXPECT_EQ(listArchive(written(".zip")), "1 - Interview 1.docx 8\n2 - Interview_ 2_.docx 8\n");
    EXPECT_EQ(ProjectRegistry::getProjects().size(), projects);
    EXPECT_EQ(status->getText(), statusBefore);
    EXPECT_TRUE(messages.messages.empty());

    // From here on the file dialog cancels. The names left by the first export have to go, or the
    // check for an empty list would find them.
    answer = false;
    script.exportedTexts.clear();
    command(MainCommandId::EXPORT_ALL_TEXTS_SRT);
    EXPECT_EQ(titles.back(), text("EXPORT_TEXT_SRT_TITLE"));
    EXPECT_TRUE(script.exportedTexts.empty()) << "cancelled";
    EXPECT_EQ(ProjectRegistry::getProjects().size(), projects);
}

TEST_F(MainFrameExportsTest, SummariesReadASnapshotThatIsRemovedAfterwards)
{
    const size_t projects = ProjectRegistry::getProjects().size();
    // The exporter raises only its flag and lists nothing, so the general warning text is
    // expected.
    script.warn = true;
    command(MainCommandId::EXPORT_THEMATIC_SUMMARIES);
    ASSERT_TRUE(script.summaryProject);
    // The exporter must work on a copy and not on the open project. The script's shared pointer
    // keeps that copy readable although the registry, as the count below shows, no longer has it.
    EXPECT_NE(script.summaryProject, project);
    EXPECT_EQ(script.summaryProject->getProjectType(), ProjectType::SNAPSHOT);
    EXPECT_EQ(ProjectRegistry::getProjects().size(), projects);
    EXPECT_EQ(titles.back(), text("EXPORT_THEMATIC_SUMMARIES_TITLE"));
    EXPECT_EQ(proposals.back(), text("EXPORT_THEMATIC_SUMMARIES_TITLE"));
    // A warning does not make the export a failure: the status says finished, and the warning
    // comes in a message box besides.
    EXPECT_EQ(status->getText(), text("EXPORT_FINISHED"));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages.front(), text("EXPORT_FINISHED_WITH_WARNING"));

    answer = false;
    command(MainCommandId::EXPORT_GROUP_COMMENTS);
    EXPECT_EQ(ProjectRegistry::getProjects().size(), projects) << "removed when cancelled too";
}

TEST_F(MainFrameExportsTest, TheTableExportReportsTheExportersErrorsAndWarnings)
{
    // Listed in reverse on purpose: the set sorts them, so "first warning" leads the message,
    // where "|" joins the lines.
    script.warnings = {"second warning", "first warning"};
    command(MainCommandId::EXPORT_TABLE);
    EXPECT_EQ(titles.back(), text("EXPORT_TABLE_TITLE"));
    EXPECT_EQ(proposals.back(), text("EXPORT_TABLE_TITLE"));
    EXPECT_EQ(script.excelKind, ExcelExportType::ALL_CODES_ALL_TEXTS);
    EXPECT_EQ(script.excelTable, nullptr);
    const ViewArea* tableView = main->getViewPanelArea()->findView(VIEW_ID_TABLE);
    ASSERT_NE(tableView, nullptr);
    EXPECT_FALSE(tableView->isContentMade())
        << "the workbook of all codes by all texts makes no table view for a table it never reads";
    EXPECT_EQ(status->getText(), text("EXPORT_FINISHED"));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages.back(), "first warning|second warning");

    // The warnings of the first step are still in the script. The expected message holds the error
    // only, so errors push the warnings out, and they mean failure although nothing is thrown.
    script.errors = {"EXCEL_INVALID_TABLE text"};
    main->exportTable(true);
    testsupport::waitForInputHandled();
    EXPECT_EQ(script.excelKind, ExcelExportType::CURRENT_VIEW);
    EXPECT_TRUE(script.excelTable) << "the table view's shown calculation";
    EXPECT_EQ(status->getText(), text("SAVE_FILE_FAILED_STATUS"));
    // The list was not cleared, so the second export brings it to two.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages.back(), text("SAVE_FILE_ERROR") + "|EXCEL_INVALID_TABLE text");
}

TEST_F(MainFrameExportsTest, TheCurrentViewOfTheTableViewIsTheTableExport)
{
    ViewSelector* selector = main->getViewSelector();
    selector->setEnabledViews({VIEW_ID_TEXT, VIEW_ID_TABLE});
    selector->setSelectedView(VIEW_ID_TABLE);
    // Makes sure that the selection took effect; otherwise the command would export some other
    // view and the checks below would say nothing about the table.
    ASSERT_NE(selector->getSelectedView(), nullptr);
    ASSERT_EQ(selector->getSelectedView()->getViewId(), VIEW_ID_TABLE);
    command(MainCommandId::EXPORT_CURRENT_VIEW);
    EXPECT_EQ(titles.back(), text("EXPORT_TABLE_TITLE"));
    EXPECT_EQ(script.excelKind, ExcelExportType::CURRENT_VIEW);

    // The text view without a shown text offers nothing.
    titles.clear();
    selector->setSelectedView(VIEW_ID_TEXT);
    command(MainCommandId::EXPORT_CURRENT_VIEW);
    EXPECT_TRUE(titles.empty());
}

TEST_F(MainFrameExportsTest, TheCurrentViewOfTheSelectiveViewIsItsWordDocument)
{
    ViewSelector* selector = main->getViewSelector();
    selector->setEnabledViews({VIEW_ID_TEXT, VIEW_ID_SELECTIVE});
    selector->setSelectedView(VIEW_ID_SELECTIVE);
    ASSERT_NE(selector->getSelectedView(), nullptr);
    ASSERT_EQ(selector->getSelectedView()->getViewId(), VIEW_ID_SELECTIVE);
    command(MainCommandId::EXPORT_CURRENT_VIEW);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), text("EXPORT_SELECTION_VIEW"));
    // Nothing before this command writes to the target, so the file can only come from it.
    EXPECT_TRUE(boost::filesystem::exists(written(".docx")));
    EXPECT_EQ(status->getText(), text("EXPORT_FINISHED"));
}

TEST_F(MainFrameExportsTest, TheInstalledExportersWriteWordDocumentsSubtitlesArchivesAndWorkbooks)
{
    setExporters(nullptr);  // the program's own; the fixture puts the previous ones back
    // Puts a numbering run in front of each paragraph; the document check below looks for "1." and
    // a tab right before the first answer.
    mainPrefs->ChangePref(PREFID_EXPORT_WITH_PARAGRAPH_NUMBERS, true);
    main->exportText(interview);
    EXPECT_EQ(status->getText(), text("EXPORT_FINISHED"));
    // A Word document is a ZIP archive. Python's zipfile reads the main part, so the check does
    // not depend on the program's own archive code.
    const std::string document = testsupport::pythonOutput(
        "import sys, zipfile\n"
        "print(zipfile.ZipFile(sys.argv[1]).read(\"word/document.xml\").decode())",
        written(".docx"));
    EXPECT_NE(document.find("<w:t xml:space=\"preserve\">1.\t</w:t></w:r>"
                            "<w:r><w:t xml:space=\"preserve\">First answer.</w:t>"),
              std::string::npos)
        << document;

    main->exportTextAsSrt(interview);
    // The file starts with the three bytes of the UTF-8 byte order mark, then the cue number "1"
    // and CR LF, six bytes in all. The literal is split because a "1" directly after \xBF would be
    // read as part of the hex escape.
    EXPECT_EQ(readBytes(written(".srt")).substr(0, 6), "\xEF\xBB\xBF"
                                                       "1\r\n");

    command(MainCommandId::EXPORT_ALL_TEXTS_SRT);
    const std::string entries = listArchive(written(".zip"));
    // Position 0 asks for the entry at the very start of the listing, not just somewhere in it.
    EXPECT_EQ(entries.find("1 - Interview 1.srt 8\n"), 0u) << entries;

    command(MainCommandId::EXPORT_TABLE);
    EXPECT_EQ(status->getText(), text("EXPORT_FINISHED"));
    const std::string workbook = testsupport::pythonOutput(
        "import sys, zipfile\n"
        "print(zipfile.ZipFile(sys.argv[1]).read(\"xl/workbook.xml\").decode())",
        written(".xlsx"));
    // The sheet names are translated texts, so they are looked up by key and not written out here.
    EXPECT_NE(workbook.find("name=\"" + text("EXCEL_DIST_SHEET").utf8_string() + "\""),
              std::string::npos)
        << workbook;
    EXPECT_NE(workbook.find("name=\"" + text("EXCEL_CODING_SHEET").utf8_string() + "\""),
              std::string::npos);

    // The summaries of the project, each opening with its title heading.
    const std::pair<int, const char*> summaries[] = {
        {MainCommandId::EXPORT_THEMATIC_SUMMARIES, "CODESYSTEM"},
        {MainCommandId::EXPORT_CASE_SUMMARIES, "EXPORT_CASE_SUMMARIES_TITLE"},
        {MainCommandId::EXPORT_GROUP_COMMENTS, "EXPORT_GROUP_COMMENTS_TITLE"}};
    for (const auto& [id, heading] : summaries) {
        SCOPED_TRACE(heading);
        // Every summary goes to the same path. Without removing the file, the document of the
        // previous round could pass for this one.
        boost::filesystem::remove(written(".docx"));
        command(id);
        EXPECT_EQ(status->getText(), text("EXPORT_FINISHED"));
        const std::string body = testsupport::pythonOutput(
            "import sys, zipfile\n"
            "print(zipfile.ZipFile(sys.argv[1]).read(\"word/document.xml\").decode())",
            written(".docx"));
        EXPECT_NE(body.find("<w:pStyle w:val=\"q7berschrift1\"/></w:pPr><w:r><w:t "
                            "xml:space=\"preserve\">" +
                            text(heading).utf8_string()),
                  std::string::npos)
            << body;
    }
    // Without AI content there is nothing to document: the user is told so, and no file is
    // asked for or written.
    boost::filesystem::remove(written(".docx"));
    // The list has grown with each export above, so the check for no further dialog needs the
    // count from before the command.
    const std::size_t fileDialogs = titles.size();
    command(MainCommandId::EXPORT_AI_DOCUMENTATION);
    EXPECT_TRUE(controlstest::waitFor([this] { return !messages.messages.empty(); }, 5000));
    // Compares the whole list, which nothing has cleared so far: the message must be the only one,
    // and so none of the exports above may have shown a box either.
    EXPECT_EQ(messages.messages, std::vector<wxString>{text("EXPORT_AI_DOCUMENTATION_NOTHING")});
    EXPECT_EQ(titles.size(), fileDialogs) << "no file dialog";
    EXPECT_FALSE(boost::filesystem::exists(written(".docx")));

    // A dialogue is AI content: its documentation is written without a word.
    messages.messages.clear();
    AIDialogRegistry::create(L"Dialogue", project, -1, false);
    command(MainCommandId::EXPORT_AI_DOCUMENTATION);
    // The file was removed before the first attempt, so its presence shows that this second
    // command wrote it.
    EXPECT_TRUE(boost::filesystem::exists(written(".docx")));
    EXPECT_TRUE(messages.messages.empty());
}
