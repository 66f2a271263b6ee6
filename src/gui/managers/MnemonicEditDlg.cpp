#include "gui/managers/MnemonicEditDlg.h"

#include "commands/Command.h"
#include "commands/MnemonicCommand.h"
#include "data/Mnemonics.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/styles/BaseSizes.h"
#include "settings/PreferenceManager.h"

#include <wx/colour.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

MnemonicEditDlg* MnemonicEditDlg::create(wxTopLevelWindow* parent)
{
    return new MnemonicEditDlg(parent);
}

MnemonicEditDlg::MnemonicEditDlg(wxTopLevelWindow* parent) : EntityEditDlg(parent, FRAME_ID)
{
    createCommonComponents("MNEMONIC", ABBREVIATION_ID, wxNullColour);
    // Anything goes, also an empty abbreviation.
    m_name->getTextCtrl()->SetValidator(wxDefaultValidator);
    m_replacementCaption = createCaptionLabel(languageStringOrKey("MNEMONIC_REPLACEMENT"));
    m_replacement = createTextCtrl(REPLACEMENT_ID);
    addEnterField(m_replacement);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    addRow(sizer, m_caption, 0, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    addRow(sizer, m_name, 0, DIALOG_ROW_SPACE_BASE);
    addRow(sizer, m_replacementCaption, 0, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    addRow(sizer, m_replacement, 0, DIALOG_ROW_SPACE_BASE);
    layoutButtonRow(sizer);
    getContentPanel()->SetSizer(sizer);
    finishLayout(0);
    connectCommon(false);
    Hide();
}

MnemonicEditDlg::~MnemonicEditDlg() = default;

void MnemonicEditDlg::setMnemonicId(int id)
{
    clear();
    m_id = id;
    const Mnemonics& list = Mnemonics::getInstance();
    m_name->changeValue(list.getMnemonic(id));
    m_replacement->changeValue(list.getText(id));
    m_name->SetFocus();
}

void MnemonicEditDlg::clear()
{
    m_id = -1;
    m_name->reset();
    m_replacement->reset();
}

void MnemonicEditDlg::validateAndOk()
{
    ok();
}

void MnemonicEditDlg::beforeOk()
{
    updateMnemonic();
}

void MnemonicEditDlg::updateMnemonic()
{
    const auto current = Mnemonics::getInstance().findMnemonic(m_id);
    if (!current) {
        return;
    }
    // Taken as typed: empty texts and an abbreviation used elsewhere are accepted.
    const wxString abbreviation = m_name->GetValue();
    const wxString replacement = m_replacement->GetValue();
    if (abbreviation == current->getMnemonic() && replacement == current->getText()) {
        return;
    }
    MnemonicCommand::createChangeMnemonicCommand(m_id, abbreviation, replacement)->execute();
}

std::optional<std::wstring> MnemonicEditDlg::currentName() const
{
    return std::nullopt;
}

std::shared_ptr<Command> MnemonicEditDlg::createRenameCommand(const std::wstring&) const
{
    return nullptr;
}
