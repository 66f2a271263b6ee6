#include "PlaceholderMainFrame.h"

#include <wx/panel.h>

PlaceholderMainFrame::PlaceholderMainFrame(const wxPoint& position, const wxSize& size)
    : wxFrame(nullptr, MAIN_WINDOW_ID, "q7", position, size, wxDEFAULT_FRAME_STYLE, "frame")
{
    new wxPanel(this, wxID_ANY);
}
