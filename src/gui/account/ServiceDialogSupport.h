#pragma once

#include "gui/scaling/BaseSize.h"

#include <wx/colour.h>
#include <wx/string.h>

class Q7Button;
class Q7DialogBase;
class Q7ExtendedLabel;
class wxDialog;
class wxPGFComponent;
class wxWindow;

/// The parts that the dark service dialogs share: their headline, their close button, their
/// painted links and the check of their text fields. Main thread only.
namespace servicedialog {

/// The standard close id of the service dialogs' close buttons.
inline constexpr int CLOSE_BUTTON_ID = 5001;
/// The width of the service dialogs (less in the extra-small element style).
inline const BaseSize<int> DIALOG_WIDTH_BASE = BaseSize<int>(560).xsmall(460);

/// The top row's headline (font 2, dialog text colour), part of the dialog's drag area.
Q7ExtendedLabel* createHeadline(Q7DialogBase& dialog, const wxString& text);
/// The white close button of the top row, with the text of "CANCEL" as its tool tip.
Q7Button* createCloseButton(Q7DialogBase& dialog);
/// A painted text in font 4, 28 high, in `colour`; with a valid `hover` it takes that colour
/// under the pointer and shows the hand cursor (a link). Clicks are reported at once.
wxPGFComponent* createLink(wxWindow* parent, int id, const wxString& text, const wxColour& colour,
                           const wxColour& hover);

/// The dialog's width: the standard one, or wider where `control` (shown) needs more room
/// between the dialog's paddings of `padding` each side.
void fitWidthTo(Q7DialogBase& dialog, wxWindow* control, const BaseSize<int>& padding);

/// Runs the validator of every text field on the dialog's content panel, all of them even after
/// a failure; true when every one accepted.
bool validateTextFields(const Q7DialogBase& dialog);
/// Hides the dialog, shows the notice over it (never suppressed) and shows the dialog again. A
/// modal dialog stays in its modal loop meanwhile.
void notifyHidden(wxDialog& dialog, const wxString& text);

}  // namespace servicedialog
