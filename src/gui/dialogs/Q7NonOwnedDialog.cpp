/*
 * Creates a dialog with a null parent; wxDIALOG_NO_PARENT stops wxWidgets from choosing a parent
 * window itself.
 */
#include "gui/dialogs/Q7NonOwnedDialog.h"

Q7NonOwnedDialog::Q7NonOwnedDialog(wxWindow* self, int id, const wxString& title)
    : wxDialog(nullptr, id, title, wxDefaultPosition, wxDefaultSize,
               wxBORDER_NONE | wxDIALOG_NO_PARENT, "dialog"),
      Q7DialogBase(self)
{
    setCenterOnFirstView(true);
}

Q7NonOwnedDialog::~Q7NonOwnedDialog() = default;
