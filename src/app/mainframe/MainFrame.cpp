#include "app/mainframe/MainFrame.h"

#include "gui/images/Q7IconBundle.h"

#include <wx/panel.h>

MainFrame::MainFrame(const wxPoint& position, const wxSize& size)
    : wxFrame(nullptr, MAIN_WINDOW_ID, "q7", position, size, wxDEFAULT_FRAME_STYLE, "frame")
{
    SetIcons(Q7IconBundle::getInstance()->getIcons());
    new wxPanel(this, wxID_ANY);
    setUpSaving();
    setUpMenusAndDispatch();
}

MainFrame::~MainFrame() = default;
