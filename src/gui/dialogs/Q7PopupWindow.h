#pragma once

#include "gui/dialogs/Q7DialogBase.h"

#include <wx/dialog.h>

class wxTopLevelWindow;

/// A borderless popup over `parent` that closes itself with its auto-close action on Escape, a
/// click outside it, a move, resize, minimising, closing or hiding of its parent, and when the
/// program stops being the active one (a click on the desktop or another program). The click
/// that closes it does nothing else: the window under the pointer never sees it. While it is
/// shown, its trigger shows no tool tip.
class Q7PopupWindow : public wxDialog, public Q7DialogBase {
public:
    /// `self` is the derived popup itself; the window is created with `wxID_ANY`.
    Q7PopupWindow(wxWindow* self, wxTopLevelWindow* parent, int id = wxID_ANY);
    ~Q7PopupWindow() override;

    using Q7DialogBase::SetPosition;
};
