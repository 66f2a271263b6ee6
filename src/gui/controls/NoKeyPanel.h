#pragma once

#include <wx/panel.h>

/// A plain container panel that keyboard navigation skips: Tab never gives it the focus.
class NoKeyPanel : public wxPanel {
public:
    NoKeyPanel(wxWindow* parent, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);

    bool AcceptsFocusFromKeyboard() const override { return false; }
};
