#include "gui/dialogs/Q7PopupWindow.h"

#include <wx/toplevel.h>

Q7PopupWindow::Q7PopupWindow(wxWindow* self, wxTopLevelWindow* parent, int /*id*/)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxBORDER_NONE | wxSTAY_ON_TOP, "dialog"),
      Q7DialogBase(self)
{
    setAutoCloseOnClick(true, false);
    setAutoCloseOnParentMoveOrResize(true);
    setAutoCloseOnHiddenHierarchy(true);
    setCloseOnEscape(true);
}

Q7PopupWindow::~Q7PopupWindow() = default;
