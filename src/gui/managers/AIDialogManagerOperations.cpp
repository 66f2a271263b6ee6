// The AI dialogs panel: creating dialogs, the row commands, the tool bar, the popup menu and
// reordering by drag and drop.
#include "gui/controls/Q7Button.h"
#include "gui/managers/AIDialogManager.h"

#include "commands/AIDialogCommand.h"
#include "commands/CommandBundle.h"
#include "commands/ContextCommand.h"
#include "commands/DocumentCommand.h"
#include "data/Memoable.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/dnd/AIDialogManagerDropPositionFinder.h"
#include "gui/dnd/DropTarget.h"
#include "gui/dnd/LineDropIndicators.h"
#include "gui/images/ImageResources.h"
#include "gui/managers/AIDialogEditDlg.h"
#include "gui/managers/ManagerPins.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedOption.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedEntity.h"
#include "gui/popups/Q7MenuPopup.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "settings/PreferenceManager.h"

#include <wx/app.h>

// Building.

void AIDialogManager::useCreateEditDlg()
{
    // The editor gets a resolved dialog parent instead of this panel itself, the same way the
    // popup menu does below.
    m_editDlg = AIDialogEditDlg::create(Q7DialogBase::resolveDialogParent(this));
}

AIDialogEditDlg* AIDialogManager::getDialogEditDlg()
{
    // The cast gives null when there is no editor or it has another type, so newDialog, editDialog
    // and showDialogEditDlg test the result before using it.
    return dynamic_cast<AIDialogEditDlg*>(editDlg());
}

void AIDialogManager::useCreateMenuPopup()
{
    // A press on the head button creates nothing by itself; onClickOnNewDialog only announces it
    // to the listeners.
    m_headButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED,
                                        &AIDialogManager::onClickOnNewDialog, this);
    m_menuPopup = new Q7MenuPopup(Q7DialogBase::resolveDialogParent(this), this);
    // The ids given to the entries are the cases of onMenuButton. A new entry needs a case there
    // too, or choosing it falls into the default branch and does nothing.
    m_menuPopup->addMenuItem(languageStringOrKey("EDIT"), ImageResources::PENCIL_DARK, MENU_EDIT,
                             languageStringOrKey("EDIT"));
    m_menuPopup->addMenuItem(languageStringOrKey("COMMENT"), ImageResources::PIN_DARK, MENU_COMMENT,
                             languageStringOrKey("AI_DIALOG_COMMENT"));
    m_menuPopup->addMenuItem(languageStringOrKey("EXPORT"), ImageResources::EXPORT_DARK,
                             MENU_EXPORT, languageStringOrKey("EXPORT"));
    m_menuPopup->addSeparator(MENU_SEPARATOR);
    if (PaintedOption* remove =
            m_menuPopup->addMenuItem(languageStringOrKey("DELETE"), ImageResources::DELETE_RED,
                                     MENU_DELETE, languageStringOrKey("DELETE"))) {
        remove->setTheme(THEME_MENU_DELETE_OPTION);
    }
}

void AIDialogManager::useCreateToolBars()
{
    // The bar works on its own copy, so changes made to its styles leave m_toolBarStyles as it is.
    Styles* barStyles = m_toolBarStyles->clone();
    barStyles->setShared(false);
    m_toolBar = new PaintedToolBar(&m_canvas->getOverlayPanel(), barStyles, m_toolBarButtonStyles);
    m_toolBar->setDisposable(false);
    m_toolBar->setImageSize(MANAGER_TOOLPOPUP_BUTTON_SIZE_BASE);
    m_toolBar->addToolBarButton(PIN_SCOPE_ID, ImageResources::PIN_WHITE,
                                languageStringOrKey("PINBOARD"), m_toolBarButtonStyles);
    m_toolBar->addToolBarButton(EDIT_SCOPE_ID, ImageResources::PENCIL_WHITE,
                                languageStringOrKey("EDIT"), m_toolBarButtonStyles);
    m_toolBar->addToolBarButton(MORE_SCOPE_ID, ImageResources::DOTS_WHITE, wxString(),
                                m_toolBarButtonStyles);
    m_toolBar->getButtonSizer()->setSharedStyles(m_toolBarSizerStyles);
    m_canvas->getOverlayPanel().getSizer()->addPanel(m_toolBar);
    m_toolBar->setEnabled(false);
}

// Dialogs.

std::shared_ptr<AIDialog> AIDialogManager::createDialog(const wxString& name,
                                                        const std::shared_ptr<Text>& text,
                                                        const Range& range)
{
    // Without an active project there is no registry to hold the dialog, so the method returns
    // null before any command has run.
    const auto project = Project::getActiveProject();
    if (!project) {
        return nullptr;
    }
    // The default name is put in before testTitle runs, so a second unnamed dialog goes through
    // the uniqueness check as well.
    const std::wstring title = AIDialogRegistry::testTitle(
        (name.empty() ? languageStringOrKey("AI_DIALOG_UNNAMED") : name).ToStdWstring(), project);
    // The start command carries the whole undo step: it runs first, and the later commands are
    // bundled with it in the order in which they ran.
    const auto start = ContextCommand::createStartCommand(NEW_DIALOG_CONTEXT, project);
    start->execute();
    const auto head = AIDialogCommand::executeNewAIDialog(title, project, text, range, -1);
    // executeNewAIDialog has already run its command, so it is only attached here. The memo and
    // end commands have not run yet and go through executeAndBundleWith instead.
    start->bundleWith(head.get());
    // The most recent registry entry is taken as the dialog just made, so nothing that could
    // register another dialog may come between the creation and this call.
    const auto dialog = AIDialogRegistry::getRecent(project);
    if (dialog) {
        start->executeAndBundleWith(DocumentCommand::createNewMemoCommand(dialog, -1));
    }
    // This runs even when no dialog was found and the memo was left out, so the context opened by
    // the start command is closed in either case.
    start->executeAndBundleWith(ContextCommand::createEndCommand(NEW_DIALOG_CONTEXT, project));
    return dialog;
}

// The dialog is returned whether or not the editor opens, and the result is null when createDialog
// found no active project. Data and undo step are complete before the editor appears, so closing
// it does not take the dialog back.
std::shared_ptr<AIDialog> AIDialogManager::newDialog(const wxString& name,
                                                     const std::shared_ptr<Text>& text,
                                                     const Range& range, bool silent)
{
    const auto dialog = createDialog(name, text, range);
    if (!silent && dialog) {
        notifyDialogClick(dialog);
        if (AIDialogEditDlg* editDlg = getDialogEditDlg()) {
            // An editor still open on another dialog is hidden before it gets the new one, so the
            // change does not happen on screen. editDialog and showDialogEditDlg keep the same
            // order.
            editDlg->Hide();
            editDlg->setDialog(dialog);
            editDlg->setJumpToDialog(false);
            showEditDlg(wxDefaultPosition);
        }
    }
    return dialog;
}

// The command is only created and added to the bundle, and executeCommands runs it. The bundle
// uses the dialog's own project, which need not be looked up as the active one.
void AIDialogManager::deleteDialog(const std::shared_ptr<AIDialog>& dialog) const
{
    if (!dialog) {
        return;
    }
    CommandBundle bundle(DELETE_CONTEXT, dialog->getProject());
    bundle.addCommand(AIDialogCommand::createDeleteAIDialogCommand(dialog));
    bundle.executeCommands();
}

// Opens the editor level with the last clicked row. The height comes from m_lastClickScope and not
// from the dialog passed in, so callers should come from a click on that dialog's row.
void AIDialogManager::editDialog(const std::shared_ptr<AIDialog>& dialog)
{
    AIDialogEditDlg* editDlg = getDialogEditDlg();
    if (editDlg == nullptr || !dialog) {
        return;
    }
    const int x = getEditDialogX(editDlg);
    const wxRect& rect = m_lastClickScope.getRect();
    // The editor is lined up with the middle of the row. A row at y 100 with height 40 has its
    // middle at 120; if that is 420 on screen and the offset is 30, the editor opens at 390.
    const int y = m_canvas->virtualToScreenPos(wxPoint(0, rect.y + rect.height / 2)).y -
                  editDlg->getDefaultPositionOffset();
    editDlg->Hide();
    editDlg->setDialog(dialog);
    editDlg->setJumpToDialog(false);
    showEditDlg(wxPoint(x, y));
}

int AIDialogManager::showDialogEditDlg(const std::shared_ptr<AIDialog>& dialog, const wxPoint& at,
                                       bool jumpToDialog)
{
    AIDialogEditDlg* editDlg = getDialogEditDlg();
    if (editDlg == nullptr) {
        // A missing editor looks to the caller like one that was cancelled.
        return wxID_CANCEL;
    }
    editDlg->Hide();
    editDlg->setDialog(dialog);
    editDlg->setJumpToDialog(jumpToDialog);
    return showEditDlg(at);
}

void AIDialogManager::addAsPin(const std::shared_ptr<AIDialog>& dialog) const
{
    ManagerPins::addAsPin(dialog);
}

SlotResult AIDialogManager::onClickOnNewDialog(Q7ButtonActionSlotData)
{
    notifyAIDialogManagerAction(AIDialogManagerAction::NEW_AIDIALOG);
    return SlotResult::NEXT_SLOT;
}

// The scope's rectangle is in the canvas's virtual coordinates, so its position is converted to
// the screen before aligning, while its size is kept.
void AIDialogManager::openMoreMenu(const PaintedScope& scope)
{
    const wxRect& rect = scope.getRect();
    m_menuPopup->SetSize(m_menuPopup->GetBestSize());
    m_menuPopup->Layout();
    // Opening fits the menu to its entries, so it is aligned to the button only once open.
    m_menuPopup->open(wxDefaultPosition);
    m_menuPopup->alignTo(wxRect(m_canvas->virtualToScreenPos(rect.GetPosition()), rect.GetSize()),
                         wxALIGN_RIGHT | wxALIGN_BOTTOM, wxDOWN);
}

void AIDialogManager::onMenuButton(wxCommandEvent& event)
{
    // The dialog is looked up when the command arrives, not when the menu opens, so a command for
    // a dialog deleted in the meantime ends here.
    const auto dialog = getLastClickedDialog();
    if (!dialog) {
        return;
    }
    switch (event.GetId()) {
    case MENU_DELETE:
        deleteDialog(dialog);
        break;
    case MENU_EDIT:
        editDialog(dialog);
        break;
    case MENU_EXPORT:
        if (wxTheApp != nullptr && wxTheApp->GetTopWindow() != nullptr) {
            wxCommandEvent request(wxEVT_BUTTON, MENU_EXPORT);
            // The event is queued and handled after this method has returned, which is why a local
            // object is enough. It carries only the menu id, so its handler has to find the dialog
            // itself.
            wxTheApp->GetTopWindow()->GetEventHandler()->AddPendingEvent(request);
        }
        break;
    case MENU_COMMENT:
        addAsPin(dialog);
        break;
    default:
        break;
    }
}

// Drag and drop.

void AIDialogManager::useCreateDropTarget()
{
    m_dropTarget = new DropTarget(m_canvas, new AIDialogManagerDropPositionFinder(m_canvas));
    m_dropTarget->addAllowedDropSource(getDropSourceId());
    m_dropTarget->addAllowedDropSource(getDropSourceId());
    // handleDropData casts to exactly this type, so the two have to change together; a drag
    // carrying another type yields no dialog there.
    m_dropTarget->addAllowedInternalDropData<std::weak_ptr<Memoable>>();
    m_dropTarget->setDropIndicator(new TextManagerLineDropIndicator(m_canvas));
    m_dropTarget->connectDropTargetAction(DropTargetAction::INTERNAL_DROP_FINISHED,
                                          &AIDialogManager::onDropFinished, this);
    // The window takes ownership of its drop target, so m_dropTarget is only a pointer for access
    // and must not be deleted here.
    m_canvas->SetDropTarget(m_dropTarget);
}

bool AIDialogManager::handleDropData(const DropTarget* target)
{
    // Given a pointer, any_cast returns null for a wrong type instead of throwing. A foreign type,
    // an expired dialog and a memoable that is no AIDialog therefore all end as a null `dragged`.
    const auto* weak = boost::any_cast<std::weak_ptr<Memoable>>(&target->getInternalData());
    const auto dragged =
        std::dynamic_pointer_cast<AIDialog>(weak != nullptr ? weak->lock() : nullptr);
    const DropPosition& position = target->getDropPosition();
    if (!dragged || !position.isValid() || position.getDropArea().hasPainted()) {
        return false;
    }
    auto* row = dynamic_cast<PaintedEntity*>(position.getNeighbor().getPainted());
    const auto neighbour =
        std::dynamic_pointer_cast<AIDialog>(row != nullptr ? row->getMemoableShPtr() : nullptr);
    // A drop beside the dragged row itself changes nothing, so it leaves no undo step.
    if (!neighbour || neighbour == dragged) {
        return false;
    }
    // The move command wants the dialog that will follow the dragged one. With rows A, B, C,
    // dropping A after B gives C, and dropping A after C gives null because nothing follows.
    std::shared_ptr<AIDialog> before = neighbour;
    if (position.getRelativeToNeighbor() == RelativePosition::AFTER) {
        const auto found = std::find(data.dialogs.begin(), data.dialogs.end(), neighbour);
        before = (found == data.dialogs.end() || std::next(found) == data.dialogs.end())
                     ? nullptr
                     : *std::next(found);
    }
    AIDialogCommand::createMoveAIDialogCommand(dragged, before)->execute();
    return true;
}

// The slot lets the signal run on whether or not a move took place; the result of handleDropData
// is not passed on.
SlotResult AIDialogManager::onDropFinished(DropTargetActionSlotData slotData)
{
    if (const auto* target = dynamic_cast<const DropTarget*>(slotData.source)) {
        handleDropData(target);
    }
    return SlotResult::NEXT_SLOT;
}
