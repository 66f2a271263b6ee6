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

Q7XAccountManager* Q7XAccountManager::create(wxWindow* parent)
{
    return new Q7XAccountManager(parent, wxID_ANY, wxSize(-1, standardHeight(SWITCH_HEIGHT_BASE)),
                                 "q7AccountManager");
}
