#pragma once

#include "gui/dialogs/Q7DialogBase.h"

#include <wx/dialog.h>

/// A borderless dialog without owner, centred at its first open only (later opens keep the
/// position it was moved to).
class Q7NonOwnedDialog : public wxDialog, public Q7DialogBase {
public:
    /// `self` is the derived dialog itself.
    Q7NonOwnedDialog(wxWindow* self, int id, const wxString& title);
    ~Q7NonOwnedDialog() override;

    using Q7DialogBase::SetPosition;
};
