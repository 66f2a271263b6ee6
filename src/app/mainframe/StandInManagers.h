#pragma once

// Stand-ins for the side-panel managers, the account panels and the media bar until their own
// libraries land: every panel here is empty and only holds its default size. Each class keeps the
// name and the operations the main window calls, so the real panel replaces it without changes to
// the main window.

#include "gui/jobs/Q7XJobManager.h"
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

/// The service account panel (left column).
class Q7XAccountManager : public EmptyManagerPanel {
public:
    static Q7XAccountManager* create(wxWindow* parent);

private:
    using EmptyManagerPanel::EmptyManagerPanel;
};
