#pragma once

#include "gui/theming/Theme.h"

#include <wx/string.h>

class Q7Button;
class Q7DialogBase;
class wxSizer;
class wxWindow;

/// The pieces that the dark dialogs of the online service share. Main thread only.
namespace ServiceDialogParts {

/// The close button of the top row: id 5001, white cross, tool tip "CANCEL".
Q7Button* createCloseButton(wxWindow* parent);

/// A white check box made of a toggling image-and-label button, unticked.
Q7Button* createCheckBox(wxWindow* parent, const wxString& label, Theme theme);

/// Adds the top row to `column`: the headline "Q7X_ACCOUNT" (dragging the dialog) and `close`
/// at the right, with the margins of the service dialogs.
void addHeaderRow(Q7DialogBase& dialog, wxSizer* column, Q7Button* close);

}  // namespace ServiceDialogParts
