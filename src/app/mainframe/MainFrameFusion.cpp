// Merging another project into the open one: the source is read into a project of its own,
// the user confirms, and the merge runs as one undo step after an autosave copy was written.
#include "app/mainframe/MainFrame.h"

#include "app/mainframe/MainTexts.h"
#include "app/mainframe/ProjectSnapshot.h"
#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/ContextCommand.h"
#include "commands/Fusion/FusionProjectCommand.h"
#include "commands/StoppableWork.h"
#include "crash/CrashGuard.h"
#include "data/Project.h"
#include "gui/dialogs/FusionDialogs.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/draw/CursorManager.h"
#include "gui/filedialogs/Files.h"
#include "gui/frame/StatusController.h"
#include "import/Q7ProjectLoader.h"
#include "import/RefiProjectLoader.h"
#include "utils/Converter.h"
#include "utils/LongWork.h"

#include <boost/filesystem/path.hpp>
#include <wx/log.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int OK = 5100;
constexpr int CANCEL = 5101;
/// How many of a merge's parked commands are freed between two looks at the clock.
constexpr std::size_t PARKED_SLICE = 32;

/// Removes the source project from the registry when the merge leaves, on every path; its
/// memory is freed aside, as a long transcript's took seconds.
class SourceProject {
public:
    explicit SourceProject(std::shared_ptr<Project> project) : m_project(std::move(project)) {}
    ~SourceProject() { releaseProjectAside(std::move(m_project)); }
    SourceProject(const SourceProject&) = delete;
    SourceProject& operator=(const SourceProject&) = delete;
    const std::shared_ptr<Project>& get() const { return m_project; }

private:
    std::shared_ptr<Project> m_project;
};

/// What the reader of the file to merge left out or changed, as opening the file tells it.
void showReadWarnings(wxTopLevelWindow* parent, const std::vector<std::string>& warnings)
{
    wxString message = mainText("FUSION_READ_WITH_WARNINGS");
    for (const std::string& warning : warnings) {
        message += wxString::FromUTF8(warning) + "\n";
    }
    MessageDlg::notify(parent, message, wxString());
}

}  // namespace

void MainFrame::fusionProject()
{
    if (getFusionDialogs().showExplanationDialog(this) == CANCEL) {
        return;
    }
    const FileDialogResult chosen = Files::choseFilesForProjectFusion(this);
    if (chosen.getStatus() != FileDialogResult::OK || chosen.getWxPaths().size() != 1) {
        return;
    }
    mergeFromFile(Converter::wxstr2BoostPath(chosen.getWxPaths()[0]));
}

void MainFrame::mergeFromFile(const boost::filesystem::path& path)
{
    std::unique_ptr<ProjectLoader> loader;
    if (Files::isProjectFile(wxString(path.wstring()))) {
        loader = std::make_unique<Q7ProjectLoader>();
    } else {
        loader = std::make_unique<RefiProjectLoader>();
    }
    SourceProject source(loader->getProject());
    bool loaded = false;
    bool quit = false;
    try {
        // A long work: the window paints while the file is read, and a quit ends the read and
        // the merge with it.
        const LongWork reading(wxString(), LongWork::OnQuit::STOP);
        loaded = loader->loadProject(path);
        quit = reading.isQuitAsked();
    } catch (const WorkStopped&) {
        return;
    } catch (const std::exception& e) {
        wxLogError("Reading %s for a merge failed: %s", wxString(path.wstring()), e.what());
    }
    if (quit) {
        return;
    }
    if (!loaded) {
        showLoadFailureDlg(wxString(path.filename().wstring()), &loader->getResult());
        StatusController::getInstance()->setErrorText(mainText("PROJECT_LOAD_FAILED"));
        return;
    }
    StatusController::getInstance()->setStatusText(mainText("PROJECT_LOAD_SUCCESS"));
    if (const std::vector<std::string>& warnings = loader->getResult().getWarnings();
        !warnings.empty()) {
        showReadWarnings(this, warnings);
    }
    source.get()->setProjectType(ProjectType::FUSION_SOURCE);
    std::wstring identifier = loader->getProjectName();
    loader.reset();

    FusionDialogs& dialogs = getFusionDialogs();
    if (dialogs.showIdentificatorDialog(this, identifier) != OK) {
        return;
    }
    const std::shared_ptr<Project> target = Project::getActiveProject();
    std::shared_ptr<FusionProjectCommand> merge;
    try {
        // The comparison of the texts of like names reads them aside while the window paints;
        // a quit ends it, and the merge with it.
        const LongWork comparing(wxString(), LongWork::OnQuit::STOP);
        const LongWork::Steps steps;
        merge = FusionProjectCommand::createFusionProjectCommand(target, source.get(), identifier);
    } catch (const WorkStopped&) {
        return;
    } catch (const std::exception& e) {
        wxLogError("Preparing the merge of %s failed: %s", wxString(path.wstring()), e.what());
        StatusController::getInstance()->setErrorText(mainText("FUSION_PROJECT_FAILED"));
        return;
    }
    // Every AI dialog the merge copies under a new name is shown too, not only the texts.
    const auto texts = merge->getTextDifferences();
    const auto dialogDifferences = merge->getDialogDifferences();
    if ((!texts.empty() || !dialogDifferences.empty()) &&
        dialogs.showDifferences(this, texts, dialogDifferences) != OK) {
        return;
    }

    CursorManager::getInstance()->busy(this, nullptr);
    {
        // The copy that protects the project is taken in steps between which the window
        // paints; a quit meanwhile lets it be written, and the merge does not begin.
        const LongWork protecting(wxString(), LongWork::OnQuit::FINISH);
        autosave(true);
        if (protecting.isQuitAsked()) {
            CursorManager::getInstance()->reset(nullptr);
            return;
        }
    }
    const bool wasDirty = target->isDirty();
    const std::shared_ptr<CommandStack> stack = CommandRegistry::findCommandStack(target);
    const CommandStack::Mark before = stack ? stack->mark() : CommandStack::Mark{};
    bool merged = false;
    const auto start = ContextCommand::createStartCommand(MainFrame::MERGE_CONTEXT, target);
    {
        // A long work in steps on the main thread: the window paints between the merge's
        // commands, and a quit stops it there.
        const LongWork merging(mainText("FUSION_RUNNING"), LongWork::OnQuit::STOP);
        try {
            std::optional<CommandStack::HoldingParked> holding;
            if (stack) {
                holding.emplace(*stack);
            }
            start->execute();
            start->executeAndBundleWith(merge);
            if (stack) {
                // The merge's many nested commands are freed between the window's answers; a
                // quit meanwhile still takes the whole merge back.
                stack->releaseParked(PARKED_SLICE, [] { LongWork::paceCurrent(); });
            }
            merged = true;
        } catch (const WorkStopped&) {
            // The program ends; what the merge did is taken back below.
        } catch (const std::exception& e) {
            wxLogError("Merging %s failed: %s", wxString(path.wstring()), e.what());
            StatusController::getInstance()->setErrorText(mainText("FUSION_PROJECT_FAILED"));
        }
        if (!merged && stack) {
            // Nothing of the merge stands, not even its empty undo step: the project, its
            // history and its unsaved changes are as they were.
            stack->takeBackTo(before);
            keepDirtyState(target, wasDirty);
        }
    }
    CursorManager::getInstance()->reset(nullptr);
    if (!merged) {
        return;
    }
    {
        // The end builds the editor's memo blocks anew, in steps between which the window
        // paints; a quit meanwhile lets the merge end first.
        const LongWork ending(wxString(), LongWork::OnQuit::FINISH);
        start->executeAndBundleWith(
            ContextCommand::createEndCommand(MainFrame::MERGE_CONTEXT, target));
    }
    CrashGuard::getInstance()->write(CrashGuard::KEY_DIRTY_STATE, CrashGuard::VALUE_DIRTY);
    wxLogMessage("Merged %s", wxString(path.wstring()));
}
