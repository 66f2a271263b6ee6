#include "app/mainframe/MainFrame.h"

#include "commands/CommandRegistry.h"
#include "commands/ProjectSnapshotCommand.h"
#include "crash/CrashGuard.h"
#include "crash/LockfileData.h"
#include "data/AIDialog.h"
#include "data/DocumentRegistry.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRegistry.h"
#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "data/ProjectRegistry.h"
#include "export/Q7ProjectXmlBuilder.h"
#include "features/FeatureController.h"
#include "files/FileDescriptor.h"
#include "files/FileUtils.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/filedialogs/FileHistory.h"
#include "gui/filedialogs/Files.h"
#include "gui/frame/StatusController.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "services/ai/DocMessageUtil.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/FreedMemory.h"
#include "utils/LogManager.h"
#include "utils/LongWork.h"
#include "utils/MainThread.h"
#include "utils/QuitState.h"
#include "utils/SafeThread.h"

#include <boost/filesystem.hpp>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <regex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr const char* SAVE_THREAD_NAME = "MainFrame::saveProjectAsync";
constexpr const char* FREE_THREAD_NAME = "MainFrame::freeSnapshot";
/// The button of the save question that discards the changes.
constexpr int DISCARD_BUTTON_ID = 5104;
/// Autosave copies kept per project file; older ones are deleted after a successful autosave.
constexpr std::size_t AUTOSAVE_COPIES_KEPT = 10;

void writeCrashGuard(const std::string& key, const std::string& value)
{
    CrashGuard::getInstance()->write(key, value);
}

/// The file a save is about to write, so that the next start can remove its temporary file
/// when this run is killed in the middle of the write.
void recordSaveTarget(const boost::filesystem::path& target)
{
    writeCrashGuard(CrashGuard::KEY_SAVE_TARGET, target.string());
}

void releaseSnapshot(std::shared_ptr<Project> snapshot)
{
    releaseProjectAside(std::move(snapshot));
}

/// How long a recovery copy waits for a running autosave to report back.
constexpr std::chrono::seconds AUTOSAVE_REPORT_WAIT{60};

/// Forwards the command events of the active project to the main window while it lives.
class MainFrameCommandObserver : public CommandObserver {
public:
    explicit MainFrameCommandObserver(MainFrame& frame) : m_frame(frame)
    {
        CommandRegistry::enregisterObserver(*this, true);
    }
    ~MainFrameCommandObserver() override { CommandRegistry::deregisterObserver(*this); }
    MainFrameCommandObserver(const MainFrameCommandObserver&) = delete;
    MainFrameCommandObserver& operator=(const MainFrameCommandObserver&) = delete;

    void onCommandEvent(CommandEvent* event) override { m_frame.onCommandEvent(event); }

private:
    MainFrame& m_frame;
};

/// The parts of an autosave file name that tell whose copy it is.
struct AutosaveName {
    /// The project file's name without its extension; empty for a project never saved.
    std::string name;
    /// The tag of the project file's path; empty in the copies of earlier versions, which had
    /// none.
    std::string owner;

    /// Whether a copy named so belongs to the pool of `pool`, whose copies are pruned together.
    /// Never-saved projects share one pool whatever run wrote them: a run's copies are tagged
    /// by its process, and a pool of their own would never be pruned once the run ended. Untagged
    /// copies join the pool of every project of their name.
    bool belongsTo(const AutosaveName& pool) const
    {
        return name == pool.name && (name.empty() || owner.empty() || owner == pool.owner);
    }
};

/// The name and owner of "<name>_<YYYY-MM-DD_HHMM>_<owner>.q7project", or of an untagged
/// "<name>_<YYYY-MM-DD_HHMM>.q7project"; none for other files.
std::optional<AutosaveName> parseAutosaveName(const std::string& fileName)
{
    static const std::regex pattern(
        "(.*)_\\d{4}-\\d{2}-\\d{2}_\\d{4}(?:_([0-9a-f]{8}))?\\.q7project");
    std::smatch match;
    if (!std::regex_match(fileName, match, pattern)) {
        return std::nullopt;
    }
    return AutosaveName{match[1].str(), match[2].str()};
}

/// The autosave copies of the pool of `pool` in `folder`, oldest first.
std::vector<boost::filesystem::path> autosaveCopies(const boost::filesystem::path& folder,
                                                    const AutosaveName& pool)
{
    std::vector<std::pair<std::string, boost::filesystem::path>> copies;
    boost::system::error_code error;
    for (boost::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string fileName = entry->path().filename().string();
        const std::optional<AutosaveName> parsed = parseAutosaveName(fileName);
        if (parsed && parsed->belongsTo(pool)) {
            // The time in the name sorts as the text does; it follows the name, which all
            // copies of a pool share.
            copies.emplace_back(fileName.substr(parsed->name.size()), entry->path());
        }
    }
    std::sort(copies.begin(), copies.end());
    std::vector<boost::filesystem::path> paths;
    for (auto& copy : copies) {
        paths.push_back(std::move(copy.second));
    }
    return paths;
}

/// The files that the lock files of the crash guard's folder name as their last save, whether
/// their instance runs or crashed.
std::vector<boost::filesystem::path> copiesNamedByLockFiles()
{
    std::vector<boost::filesystem::path> named;
    const boost::filesystem::path& folder = CrashGuard::getInstance()->getPath();
    if (folder.empty()) {
        return named;
    }
    boost::system::error_code error;
    for (boost::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // With no process counted as running, every lock file's name qualifies.
        if (!CrashGuard::isOrphanedLockFileName(entry->path().filename().string(), {})) {
            continue;
        }
        const std::string saved = CrashGuard::read(CrashGuard::KEY_LAST_SAVE, entry->path());
        if (!saved.empty()) {
            named.push_back(boost::filesystem::path(saved).lexically_normal());
        }
    }
    return named;
}

/// Eight hexadecimal digits that stand for whose copy an autosave file is: the FNV-1a hash of
/// the owner's text, the same in every run.
std::string autosaveOwnerTag(const std::string& owner)
{
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : owner) {
        hash = (hash ^ c) * 16777619u;
    }
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(hash));
    return tag;
}

}  // namespace

void releaseProjectAside(std::shared_ptr<Project> project)
{
    if (!project) {
        return;
    }
    std::shared_ptr<void> remains = ProjectRegistry::removeKeepingItems(std::move(project));
    try {
        SafeThread::create(FREE_THREAD_NAME, [remains = std::move(remains)]() mutable {
            remains.reset();
        }).detach();
    } catch (const std::system_error& error) {
        wxLogWarning("The project copy is freed on the main thread: %s", error.what());
    }
}

void MainFrame::setUpSaving()
{
    m_commandObserver = std::make_unique<MainFrameCommandObserver>(*this);
    Bind(wxEVT_TIMER, &MainFrame::onAutosave, this, AUTOSAVE_TIMER_ID);
}

// ---- Save ----

std::optional<wxString> MainFrame::choosePath(bool saveAs)
{
    wxString path = m_proposedSavePath.value_or(m_curProjectFile);
    if (!onPreSaveProject(saveAs, path)) {
        return std::nullopt;
    }
    return path;
}

bool MainFrame::onPreSaveProject(bool saveAs, wxString& path)
{
    if (!saveAs) {
        return true;
    }
    const wxString proposal = Files::buildProjectFileNameProposal(path, wxString());
    const FileDialogResult result = Files::choseSavePath(
        this, languageStringOrKey("PROJECT_SAVE_DLG_TITLE"), proposal, {Q7_PROJECT});
    if (!result.hasOnePath()) {
        return false;
    }
    StatusController::getInstance()->setStatusText(languageStringOrKey("PROJECT_SAVE"));
    path = result.getFirstWxPath();
    return true;
}

ProjectSnapshot MainFrame::createProjectSnapshotForExport()
{
    return takeSnapshot(false);
}

ProjectSnapshot MainFrame::createProjectSnapshotForProjectFile(bool paced)
{
    // The copy of a long transcript takes longer than a pause the user does not notice. No edit
    // comes between its steps: the window only paints, and what the user types meanwhile waits
    // in the queue for the project that the copy leaves, as it would behind a copy in one go.
    std::optional<LongWork> copying;
    if (paced && LongWork::current() == nullptr) {
        copying.emplace(wxString(), LongWork::OnQuit::FINISH,
                        LongWork::Answer::PAINT_KEEPING_INPUT);
    }
    return takeSnapshot(true);
}

ProjectSnapshot MainFrame::takeSnapshot(bool forProjectFile)
{
    const std::shared_ptr<Project> active = Project::getActiveProject();
    if (!active) {
        return {};
    }
    const bool wasDirty = active->isDirty();
    auto command = forProjectFile ? ProjectSnapshotCommand::createForProjectFile(active)
                                  : ProjectSnapshotCommand::create(active);
    command->fire();
    if (!wasDirty) {
        ProjectMutator::getInstance().setDirty(active, false);
    }
    ProjectSnapshot snapshot{command->getSnapShotProject(), command->getMapping()};
    removeTemporaryAIMessages(snapshot.project);
    // The mapping holds an entry for every item of both projects, and a save or an autosave only
    // wants the copy: the command, and with it the mapping when the caller drops it, is freed in
    // a later turn of the main loop, a short pause of its own once the window has answered,
    // instead of lengthening this one. It holds items of the live project: it stays on the main
    // thread. An export keeps the mapping with its copy, and what the command holds it holds
    // too: the command goes now, and the mapping before the copy is released (`SnapshotGuard`).
    // Released last, after the copy's items were freed aside, the mapping would free those it
    // alone still held here.
    if (forProjectFile) {
        MainThread::post([command = std::move(command)]() mutable { command.reset(); });
    }
    return snapshot;
}

void MainFrame::removeTemporaryAIMessages(const std::shared_ptr<Project>& snapshot)
{
    if (!snapshot) {
        return;
    }
    // The status lines of running AI requests belong to the live project only: a saved file, an
    // autosave copy that a recovery reopens and every export would turn them into text.
    //
    // A status line's range carries a status meta information that the snapshot copied with the
    // others, or it was dropped with a meta information that had no copy; only a project without
    // any meta information keeps the ranges' own. Without a status meta information nothing is
    // looked for: the look walks every range of every document, of a long transcript longer than
    // a pause the user does not notice.
    const MetaInfoRegistry::ItemList metaInfos = MetaInfoRegistry::getAllItems(snapshot);
    const bool withStatus =
        metaInfos.empty() ||
        std::any_of(metaInfos.begin(), metaInfos.end(), [](const std::shared_ptr<MetaInfo>& info) {
            return info && info->matchesType(MetaInfoType::AI_STATUS_META_INFO);
        });
    if (!withStatus) {
        return;
    }
    DocMessageUtil* messages = DocMessageUtil::getInstance();
    for (const auto& document : DocumentRegistry::getAllDocuments(snapshot)) {
        messages->removeTemporaryMessage(document);
    }
    for (const auto& dialog : AIDialogRegistry::getAllItems(snapshot)) {
        messages->removeTemporaryMessage(dialog->getOriginal());
        messages->removeTemporaryMessage(dialog->getDialogText());
        messages->removeTemporaryMessage(dialog->getUserPrompt());
    }
}

void MainFrame::startSaveProjectAsync(bool saveAs, std::shared_ptr<void> lease)
{
    const std::optional<wxString> path = choosePath(saveAs);
    if (!path) {
        return;
    }
    // After the chooser, a long work until the thread writes: the window paints at once (the
    // chooser's image goes, the window takes its keys again), and a quit meanwhile waits for the
    // save the user asked for and says so. A plain save keeps the keys typed behind it.
    std::optional<LongWork> chosen;
    if (saveAs) {
        chosen.emplace(wxString(), LongWork::OnQuit::FINISH);
        chosen->answerNow();
    }
    const boost::filesystem::path target = Converter::wxstr2BoostPath(*path);
    recordSaveTarget(target);
    std::shared_ptr<Project> snapshot = createProjectSnapshotForProjectFile(true).project;
    if (!snapshot) {
        failSaveWithoutWrite(nullptr);
        return;
    }
    CommandRegistry::setDirty(false);
    m_saveInProgress = true;
    // The thread gets its own copy of the path's characters; the window only through the guard.
    const std::string utf8Path = path->utf8_string();
    try {
        SafeThread::create(SAVE_THREAD_NAME, [window = m_saveCallGuard.target(*this), utf8Path,
                                              target, snapshot,
                                              lease = std::move(lease)]() mutable {
            bool ok = false;
            try {
                std::cout << "START ASYNC SAVE" << std::endl;
                ok = onDoSaveProject(target, snapshot);
                std::cout << "ASYNC SAVE DONE" << std::endl;
            } catch (...) {
                ok = false;
            }
            // Always reports back, so the main thread never keeps a save that wrote nothing
            // as clean.
            // The completion takes the thread's reference: the copy leaves the registries on the
            // main thread and is freed on a worker. It takes the lease too, which ends once the
            // save's end has been said (or the window is gone): a close that comes while the
            // completion is still queued waits for it, instead of taking the save for one whose
            // end never comes and dropping that end with the window.
            SafeCallAfter(window, [ok, utf8Path, target, snapshot = std::move(snapshot),
                                   lease = std::move(lease)](MainFrame& frame) mutable {
                releaseSnapshot(std::move(snapshot));
                frame.onAfterSaveProject(ok, wxString::FromUTF8(utf8Path), target);
                lease.reset();
            });
        }).detach();
    } catch (const std::system_error& error) {
        wxLogError("The save thread could not be started: %s", error.what());
        failSaveWithoutWrite(std::move(snapshot));
    }
}

void MainFrame::keepProgramAfterFailedSave()
{
    if (std::exchange(m_closeAfterSave, false)) {
        // The close waited for this save: the program stays with its changes and says why.
        QuitState::withdraw();
    }
}

void MainFrame::failSaveWithoutWrite(std::shared_ptr<Project> snapshot)
{
    releaseSnapshot(std::move(snapshot));
    m_saveInProgress = false;
    keepProgramAfterFailedSave();
    CommandRegistry::setDirty(true);
    MessageDlg::notify(this, languageStringOrKey("PROJECT_FILE_SAVE_FAILED"), wxString());
    StatusController::getInstance()->setErrorText(languageStringOrKey("PROJECT_SAVE_FAILED"));
}

bool MainFrame::saveProject(bool saveAs)
{
    const std::optional<wxString> path = choosePath(saveAs);
    if (!path) {
        return false;
    }
    // A long work that finishes: the copy is taken in paced steps and written on a worker while
    // the window paints its progress, and a quit meanwhile ends the program once the save the
    // user asked for is written and said.
    LongWork saving(languageStringOrKey("PROJECT_SAVE"), LongWork::OnQuit::FINISH);
    saving.answerNow();
    const boost::filesystem::path target = Converter::wxstr2BoostPath(*path);
    recordSaveTarget(target);
    std::shared_ptr<Project> snapshot = createProjectSnapshotForProjectFile(true).project;
    if (!snapshot) {
        failSaveWithoutWrite(nullptr);
        return false;
    }
    CommandRegistry::setDirty(false);
    bool ok = false;
    try {
        // The copy is the worker's alone; the project goes on in the window.
        saving.runAside([&ok, &target, &snapshot] { ok = onDoSaveProject(target, snapshot); });
    } catch (...) {
        ok = false;
    }
    releaseSnapshot(std::move(snapshot));
    onAfterSaveProject(ok, *path, target);
    return ok;
}

bool MainFrame::onDoSaveProject(const boost::filesystem::path& target,
                                const std::shared_ptr<Project>& project)
{
    try {
        return writeQ7ProjectFile(project, target);
    } catch (...) {
        return false;
    }
}

bool MainFrame::writeQ7ProjectFile(std::shared_ptr<Project> project,
                                   const boost::filesystem::path& target)
{
    // The builder keeps line breaks in attribute values, which a plain print would lose.
    return Q7ProjectXmlBuilder::writeProjectFile(project, target);
}

void MainFrame::onAfterSaveProject(bool ok, wxString path, boost::filesystem::path target)
{
    m_saveInProgress = false;
    if (m_saveWaitDialog != nullptr) {
        // The close handler waits in the message's loop, and posted calls may still run inside
        // that loop: the completion goes on only once the close handler has left it.
        m_completionAfterWait = [ok, path, target](MainFrame& frame) {
            frame.onAfterSaveProject(ok, path, target);
        };
        m_saveWaitDialog->close(wxID_OK);
        m_saveWaitDialog = nullptr;
        return;
    }
    if (!ok) {
        keepProgramAfterFailedSave();
        MessageDlg::notify(this, languageStringOrKey("PROJECT_FILE_SAVE_FAILED"), wxString());
        CommandRegistry::setDirty(true);
        StatusController::getInstance()->setErrorText(languageStringOrKey("PROJECT_SAVE_FAILED"));
        return;
    }
    m_proposedSavePath.reset();
    m_curProjectFile = path;
    StatusController::getInstance()->setStatusText(languageStringOrKey("PROJECT_SAVE_SUCCESS"));
    refreshTitle();
    if (!m_curProjectFile.empty()) {
        FileHistory::getInstance()->add(m_curProjectFile);
    }
    notifyMainFrameAction(MainFrameAction::PROJECT_PATH_CHANGED);
    writeCrashGuard(CrashGuard::KEY_LAST_SAVE, target.string());
    writeCrashGuard(CrashGuard::KEY_LAST_PROJECT, target.string());
    writeCrashGuard(CrashGuard::KEY_DIRTY_STATE, CrashGuard::VALUE_CLEAN);
    if (m_closeAfterSave) {
        m_closeAfterSave = false;
        SafeCallAfter(wxWeakRef<MainFrame>(this), [](MainFrame& frame) { frame.Close(false); });
    }
}

// ---- Questions before leaving ----

bool MainFrame::saveIfDirty()
{
    const std::shared_ptr<Project> active = Project::getActiveProject();
    if (!active || !active->isDirty()) {
        return true;
    }
    MessageDlg dialog(this, languageStringOrKey("SAVE_DIRTY_PROJECT"), MessageDlg::CUSTOM);
    dialog.addSaveButton();
    dialog.addButton(DISCARD_BUTTON_ID, "SAVE_NOT");
    dialog.addCancelButton();
    dialog.setDefaultCloseAction(wxID_CANCEL);
    dialog.setFocusButtonAfterShow(wxID_SAVE);
    switch (dialog.open(wxString())) {
    case wxID_SAVE:
        return saveProject(m_curProjectFile.empty());
    case wxID_CANCEL:
        return false;
    default:
        return true;
    }
}

std::function<bool()> MainFrame::setActiveAIRequestsQuery(std::function<bool()> query)
{
    return std::exchange(activeAIRequestsQuery(), std::move(query));
}

std::function<bool()>& MainFrame::activeAIRequestsQuery()
{
    static std::function<bool()> query;
    return query;
}

std::function<void()> MainFrame::setActiveAIRequestsCancel(std::function<void()> cancel)
{
    return std::exchange(activeAIRequestsCancel(), std::move(cancel));
}

std::function<void()>& MainFrame::activeAIRequestsCancel()
{
    static std::function<void()> cancel;
    return cancel;
}

void MainFrame::cancelAIRequests()
{
    if (const auto& cancel = activeAIRequestsCancel()) {
        cancel();
    }
}

bool MainFrame::confirmCloseWithPendingAIRequests()
{
    const auto& hasActiveRequests = activeAIRequestsQuery();
    if (!FeatureController::getInstance()->isAnyAICreateFeatureEnabled() || !hasActiveRequests ||
        !hasActiveRequests()) {
        return true;
    }
    MessageDlg dialog(this, languageStringOrKey("AI_ACTIVE_REQUESTS_CLOSE_QUESTION"),
                      MessageDlg::QUESTION);
    dialog.setFocusButtonAfterShow(wxID_CANCEL);
    if (dialog.open(wxString()) != wxID_OK) {
        return false;
    }
    // Before the save question: a sequence left running would send its next models' requests
    // behind it and save a cut answer.
    cancelAIRequests();
    return true;
}

bool MainFrame::waitForRunningSaveBeforeClose(bool queueBusy)
{
    if (!m_saveInProgress) {
        return true;
    }
    if (!queueBusy) {
        // The save thread ended without its completion reaching us: nothing runs any more.
        m_saveInProgress = false;
        return true;
    }
    if (m_saveWaitDialog != nullptr) {
        return false;
    }
    m_closeAfterSave = true;
    MessageDlg dialog(this, languageStringOrKey("PROJECT_SAVE_CLOSE_WAIT"), MessageDlg::INFO);
    m_saveWaitDialog = &dialog;
    dialog.open(wxString());
    m_saveWaitDialog = nullptr;
    if (m_completionAfterWait) {
        SafeCallAfter(wxWeakRef<MainFrame>(this), std::exchange(m_completionAfterWait, {}));
    }
    return false;
}

void MainFrame::onCommandEvent(CommandEvent* event)
{
    if (event->getEventType() == CommandEventType::CONTEXT_START &&
        CommandRegistry::getContext(Project::getActiveProject()) == MERGE_CONTEXT) {
        m_mergeContextOpen = true;
    }
    if (event->getEventType() == CommandEventType::CONTEXT_END && m_mergeContextOpen) {
        m_mergeContextOpen = false;
        updateAIReadFeatureConditions();
    }
}

void MainFrame::notifyMainFrameAction(MainFrameAction action)
{
    m_mainFrameActions.notifyMainFrameAction(action);
}

// ---- Autosave ----

void MainFrame::onAutosave(wxTimerEvent&)
{
    if (LongWork::current() != nullptr) {
        // A merge may have the project half changed, and the status line shows the work's
        // text and progress: the next tick writes the copy.
        return;
    }
    autosave(false);
}

void MainFrame::autosave(bool force)
{
    const std::shared_ptr<Project> active = Project::getActiveProject();
    if (!active || (!active->isDirty() && !force)) {
        return;
    }
    if (active->getProjectState() == ProjectState::LOADING) {
        // A project half read must not become the copy that a crash recovery reopens.
        return;
    }
    if (m_autosavesRunning > 0) {
        if (!force) {
            // Two threads must never write one file; the next tick catches up.
            wxLogMessage("Autosave skipped: the previous autosave is still writing.");
            return;
        }
        // The copy that protects the project (before a merge) must hold the latest changes,
        // and it may go to the same file as the running one.
        waitForRunningAutosaveWrite();
    }
    StatusController::getInstance()->setStatusText(languageStringOrKey("AUTOSAVE_SAVE"));
    const wxString path = buildFullAutosavePath();
    const boost::filesystem::path target = Converter::wxstr2BoostPath(path);
    std::shared_ptr<Project> snapshot = createProjectSnapshotForProjectFile(true).project;
    if (!snapshot) {
        return;
    }
    auto written = std::make_shared<AutosaveWriteDone>();
    try {
        SafeThread::create(SAVE_THREAD_NAME, [window = m_saveCallGuard.target(*this), target,
                                              snapshot, written]() mutable {
            bool ok = false;
            // The copies hold the interviews: no other user of the machine may read them.
            const FileUtils::PrivateFileScope privateFiles;
            try {
                ok = writeQ7ProjectFile(snapshot, target);
            } catch (const std::exception& error) {
                LogManager::getInstance()->log(std::string("Autosave failed: ") + error.what());
            } catch (...) {
                LogManager::getInstance()->log("Autosave failed.");
            }
            SafeCallAfter(window,
                          [ok, target, snapshot = std::move(snapshot)](MainFrame& frame) mutable {
                              frame.onAutosaveDone(ok, target, std::move(snapshot));
                          });
            // After the post: the completions reach the main thread in the order of the writes.
            written->markDone();
        }).detach();
    } catch (const std::system_error& error) {
        wxLogError("The autosave thread could not be started: %s", error.what());
        ++m_autosavesRunning;
        onAutosaveDone(false, target, std::move(snapshot));
        return;
    }
    ++m_autosavesRunning;
    m_lastAutosaveWrite = std::move(written);
}

void MainFrame::waitForRunningAutosaveWrite()
{
    if (const std::shared_ptr<AutosaveWriteDone> running = m_lastAutosaveWrite) {
        running->wait();
    }
}

void AutosaveWriteDone::markDone()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
}

void AutosaveWriteDone::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_done; });
}

void MainFrame::onAutosaveDone(bool ok, const boost::filesystem::path& target,
                               std::shared_ptr<Project> snapshot)
{
    m_autosavesRunning = std::max(0, m_autosavesRunning - 1);
    releaseSnapshot(std::move(snapshot));
    if (!ok) {
        StatusController::getInstance()->setErrorText(languageStringOrKey("AUTOSAVE_SAVE_FAILED"));
        return;
    }
    const std::shared_ptr<Project> active = Project::getActiveProject();
    writeCrashGuard(CrashGuard::KEY_LAST_SAVE, target.string());
    writeCrashGuard(CrashGuard::KEY_DIRTY_STATE, active && active->isDirty()
                                                     ? CrashGuard::VALUE_DIRTY
                                                     : CrashGuard::VALUE_CLEAN);
    const LongWork* work = LongWork::current();
    if (work == nullptr || work->getText().empty()) {
        // A long work's text and progress (a merge that follows its own copy) stay.
        StatusController::getInstance()->setStatusText(
            languageStringOrKey("AUTOSAVE_SAVE_SUCCESS"));
    }
    pruneAutosaveCopies(target);
}

void MainFrame::writeRecoveryCopy()
{
    const std::shared_ptr<Project> active = Project::getActiveProject();
    if (m_closing == Closing::DONE || !active || !active->isDirty() ||
        active->getProjectState() == ProjectState::LOADING) {
        return;
    }
    if (LongWork::current() != nullptr) {
        // A merge may have the project half changed: the quit's close writes the copy once the
        // work has ended (`endLongWork`).
        return;
    }
    // The running autosave's report comes through the main loop's queue. It is taken first, so
    // that no two writes share one file and the lock file names the newest copy last.
    const auto deadline = std::chrono::steady_clock::now() + AUTOSAVE_REPORT_WAIT;
    while (isAutosaveRunning() && std::chrono::steady_clock::now() < deadline) {
        wxTheApp->ProcessPendingEvents();
        if (isAutosaveRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (isAutosaveRunning()) {
        wxLogWarning("No recovery copy: the running autosave has not reported back.");
        return;
    }
    const wxString path = buildFullAutosavePath();
    const boost::filesystem::path target = Converter::wxstr2BoostPath(path);
    std::shared_ptr<Project> snapshot = createProjectSnapshotForProjectFile(false).project;
    if (!snapshot) {
        return;
    }
    bool ok = false;
    try {
        // A copy of the interviews, as the autosave's: no other user of the machine may read it.
        const FileUtils::PrivateFileScope privateFiles;
        ok = writeQ7ProjectFile(snapshot, target);
    } catch (const std::exception& error) {
        wxLogError("The recovery copy could not be written: %s", error.what());
    }
    // Completed as an autosave is, which counts it as one that has reported.
    ++m_autosavesRunning;
    onAutosaveDone(ok, target, std::move(snapshot));
    if (ok) {
        wxLogMessage("Recovery copy written: %s", path);
    }
}

void MainFrame::pruneAutosaveCopies(const boost::filesystem::path& written)
{
    const std::optional<AutosaveName> pool = parseAutosaveName(written.filename().string());
    if (!pool) {
        return;
    }
    std::vector<boost::filesystem::path> copies = autosaveCopies(written.parent_path(), *pool);
    if (copies.size() <= AUTOSAVE_COPIES_KEPT) {
        return;
    }
    copies.resize(copies.size() - AUTOSAVE_COPIES_KEPT);
    // A copy that a lock file names is what the next start recovers: this instance's own last
    // copy, another running instance's, or that of an instance that crashed.
    const std::vector<boost::filesystem::path> recoverable = copiesNamedByLockFiles();
    for (const auto& old : copies) {
        if (old == written || std::find(recoverable.begin(), recoverable.end(),
                                        old.lexically_normal()) != recoverable.end()) {
            continue;
        }
        boost::system::error_code error;
        boost::filesystem::remove(old, error);
        if (error) {
            wxLogWarning("Old autosave copy not removed: %s", error.message());
        }
    }
}

wxString MainFrame::buildFullAutosavePath() const
{
    const wxString folder = mainPrefs != nullptr ? mainPrefs->GetPref(PREFID_AUTOSAVE_DIR) : "";
    wxString name;
    if (!m_curProjectFile.empty()) {
        wxFileName::SplitPath(m_curProjectFile, nullptr, &name, nullptr);
    }
    const wxDateTime now = m_autosaveClock ? m_autosaveClock() : wxDateTime::Now();
    wxString stem = name + "_" + now.Format("%Y-%m-%d_%H%M");
    stem.Replace(":", "");
    stem.Replace(".", "");
    stem.Replace(",", "");
    stem.Replace(" ", "_");
    // Projects of one name in different folders keep copies of their own, and so do never-saved
    // projects of different instances: no autosave overwrites another's copy. (Never-saved
    // projects are pruned together, see `AutosaveName::belongsTo`.)
    const std::string owner = m_curProjectFile.empty()
                                  ? "unsaved project of process " + std::to_string(getpid())
                                  : m_curProjectFile.utf8_string();
    stem += "_" + autosaveOwnerTag(owner);
    return folder + wxFileName::GetPathSeparator() + stem +
           FileDescriptor::getDescriptor(Q7_PROJECT).getExtension();
}

MainFrame::AutosaveClock MainFrame::setAutosaveClock(AutosaveClock clock)
{
    return std::exchange(m_autosaveClock, std::move(clock));
}

// ---- Crash recovery ----

void MainFrame::recoverProject(const LockfileData& data)
{
    wxLogMessage("Recover project: %s", wxString::FromUTF8(data.getSavePath()));
    // The path and dirty state belong to the loaded copy: they are set in the same job, so a
    // load that waits behind another operation never ends up with the autosave's own path.
    startOperation("PROJECT_LOAD_FAILED", [this, data](OpToken::Lease) {
        runRecovery(data);
        FreedMemory::giveBackInBackground();
    });
}

void MainFrame::runRecovery(const LockfileData& data)
{
    const wxString savePath = wxString::FromUTF8(data.getSavePath());
    m_curProjectFile.clear();
    runLoadJob(Converter::wxstr2BoostPath(savePath));
    if (m_curProjectFile != savePath) {
        // The load failed and left an empty project: it keeps no path and stays clean, so no
        // later save can replace the user's file with it.
        return;
    }
    m_curProjectFile = wxString::FromUTF8(data.getOriginalPath());
    writeCrashGuard(CrashGuard::KEY_LAST_PROJECT, data.getOriginalPath());
    CommandRegistry::setDirty(data.isDirty());
    writeCrashGuard(CrashGuard::KEY_DIRTY_STATE,
                    data.isDirty() ? CrashGuard::VALUE_DIRTY : CrashGuard::VALUE_CLEAN);
    if (!m_curProjectFile.empty()) {
        notifyMainFrameAction(MainFrameAction::PROJECT_PATH_CHANGED_AFTER_RECOVER);
    }
    refreshTitle();
}

// ---- New project ----

void MainFrame::newProject()
{
    m_proposedSavePath.reset();
    m_curProjectFile.clear();
    if (m_viewPanelArea != nullptr) {
        m_viewPanelArea->reset();
    }
    clearRegistries(false);
    updateAIReadFeatureConditions();
    CommandRegistry::cleanUp(Project::getActiveProject());
    CommandRegistry::cleanUp(Project::getTempProject());
    if (m_viewSelector != nullptr) {
        m_viewSelector->setSelectedView(TextViewArea::VIEW_ID);
    }
    refreshTitle();
    writeCrashGuard(CrashGuard::KEY_LAST_SAVE, std::string());
    writeCrashGuard(CrashGuard::KEY_LAST_PROJECT, std::string());
    Update();
}

void MainFrame::clearRegistries(bool deletePendingEvents)
{
    if (wxTheApp != nullptr && wxTheApp->HasPendingEvents()) {
        if (deletePendingEvents) {
            wxTheApp->DeletePendingEvents();
        } else {
            wxTheApp->ProcessPendingEvents();
        }
    }
    ProjectRegistry::clearRegistries(Project::getActiveProject());
    ProjectRegistry::clearRegistries(Project::getTempProject());
}
