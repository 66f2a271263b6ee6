#include "gui/managers/AIDialogEditDlg.h"

#include "commands/AIDialogCommand.h"
#include "data/AIDialog.h"

AIDialogEditDlg* AIDialogEditDlg::create(wxTopLevelWindow* parent)
{
    auto* dialog = new AIDialogEditDlg(parent);
    dialog->Hide();
    return dialog;
}

AIDialogEditDlg::AIDialogEditDlg(wxTopLevelWindow* parent) : NameEditDlg(parent)
{
}

AIDialogEditDlg::~AIDialogEditDlg() = default;

void AIDialogEditDlg::setDialog(const std::shared_ptr<AIDialog>& dialog)
{
    m_dialog = dialog;
    showName(dialog ? dialog->getName() : std::wstring());
}

void AIDialogEditDlg::clear()
{
    setDialog(nullptr);
}

std::optional<std::wstring> AIDialogEditDlg::currentName() const
{
    const auto dialog = m_dialog.lock();
    if (!dialog || AIDialogRegistry::getItem(dialog.get()) != dialog) {
        return std::nullopt;
    }
    return dialog->getName();
}

void AIDialogEditDlg::rename(const std::wstring& name)
{
    AIDialogCommand::createRenameAIDialogCommand(m_dialog.lock(), name)->execute();
}
