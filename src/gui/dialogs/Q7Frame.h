#pragma once

#include "gui/dialogs/Q7DialogBase.h"

#include <wx/frame.h>

class wxTopLevelWindow;

/// A secondary frame floating over `parent`, with the application's icons; Ctrl+W closes it
/// through its close event, Ctrl+M minimises it.
class Q7Frame : public wxFrame, public Q7DialogBase {
public:
    /// `self` is the derived frame itself; the window is created with `wxID_ANY`.
    Q7Frame(wxWindow* self, wxTopLevelWindow* parent, int id, const wxString& title);
    ~Q7Frame() override;

    using Q7DialogBase::SetPosition;
};
