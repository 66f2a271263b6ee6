/*
 * Lets the user rename one AI dialog and edit its memos, with most of the window built by the
 * shared entity edit dialog. The window is created hidden and is filled through `setDialog` or
 * `setData`, which empty the old fields first. An OK passes through `beforeOk`, where the rename
 * precedes the jump notification. The rename hooks work on the AI dialog held in the data record,
 * so they depend on what was set last.
 */
#include "gui/managers/AIDialogEditDlg.h"

#include "commands/AIDialogCommand.h"
#include "data/AIDialog.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <wx/sizer.h>

namespace {

constexpr int AI_DIALOG_DIALOG_HEIGHT = 300;

}  // namespace

AIDialogEditDlg* AIDialogEditDlg::create(wxTopLevelWindow* parent)
{
    // The creation steps wait until the object is complete: virtual calls made from a base
    // constructor would not reach this class's overrides.
    auto* dialog = new AIDialogEditDlg(parent);
    dialog->runCreationSteps();
    dialog->Hide();
    return dialog;
}

AIDialogEditDlg::AIDialogEditDlg(wxTopLevelWindow* parent) : EntityEditDlg(parent, FRAME_ID)
{
}

AIDialogEditDlg::~AIDialogEditDlg() = default;

void AIDialogEditDlg::createComponents()
{
    createCommonComponents("AI_DIALOG_EMPHASIZED", NAME_ID, COMMENT_SELECTOR_TAB_CLR);
    // The emphasised word, as in the panel's head.
    m_caption->getEmphasisStyles()->setForegroundColor(AI_WORD_CLR_ON_DARK_BG);
    setFocusWindowAfterShow(m_name);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    layoutNameRows(sizer);
    layoutMemoRows(sizer);
    layoutButtonRow(sizer);
    getContentPanel()->SetSizer(sizer);
}

void AIDialogEditDlg::connectComponents()
{
    connectCommon(true);
}

void AIDialogEditDlg::initComponents()
{
    finishLayout(AI_DIALOG_DIALOG_HEIGHT);
}

void AIDialogEditDlg::setDialog(const std::shared_ptr<AIDialog>& dialog)
{
    // Clearing comes before the null check, so passing null leaves an empty dialog instead of the
    // previous name and memos.
    clear();
    data.dialog = dialog;
    if (!dialog) {
        return;
    }
    m_name->changeValue(wxString(dialog->getName()));
    showMemos(*dialog);
}

void AIDialogEditDlg::setData(AIDialogEditDlgData newData)
{
    setDialog(newData.dialog);
}

void AIDialogEditDlg::clear()
{
    data.dialog.reset();
    clearCommon();
}

void AIDialogEditDlg::beforeOk()
{
    // The jump comes last, so its slots run with the window hidden and `updateName()` done.
    Hide();
    updateName();
    if (data.jumpToDialog) {
        notifyAIDialogEditDlgAction(AIDialogEditDlgAction::JUMP_TO_AI_DIALOG);
    }
}

void AIDialogEditDlg::onButton(wxCommandEvent& event)
{
    if (event.GetId() == wxID_CLOSE) {
        validateAndOk();
        m_name->SetFocus();
        return;
    }
    EntityEditDlg::onButton(event);
}

// The registry lookup goes by raw pointer and must give back the very object held here; a cleared
// dialog also gives `nullopt`.
std::optional<std::wstring> AIDialogEditDlg::currentName() const
{
    // The dialog observes no registry: an AI dialog deleted meanwhile gets no command.
    if (!data.dialog || AIDialogRegistry::getItem(data.dialog.get()) != data.dialog) {
        return std::nullopt;
    }
    return data.dialog->getName();
}

std::shared_ptr<Command> AIDialogEditDlg::createRenameCommand(const std::wstring& name) const
{
    return AIDialogCommand::createRenameAIDialogCommand(data.dialog, name);
}
