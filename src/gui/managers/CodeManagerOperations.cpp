// The code system panel: code operations, the popup menu, colours, pins, drag and drop.
#include "gui/managers/CodeManager.h"

#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Project.h"
#include "gui/dialogs/ColourDlg.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dnd/CodeDropTargetData.h"
#include "gui/dnd/CodeManagerDropPositionFinder.h"
#include "gui/dnd/DropTarget.h"
#include "gui/dnd/PanelDropIndicators.h"
#include "gui/draw/ScrollBar.h"
#include "gui/images/ImageResources.h"
#include "gui/managers/CodeEditDlg.h"
#include "gui/managers/CodeOperations.h"
#include "gui/managers/ManagerPins.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/painted/PaintedOption.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/popups/Q7MenuPopup.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <boost/any.hpp>
#include <wx/toplevel.h>

namespace {

// The cast yields null when the outermost parent is not a wxTopLevelWindow, so the menu and
// dialogs built with it may get a null parent.
wxTopLevelWindow* topOf(wxWindow* window)
{
    return dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
}

// The result of ColourDlg::open that chooseAndSetColor takes as confirmation; with any other
// result the code keeps its colour.
constexpr int EDIT_DLG_OK_ACTION = 5100;

}  // namespace

// Builds the popup once; openMenu then only switches entries on or off. The ids given here are the
// ones onMenu dispatches on, so a new entry needs a case there too, or its event is merely
// skipped.
void CodeManager::useCreateMenuPopup()
{
    m_menuPopup = new Q7MenuPopup(topOf(this), this);
    m_menuPopup->addMenuItem(languageStringOrKey("EDIT_CODE"), ImageResources::PENCIL_DARK,
                             MENU_EDIT_CODE, languageStringOrKey("EDIT_CODE"));
    m_menuPopup->addMenuItem(languageStringOrKey("NEW_SUBCODE"), ImageResources::PLUS_DARK,
                             MENU_NEW_SUBCODE, languageStringOrKey("NEW_SUBCODE"));
    m_menuPopup->addMenuItem(languageStringOrKey("COMMENT"), ImageResources::PIN_DARK, MENU_COMMENT,
                             languageStringOrKey("COMMENT_OF_CODE"));
    m_menuPopup->addSeparator(MENU_SEPARATOR);
    m_menuPopup->addMenuItem(languageStringOrKey("CLEAR_CODE"), ImageResources::ERASER_DARK,
                             MENU_CLEAR_CODE, languageStringOrKey("CLEAR_CODE"));
    PaintedOption* remove =
        m_menuPopup->addMenuItem(languageStringOrKey("DELETE_CODE"), ImageResources::DELETE_RED,
                                 MENU_DELETE_CODE, languageStringOrKey("DELETE_CODE"));
    if (remove != nullptr) {
        remove->setTheme(THEME_MENU_DELETE_OPTION);
    }
}

// Prepares the shared popup for one code and opens it. The code is not handed to the menu: its id
// goes into m_lastClickedCodeId, from which onMenu finds it again.
void CodeManager::openMenu(const std::shared_ptr<Code>& code, const wxRect& buttonRect)
{
    if (!code) {
        return;
    }
    // Keeping the id rather than the pointer means that a code which disappears while the menu is
    // open resolves to null in onMenu instead of being acted on.
    m_lastClickedCodeId = code->getId();
    m_menuPopup->SetSize(m_menuPopup->GetBestSize());
    m_menuPopup->Layout();
    m_menuPopup->enableItem(MENU_NEW_SUBCODE, canHaveSubcode(code));
    const PaintedCode* row = findRow(code->getId());
    // Clearing is offered only when the code's row shows a count above 0; a code without a row
    // counts as having nothing to clear.
    m_menuPopup->enableItem(MENU_CLEAR_CODE, row != nullptr && row->getItemCount() > 0);
    m_menuPopup->open();
    m_menuPopup->alignTo(buttonRect, wxALIGN_RIGHT | wxALIGN_BOTTOM, wxALIGN_CENTER_HORIZONTAL);
}

// Runs the chosen entry on the code remembered by openMenu. With no such code, or with an unknown
// id, the event is skipped so that other handlers can still receive it.
void CodeManager::onMenu(wxCommandEvent& event)
{
    const auto code = getLastClickedCode();
    if (!code) {
        event.Skip();
        return;
    }
    switch (event.GetId()) {
    case MENU_CLEAR_CODE:
        deleteCodings(code);
        break;
    case MENU_DELETE_CODE:
        deleteCode(code);
        break;
    case MENU_EDIT_CODE:
        editCode(code);
        break;
    case MENU_NEW_SUBCODE:
        newSubcode(code);
        break;
    case MENU_COMMENT:
        addAsPin(code);
        break;
    default:
        event.Skip();
        break;
    }
}

// Returns null without a parent or when CodeOperations creates nothing, so callers must test the
// result. The title comes from newCodeTitle, which gets the wanted name along with the translated
// "UNNAMED_CODE" text.
std::shared_ptr<Code> CodeManager::createCode(const std::shared_ptr<Code>& parent,
                                              const wxString& name)
{
    if (!parent) {
        return nullptr;
    }
    const std::wstring title = CodeOperations::newCodeTitle(
        parent, name.ToStdWstring(), languageStringOrKey("UNNAMED_CODE").ToStdWstring());
    // Without a preference manager this is false, the same as a stored preference of 0.
    const bool bottom =
        mainPrefs != nullptr && mainPrefs->GetPrefInt(PREFID_CODEMANAGER_INSERT_BOTTOM) != 0;
    const auto code = CodeOperations::createCode(parent, title, bottom);
    // Opens the parent so that the new code's row is not hidden under a collapsed one. A parent at
    // depth 0 is left out.
    if (code && parent->getDepth() > 0) {
        expand(parent, true);
    }
    return code;
}

// Creates first, then announces, then opens the dialog; if creation fails, neither of the other
// two happens.
void CodeManager::newCode(const std::shared_ptr<Code>& parent, const wxString& name,
                          const wxPoint& point, bool codeSelection)
{
    const auto code = createCode(parent, name);
    if (!code) {
        return;
    }
    if (codeSelection) {
        notifyCodeClick(code);
    }
    // The point marks the middle of the dialog's top edge: with x = 500 and a width of 300 the
    // dialog is placed at x = 350, while y is used unchanged. If either coordinate is -1, the
    // whole point is dropped.
    if (point.x != wxDefaultCoord && point.y != wxDefaultCoord) {
        const int width = editDlg()->GetSize().GetWidth();
        showCodeEditDlg(code, wxPoint(point.x - width / 2, point.y));
    } else {
        getCodeEditDlg()->Show(false);
        getCodeEditDlg()->setCode(code);
        showEditDlg(wxDefaultPosition);
    }
}

void CodeManager::newCode(const std::shared_ptr<Code>& parent, const wxString& name,
                          bool codeSelection)
{
    newCode(parent, name, wxDefaultPosition, codeSelection);
}

// The depth check is repeated here although openMenu disables the entry, because other callers
// reach this method directly. Without a name provider the name is empty, and createCode still
// derives a title.
void CodeManager::newSubcode(const std::shared_ptr<Code>& code)
{
    if (!canHaveSubcode(code)) {
        return;
    }
    newCode(code, m_invivoName ? m_invivoName() : wxString(), true);
}

// Places the dialog beside the panel, level with the row last clicked. The height comes from
// m_lastClickScope and not from a lookup of the code's row, so callers such as fusionCodes also
// get the height of that last click.
void CodeManager::editCode(const std::shared_ptr<Code>& code)
{
    if (!code || editDlg() == nullptr) {
        return;
    }
    const wxRect rect = m_lastClickScope.getRect();
    // The scope's rectangle is in virtual canvas coordinates, so its middle has to be converted to
    // the screen. For y = 200 and height 30 the middle is 215; if that maps to screen y 415 and
    // the offset is 40, the dialog opens at 375.
    const int y = m_canvas->virtualToScreenPos(wxPoint(0, rect.y + rect.height / 2)).y -
                  editDlg()->getDefaultPositionOffset();
    editDlg()->Show(false);
    getCodeEditDlg()->setCode(code);
    showEditDlg(wxPoint(getEditDialogX(editDlg()), y));
}

// The dialog is hidden while its code is exchanged and shown again only afterwards, so one already
// open for another code moves over to this one.
void CodeManager::showCodeEditDlg(const std::shared_ptr<Code>& code, const wxPoint& point)
{
    editDlg()->Show(false);
    getCodeEditDlg()->setCode(code);
    showEditDlg(point);
}

void CodeManager::deleteCode(const std::shared_ptr<Code>& code)
{
    CodeOperations::deleteCode(code);
}

void CodeManager::deleteCodings(const std::shared_ptr<Code>& code)
{
    CodeOperations::deleteCodings(code);
}

// Starts the colour dialog at the mouse pointer with the code's present colour. Only red, green
// and blue are carried over, in both directions.
void CodeManager::chooseAndSetColor(const std::shared_ptr<Code>& code)
{
    if (!code) {
        return;
    }
    const CodeColour current = code->getColour();
    ColourDlg dialog(topOf(this), wxGetMousePosition(),
                     wxColour(current.red(), current.green(), current.blue()));
    dialog.addAutoCloseOnScrollBar(m_canvasPanel->getVScrollBar());
    // Both tests are needed: the dialog must be confirmed, and the selected colour must be a valid
    // wxColour before its components are read.
    if (dialog.open() == EDIT_DLG_OK_ACTION && dialog.getSelectedClr().IsOk()) {
        setCodeColor(code, dialog.getSelectedClr());
    }
}

// Hands the question over as a callable instead of asking it here, so CodeOperations decides
// whether it is put at all. A replacement set through setSubcodeColourQuestion takes precedence
// over the message box.
void CodeManager::setCodeColor(const std::shared_ptr<Code>& code, const wxColour& colour)
{
    const auto ask = m_askSubcodeColour ? m_askSubcodeColour : [this] {
        return MessageDlg::askIfYes(topOf(this), languageStringOrKey("SET_COLOUR_TO_CHILDS"));
    };
    CodeOperations::setCodeColor(code, CodeColour(colour.Red(), colour.Green(), colour.Blue()),
                                 ask);
}

void CodeManager::addAsPin(const std::shared_ptr<Code>& code)
{
    ManagerPins::addAsPin(code);
}

// Returning the old provider lets a caller put it back later; passing an empty function removes
// the provider.
std::function<wxString()> CodeManager::setInvivoNameProvider(std::function<wxString()> provider)
{
    return std::exchange(m_invivoName, std::move(provider));
}

std::function<bool()> CodeManager::setSubcodeColourQuestion(std::function<bool()> ask)
{
    return std::exchange(m_askSubcodeColour, std::move(ask));
}

// Drag and drop.

void CodeManager::useCreateDropTarget()
{
    // In wxWidgets a window owns the drop target given to SetDropTarget and deletes it, so
    // m_dropTarget is a plain pointer that must not be deleted here.
    m_dropTarget = new DropTarget(m_canvas, new CodeManagerDropPositionFinder(m_canvas));
    m_dropTarget->addAllowedDropSource(getDropSourceId());
    // This type must stay exactly the one draggedCode casts to, since boost::any_cast does not
    // convert between types: a weak_ptr of Code, for instance, would not be recognised.
    m_dropTarget->addAllowedInternalDropData<std::weak_ptr<Memoable>>();
    m_dropTarget->setDropIndicator(new CodeManagerDropIndicator(m_canvas));
    m_dropTarget->setAutoScrollBar(m_canvasPanel->getVScrollBar());
    m_dropTarget->connectDropTargetAction(DropTargetAction::INTERNAL_DATA_ACCEPTED,
                                          &CodeManager::onDataAccepted, this);
    m_dropTarget->connectDropTargetAction(DropTargetAction::INTERNAL_DROP_FINISHED,
                                          &CodeManager::onDropFinished, this);
    m_canvas->SetDropTarget(m_dropTarget);
}

namespace {

// The pointer form of any_cast gives null on a type mismatch instead of throwing. Null also
// results when the dragged object has expired, is a Memoable other than a code, or is no longer
// the object the registry holds.
std::shared_ptr<Code> draggedCode(const DropTarget* target)
{
    const auto* memoable = boost::any_cast<std::weak_ptr<Memoable>>(&target->getInternalData());
    if (memoable == nullptr) {
        return nullptr;
    }
    const auto code = std::dynamic_pointer_cast<Code>(memoable->lock());
    return code && CodeRegistry::getCode(code.get()) == code ? code : nullptr;
}

}  // namespace

SlotResult CodeManager::onDataAccepted(DropTargetActionSlotData)
{
    showToolBars();
    return SlotResult::NEXT_SLOT;
}

// Removes the tool bars first, so the fusion button does not linger on a row the pointer has left
// or one that cannot take the dragged code.
void CodeManager::showToolBars()
{
    disableToolBars();
    const auto dragged = draggedCode(m_dropTarget);
    if (dragged) {
        showFusionToolBarAt(m_canvas->screenToVirtualPos(wxGetMousePosition()), dragged);
    }
}

// Tries the scopes under the point in the order found and stops at the first that accepts the tool
// bar.
bool CodeManager::showFusionToolBarAt(const wxPoint& virtualPos,
                                      const std::shared_ptr<Code>& dragged)
{
    if (!dragged) {
        return false;
    }
    std::vector<PaintedScope> scopes;
    m_canvas->getPaintedPanel().findAtPos(virtualPos, scopes);
    for (const PaintedScope& scope : scopes) {
        if (scope.getId() != SCOPE_FULL || !scope.hasPainted()) {
            continue;
        }
        const auto code = codeOf(scope.getPainted()->getBusinessId());
        // A code cannot merge into itself or into its own subtree. If B is a subcode of A,
        // dragging A over B is refused, while dragging B over A is allowed.
        if (!code || code == dragged || code->isDescendantOf(dragged) ||
            dynamic_cast<PaintedCode*>(scope.getPainted()) == nullptr) {
            continue;
        }
        if (enableToolBar(scope, m_fusionToolBar, m_canvas)) {
            m_canvas->refresh();
            return true;
        }
    }
    return false;
}

// Decides between moving and merging. A position with target data is an insertion place and leads
// to a move; only without such data is the drop area examined for the fusion button.
SlotResult CodeManager::onDropFinished(DropTargetActionSlotData)
{
    const auto dragged = draggedCode(m_dropTarget);
    if (!dragged) {
        return SlotResult::NEXT_SLOT;
    }
    const DropPosition& position = m_dropTarget->getDropPosition();
    if (position.hasTargetData()) {
        // Target data of another kind ends the drop without a change; it does not fall through to
        // the merge.
        if (const auto target = position.getTargetData<CodeDropTargetData>()) {
            moveCode(target->parent, dragged, target->index);
        }
        return SlotResult::NEXT_SLOT;
    }
    const PaintedScope& area = position.getDropArea();
    // The fusion button's scope leads back to a code through the business id of its painted
    // object, the same lookup showFusionToolBarAt uses for rows.
    if (area.getId() == FUSION_SCOPE_ID && area.hasPainted()) {
        disableToolBars();
        if (const auto target = codeOf(area.getPainted()->getBusinessId())) {
            fusionCodes(target, dragged);
        }
    }
    return SlotResult::NEXT_SLOT;
}

void CodeManager::moveCode(const std::shared_ptr<Code>& parent, const std::shared_ptr<Code>& code,
                           int index)
{
    CodeOperations::moveCode(parent, code, index);
}

// The edit dialog opens on the code that CodeOperations returns, and a null result leaves it
// untouched.
void CodeManager::fusionCodes(const std::shared_ptr<Code>& target,
                              const std::shared_ptr<Code>& dragged)
{
    if (const auto merged = CodeOperations::fusionCodes(target, dragged)) {
        editCode(merged);
    }
}
