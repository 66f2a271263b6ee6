// The exports started from the main window: a proposed name, the save dialog, the exporter run
// on one worker thread that the window waits for, and the result in the status line and a
// message.
#include "app/mainframe/MainFrame.h"

#include "app/mainframe/ExportWorker.h"
#include "app/mainframe/MainTexts.h"
#include "app/mainframe/ProjectSnapshot.h"
#include "app/mainframe/SidePanelManagers.h"
#include "commands/Fusion/ProjectMapping.h"
#include "data/AIDialog.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "export/DocxAIDocumentationExporter.h"
#include "export/Exporters.h"
#include "files/FileDescriptor.h"
#include "files/FileDialogResult.h"
#include "files/FileKinds.h"
#include "files/FileUtils.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/filedialogs/FileDialogCustomizeHook.h"
#include "gui/filedialogs/Files.h"
#include "gui/frame/StatusController.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewDocxExportable.h"
#include "gui/views/ViewSelector.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"

#include <wx/log.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

/// Removes a snapshot project when the export leaves, on every path; its memory is freed aside,
/// as freeing the copy of a long transcript would pause the window as long as making it did. The
/// mapping goes first, while the copy's items are still held: it holds items of the live project
/// and stays on the main thread, and once the copy's items were freed aside it would free here
/// those it alone still held.
class SnapshotGuard {
public:
    explicit SnapshotGuard(ProjectSnapshot snapshot) : m_snapshot(std::move(snapshot)) {}
    ~SnapshotGuard()
    {
        m_snapshot.mapping.reset();
        releaseProjectAside(std::move(m_snapshot.project));
    }
    SnapshotGuard(const SnapshotGuard&) = delete;
    SnapshotGuard& operator=(const SnapshotGuard&) = delete;
    const ProjectSnapshot& get() const { return m_snapshot; }

private:
    ProjectSnapshot m_snapshot;
};

/// How long the window may wait between two answers while the copy an export reads is made:
/// the copy's steps that store many items in one go (the passages of a long transcript) come on
/// top of the period, and a shorter one keeps the sum short.
constexpr std::chrono::milliseconds COPY_PERIOD{25};

/// The copy an export writes from, taken in steps between which the window paints; null when a
/// quit came meanwhile: the quit lets the copy be made, and the export does not begin.
std::unique_ptr<SnapshotGuard> copyBetweenPaints(const std::function<ProjectSnapshot()>& take)
{
    std::unique_ptr<SnapshotGuard> snapshot;
    bool quitAsked = false;
    {
        LongWork copying(wxString(), LongWork::OnQuit::FINISH);
        copying.setPeriod(COPY_PERIOD);
        snapshot = std::make_unique<SnapshotGuard>(take());
        quitAsked = copying.isQuitAsked();
    }
    if (quitAsked) {
        snapshot.reset();
    }
    return snapshot;
}

bool pref(const wxString& key)
{
    return mainPrefs != nullptr && mainPrefs->GetPrefBool(key);
}

int prefInt(const wxString& key, int fallback)
{
    return mainPrefs != nullptr ? mainPrefs->GetPrefInt(key) : fallback;
}

/// The text exporter with the options the preferences hold now (the dialog's hook has just
/// stored the user's choice).
std::shared_ptr<TextExporter> makeTextExporter(bool asSrt)
{
    if (asSrt) {
        SrtExportOptions options;
        options.withPersonLabels = pref(PREFID_SRT_EXPORT_WITH_PERSON_LABELS);
        options.splitLongParagraphs = pref(PREFID_SRT_EXPORT_SPLIT_LONG_PARAGRAPHS);
        options.maxCueChars = prefInt(PREFID_SRT_EXPORT_MAX_CUE_CHARS, 80);
        options.maxCueDurationMillis =
            1000L * prefInt(PREFID_SRT_EXPORT_MAX_CUE_DURATION_SECONDS, 6);
        return getExporters().createSrtTextExporter(options);
    }
    DocxTextOptions options;
    options.timestampStyle =
        pref(PREFID_EXPORT_WITH_TIMESTAMPS) ? TIMESTAMP_FORMATTED : TIMESTAMP_NONE;
    options.withParaNumbers = pref(PREFID_EXPORT_WITH_PARAGRAPH_NUMBERS);
    return getExporters().createDocxTextExporter(options);
}

std::optional<std::unique_ptr<FileDialogCustomizeHook>> optionsHook(bool asSrt)
{
    if (asSrt) {
        return std::make_unique<SrtExportOptionsHook>();
    }
    return std::make_unique<ExportOptionsHook>();
}

bool textExporterAvailable(bool asSrt)
{
    const bool available = asSrt ? getExporters().createSrtTextExporter({}) != nullptr
                                 : getExporters().createDocxTextExporter({}) != nullptr;
    if (!available) {
        wxLogMessage("No %s text exporter is installed", asSrt ? "SRT" : "Word");
    }
    return available;
}

}  // namespace

wxString MainFrame::proposeExportName(const wxString& projectFile, const wxString& suggestion,
                                      const std::optional<wxDateTime>& time)
{
    wxString proposal = FileKinds::buildProjectFileNameProposal(projectFile, suggestion);
    if (time) {
        proposal += " " + time->Format("%Y-%m-%d_%H%M");
    }
    return proposal;
}

MainFrame::AutosaveClock MainFrame::setExportClock(AutosaveClock clock)
{
    return std::exchange(m_exportClock, std::move(clock));
}

wxString MainFrame::exportResultMessage(bool failed, bool withWarning,
                                        const std::set<std::string>& errors,
                                        const std::set<std::string>& warnings)
{
    if (failed || !errors.empty()) {
        wxString message = mainText("SAVE_FILE_ERROR");
        for (const std::string& error : errors) {
            message += "\n" + wxString::FromUTF8(error);
        }
        return message;
    }
    wxString message;
    for (const std::string& warning : warnings) {
        message += "\n" + wxString::FromUTF8(warning);
    }
    if (message.empty() && withWarning) {
        message = mainText("EXPORT_FINISHED_WITH_WARNING");
    }
    return message;
}

void MainFrame::showExportResult(bool failed, bool withWarning, const std::set<std::string>& errors,
                                 const std::set<std::string>& warnings)
{
    if (failed || !errors.empty()) {
        StatusController::getInstance()->setErrorText(mainText("SAVE_FILE_FAILED_STATUS"));
    } else {
        StatusController::getInstance()->setStatusText(mainText("EXPORT_FINISHED"));
    }
    const wxString message = exportResultMessage(failed, withWarning, errors, warnings);
    if (!message.empty()) {
        MessageDlg::notify(this, message, wxString());
    }
}

void MainFrame::exportDocument(const wxString& titleKey, const wxString& proposal,
                               const std::function<std::unique_ptr<DocumentExporter>()>& make)
{
    const FileDialogResult chosen =
        Files::choseSavePath(this, mainText(titleKey), proposal, {DOCX});
    if (!chosen.hasOnePath()) {
        return;
    }
    const boost::filesystem::path path = chosen.getFirstPath();
    bool withWarnings = false;
    bool ok = false;
    try {
        ok = FileUtils::tryAndCatchFileOperation(path, [&] {
            std::unique_ptr<DocumentExporter> exporter = make();
            if (!exporter) {
                throw std::runtime_error("Nothing to export");
            }
            runOnWorker([&] {
                // What the export read and built (a long text's tokens) is freed here too, not
                // in a pause of the window afterwards.
                const std::unique_ptr<DocumentExporter> done = std::move(exporter);
                done->doExport(path);
                withWarnings = done->withWarnings();
            });
            return true;
        });
    } catch (const WorkStopped&) {
        // A quit ended the export: nothing was written, and the program ends.
        return;
    }
    showExportResult(!ok, withWarnings, {}, {});
}

void MainFrame::exportText(const std::shared_ptr<Text>& text)
{
    exportSingleText(text, false);
}

void MainFrame::exportTextAsSrt(const std::shared_ptr<Text>& text)
{
    exportSingleText(text, true);
}

void MainFrame::exportSingleText(const std::shared_ptr<Text>& text, bool asSrt)
{
    if (!text || !textExporterAvailable(asSrt)) {
        return;
    }
    const wxString proposal =
        proposeExportName(m_curProjectFile, mainText("TEXT") + " " + wxString(text->getName()));
    const FileDialogResult chosen =
        Files::choseSavePath(this, mainText(asSrt ? "EXPORT_TEXT_SRT_TITLE" : "EXPORT_TEXT"),
                             proposal, {asSrt ? SRT : DOCX}, optionsHook(asSrt));
    if (!chosen.hasOnePath()) {
        return;
    }
    const boost::filesystem::path path = chosen.getFirstPath();
    const std::shared_ptr<TextExporter> exporter = makeTextExporter(asSrt);
    bool ok = false;
    try {
        ok = FileUtils::tryAndCatchFileOperation(path, [&] {
            if (!exporter) {
                throw std::runtime_error("No text exporter");
            }
            // The worker reads the live text while the main thread, which owns it, only paints.
            runOnWorker([&] { exporter->doExport(text, path); });
            return true;
        });
    } catch (const WorkStopped&) {
        return;
    }
    showExportResult(!ok, false, {}, {});
}

void MainFrame::exportAllTexts()
{
    exportTextsAsZip(false);
}

void MainFrame::exportAllTextsAsSrt()
{
    exportTextsAsZip(true);
}

void MainFrame::exportTextsAsZip(bool asSrt)
{
    if (!textExporterAvailable(asSrt)) {
        return;
    }
    const wxString suggestion = mainText(asSrt ? "EXPORT_TEXT_SRT_TITLE" : "ALL_TEXTS");
    const FileDialogResult chosen = Files::choseSavePath(
        this, mainText(asSrt ? "EXPORT_TEXT_SRT_TITLE" : "EXPORT_ALL_TEXTS_TITLE"),
        proposeExportName(m_curProjectFile, suggestion), {asSrt ? ZIP_SRT : ZIP_DOCX},
        optionsHook(asSrt));
    if (!chosen.hasOnePath()) {
        return;
    }
    const boost::filesystem::path path = chosen.getFirstPath();
    try {
        const std::shared_ptr<TextExporter> textExporter = makeTextExporter(asSrt);
        const std::unique_ptr<SnapshotGuard> snapshot =
            copyBetweenPaints([this] { return createProjectSnapshotForExport(); });
        if (!snapshot) {
            return;
        }
        AllTextsExporter exporter(textExporter, snapshot->get().project);
        runOnWorker([&] { exporter.doExport(path); });
    } catch (const WorkStopped&) {
        // A quit ended the export: nothing was written.
    } catch (const std::exception& e) {
        // A success stays silent; a failure is told like every other export's.
        wxLogError("Error writing file \"%s\": %s", wxString(path.wstring()), e.what());
        showExportResult(true, false, {}, {});
    }
}

void MainFrame::exportAIDialog(const std::shared_ptr<AIDialog>& dialog)
{
    if (!dialog) {
        return;
    }
    try {
        exportAIDialogOfSnapshot(dialog);
    } catch (const std::exception& e) {
        wxLogError("The AI dialogue export failed: %s", e.what());
        showExportResult(true, false, {}, {});
    }
}

void MainFrame::exportAIDialogOfSnapshot(const std::shared_ptr<AIDialog>& dialog)
{
    const SnapshotGuard snapshot(createProjectSnapshotForExport());
    const std::shared_ptr<AIDialog> copy =
        snapshot.get().mapping ? snapshot.get().mapping->getMapping(dialog) : nullptr;
    if (!copy) {
        return;
    }
    std::unique_ptr<DocumentExporter> exporter =
        getExporters().createAIDialogExporter(snapshot.get().project, copy);
    if (!exporter) {
        wxLogMessage("No AI documentation exporter is installed");
        return;
    }
    exportDocument("EXPORT_AI_DOCUMENTATION_TITLE",
                   proposeExportName(m_curProjectFile,
                                     mainText("AI_DIALOG") + " " + wxString(copy->getName())),
                   [&exporter] { return std::move(exporter); });
}

void MainFrame::exportSummary(ProjectSummary summary, const std::shared_ptr<Project>& project)
{
    if (summary == ProjectSummary::AI_DOCUMENTATION &&
        !DocxAIDocumentationExporter::hasAIContent(project)) {
        // An empty document would only look like a failed export.
        MessageDlg::notify(this, mainText("EXPORT_AI_DOCUMENTATION_NOTHING"), wxString());
        return;
    }
    std::unique_ptr<DocumentExporter> exporter =
        getExporters().createSummaryExporter(summary, project);
    if (!exporter) {
        wxLogMessage("No exporter is installed for this summary");
        return;
    }
    const char* key = "EXPORT_AI_DOCUMENTATION_TITLE";
    switch (summary) {
    case ProjectSummary::THEMATIC_SUMMARIES:
        key = "EXPORT_THEMATIC_SUMMARIES_TITLE";
        break;
    case ProjectSummary::CASE_SUMMARIES:
        key = "EXPORT_CASE_SUMMARIES_TITLE";
        break;
    case ProjectSummary::GROUP_COMMENTS:
        key = "EXPORT_GROUP_COMMENTS_TITLE";
        break;
    case ProjectSummary::AI_DOCUMENTATION:
        break;
    }
    exportDocument(key, proposeExportName(m_curProjectFile, mainText(key)),
                   [&exporter] { return std::move(exporter); });
}

void MainFrame::exportCodesAndQuotes(const std::shared_ptr<Project>& project)
{
    exportSummary(ProjectSummary::THEMATIC_SUMMARIES, project);
}

void MainFrame::exportCaseSummaries(const std::shared_ptr<Project>& project)
{
    exportSummary(ProjectSummary::CASE_SUMMARIES, project);
}

void MainFrame::exportGroupComments(const std::shared_ptr<Project>& project)
{
    exportSummary(ProjectSummary::GROUP_COMMENTS, project);
}

void MainFrame::exportAIDocumentation(const std::shared_ptr<Project>& project)
{
    exportSummary(ProjectSummary::AI_DOCUMENTATION, project);
}

void MainFrame::exportSummaryOfSnapshot(ProjectSummary summary)
{
    try {
        // A quit while the copy is made asks for no file.
        const std::unique_ptr<SnapshotGuard> snapshot =
            copyBetweenPaints([this] { return createProjectSnapshotForExport(); });
        if (!snapshot) {
            return;
        }
        exportSummary(summary, snapshot->get().project);
    } catch (const std::exception& e) {
        // A copy that could not be made is told like a failed export, never left to the loop.
        wxLogError("The summary export failed: %s", e.what());
        showExportResult(true, false, {}, {});
    }
}

void MainFrame::exportView()
{
    ViewArea* view = getViewSelector() != nullptr ? getViewSelector()->getSelectedView() : nullptr;
    if (view == nullptr) {
        return;
    }
    const int id = view->getViewId();
    if (id == VIEW_ID_TABLE) {
        exportTable(true);
        return;
    }
    auto* exportable = dynamic_cast<ViewDocxExportable*>(view);
    if (exportable == nullptr) {
        wxLogMessage("The view %d has no export", id);
        return;
    }
    // The selective, summary and search views stamp the name with the time; the text and AI
    // dialog views carry the shown item's name and export nothing without one.
    struct Kind {
        int viewId;
        const char* titleKey;
        const char* suggestionKey;
        bool timeStamped;
    };
    static const Kind kinds[] = {
        {VIEW_ID_SELECTIVE, "EXPORT_SELECTION_VIEW", "SELECTION", true},
        {VIEW_ID_TEXT, "EXPORT_TEXT_VIEW", "TEXT", false},
        {VIEW_ID_SUMMARY, "EXPORT_SUMMARY_VIEW", "SUMMARY", true},
        {VIEW_ID_SEARCH, "EXPORT_SEARCH_VIEW", "SEARCH_IN_VIEW", true},
        {VIEW_ID_AI_DIALOG, "EXPORT_AI_DIALOG_VIEW", "AI_DIALOG", false},
    };
    for (const Kind& kind : kinds) {
        if (kind.viewId != id) {
            continue;
        }
        wxString proposal;
        if (kind.timeStamped) {
            const wxDateTime now = m_exportClock ? m_exportClock() : wxDateTime::Now();
            proposal = proposeExportName(m_curProjectFile, mainText(kind.suggestionKey), now);
        } else {
            const std::wstring name = exportable->getExportName();
            if (name.empty()) {
                return;
            }
            proposal = proposeExportName(m_curProjectFile,
                                         mainText(kind.suggestionKey) + " " + wxString(name));
        }
        exportDocument(kind.titleKey, proposal,
                       [exportable] { return exportable->createDocxExporter(); });
        return;
    }
}

namespace {

/// The commands' operations, carried out by the main window itself.
class OwnOperations : public MainWindowOperations {
public:
    explicit OwnOperations(MainFrame& main) : m_main(main) {}

    void showPreferences(int page) override { m_main.showPreferences(page); }
    void mergeProject() override { m_main.fusionProject(); }
    void loadRefiFile(const wxString& extension, const wxString& path) override
    {
        m_main.loadRefiFile(extension.Lower().utf8_string(), Converter::wxstr2BoostPath(path));
    }
    void exportQdpx() override { m_main.exportQdpx(); }
    void exportAllTexts(bool asSrt) override
    {
        asSrt ? m_main.exportAllTextsAsSrt() : m_main.exportAllTexts();
    }
    void exportSummary(Summary summary) override
    {
        switch (summary) {
        case Summary::AI_DOCUMENTATION:
            m_main.exportSummaryOfSnapshot(ProjectSummary::AI_DOCUMENTATION);
            break;
        case Summary::CASE_SUMMARIES:
            m_main.exportSummaryOfSnapshot(ProjectSummary::CASE_SUMMARIES);
            break;
        case Summary::THEMATIC_SUMMARIES:
            m_main.exportSummaryOfSnapshot(ProjectSummary::THEMATIC_SUMMARIES);
            break;
        case Summary::GROUP_COMMENTS:
            m_main.exportSummaryOfSnapshot(ProjectSummary::GROUP_COMMENTS);
            break;
        }
    }
    void exportTable() override { m_main.exportTable(false); }
    void exportView() override { m_main.exportView(); }
    void printView() override { m_main.printView(); }
    void exportLastClickedText(bool asSrt) override
    {
        TextManager* texts = MainFrame::getTextManager();
        const std::shared_ptr<Text> text = texts != nullptr ? texts->getLastClickedText() : nullptr;
        asSrt ? m_main.exportTextAsSrt(text) : m_main.exportText(text);
    }
    void exportLastClickedAIDialog() override
    {
        AIDialogManager* dialogs = MainFrame::getAIDialogManager();
        m_main.exportAIDialog(dialogs != nullptr ? dialogs->getLastClickedDialog() : nullptr);
    }
    void newGroup() override
    {
        if (GroupManager* groups = MainFrame::getGroupManager()) {
            groups->newGroup();
        }
    }

private:
    MainFrame& m_main;
};

}  // namespace

std::unique_ptr<MainWindowOperations> MainFrame::createOwnOperations()
{
    return std::make_unique<OwnOperations>(*this);
}
