// Sizing of the main window: minimum size, collapsing a side column below the threshold, the
// side columns' minimum width per layout breakpoint, and the start-up phase.
#include "app/mainframe/MainFrame.h"

#include "app/mainframe/Q7ButtonVisibilityController.h"
#include "app/mainframe/SidePanelManagers.h"
#include "gui/scaling/MainFrameBreakpointController.h"
#include "gui/textview/TextViewArea.h"
#include "gui/toolbar/VerticalToolBar.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"

#include <wx/panel.h>

#include <cmath>

void MainFrame::onSize(wxSizeEvent& event)
{
    event.Skip();
    if (!IsFullScreen() && !IsMaximized()) {
        state.normalSize = event.GetSize();
    }
    if (!areComponentsReady()) {
        return;
    }
    // The breakpoint controller follows size changes once the window has its real size.
    notifyMainFrameAction(MainFrameAction::SIZE_CHANGED);
    collapseManagersIfNeeded(event.GetSize().GetWidth());
}

void MainFrame::collapseManagersIfNeeded(int width) const
{
    if (m_hideLeftController == nullptr || m_hideRightController == nullptr) {
        return;
    }
    if (width < *m_scaledCollapseThreshold) {
        if (data.leftManagersShown && data.rightManagersShown && m_hideLeftController->isActive() &&
            m_hideRightController->isActive()) {
            m_hideLeftController->hideAndShow();
        }
    } else if (data.leftManagersShown && !m_hideLeftController->isActive()) {
        m_showLeftController->hideAndShow();
    }
}

void MainFrame::updateSizes()
{
    // The height stays 650 at every display scale.
    SetMinSize(wxSize(*m_scaledMinWidth, 650));
    if (s_groupManager != nullptr) {
        s_groupManager->SetMinSize(*m_scaledGroupManagerMinSize);
    }
    if (m_verticalToolBar != nullptr && m_verticalToolBar->IsShown()) {
        m_verticalToolBar->Refresh();
    }
}

void MainFrame::onBreakpointChange(const BreakpointEvent& event)
{
    if (!event.isHorizontalBreakpointChanged()) {
        return;
    }
    const int width =
        static_cast<int>(std::round(event.getNewHorizontalRatioBase() * 444.0 / 1999.0));
    m_leftPanel->SetMinSize(wxSize(width, -1));
    m_rightPanel->SetMinSize(wxSize(width, -1));
}

void MainFrame::onPPIChanged(wxDPIChangedEvent& event)
{
    PPISupport::onPPIChanged(event);
    notifyMainFrameAction(MainFrameAction::PPI_CHANGED);
}

void MainFrame::finishStartup()
{
    if (!m_duringStartup) {
        return;
    }
    MainFrameBreakpointController::getInstance()->forceEvaluateAndNotify();
    refreshMainPanel();
    m_duringStartup = false;
}
