/*
 * Builds a small dialog around one name field and leaves reading and changing the item to the
 * subclass. The close button, Return and the default close action all end in the same action code,
 * and `beforeOk` then compares the field with `currentName` before calling `rename`.
 */
#include "gui/managers/NameEditDlg.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"

#include <wx/sizer.h>

namespace {

constexpr int kNameEditOkAction = 5100;

}  // namespace

NameEditDlg::NameEditDlg(wxTopLevelWindow* parent) : Q7ManagerDialog(this, parent, wxID_ANY)
{
    wxPanel* content = getContentPanel();
    m_name = new Q7TextCtrl(content, wxID_ANY, wxString(), wxTE_PROCESS_ENTER);
    Q7Button* close = createCloseButton();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_name, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    sizer->Add(close, 0, wxALIGN_RIGHT | wxALL, 12);
    content->SetSizer(sizer);
    SetSize(wxSize(320, 100));
    setDefaultCloseAction(kNameEditOkAction);
    // Command events travel up from the button to its parents, so binding on the content panel is
    // enough.
    content->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { this->close(kNameEditOkAction); }, wxID_CLOSE);
    m_name->getTextCtrl()->Bind(wxEVT_TEXT_ENTER,
                                [this](wxCommandEvent&) { this->close(kNameEditOkAction); });
}

NameEditDlg::~NameEditDlg() = default;

int NameEditDlg::getDefaultPositionOffset() const
{
    const wxRect field = m_name->GetRect();
    return getContentPanel()->GetPosition().y + field.y + field.height / 2;
}

void NameEditDlg::showName(const std::wstring& name)
{
    m_name->changeValue(wxString(name));
}

void NameEditDlg::beforeOk()
{
    const auto current = currentName();
    const std::wstring name = m_name->GetValue().ToStdWstring();
    // No rename, and so no undo step, for a vanished item, an empty field or an unchanged name.
    if (current && !name.empty() && name != *current) {
        rename(name);
    }
}
