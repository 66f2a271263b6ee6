/*
 * Builds a bare main window, whose panel is owned and deleted by the frame as its parent.
 */
#include "PlaceholderMainFrame.h"

#include "gui/images/Q7IconBundle.h"

#include <wx/panel.h>

PlaceholderMainFrame::PlaceholderMainFrame(const wxPoint& position, const wxSize& size)
    : wxFrame(nullptr, MAIN_WINDOW_ID, "q7", position, size, wxDEFAULT_FRAME_STYLE, "frame")
{
    SetIcons(Q7IconBundle::getInstance()->getIcons());
    new wxPanel(this, wxID_ANY);
}
