#pragma once

#include <wx/string.h>

/// What the foot-switch wiring needs of the preference dialog's transcription page: its
/// foot-switch information label and the number of button rows it shows. The page implements
/// it and withdraws itself from `FootSwitchPrefPanelController` when it is destroyed.
class FootSwitchInfoPage {
public:
    virtual ~FootSwitchInfoPage() = default;
    /// Sets the information label and re-lays out the page.
    virtual void setFSInfoLabel(wxString label) = 0;
    /// Shows the rows of the first `count` buttons (0 to 4) and re-lays out the page.
    virtual void setKeys(int count) = 0;
};
