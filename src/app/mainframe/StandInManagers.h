#pragma once

// Stand-ins for the side-panel managers, the account panels and the media bar until their own
// libraries land: every panel here is empty and only holds its default size. Each class keeps the
// name and the operations the main window calls, so the real panel replaces it without changes to
// the main window.

#include "gui/account/Q7XAccountManager.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/managers/AutomaticFunctionsManager.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/GroupManager.h"
#include "gui/managers/MnemonicManager.h"
#include "gui/managers/TextManager.h"

#include <wx/panel.h>

#include <functional>
#include <memory>
#include <vector>

/// An empty panel of the default size of a manager that has not landed yet.
class EmptyManagerPanel : public wxPanel {
public:
    EmptyManagerPanel(wxWindow* parent, int id, const wxSize& minSize, const wxString& name);
};

/// The transcription job list (left column, automatic transcription). Its upload command (the
/// button command of window id 280) only counts its requests until the upload dialog exists.
class Q7XJobManager : public EmptyManagerPanel {
public:
    /// The window id of the upload command.
    static constexpr int UPLOAD_ID = 280;

    static Q7XJobManager* create(wxWindow* parent);

    int getUploadRequestCount() const { return m_uploadRequests; }

private:
    using EmptyManagerPanel::EmptyManagerPanel;

    int m_uploadRequests = 0;
};
