/*
 * Creates placeholder panels that carry a background colour and a minimal size, and a job panel
 * that also counts the upload commands it receives.
 */
#include "app/mainframe/StandInManagers.h"

#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"

#include <wx/sizer.h>

namespace {

int standardHeight(const BaseSize<int>& base)
{
    return base.getStandard();
}

}  // namespace

EmptyManagerPanel::EmptyManagerPanel(wxWindow* parent, int id, const wxSize& minSize,
                                     const wxString& name)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, name)
{
    SetBackgroundColour(MANAGER_BG_CLR);
    SetMinSize(minSize);
}

Q7XJobManager* Q7XJobManager::create(wxWindow* parent)
{
    // The width of -1 sets no minimal width; only the height is fixed.
    auto* manager = new Q7XJobManager(parent, wxID_ANY,
                                      wxSize(-1, standardHeight(COMMENT_AREA_DEFAULT_HEIGHTBASE)),
                                      "q7xJobManager");
    // The upload command: a hidden window whose button command reaches the panel.
    auto* upload = new wxWindow(manager, UPLOAD_ID, wxDefaultPosition, wxSize(0, 0));
    upload->Hide();
    // Command events travel from a child to its parent, so binding on the panel with this id is
    // enough. The handler belongs to the panel it captures and cannot outlive it.
    manager->Bind(
        wxEVT_BUTTON, [manager](wxCommandEvent&) { ++manager->m_uploadRequests; }, UPLOAD_ID);
    return manager;
}
