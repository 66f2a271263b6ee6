#pragma once

#include "gui/theming/Theme.h"

#include <wx/string.h>

class Q7Button;
class Q7DialogBase;
class wxSizer;
class wxWindow;

/// What the dark dialogs of the online service share. Main thread only.
namespace ServiceDialogParts {

/// Makes a service dialog modal, centred at every open, closed by Escape and movable by its
/// drag areas; the wheel over it scrolls nothing beneath it.
void setUp(Q7DialogBase& dialog);
/// Undoes what `setUp` registered outside the dialog.
void tearDown(Q7DialogBase& dialog);

/// The close button of the top row: id 5001, white cross, tool tip "CANCEL".
Q7Button* createCloseButton(wxWindow* parent);

/// A white check box made of a toggling image-and-label button, unticked.
Q7Button* createCheckBox(wxWindow* parent, const wxString& label, Theme theme);

/// Adds the top row to `column`: the headline "Q7X_ACCOUNT" (dragging the dialog) and `close`
/// at the right, with the margins of the service dialogs.
void addHeaderRow(Q7DialogBase& dialog, wxSizer* column, Q7Button* close);

/// Adds the row of an HTML page to `column`, taking all free height, between two row spaces;
/// the page's scroll bar stands in the right margin.
void addHtmlRow(Q7DialogBase& dialog, wxSizer* column, wxWindow* page);

}  // namespace ServiceDialogParts
