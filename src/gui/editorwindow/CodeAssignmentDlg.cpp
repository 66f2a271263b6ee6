/*
 * Shows a popup that lists codings and comments as rows, with one tool bar for pinning and
 * deleting that moves to the row under the pointer. The caller sets the passages first; opening
 * then builds a row for each that has a code to show and fits the window to them. Canvas events
 * lead from a row through its user data back to a passage, which counts only while it is still in
 * the list. Hovered and selected passages are held weakly, and listeners learn of changes through
 * a CHANGED action and then ask the getters. Keys and focus are passed back to the windows they
 * came from.
 */
#include "gui/editorwindow/CodeAssignmentDlg.h"

#include "commands/Command.h"
#include "commands/PassageCommand.h"
#include "controllers/wiring/PinRequests.h"
#include "data/AIComment.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/PassageRegistry.h"
#include "data/Pinable.h"
#include "data/Project.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editorwindow/Editor.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedScope.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/painted/Q7OptionPanel.h"
#include "gui/painted/rows/PaintedAIMemoCode.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace {

const BaseSize<int> ROW_WIDTH_BASE(250);
const BaseSize<int> MAX_VISIBLE_ROWS_BASE = BaseSize<int>(10).xsmall(15);

/// The five colours of rows and the tool bar over them.
void setRowColours(Styles* styles)
{
    styles->setBackgroundColor(CODE_MANAGER_CODELABEL_BG_CLR);
    styles->setBackgroundColorSelected(CODE_MANAGER_CODELABEL_SELECTED_BG_CLR);
    styles->setForegroundColor(CODE_MANAGER_CODELABEL_TEXT_CLR);
    styles->setForegroundColorSelected(CODE_MANAGER_CODELABEL_SELECTED_TEXT_CLR);
    styles->setForegroundColorDisabled(CODE_MANAGER_CODELABEL_DISABLED_TEXT_CLR);
}

std::weak_ptr<Passage> passageOf(Painted* painted)
{
    // A missing painted object, user data of another kind and no user data all end in an empty
    // weak pointer, so callers need just one test after locking. It works for the tool bar as well
    // as for rows, since both carry the same kind of user data.
    auto* data = painted != nullptr ? dynamic_cast<CodeAssignmentUserData*>(painted->getUserData())
                                    : nullptr;
    return data != nullptr ? data->getPassage() : std::weak_ptr<Passage>();
}

}  // namespace

CodeAssignmentDlgActionObserveable::CodeAssignmentDlgActionObserveable(CodeAssignmentDlg* source)
    : RegistryActionObserveable<CodeAssignmentDlgAction, CodeAssignmentDlgActionSlotData>(1),
      m_source(source)
{
}

void CodeAssignmentDlgActionObserveable::notifyCodeAssignmentDlgAction(
    CodeAssignmentDlgAction action)
{
    notify(action, CodeAssignmentDlgActionSlotData{m_source});
}

CodeAssignmentDlg* CodeAssignmentDlg::create(wxTopLevelWindow* parent)
{
    return new CodeAssignmentDlg(parent);
}

CodeAssignmentDlg::CodeAssignmentDlg(wxTopLevelWindow* parent)
    : Q7PopupWindow(this, parent), CodeAssignmentDlgActionObserveable(this)
{
    setBackgroundColour(WINDOW_BG_CLR);
    setAutoCloseOnSplitter(true);
    // Shown without taking the keyboard: typing goes on in the editor below it.
    setShowWithoutActivating(true);
    // The order of these steps matters: the canvas made here is used by all the following ones,
    // and the tool bar takes the styles that defineStyles creates.
    createCanvasPanel();
    PassageRegistry::enregisterObserver(static_cast<PassageRegistryObserver&>(*this), true);
    defineStyles();
    createToolBars();
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &CodeAssignmentDlg::onClickOnEntity,
                                    this);
    layoutComponents();
    // The pointer leaves the popup through whichever of its windows it was over.
    for (wxWindow* window :
         {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_canvas),
          static_cast<wxWindow*>(getContentPanel()), static_cast<wxWindow*>(getOuterPanel())}) {
        window->Bind(wxEVT_LEAVE_WINDOW, &CodeAssignmentDlg::onLeaveWindow, this);
    }
    // Both kinds of key event share one handler, which tells them apart by the event type.
    Bind(wxEVT_KEY_DOWN, &CodeAssignmentDlg::onKey, this);
    Bind(wxEVT_CHAR, &CodeAssignmentDlg::onKey, this);
    Bind(wxEVT_SET_FOCUS, &CodeAssignmentDlg::onFocus, this);
    // A child taking the focus ends here: the focus event goes nowhere else.
    Bind(wxEVT_CHILD_FOCUS, [](wxChildFocusEvent&) {});
}

CodeAssignmentDlg::~CodeAssignmentDlg()
{
    // The canvas is a child window and is destroyed by the base class after this body, so it can
    // still be used to disconnect. All three canvas slots have to go, including the two connected
    // in createCanvasPanel.
    PassageRegistry::deregisterObserver(static_cast<PassageRegistryObserver&>(*this));
    m_canvas->disconnect(Q7CanvasAction::LEFT_CLICK, &CodeAssignmentDlg::onClickOnEntity, this);
    m_canvas->disconnect(Q7CanvasAction::PAINTED_ENTERED, &CodeAssignmentDlg::onPaintedEntered,
                         this);
    m_canvas->disconnect(Q7CanvasAction::PAINTED_LEFT, &CodeAssignmentDlg::onPaintedLeft, this);
}

void CodeAssignmentDlg::createCanvasPanel()
{
    m_optionPanel = new Q7OptionPanel(getContentPanel());
    m_optionPanel->getScrollBar()->setPickerClr(DARK_BG_SCROLLBAR_PICKER_CLR);
    m_optionPanel->setScalableMaxItems(MAX_VISIBLE_ROWS_BASE);
    m_canvas = m_optionPanel->getCanvas();
    m_canvas->setMaxClickCount(2);
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::PAINTED_ENTERED,
                                    &CodeAssignmentDlg::onPaintedEntered, this);
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::PAINTED_LEFT, &CodeAssignmentDlg::onPaintedLeft,
                                    this);
    // The buttons act at once, without waiting for a second click.
    m_canvas->addOneClickScope(PIN_SCOPE_ID);
    m_canvas->addOneClickScope(DELETE_SCOPE_ID);
}

void CodeAssignmentDlg::defineStyles()
{
    m_rowStyles = addStyles(new Styles());
    m_rowStyles->setExpand(true);
    m_rowStyles->setScaledStandardHeight(ITEM_HEIGHT_BASE);
    m_rowStyles->setScaledPaddingLeftRight(MANAGER_ENTITY_PADDING_LEFT_RIGHT);
    m_rowStyles->setFont(FONT_10);
    m_rowStyles->setScaledWidth(ROW_WIDTH_BASE);
    // Has to stand before the copy for the AI rows, which takes over what is set at that moment. A
    // row setting added after the copy would be missing from them.
    setRowColours(m_rowStyles);

    // The AI memo code's row differs only in its text colour.
    m_aiRowStyles = addStyles(new Styles(*m_rowStyles));
    m_aiRowStyles->setForegroundColor(AI_WORD_CLR_ON_DARK_BG);

    m_toolBarStyles = new Styles();
    m_toolBarStyles->setZIndex(1);
    m_toolBarStyles->setExpand(true);
    setRowColours(m_toolBarStyles);

    m_buttonStyles = addStyles(new Styles());
    m_buttonStyles->setZIndex(1);
    m_buttonStyles->setDefaultImageResourceOpacities();
    // Reads the normal opacity, so it has to follow the call that sets the defaults. A button
    // keeps that opacity when its row is selected.
    m_buttonStyles->setOpacitySelected(m_buttonStyles->getOpacity());
    m_buttonStyles->setScaledSize(BaseSize<wxSize>(wxSize(18, 18)));
    m_buttonStyles->setBackgroundColor(CODE_MANAGER_CODELABEL_BG_CLR);
    m_buttonStyles->setBackgroundColorSelected(CODE_MANAGER_CODELABEL_SELECTED_BG_CLR);
    m_buttonStyles->setForegroundColor(CODE_MANAGER_CODELABEL_TEXT_CLR);
    m_buttonStyles->setForegroundColorSelected(CODE_MANAGER_CODELABEL_SELECTED_BG_CLR);
    m_buttonStyles->setForegroundColorDisabled(CODE_MANAGER_CODELABEL_DISABLED_TEXT_CLR);

    m_toolBarSizerStyles = addStyles(new Styles());
    m_toolBarSizerStyles->setScaledMarginRight(BaseSize<int>(12));
    m_toolBarSizerStyles->setScaledMarginLeft(FILTER_ITEM_SPACE_BASE);
    m_toolBarSizerStyles->setScaledMarginTop(FILTER_ITEM_SPACE_BASE);
    m_toolBarSizerStyles->setScaledMarginBottom(FILTER_ITEM_SPACE_BASE);
    m_toolBarSizerStyles->setScaledSpace(BaseSize<int>(8));

    PaintedSizer* root = m_canvas->getSizer();
    root->getStyles()->setScaledSpace(FILTER_ITEM_SPACE_BASE);
    root->getStyles()->setDropMoveAllowed(true);
    // The handlers for entering and leaving react to SCOPE_FULL alone, the scope this asks the
    // sizer to expose; the tool bar depends on it.
    root->setExposeFullScope(true);
}

void CodeAssignmentDlg::createToolBars()
{
    // The tool bar lives on the overlay above the rows, not in their sizer, so it can be placed
    // freely and does not take part in the row layout.
    m_toolBar = new PaintedToolBar(&m_canvas->getOverlayPanel(), m_toolBarStyles, m_buttonStyles);
    m_toolBar->getButtonSizer()->setSharedStyles(m_toolBarSizerStyles);
    // One tool bar serves all rows and all openings, and later code uses the pointer without
    // testing it. It must therefore survive the clearing of the canvas that precedes each new set
    // of rows.
    m_toolBar->setDisposable(false);
    m_toolBar->setEnabled(false);
    m_toolBar->setImageSize(MANAGER_TOOLPOPUP_BUTTON_SIZE_BASE);
    // The ids given to the buttons are the ones onClickOnEntity switches on, and the ones
    // registered as one-click scopes. A new button needs its id in both places.
    m_toolBar->addToolBarButton(PIN_SCOPE_ID, ImageResources::PIN_WHITE,
                                languageStringOrKey("PINBOARD"), m_buttonStyles);
    m_toolBar->addToolBarButton(DELETE_SCOPE_ID, ImageResources::DELETE_RED,
                                languageStringOrKey("DELETE"), m_buttonStyles);
    m_canvas->getOverlayPanel().getSizer()->addPanel(m_toolBar);
}

void CodeAssignmentDlg::layoutComponents()
{
    wxPanel* content = getContentPanel();
    content->SetBackgroundColour(GetBackgroundColour());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_optionPanel, 1, wxEXPAND);
    content->SetSizer(sizer);
    setPadding(DIALOG_PADDING_SMALL_BASE);
    updatePPI();
}

void CodeAssignmentDlg::setPassages(const std::list<std::shared_ptr<Passage>>& passages)
{
    // Takes effect on the next opening, as the rows are built in beforeOpen. The list shares
    // ownership: its passages stay alive after closing too, until the list is replaced.
    m_passages = passages;
}

Passage* CodeAssignmentDlg::getSelection() const
{
    // The shared pointer ends with this statement, so the result is borrowed: it is valid only
    // while something else holds the passage, and null when nothing is selected or the passage is
    // gone.
    return m_selected.lock().get();
}

Passage* CodeAssignmentDlg::getMouseOverSelection() const
{
    return m_hovered.lock().get();
}

Passage* CodeAssignmentDlg::getLastDeletedCoding()
{
    // An undo step holds a deleted passage, so it may well still exist.
    const std::shared_ptr<Passage> deleted = m_lastDeleted.lock();
    // Reading clears the note, so one deletion is reported once and a second call gives null.
    m_lastDeleted.reset();
    return deleted.get();
}

std::vector<PaintedEntity*> CodeAssignmentDlg::getRows() const
{
    std::vector<PaintedEntity*> rows;
    for (const PaintedSizerItem& item : m_canvas->getSizer()->getSizerItems()) {
        if (auto* row = dynamic_cast<PaintedEntity*>(item.getReference().getPainted())) {
            rows.push_back(row);
        }
    }
    return rows;
}

void CodeAssignmentDlg::beforeOpen()
{
    // Done on the first opening only; the flag keeps later openings from repeating it.
    if (!m_styleFollowed) {
        enableElementStyleAutoUpdate(false);
        m_styleFollowed = true;
    }
    updatePPI();
    // The rows have to exist before anything is measured, because the width and height below come
    // from them.
    layoutCanvas();
    // A width of -1 stands for no fixed width: the rows then decide how wide the canvas gets.
    // Otherwise the canvas is laid out to the scaled width of the popup.
    if (getStyles()->getScaledWidth() == -1) {
        m_canvas->setInnerLayoutWidthWins(true);
        m_canvas->reLayout(-1);
    } else {
        m_canvas->reLayout(getStyles()->getScaledWidth());
    }
    // Sizes are settled from the inside out: the option panel, then the content panel, then the
    // window fitted around them.
    m_optionPanel->Layout();
    getContentPanel()->Layout();
    Fit();
    Layout();
    // Comes last because the rows are new and carry no marking yet.
    updateSelectInLayout();
}

void CodeAssignmentDlg::beforeClose()
{
    // Both are emptied before the notification, so a listener that asks for the selection or the
    // hovered passage gets null and can take back its highlighting.
    m_hovered.reset();
    m_selected.reset();
    notifyCodeAssignmentDlgAction(CodeAssignmentDlgAction::CHANGED);
}

void CodeAssignmentDlg::layoutCanvas()
{
    // The tool bar lies over one of the rows that are about to be removed, so it is switched off
    // first.
    disableToolBar();
    m_canvas->clear();
    for (const std::shared_ptr<Passage>& passage : m_passages) {
        addEntityLabel(passage);
    }
}

void CodeAssignmentDlg::addEntityLabel(const std::shared_ptr<Passage>& passage)
{
    const std::shared_ptr<Project> project = Project::getActiveProject();
    PaintedCode* row = nullptr;
    // The AI comment is tested first: with the order reversed, one that is also a Comment would
    // get the ordinary memo row. The pin method keeps the same order.
    if (std::dynamic_pointer_cast<AIComment>(passage)) {
        if (project) {
            row = new PaintedAIMemoCode(m_aiRowStyles, project->getAIMemoCode(), false);
        }
    } else if (std::dynamic_pointer_cast<Comment>(passage)) {
        if (project) {
            row = new PaintedCode(m_rowStyles, project->getMemoCode(), false);
        }
    } else if (const auto coding = std::dynamic_pointer_cast<Coding>(passage)) {
        if (coding->getCode()) {
            row = new PaintedCode(m_rowStyles, coding->getCode(), false);
        }
    }
    // No active project, or a coding without a code, means no row. The passage stays in the list
    // but cannot be hovered or clicked.
    if (row == nullptr) {
        return;
    }
    // This is the only link from a painted row back to its passage; hovering, clicking and marking
    // all read it through passageOf.
    row->setUserData(new CodeAssignmentUserData(passage));
    row->setMaxLines(1);
    row->setWithLevelIndent(true);
    row->setLevel(1);
    row->setParentColour(GetBackgroundColour());
    m_canvas->getSizer()->addPainted(row);
}

void CodeAssignmentDlg::updateSelectInLayout()
{
    for (PaintedEntity* row : getRows()) {
        // All marks are cleared first, so at most one row is selected afterwards.
        row->setSelected(false);
    }
    m_toolBar->setSelected(false);
    const std::shared_ptr<Passage> selected = m_selected.lock();
    if (selected) {
        for (PaintedEntity* row : getRows()) {
            // A row whose passage has expired yields null and cannot match, since the selected
            // passage is not null here.
            if (passageOf(row).lock() == selected) {
                row->setSelected(true);
                m_toolBar->setSelected(true);
                break;
            }
        }
    }
    m_canvas->refresh();
}

bool CodeAssignmentDlg::disableToolBar()
{
    // When setEnabled reports no change, the tool bar was already off and the redraw is spared.
    if (!m_toolBar->setEnabled(false)) {
        return false;
    }
    m_canvas->clearOverlayCanvas();
    m_canvas->refresh();
    return true;
}

void CodeAssignmentDlg::enableToolBar(const PaintedScope& scope)
{
    auto* row = dynamic_cast<PaintedEntity*>(scope.getPainted());
    // The position is worked out from the tool bar's entry in its sizer, so without a filled sizer
    // there is nothing to place and the tool bar stays as it is.
    const auto containing = m_toolBar->getContainingSizer();
    if (row == nullptr || !containing || *containing == nullptr || (*containing)->isEmpty()) {
        return;
    }
    // Switched off first, so the overlay is cleared at the old row before the tool bar shows up at
    // the new one.
    disableToolBar();
    // The tool bar borrows the passage of the row it lies over. A click on one of its buttons can
    // then be resolved to that passage in the same way as a click on the row itself.
    m_toolBar->setUserData(new CodeAssignmentUserData(passageOf(row)));
    m_toolBar->setEnabled(true);
    m_toolBar->setSelected(row->isSelected());
    // This first update lays out the enabled tool bar, so that its size can be read below; the
    // position is still the old one.
    m_canvas->updateOverlay();
    const auto item = (*containing)->findSizerItem(m_toolBar);
    if (!item) {
        return;
    }
    const wxRect& r = scope.getRect();
    const Boundaries& bar = item->getLayoutResult().getOuterBoundaries();
    // A narrow popup puts the tool bar at the row's left edge, never left of it.
    const int left = std::max(0, r.x + r.width - 1 - bar.width);
    // For a row at (0, 48) of 250 by 24 and a bar of 60 by 20, left is 0 + 250 - 1 - 60 = 189 and
    // top is 48 + 4 / 2 = 50. A bar higher than the topmost row would give a negative top, which
    // is held at 0.
    const int top = std::max(0, r.y + (r.height - bar.height) / 2);
    m_toolBar->getStyles()->setAbsoluteLeftTop(wxPoint(left, top));
    // The second update applies the new position, which could only be computed after the first.
    m_canvas->updateOverlay();
    m_canvas->refresh();
}

std::shared_ptr<Passage> CodeAssignmentDlg::listedEntryOf(const PaintedScope& scope) const
{
    const std::shared_ptr<Passage> passage =
        scope.hasPainted() ? passageOf(scope.getPainted()).lock() : nullptr;
    if (!passage) {
        return nullptr;
    }
    // A row can outlast its entry, because beforeDeletePassage takes the passage out of the list
    // and leaves the row. The search makes such a row give null, so the callers ignore it.
    const auto listed = std::find(m_passages.begin(), m_passages.end(), passage);
    return listed != m_passages.end() ? *listed : nullptr;
}

SlotResult CodeAssignmentDlg::onPaintedEntered(Q7CanvasActionSlotData data)
{
    // Events of another source are passed over. Each path returns NEXT_SLOT, so further slots on
    // the same action still run.
    if (data.source != static_cast<Q7CanvasActionObserveable*>(m_canvas)) {
        return SlotResult::NEXT_SLOT;
    }
    for (const PaintedScope& scope : m_canvas->getEnteredScopes()) {
        // Several scopes can be entered at once. Only the one for the whole row counts, so moving
        // between the parts of a row neither moves the tool bar nor notifies again.
        if (scope.getId() != SCOPE_FULL || !scope.hasPainted()) {
            continue;
        }
        enableToolBar(scope);
        if (const std::shared_ptr<Passage> entry = listedEntryOf(scope)) {
            m_hovered = entry;
            notifyCodeAssignmentDlgAction(CodeAssignmentDlgAction::CHANGED);
        }
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult CodeAssignmentDlg::onPaintedLeft(Q7CanvasActionSlotData data)
{
    if (data.source != static_cast<Q7CanvasActionObserveable*>(m_canvas)) {
        return SlotResult::NEXT_SLOT;
    }
    // Only the tool bar goes; the hovered passage stays. The next row entered replaces it, and
    // leaving the popup clears it in onLeaveWindow.
    for (const PaintedScope& scope : m_canvas->getLeftScopes()) {
        if (scope.getId() == SCOPE_FULL && scope.hasPainted() &&
            dynamic_cast<PaintedEntity*>(scope.getPainted()) != nullptr) {
            disableToolBar();
        }
    }
    return SlotResult::NEXT_SLOT;
}

void CodeAssignmentDlg::onLeaveWindow(wxMouseEvent& event)
{
    event.Skip();
    // The bottom strip counts as outside: the pointer leaving downwards goes back to the text.
    wxRect inner = GetScreenRect();
    inner.height -= LEAVE_BOTTOM_MARGIN;
    // The event also fires when the pointer passes from one of the popup's windows to another, so
    // its place on the screen decides. While it is still inside, the hovered passage is kept; with
    // none hovered, no notification is sent.
    if (!inner.Contains(wxGetMousePosition()) && m_hovered.lock()) {
        m_hovered.reset();
        notifyCodeAssignmentDlgAction(CodeAssignmentDlgAction::CHANGED);
    }
}

SlotResult CodeAssignmentDlg::onClickOnEntity(Q7CanvasActionSlotData data)
{
    if (data.source != static_cast<Q7CanvasActionObserveable*>(m_canvas)) {
        return SlotResult::NEXT_SLOT;
    }
    const PaintedScope scope = m_canvas->getLeftClickScope();
    if (!scope.hasPainted()) {
        return SlotResult::NEXT_SLOT;
    }
    // This shared pointer keeps the passage alive through the switch, even though deleting it also
    // erases it from the list on the way.
    const std::shared_ptr<Passage> entry = listedEntryOf(scope);
    if (!entry) {
        return SlotResult::NEXT_SLOT;
    }
    switch (scope.getId()) {
    case ENTITY_SCOPE_MAIN:
        // Set before the marking and the notification, as both read the selection.
        m_selected = entry;
        updateSelectInLayout();
        notifyCodeAssignmentDlgAction(CodeAssignmentDlgAction::CHANGED);
        scope.getPainted()->setSelected(true);
        break;
    case DELETE_SCOPE_ID:
        deleteEntry(entry);
        close();
        break;
    case PIN_SCOPE_ID:
        pin(entry);
        close();
        break;
    default:
        break;
    }
    return SlotResult::NEXT_SLOT;
}

void CodeAssignmentDlg::deleteEntry(const std::shared_ptr<Passage>& passage)
{
    // Noted before the command runs, so listeners that react to the deletion can already ask for
    // it. The note is weak and does not prolong the passage's life.
    m_lastDeleted = passage;
    // Comments have a deletion command of their own; the other passages go through the general
    // one.
    if (const auto comment = std::dynamic_pointer_cast<Comment>(passage)) {
        PassageCommand::executeDeleteComment(comment);
    } else {
        PassageCommand::createDeletePassageCommand(passage)->execute();
    }
}

void CodeAssignmentDlg::pin(const std::shared_ptr<Passage>& passage)
{
    std::shared_ptr<Code> code;
    const std::shared_ptr<Document> document = passage->getDocument();
    // A passage without a document has no project, and then a memo finds no code. A coding brings
    // its own code and does not need the project.
    const std::shared_ptr<Project> project = document ? document->getProject() : nullptr;
    if (const auto coding = std::dynamic_pointer_cast<Coding>(passage)) {
        code = coding->getCode();
    } else if (std::dynamic_pointer_cast<AIComment>(passage)) {
        code = project ? project->getAIMemoCode() : nullptr;
    } else if (std::dynamic_pointer_cast<Comment>(passage)) {
        code = project ? project->getMemoCode() : nullptr;
    }
    // Without a code nothing is pinned, and the click merely closes the popup.
    if (code) {
        PinRequests::getPinBoard().addPinable(Pinable(code), DocRange(), std::wstring(),
                                              SEARCH_PLAIN);
    }
}

void CodeAssignmentDlg::beforeDeletePassage(Passage* passage)
{
    if (!IsShown()) {
        return;
    }
    // The row stays as it is; without its entry it no longer reacts.
    const std::shared_ptr<Passage> shared = PassageRegistry::getPassage(passage);
    // The list holds shared pointers, so the raw one is first looked up in the registry. The test
    // on the result below keeps a failed lookup from erasing anything.
    const auto listed = std::find(m_passages.begin(), m_passages.end(), shared);
    if (shared && listed != m_passages.end()) {
        m_passages.erase(listed);
    }
}

void CodeAssignmentDlg::onKey(wxKeyEvent& event)
{
    // Typing goes on in the editor the popup belongs to.
    if (auto* editor = dynamic_cast<Editor*>(GetParent())) {
        // The event is handed to the editor's handler directly and not skipped, so the popup does
        // not process it further. Under a parent that is not an editor the key has no effect.
        if (event.GetEventType() == wxEVT_KEY_DOWN) {
            editor->onKeyDown(event);
        } else {
            editor->onChar(event);
        }
    }
}

void CodeAssignmentDlg::onFocus(wxFocusEvent& event)
{
    // The popup never keeps the keyboard: the focus goes back where it was.
    wxWindow* previous = event.GetWindow();
    // For a focus event this is the window that lost the focus, and it can be null, for example
    // when the focus came from another application. The popup and its own children are left out,
    // since handing the focus to them would keep it inside the popup.
    if (previous != nullptr && previous != this && !IsDescendant(previous)) {
        previous->SetFocus();
    }
}
