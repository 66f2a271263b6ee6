/*
 * Builds the common parts of a side panel and keeps them in step with the pointer, the selection
 * and the preferences. A subclass first constructs the object and then runs
 * createManagerComponents, which creates the members that most other methods use unchecked. Canvas
 * enter and leave events lead to enableToolBar and useDisableToolBars, which move the tool bar in
 * the canvas's overlay or hide it. Selection and line updates walk the items of the root sizer and
 * change only those that are entity rows. Registrations with global objects are remembered, so
 * that the destructor can take them back.
 */
#include "gui/managers/Manager.h"

#include "data/ProjectRegistry.h"
#include "data/Subscription.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/Q7ManagerDialog.h"
#include "gui/dnd/DnDController.h"
#include "gui/dnd/DropSourceFactory.h"
#include "gui/draw/ScrollBar.h"
#include "gui/images/ImageResources.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedEntity.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>

// No child windows are built here. The building steps call virtual hooks, and during a base
// constructor those would not reach the subclass.
Manager::Manager(wxWindow* parent, int id, DropSourceId dropSourceId,
                 const wxString& maxLinesPrefKey, const wxPoint& position, const wxSize& size,
                 const wxString& name)
    : wxPanel(parent, id, position, size, wxTAB_TRAVERSAL, name), PPISupport(this, new Styles()),
      m_dropSourceId(dropSourceId), m_maxLinesPrefKey(maxLinesPrefKey), m_maxLines(1)
{
    m_maxLines = determineMaxLines();
}

Manager::~Manager()
{
    // The flags matter because a panel can be destroyed without createManagerComponents having
    // run; only what was connected is disconnected.
    if (m_connectedToDnD) {
        DnDController::getInstance()->disconnectDnDAction(
            DnDAction::INTERNAL_DRAGGING_STARTED, &Manager::onInternalDraggingStarted, this);
    }
    if (m_registeredAsProjectObserver) {
        ProjectRegistry::deregisterObserver(*this);
    }
    if (mainPrefs != nullptr) {
        mainPrefs->deregisterObserver(this);
    }
    if (!m_headHotkeyId.empty()) {
        HotkeyManager::getInstance()->deregisterObserver(this);
    }
    if (m_editDlg != nullptr) {
        // Destroy lets wxWidgets delete a top-level window after its pending events, where a plain
        // delete could leave events for a dead object.
        m_editDlg->Destroy();
        m_editDlg = nullptr;
    }
}

void Manager::initManager()
{
    updateModelAndLayout();
    Layout();
}

// Runs before the registries are emptied, so the rows go while their entities still exist. The
// project argument is not looked at, and a panel with the flag off keeps its rows.
void Manager::beforeClearRegistries(Project*)
{
    if (m_clearForNewProject) {
        clear();
    }
}

void Manager::onPreferenceEvent(wxString key, PreferenceEventType)
{
    // The check for an empty key keeps an event without a key from matching a panel that has no
    // such preference. The hotkey test below does the same.
    if (!m_maxLinesPrefKey.empty() && key == m_maxLinesPrefKey) {
        updateLines();
    }
    if (!m_headHotkeyId.empty() && key == m_headHotkeyId) {
        updateHeadHotkey();
    }
}

// The order is binding. The menu needs the head button, the drop target and defineStyles need the
// canvas or the root sizer, and the tool bars are built from the styles. The layout comes last,
// because it puts the finished parts into sizers.
void Manager::createManagerComponents()
{
    createHead();
    useCreateMenuPopup();
    createCanvasPanel();
    DnDController::getInstance()->connectDnDAction(DnDAction::INTERNAL_DRAGGING_STARTED,
                                                   &Manager::onInternalDraggingStarted, this);
    m_connectedToDnD = true;
    ProjectRegistry::enregisterObserver(*this, Subscription::forActive(true));
    m_registeredAsProjectObserver = true;
    useCreateDropTarget();
    defineStyles();
    useCreateToolBars();
    layoutComponents();
}

void Manager::createHead()
{
    m_headPanel = new wxPanel(this, wxID_ANY);
    // The colour is copied once, so the panel's background has to be set before the head is built.
    if (GetBackgroundColour().IsOk()) {
        m_headPanel->SetBackgroundColour(GetBackgroundColour());
    }
    m_headPanel->Bind(wxEVT_ENTER_WINDOW, &Manager::onHeadMouseEntered, this);
    m_headPanel->Bind(wxEVT_LEAVE_WINDOW, &Manager::onHeadMouseLeft, this);
    m_headLabel = new Q7ExtendedLabel(m_headPanel, GetName());
    m_headLabel->getStyles()->setFont(FONT_2);
    m_headLabel->getStyles()->setForegroundColor(MANAGER_HEADLINE_TEXT_CLR);
    m_headLabel->getStyles()->setScaledStandardHeight(ITEM_HEIGHT_BASE);
    m_headLabel->setMultiline(true);
    // The label is a window of its own and takes the mouse events over its area, so binding the
    // head panel alone would miss them.
    m_headLabel->Bind(wxEVT_ENTER_WINDOW, &Manager::onHeadMouseEntered, this);
    m_headLabel->Bind(wxEVT_LEAVE_WINDOW, &Manager::onHeadMouseLeft, this);
    m_headButton = Q7Button::createImageButton(m_headPanel, wxID_ANY, ImageResources::PLUS_WHITE,
                                               MANAGER_PLUS_BUTTON_SIZE_BASE);
    m_headButton->getStyles()->setScaledHeight(ITEM_HEIGHT_BASE);
}

void Manager::createCanvasPanel()
{
    m_canvasPanel = new Q7CanvasPanel(this, wxID_ANY);
    m_canvasPanel->setPickerClr(DARK_BG_SCROLLBAR_PICKER_CLR);
    m_canvasPanel->getVScrollBar()->setReserveSpace(true);
    m_canvasPanel->getVScrollBar()->Show();
    m_canvasPanel->getHScrollBar()->setReserveSpace(false);
    m_canvas = m_canvasPanel->getCanvas();
    m_canvas->setVirtualToClientWidth(true);
    m_canvas->setMaxClickCount(2);
    m_rootSizer = PaintedBoxSizer::create(100, wxVERTICAL);
    m_rootSizer->setDisposable(false);
    m_canvas->setSizer(m_rootSizer);
    // A virtual hook that works on m_canvas, so it can only be called once the canvas has been
    // fetched.
    useSetDropSourceFactory();
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::PAINTED_ENTERED, &Manager::onPaintedEntered,
                                    this);
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::PAINTED_LEFT, &Manager::onPaintedLeft, this);
    if (!m_maxLinesPrefKey.empty() && mainPrefs != nullptr) {
        // Registered for this one key. It happens after the root sizer exists, since a change
        // makes updateLines walk its items.
        mainPrefs->registerObserver(this, m_maxLinesPrefKey);
    }
    // The canvas is set to a click count of up to two, but these tool bar buttons are marked as
    // one-click scopes.
    m_canvas->addOneClickScope(EDIT_SCOPE_ID);
    m_canvas->addOneClickScope(PIN_SCOPE_ID);
    m_canvas->addOneClickScope(DELETE_SCOPE_ID);
}

void Manager::layoutComponents()
{
    // Without the right flag the panel counts as left-aligned. The width of the hider is taken off
    // the left padding of a left-aligned panel and off the head's right padding of a right-aligned
    // one.
    const bool right = (m_alignment & wxALIGN_RIGHT) != 0;
    const BaseSize<int> leftPadding =
        right ? MANAGER_PADDING_LEFT_BASE : MANAGER_PADDING_LEFT_BASE - HIDER_WIDTH_BASE;
    const BaseSize<int> headRightPadding =
        right ? MANAGER_PADDING_RIGHT_BASE - HIDER_WIDTH_BASE : MANAGER_PADDING_RIGHT_BASE;

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(sizer, MANAGER_PADDING_TOP_BOTTOM_BASE);

    auto* headSizer = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(headSizer, leftPadding);
    headSizer->Add(m_headLabel, 1, wxALIGN_CENTER_VERTICAL);
    headSizer->Add(0, 0, 1);
    useAddHeadButtons(headSizer);
    headSizer->Add(m_headButton, 0);
    addScalableSpacer(headSizer, headRightPadding);
    m_headPanel->SetSizer(headSizer);
    // Must follow useAddHeadButtons. If the state were already hidden when the buttons are added,
    // this call would return early and they would stay visible until the pointer had entered and
    // left the head.
    setHeadButtonsVisible(false);
    sizer->Add(m_headPanel, 0, wxEXPAND);
    addScalableSpacer(sizer, MANAGER_HEAD_MARGIN_BOTTOM_BASE);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(body, leftPadding);
    auto* content = new wxBoxSizer(wxVERTICAL);
    useAddContentAboveCanvas(content);
    content->Add(m_canvasPanel, 1, wxEXPAND);
    useAddContentBelowCanvas(content);
    body->Add(content, 1, wxEXPAND);
    // The canvas panel reserves room for its vertical scroll bar, so that width is taken off the
    // padding. A right-aligned panel gets no spacer on this side.
    if (!right) {
        addScalableSpacer(body, MANAGER_PADDING_RIGHT_BASE - SCROLLBAR_DEFAULT_WIDTH);
    }
    sizer->Add(body, 1, wxEXPAND);
    addScalableSpacer(sizer, MANAGER_PADDING_TOP_BOTTOM_BASE);
    SetSizer(sizer);
}

void Manager::defineStyles()
{
    getStyles()->setScaledPaddingTop(MANAGER_PADDING_TOP_BOTTOM_BASE);
    getStyles()->setScaledPaddingBottom(MANAGER_PADDING_TOP_BOTTOM_BASE);

    m_entityStyles = addStyles(new Styles());
    m_entityStyles->setExpand(true);
    m_entityStyles->setScaledStandardHeight(ITEM_HEIGHT_BASE);
    m_entityStyles->setScaledPaddingLeftRight(MANAGER_ENTITY_PADDING_LEFT_RIGHT);
    m_entityStyles->setFont(FONT_10);
    m_entityStyles->setDragHandleType(3);

    m_toolBarStyles = addStyles(new Styles());
    m_toolBarStyles->setZIndex(1);
    m_toolBarStyles->setExpand(true);

    m_toolBarButtonStyles = addStyles(new Styles());
    m_toolBarButtonStyles->setZIndex(1);
    m_toolBarButtonStyles->setDefaultImageResourceOpacities();
    m_toolBarButtonStyles->setScaledSize(BaseSize<wxSize>(wxSize(18, 18)));
    // Gives selected buttons the normal opacity, as enableToolBar marks the bar selected along
    // with its row. It has to come after the default opacities are set, or it would copy the value
    // from before.
    m_toolBarButtonStyles->setOpacitySelected(m_toolBarButtonStyles->getOpacity());

    m_toolBarSizerStyles = addStyles(new Styles());
    m_toolBarSizerStyles->setScaledMarginRight(BaseSize<int>(12));
    m_toolBarSizerStyles->setScaledMarginLeft(FILTER_ITEM_SPACE_BASE);
    m_toolBarSizerStyles->setScaledMarginTop(FILTER_ITEM_SPACE_BASE);
    m_toolBarSizerStyles->setScaledMarginBottom(FILTER_ITEM_SPACE_BASE);
    m_toolBarSizerStyles->setScaledSpace(ICON_SPACE_BASE);

    Styles* rootStyles = m_rootSizer->getStyles();
    rootStyles->setScaledSpace(FILTER_ITEM_SPACE_BASE);
    rootStyles->setDropMoveAllowed(true);
    m_rootSizer->setExposeFullScope(true);
}

void Manager::useSetDropSourceFactory()
{
    m_canvas->setDropSourceFactory(new EntityDropSourceFactory(m_dropSourceId));
}

bool Manager::useDisableToolBars()
{
    // The covered row is held by PaintedEntity for all panels together, so only a panel that uses
    // this feature resets it. The repaint lets the row show its full name again.
    if (m_toolBarLeavesName && PaintedEntity::isAnyCoveredByToolBar()) {
        PaintedEntity::setCoveredByToolBar(nullptr, 0);
        m_canvas->Refresh();
    }
    // The result says whether the bar was really switched off, which tells enableToolBar and
    // disableToolBars whether the overlay needs clearing.
    return m_toolBar != nullptr && m_toolBar->setEnabled(false);
}

bool Manager::useOnPaintedEntered(const PaintedScope& scope)
{
    return m_toolBar != nullptr && enableToolBar(scope, m_toolBar, m_canvas);
}

bool Manager::isEntity(Painted* painted) const
{
    return dynamic_cast<PaintedEntity*>(painted) != nullptr;
}

void Manager::updateHeadHotkey()
{
    setHeadHotkeyToolTip(m_headButton);
}

void Manager::setHeadHotkey(const wxString& hotkeyId)
{
    // The old registration is removed by its id before the id is overwritten; afterwards the panel
    // could no longer name it. An empty new id just ends the observation.
    if (!m_headHotkeyId.empty()) {
        HotkeyManager::getInstance()->deregisterObserver(this, m_headHotkeyId);
    }
    m_headHotkeyId = hotkeyId;
    if (!hotkeyId.empty()) {
        HotkeyManager::getInstance()->registerObserver(this, hotkeyId);
    }
    updateHeadHotkey();
}

void Manager::setHeadHotkeyToolTip(const wxString& text)
{
    m_headHotkeyToolTip = text;
    updateHeadHotkey();
}

void Manager::setHeadHotkeyToolTip(wxWindow* window)
{
    // With an empty text the window keeps the tool tip it has; it is not removed.
    if (window == nullptr || m_headHotkeyToolTip.empty()) {
        return;
    }
    if (m_headHotkeyId.empty()) {
        window->SetToolTip(m_headHotkeyToolTip);
        return;
    }
    window->SetToolTip(
        HotkeyManager::getInstance()->addLabelWithBrackets(m_headHotkeyToolTip, m_headHotkeyId));
}

// The five opacities are read now and restored whenever the buttons are shown. They must therefore
// have their final values before the call, and later changes to the styles are overwritten.
void Manager::addHoverHeadButton(Q7Button* button)
{
    const Styles* styles = button->getStyles();
    m_hoverHeadButtons.push_back({button, styles->getOpacity(), styles->getOpacityDisabled(),
                                  styles->getOpacityFocused(), styles->getOpacityHovered(),
                                  styles->getOpacitySelected()});
    // The button is a window above the head panel, so moving onto it would otherwise look like
    // leaving the head.
    button->Bind(wxEVT_ENTER_WINDOW, &Manager::onHeadMouseEntered, this);
    button->Bind(wxEVT_LEAVE_WINDOW, &Manager::onHeadMouseLeft, this);
}

// Buttons are hidden by opacity and not by Hide, so they keep their place in the layout. One
// registered with a normal opacity of 60 goes to 0 and later back to 60.
void Manager::setHeadButtonsVisible(bool visible)
{
    if (visible == m_headButtonsVisible) {
        return;
    }
    for (const HeadButtonOpacity& entry : m_hoverHeadButtons) {
        Styles* styles = entry.button->getStyles();
        styles->setOpacity(visible ? entry.normal : 0);
        styles->setOpacityDisabled(visible ? entry.disabled : 0);
        styles->setOpacityFocused(visible ? entry.focused : 0);
        styles->setOpacityHovered(visible ? entry.hovered : 0);
        styles->setOpacitySelected(visible ? entry.selected : 0);
        entry.button->Refresh();
    }
    m_headButtonsVisible = visible;
}

bool Manager::isMouseOverHeadPanel() const
{
    return m_headPanel != nullptr && m_headPanel->IsShownOnScreen() &&
           m_headPanel->GetScreenRect().Contains(wxGetMousePosition());
}

void Manager::onHeadMouseEntered(wxMouseEvent& event)
{
    setHeadButtonsVisible(true);
    // Skip passes the event on, so the window's own hover handling still runs.
    event.Skip();
}

void Manager::onHeadMouseLeft(wxMouseEvent& event)
{
    // Moving from the head panel onto its label or a button also raises a leave event. The
    // position decides whether the pointer has really left, which keeps the buttons from
    // flickering.
    setHeadButtonsVisible(isMouseOverHeadPanel());
    event.Skip();
}

// The controller is shared, so this runs for a drag started in any panel, not only for rows of
// this one.
SlotResult Manager::onInternalDraggingStarted(DnDActionSlotData)
{
    disableToolBars();
    return SlotResult::NEXT_SLOT;
}

SlotResult Manager::onPaintedEntered(Q7CanvasActionSlotData data)
{
    // Compared through the observable base, because with several base classes its address can
    // differ from that of the canvas.
    if (data.source != static_cast<Q7CanvasActionObserveable*>(m_canvas)) {
        return SlotResult::NEXT_SLOT;
    }
    for (const PaintedScope& scope : m_canvas->getEnteredScopes()) {
        // The pointer can enter a row and parts of it at once. Only the full row is passed on, and
        // enableToolBar sorts out rows that are no entities.
        if (scope.getId() == SCOPE_FULL && scope.hasPainted()) {
            useOnPaintedEntered(scope);
        }
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult Manager::onPaintedLeft(Q7CanvasActionSlotData data)
{
    if (data.source != static_cast<Q7CanvasActionObserveable*>(m_canvas)) {
        return SlotResult::NEXT_SLOT;
    }
    for (const PaintedScope& scope : m_canvas->getLeftScopes()) {
        // The entity check is made here because useDisableToolBars knows nothing of the row that
        // was left; without it, leaving any other full element would hide the bar.
        if (scope.getId() == SCOPE_FULL && scope.hasPainted() && isEntity(scope.getPainted())) {
            useDisableToolBars();
        }
    }
    return SlotResult::NEXT_SLOT;
}

bool Manager::enableToolBar(const PaintedScope& scope, PaintedToolBar* bar, Q7Canvas* canvas)
{
    if (canvas == nullptr) {
        canvas = m_canvas;
    }
    Painted* row = scope.hasPainted() ? scope.getPainted() : nullptr;
    if (row == nullptr || bar == nullptr || !isEntity(row)) {
        return false;
    }
    // The bar's size is read from its sizer item further down, so a bar outside a sizer can't be
    // placed.
    const auto containing = bar->getContainingSizer();
    if (!containing || *containing == nullptr || (*containing)->isEmpty()) {
        return false;
    }
    // The previous bar is switched off and wiped from the overlay first, otherwise its image could
    // remain on the old row.
    if (useDisableToolBars()) {
        m_canvas->clearOverlayCanvas();
    }
    // The bar takes over the row's business id, which is how an action on the bar finds the entity
    // it is meant for.
    bar->setBusinessId(row->getBusinessId());
    bar->setEnabled(true);
    bar->setSelected(row->isSelected());
    // The first update lays the newly enabled bar out so that its size is known; the second one
    // below applies the position computed from it.
    canvas->updateOverlay();
    const auto item = (*containing)->findSizerItem(bar);
    if (!item) {
        return false;
    }
    const wxRect& r = scope.getRect();
    const Boundaries& outer = item->getLayoutResult().getOuterBoundaries();
    // A row at x 0, y 40 with 200 by 24 pixels and a bar of 60 by 18 give left 140 and top 43. For
    // a row only 50 wide, left would be -10 and is raised to 0.
    const int left = std::max(0, r.x + r.width - outer.width);
    const int top = std::max(0, r.y + (r.height - outer.height) / 2);
    bar->getStyles()->setAbsoluteLeftTop(wxPoint(left, top));
    canvas->updateOverlay();
    if (m_toolBarLeavesName) {
        // The static_cast relies on isEntity having accepted the row, so an override must not
        // accept elements that are no PaintedEntity.
        PaintedEntity::setCoveredByToolBar(static_cast<PaintedEntity*>(row), outer.width);
        canvas->Refresh();
    }
    return true;
}

bool Manager::revealRow(Painted* row)
{
    if (row == nullptr || m_canvas == nullptr || m_canvasPanel == nullptr) {
        return false;
    }
    // The row is looked up by element and scope id. The empty rectangle is only a filler, as the
    // real one is what the search is for.
    const auto scope =
        m_canvas->getPaintedPanel().findScope(PaintedScope(row, wxRect(), SCOPE_FULL));
    if (!scope || scope->getRect().IsEmpty()) {
        return false;
    }
    const wxRect rect = scope->getRect();
    const wxRect visible = m_canvas->getVisibleArea();
    wxPoint scroll = m_canvasPanel->getScrollPos();
    // With the area from y 100 to 299 in view, a row at y 290 of height 30 ends at 319, so the
    // scroll position goes from 100 to 120.
    if (rect.GetBottom() > visible.GetBottom()) {
        scroll.y += rect.GetBottom() - visible.GetBottom();
    }
    // Checked after the bottom so that the top wins. If the row above were 250 high, the first
    // step would scroll to 340, past its start, and this brings it back to 290.
    if (rect.y < scroll.y) {
        scroll.y = rect.y;
    }
    if (scroll != m_canvasPanel->getScrollPos()) {
        m_canvasPanel->scroll(scroll);
        // Scrolling moves the rows under a resting pointer without a mouse event, so one is pushed
        // to bring the hover state up to date.
        m_canvas->pushMouseMotionEvent();
    }
    return true;
}

void Manager::disableToolBars()
{
    if (useDisableToolBars() && m_canvas != nullptr) {
        m_canvas->clearOverlayCanvas();
    }
}

void Manager::refreshRows()
{
    if (m_canvas != nullptr) {
        m_canvas->refresh();
    }
}

bool Manager::updateSelectInLayout(bool selected)
{
    bool changed = false;
    for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
        Painted* painted = item.getReference().getPainted();
        if (auto* row = dynamic_cast<PaintedEntity*>(painted); row != nullptr) {
            // The call stands before the "or". The other way round, the first change would stop
            // the evaluation and the remaining rows would not be set.
            changed = row->setSelected(selected) || changed;
            if (m_toolBar != nullptr) {
                changed = m_toolBar->setSelected(selected) || changed;
            }
        }
    }
    return changed;
}

bool Manager::updateSelectInLayout(int businessId, bool selected)
{
    const int index = findIndexInLayout(businessId);
    if (index < 0) {
        return false;
    }
    Painted* painted =
        m_rootSizer->getSizerItems()[static_cast<std::size_t>(index)].getReference().getPainted();
    auto* row = dynamic_cast<PaintedEntity*>(painted);
    if (row == nullptr) {
        return false;
    }
    // Row and bar are both set before the results are joined, so a change of the row can't cause
    // the bar to be skipped.
    const bool rowChanged = row->setSelected(selected);
    if (m_toolBar == nullptr) {
        return true;
    }
    const bool barChanged = m_toolBar->setSelected(selected);
    return rowChanged || barChanged;
}

// Counts all items of the root sizer, including those without a painted element, so the result can
// be used directly as an index into getSizerItems. With duplicate ids the first wins, and -1 means
// not found.
int Manager::findIndexInLayout(int businessId) const
{
    int index = 0;
    for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
        const Painted* painted = item.getReference().getPainted();
        if (painted != nullptr && painted->getBusinessId() == businessId) {
            return index;
        }
        ++index;
    }
    return -1;
}

void Manager::setExpectedItemCount(int count)
{
    m_rootSizer->setExpectedItemCount(count, false);
}

void Manager::addEntityLabel(Painted* row)
{
    m_rootSizer->addPainted(row);
}

// The dialog overlaps the panel's edge a little. For a panel at x 1000 of width 300 it starts at
// 1289 on the right; on the left a dialog 400 wide starts at 610 and so ends at 1010. A null
// dialog counts as width 0.
int Manager::getEditDialogX(const Q7ManagerDialog* dialog) const
{
    const wxRect panel = GetScreenRect();
    if ((m_dlgAlignment & wxALIGN_RIGHT) != 0) {
        return panel.x + panel.width - 11;
    }
    return panel.x - (dialog != nullptr ? dialog->GetSize().GetWidth() : 0) + 10;
}

int Manager::showEditDlg(Q7ManagerDialog* dialog, const wxPoint& at)
{
    if (dialog == nullptr) {
        return -1;
    }
    wxPoint position = at;
    // One missing coordinate replaces both, so a given x is dropped when y is -1. With a button at
    // y 50 of height 24 and an offset of 30, the dialog's y is 50 + 12 - 30 = 32.
    if (at.x == wxDefaultCoord || at.y == wxDefaultCoord) {
        const wxRect button = m_headButton->GetScreenRect();
        position = wxPoint(getEditDialogX(dialog),
                           button.y + button.height / 2 - dialog->getDefaultPositionOffset());
    }
    dialog->setPosition(position, true);
    // The position has already been set, so none is passed here.
    return dialog->open(wxDefaultPosition);
}

int Manager::showEditDlg(const wxPoint& at)
{
    return showEditDlg(editDlg(), at);
}

Q7ManagerDialog* Manager::editDlg()
{
    // If the hook builds nothing, the pointer stays null and the hook is called again at the next
    // use, so callers have to handle null.
    if (m_editDlg == nullptr) {
        useCreateEditDlg();
    }
    return m_editDlg;
}

int Manager::determineMaxLines() const
{
    if (m_maxLinesPrefKey.empty() || mainPrefs == nullptr) {
        return 1;
    }
    // A stored 0 or negative number becomes 1, so a row has at least one line.
    return std::max(1, mainPrefs->GetPrefInt(m_maxLinesPrefKey));
}

void Manager::updateLines()
{
    const int lines = determineMaxLines();
    // Unchanged values end here, which saves a forced layout of the whole canvas.
    if (lines == m_maxLines) {
        return;
    }
    m_maxLines = lines;
    for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
        if (auto* row = dynamic_cast<PaintedEntity*>(item.getReference().getPainted())) {
            row->setMaxLines(static_cast<unsigned>(m_maxLines));
        }
    }
    // More or fewer lines can change the height of the rows, so the layout is forced once after
    // all of them have been set.
    m_canvas->reLayout(LayoutMode::Force);
}
