#include "app/mainframe/MainFrame.h"

#include <boost/filesystem/path.hpp>

void MainFrame::setUpSaving()
{
}

void MainFrame::startSaveProjectAsync(bool, std::shared_ptr<void>)
{
}

bool MainFrame::saveProject(bool)
{
    return false;
}

ProjectSnapshot MainFrame::createProjectSnapshotForExport()
{
    return {};
}

bool MainFrame::onPreSaveProject(bool, wxString&)
{
    return false;
}

bool MainFrame::onDoSaveProject(const boost::filesystem::path&, const std::shared_ptr<Project>&)
{
    return false;
}

bool MainFrame::writeQ7ProjectFile(std::shared_ptr<Project>, const boost::filesystem::path&)
{
    return false;
}

void MainFrame::onAfterSaveProject(bool, wxString, boost::filesystem::path)
{
}

bool MainFrame::saveIfDirty()
{
    return true;
}

bool MainFrame::confirmCloseWithPendingAIRequests()
{
    return true;
}

bool MainFrame::waitForRunningSaveBeforeClose(bool)
{
    return true;
}

void MainFrame::onCommandEvent(CommandEvent*)
{
}

void MainFrame::onAutosave(wxTimerEvent&)
{
    autosave(false);
}

void MainFrame::autosave(bool)
{
}

wxString MainFrame::buildFullAutosavePath() const
{
    return {};
}

MainFrame::AutosaveClock MainFrame::setAutosaveClock(AutosaveClock clock)
{
    return std::exchange(m_autosaveClock, std::move(clock));
}

void MainFrame::recoverProject(const LockfileData&)
{
}

void MainFrame::newProject()
{
}

void MainFrame::clearRegistries(bool)
{
}

void MainFrame::notifyMainFrameAction(MainFrameAction action)
{
    m_mainFrameActions.notifyMainFrameAction(action);
}
