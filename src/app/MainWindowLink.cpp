/*
 * Supplies the behaviour a main window inherits where it overrides nothing. The input lock test is
 * built on the virtual getters, so overriding those is enough to change its result.
 */
#include "MainWindowLink.h"

#include "StartupUtils.h"

#include "crash/LockfileData.h"
#include "gui/utils/GuiUtils.h"

#include <wx/log.h>
#include <wx/toplevel.h>

MainWindowLink::~MainWindowLink()
{
    // The derived part is already destroyed here, so the callback must not call the link's virtual
    // methods.
    if (m_goneCallback) {
        m_goneCallback();
    }
}

bool MainWindowLink::blockEventsFor(wxWindow* window) const
{
    if (window == nullptr || !isLocked()) {
        return false;
    }
    // A lock that excepts no window swallows nothing by this test, even though `isLocked` is true.
    const wxWindow* exception = getLockException();
    if (exception == nullptr || GuiUtils::isChildOf(exception, window)) {
        return false;
    }
    return GuiUtils::isChildOf(const_cast<MainWindowLink*>(this)->getWindow(), window);
}

void MainWindowLink::onKeyDown(wxKeyEvent&)
{
}

void MainWindowLink::open(const wxArrayString& paths)
{
    for (const wxString& path : paths) {
        wxLogWarning("This main window opens no documents: %s", path);
    }
}

void MainWindowLink::recoverProject(const LockfileData& data)
{
    wxLogMessage("Recover project: %s", wxString::FromUTF8(data.getSavePath()));
}

wxWindow* MainWindowLink::getFirstToFocus()
{
    return getWindow();
}

int MainWindowLink::getScaledCollapseThreshold() const
{
    return StartupUtils::scale(1200, getScaleFactor());
}

int MainWindowLink::getScaledMinWidth() const
{
    return StartupUtils::scale(960, getScaleFactor());
}
