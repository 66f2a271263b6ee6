/*
 * Offers the name field layout as free functions, for dialogs that derive from `Q7ManagerDialog`
 * and keep the field pointer and the action code themselves.
 */
#include "gui/managers/NameEditDlgLayout.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/Q7ManagerDialog.h"

#include <wx/sizer.h>

Q7TextCtrl* buildNameEditDlgLayout(Q7ManagerDialog* dialog, int okAction)
{
    wxPanel* content = dialog->getContentPanel();
    auto* name = new Q7TextCtrl(content, wxID_ANY, wxString(), wxTE_PROCESS_ENTER);
    Q7Button* close = dialog->createCloseButton();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(name, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    sizer->Add(close, 0, wxALIGN_RIGHT | wxALL, 12);
    content->SetSizer(sizer);
    dialog->SetSize(wxSize(320, 100));
    dialog->setDefaultCloseAction(okAction);
    // The handlers keep the raw dialog pointer, so the dialog must live as long as its content
    // panel.
    content->Bind(
        wxEVT_BUTTON, [dialog, okAction](wxCommandEvent&) { dialog->close(okAction); }, wxID_CLOSE);
    name->getTextCtrl()->Bind(wxEVT_TEXT_ENTER,
                              [dialog, okAction](wxCommandEvent&) { dialog->close(okAction); });
    return name;
}

int nameEditDlgFieldOffset(const Q7ManagerDialog* dialog, const Q7TextCtrl* field)
{
    const wxRect rect = field->GetRect();
    // The field's position is relative to the panel, hence the sum: panel at 10, field at 12 and
    // 25 high gives 10 + 12 + 12 = 34.
    return dialog->getContentPanel()->GetPosition().y + rect.y + rect.height / 2;
}
