#include "gui/managers/MnemonicEditDlg.h"

#include "commands/MnemonicCommand.h"
#include "data/Mnemonics.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"

#include <wx/sizer.h>

namespace {

constexpr int kMnemonicEditOkAction = 5100;

}  // namespace

MnemonicEditDlg::MnemonicEditDlg(wxTopLevelWindow* parent) : Q7ManagerDialog(this, parent, wxID_ANY)
{
    wxPanel* content = getContentPanel();
    m_abbreviation = new Q7TextCtrl(content, wxID_ANY, wxString(), wxTE_PROCESS_ENTER);
    m_replacement = new Q7TextCtrl(content, wxID_ANY, wxString());
    Q7Button* close = createCloseButton();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_abbreviation, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    sizer->Add(m_replacement, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    sizer->Add(close, 0, wxALIGN_RIGHT | wxALL, 12);
    content->SetSizer(sizer);
    SetSize(wxSize(340, 150));
    setDefaultCloseAction(kMnemonicEditOkAction);
    content->Bind(wxEVT_BUTTON, &MnemonicEditDlg::onCloseButton, this, wxID_CLOSE);
    m_abbreviation->getTextCtrl()->Bind(
        wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { this->close(kMnemonicEditOkAction); });
}

MnemonicEditDlg::~MnemonicEditDlg() = default;

void MnemonicEditDlg::setMnemonicId(int id)
{
    const Mnemonics& list = Mnemonics::getInstance();
    m_id = id;
    m_abbreviation->changeValue(list.getMnemonic(id));
    m_replacement->changeValue(list.getText(id));
}

int MnemonicEditDlg::getDefaultPositionOffset() const
{
    const wxRect field = m_abbreviation->GetRect();
    return getContentPanel()->GetPosition().y + field.y + field.height / 2;
}

void MnemonicEditDlg::clear()
{
    m_id = 0;
    m_abbreviation->changeValue(wxString());
    m_replacement->changeValue(wxString());
}

void MnemonicEditDlg::beforeOk()
{
    const auto current = Mnemonics::getInstance().findMnemonic(m_id);
    if (!current) {
        return;
    }
    const wxString abbreviation = m_abbreviation->GetValue();
    const wxString replacement = m_replacement->GetValue();
    if (abbreviation == current->getMnemonic() && replacement == current->getText()) {
        return;
    }
    MnemonicCommand::createChangeMnemonicCommand(m_id, abbreviation, replacement)->execute();
}

void MnemonicEditDlg::onCloseButton(wxCommandEvent&)
{
    close(kMnemonicEditOkAction);
}
