// The AI dialogs panel: building, filling, selection, clicks, the head button and observation.
#include "gui/managers/AIDialogManager.h"

#include "data/DataItem.h"
#include "data/Project.h"
#include "data/Subscription.h"
#include "features/FeatureController.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/managers/AIDialogManagerMode.h"
#include "gui/managers/GroupManager.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/utils/GuiUtils.h"
#include "services/transport/StatusManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// One pointer shared by all panels, null until `setJoin()` is called. It is returned by reference
// so that `setJoin()` can replace it in place; the readers here test it for null at each use.
AIDialogManagerJoin*& aiDialogManagerJoin()
{
    static AIDialogManagerJoin* join = nullptr;
    return join;
}

// An expired entry matches no id, so a selection may hold weak pointers to dialogs that are gone
// without disturbing a search.
bool sameDialog(const std::weak_ptr<AIDialog>& a, int id)
{
    const auto locked = a.lock();
    return locked && locked->getId() == id;
}

/// The registered dialog with that id; null when none.
std::shared_ptr<AIDialog> registeredDialog(int id)
{
    // The cast gives null both for an unknown id and for an id that belongs to another kind of
    // data item. The registry then turns the raw pointer into the shared one.
    auto* item = dynamic_cast<AIDialog*>(DataItem::findById(id));
    return item != nullptr ? AIDialogRegistry::getItem(item) : nullptr;
}

}  // namespace

// Hands back the previous join so that a caller can restore it later. A join receives the panel in
// `connectComponents()`, so it has to be set before `create()` to be given that panel; this call
// does not pass on an existing one.
AIDialogManagerJoin* AIDialogManager::setJoin(AIDialogManagerJoin* join)
{
    return std::exchange(aiDialogManagerJoin(), join);
}

AIDialogManager* AIDialogManager::create(wxWindow* parent, int id, const wxPoint& position,
                                         const wxSize& size)
{
    auto* manager = new AIDialogManager(parent, id, position, size);
    manager->SetBackgroundColour(AIDIALOG_MANAGER_BG_CLR);
    // Run on the finished object, because virtual calls from the base constructor would miss this
    // class's overrides.
    manager->runCreationSteps();
    manager->updatePPI();
    return manager;
}

AIDialogManager::AIDialogManager(wxWindow* parent, int id, const wxPoint& position,
                                 const wxSize& size)
    : Manager(parent, id, DropSourceId(1), PREFID_LINES_DIALOGS, position, size,
              languageStringOrKey("AI_DIALOGS"))
{
    state.mode = AIDialogManagerMode::DEFAULT;
}

AIDialogManager::~AIDialogManager()
{
    // The guard goes first so that a refresh queued by `onServiceStatusChanged()` does not run on
    // a panel that is being destroyed.
    m_guard.release();
    disconnectComponents();
}

void AIDialogManager::createComponents()
{
    createManagerComponents();
    // Dialogues named after one situation differ at their ends, where the hover icons stand.
    setToolBarLeavesNameInSight(true);
    // The join is read anew at each update event, so the button follows the current selection, and
    // a replaced join, without being told. With no join it is disabled.
    m_headButton->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) {
        const AIDialogManagerJoin* join = aiDialogManagerJoin();
        event.Enable(join != nullptr && join->canCreateDialogFromSelection());
    });
    // The program sends update events only to the windows that ask for them.
    m_headButton->SetExtraStyle(m_headButton->GetExtraStyle() | wxWS_EX_PROCESS_UI_UPDATES);
    m_canvas->addOneClickScope(MORE_SCOPE_ID);
    m_canvas->addOneClickScope(DELETE_SCOPE_ID);
    m_canvas->addOneClickScope(EDIT_SCOPE_ID);
    m_canvas->addOneClickScope(PIN_SCOPE_ID);
    if (m_headLabel != nullptr && m_headLabel->getEmphasisStyles() != nullptr) {
        m_headLabel->getEmphasisStyles()->setForegroundColor(AI_WORD_CLR_ON_DARK_BG);
    }
}

// Each connection made here has its counterpart in `disconnectComponents()`, including the list of
// menu ids. A slot added on one side only would either stay connected to a destroyed panel or be
// disconnected without need.
void AIDialogManager::connectComponents()
{
    if (AIDialogManagerJoin* join = aiDialogManagerJoin()) {
        join->setDialogManager(this);
    }
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &AIDialogManager::onClickOnEntity,
                                    this);
    const Subscription active = Subscription::forActive(true);
    auto& actions = AIDialogRegistry::actions;
    actions.connect(AIDialogAction::CREATED, &AIDialogManager::afterCreateAIDialog, this, active);
    actions.connect(AIDialogAction::BEFORE_DELETE, &AIDialogManager::beforeDeleteAIDialog, this,
                    active);
    actions.connect(AIDialogAction::MODIFIED, &AIDialogManager::afterUpdateAIDialog, this, active);
    actions.connect(AIDialogAction::MOVED, &AIDialogManager::afterMoveAIDialog, this, active);
    for (const int id : {MENU_DELETE, MENU_EDIT, MENU_EXPORT, MENU_COMMENT}) {
        Bind(wxEVT_BUTTON, &AIDialogManager::onMenuButton, this, id);
    }
    FeatureController* features = FeatureController::getInstance();
    features->connectFeatureAction(FeatureAction::FEATURE_ENABLED, &AIDialogManager::onFeature,
                                   this);
    features->connectFeatureAction(FeatureAction::FEATURE_DISABLED, &AIDialogManager::onFeature,
                                   this);
    StatusManager::getInstance()->connect(Q7ServiceStatusEvent::STATUS_CHANGED,
                                          &AIDialogManager::onServiceStatusChanged, this);
    m_connected = true;
}

void AIDialogManager::disconnectComponents()
{
    // The flag makes a second call harmless and lets the destructor run on a panel that was never
    // connected, without taking the panel away from the join.
    if (!m_connected) {
        return;
    }
    m_connected = false;
    if (AIDialogManagerJoin* join = aiDialogManagerJoin()) {
        join->setDialogManager(nullptr);
    }
    static_cast<Q7CanvasActionObserveable*>(m_canvas)->disconnect(
        Q7CanvasAction::LEFT_CLICK, &AIDialogManager::onClickOnEntity, this);
    auto& actions = AIDialogRegistry::actions;
    actions.disconnect(AIDialogAction::CREATED, &AIDialogManager::afterCreateAIDialog, this);
    actions.disconnect(AIDialogAction::BEFORE_DELETE, &AIDialogManager::beforeDeleteAIDialog, this);
    actions.disconnect(AIDialogAction::MODIFIED, &AIDialogManager::afterUpdateAIDialog, this);
    actions.disconnect(AIDialogAction::MOVED, &AIDialogManager::afterMoveAIDialog, this);
    for (const int id : {MENU_DELETE, MENU_EDIT, MENU_EXPORT, MENU_COMMENT}) {
        Unbind(wxEVT_BUTTON, &AIDialogManager::onMenuButton, this, id);
    }
    FeatureController* features = FeatureController::getInstance();
    features->disconnectFeatureAction(FeatureAction::FEATURE_ENABLED, &AIDialogManager::onFeature,
                                      this);
    features->disconnectFeatureAction(FeatureAction::FEATURE_DISABLED, &AIDialogManager::onFeature,
                                      this);
    StatusManager::getInstance()->disconnect(Q7ServiceStatusEvent::STATUS_CHANGED,
                                             &AIDialogManager::onServiceStatusChanged, this);
}

void AIDialogManager::initComponents()
{
    setHeadHotkeyToolTip(languageStringOrKey("AI_DIALOG_FROM_SELECTION"));
    refreshHeadButton();
    // Sets the first visibility only; later changes of the feature arrive in `onFeature()`.
    m_headButton->Show(
        FeatureController::getInstance()->isFeatureEnabled(FeatureId::AI_DIALOG_CREATE));
}

Styles* AIDialogManager::adaptColors(Styles* styles)
{
    // The dialog rows look like the group rows.
    return GroupManager::adaptColors(styles);
}

void AIDialogManager::defineStyles()
{
    // The base goes first because the loop below recolours its styles in place and would otherwise
    // have its colours overwritten.
    Manager::defineStyles();
    for (Styles* styles : {m_entityStyles, m_toolBarStyles, m_toolBarButtonStyles}) {
        adaptColors(styles);
    }
    m_entityStyles->setScaledIndent(INDENT_BASE);
}

// Filling.

void AIDialogManager::updateModelAndLayout()
{
    // Reads the dialogs from the registry again and rebuilds the rows. The scroll position is
    // taken before the rows are cleared and put back once the new ones are laid out.
    // `layoutCanvas()` freezes the panel as well; wxWidgets counts nested freezes, so nothing is
    // painted before the outer `Thaw()`. Without an active project the list stays empty and so
    // does the canvas.
    m_canvasPanel->Freeze();
    const wxPoint scroll = m_canvasPanel->getScrollPos();
    data.dialogs.clear();
    if (const auto project = Project::getActiveProject()) {
        for (const auto& dialog : AIDialogRegistry::getAllItems(project)) {
            data.dialogs.push_back(dialog);
        }
    }
    layoutCanvas();
    m_canvasPanel->scroll(scroll);
    m_canvasPanel->Thaw();
}

void AIDialogManager::layoutCanvas()
{
    m_canvasPanel->Freeze();
    // The tool bars are switched off before the rows they may be showing on are cleared.
    disableToolBars();
    m_canvas->clear();
    std::vector<PaintedAIDialog*> rows;
    std::vector<wxString> names;
    for (const auto& dialog : data.dialogs) {
        rows.push_back(addEntityLabel(dialog));
        names.push_back(rows.back()->getLabel());
    }
    // Dialogues named after one situation share long beginnings: a name cut to its row keeps
    // in sight the part that tells it from the others.
    std::vector<std::vector<std::size_t>> distinct = GuiUtils::distinctPlaces(names);
    // `rows` and `names` were filled in the same pass, so the places at index i belong to the row
    // at index i. Skipping a dialog in only one of the lists would give rows the places of their
    // neighbours.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->setDistinctPlaces(std::move(distinct[i]));
    }
    m_canvas->layout(true, LayoutMode::Force);
    // The rows are new and know nothing of the selection, which lives in `data.selection` and is
    // marked on them again here. The pushed mouse motion lets the row now under a resting pointer
    // react, as no real motion event would come.
    updateSelectInLayout();
    m_canvas->pushMouseMotionEvent();
    Refresh();
    m_canvasPanel->Thaw();
}

PaintedAIDialog* AIDialogManager::addEntityLabel(const std::shared_ptr<AIDialog>& dialog)
{
    auto* row = new PaintedAIDialog(m_entityStyles, dialog, false);
    // The id is the link from a painted row back to its dialog: `onClickOnEntity()` and
    // `updateSelectInLayout()` find their way by it, not by the row's position.
    row->setBusinessId(dialog->getId());
    row->setMaxLines(1);
    row->setCutInMiddle(true);
    row->setWithCollapsible(true);
    Manager::addEntityLabel(row);
    return row;
}

// Empties rows, selection and list without calling `notifySelection()`, so a caller whose
// observers follow the selection must tell them itself.
void AIDialogManager::clear()
{
    disableToolBars();
    m_canvas->clear();
    m_canvas->refresh();
    data.selection.clear();
    data.dialogs.clear();
}

// Modes and selection.

void AIDialogManager::enableMutliSelection()
{
    // The low three bits hold the selection kind and are cleared before the new one is set, so
    // that two kinds are not on together; the click and deselect options above them stay. A mode
    // of 13 (binary 1101), for example, becomes 8 before the new kind is added.
    state.mode = (state.mode & ~7) | AIDialogManagerMode::MULTI_SELECTION;
}

void AIDialogManager::enableSingleSelection()
{
    state.mode = (state.mode & ~7) | AIDialogManagerMode::SINGLE_SELECTION;
}

void AIDialogManager::disableSelection()
{
    state.mode = (state.mode & ~7) | AIDialogManagerMode::SELECTION_OFF;
}

void AIDialogManager::setDeselectAllowed(bool allowed)
{
    enableMode(AIDialogManagerMode::DESELECT_ALLOWED, allowed);
}

void AIDialogManager::enableMode(int bits, bool on)
{
    // Touches only the given bits and does not clear competing ones, so the selection kinds are
    // set by the methods above instead. With bits 8, a mode of 2 becomes 10 when switched on and 2
    // again when switched off.
    state.mode = on ? (state.mode | bits) : (state.mode & ~bits);
}

std::vector<std::weak_ptr<AIDialog>>::const_iterator
AIDialogManager::findSelectedEntity(int id) const
{
    return std::find_if(data.selection.begin(), data.selection.end(),
                        [id](const auto& entry) { return sameDialog(entry, id); });
}

bool AIDialogManager::isSelected(const std::shared_ptr<AIDialog>& dialog) const
{
    return dialog && findSelectedEntity(dialog->getId()) != data.selection.end();
}

bool AIDialogManager::doSelect(const std::shared_ptr<AIDialog>& dialog, bool select)
{
    // The result says whether the list changed; callers use it to decide on `notifySelection()`,
    // which is not sent from here.
    return selectInList(data.selection, dialog, select);
}

bool AIDialogManager::doDeselectAll()
{
    return deselectAllInList(data.selection);
}

void AIDialogManager::refreshRows()
{
    Refresh();
}

bool AIDialogManager::updateSelectInLayout()
{
    // All rows are unmarked first, then the selected ones are marked, so rows that left the
    // selection need no tracking. Expired entries are skipped.
    bool changed = Manager::updateSelectInLayout(false);
    for (const auto& entry : data.selection) {
        if (const auto dialog = entry.lock()) {
            // The call stands left of `||` on purpose: with `changed` first, a true value would
            // skip the call and leave this row unmarked.
            changed = Manager::updateSelectInLayout(dialog->getId(), true) || changed;
        }
    }
    return changed;
}

// Applies a click to the selection as the mode allows and notifies at most once. With A selected,
// a plain click on B in single selection drops A, adds B and sends one notification; in
// multi-selection A stays. An opening click drops the others even in multi-selection. With
// selection off, the old selection is dropped and nothing is added. A click on a selected dialog
// changes something only when it is not an opening click and deselecting is allowed.
void AIDialogManager::selectDialogByMode(const std::weak_ptr<AIDialog>& weak, bool open)
{
    // Sent before the selection changes, so slots must take the dialog from
    // `getLastClickedDialog()` and not from the selection, which is still the old one.
    if (open) {
        notifyOpenAIDialog();
    }
    const auto dialog = weak.lock();
    if (!dialog) {
        return;
    }
    const bool choosing = (state.mode & (AIDialogManagerMode::SINGLE_SELECTION |
                                         AIDialogManagerMode::MULTI_SELECTION)) != 0;
    bool changed = false;
    if (!isSelected(dialog)) {
        if (!isInMode(AIDialogManagerMode::MULTI_SELECTION) || open) {
            changed = doDeselectAll();
        }
        if (!isInMode(AIDialogManagerMode::SELECTION_OFF) && choosing) {
            changed = doSelect(dialog, true) || changed;
        }
    } else if (choosing && !open && isInMode(AIDialogManagerMode::DESELECT_ALLOWED)) {
        changed = doSelect(dialog, false);
    }
    if (changed) {
        notifySelection();
    }
}

// Takes over the selection only; the dialog list in the record is not used, as it comes from the
// registry.
void AIDialogManager::setData(AIDialogManagerData newData)
{
    const auto contains = [](const std::vector<std::weak_ptr<AIDialog>>& list,
                             const std::weak_ptr<AIDialog>& wanted) {
        const auto locked = wanted.lock();
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& entry) { return entry.lock() == locked; });
    };
    // The order of the entries does not count: A, B against B, A is equal and returns without a
    // notification. This also ends the loop when two panels pass their selection to each other.
    bool equal = data.selection.size() == newData.selection.size();
    for (std::size_t i = 0; equal && i < data.selection.size(); ++i) {
        equal = contains(newData.selection, data.selection[i]);
    }
    if (equal) {
        return;
    }
    data.selection = newData.selection;
    // Observers are notified whether or not a row changed, since a selected dialog may have no row
    // here; only the repaint depends on it.
    const bool changed = updateSelectInLayout();
    notifySelection();
    if (changed) {
        Refresh();
    }
}

// A dialog that is gone returns true without a notification; otherwise the result is that of the
// notification. The last clicked dialog is stored before it, so that slots can ask for it.
bool AIDialogManager::notifyDialogClick(const std::weak_ptr<AIDialog>& weak)
{
    const auto dialog = weak.lock();
    if (!dialog) {
        return true;
    }
    m_lastClickedDialog = dialog;
    m_lastClickedDialogId = dialog->getId();
    return notifyAIDialogManagerAction(AIDialogManagerAction::CLICK_AIDIALOG);
}

std::shared_ptr<AIDialog> AIDialogManager::getLastClickedDialog() const
{
    // Looked up by id at each call, so a dialog deleted since the click gives null.
    return registeredDialog(m_lastClickedDialogId);
}

// Clicks.

SlotResult AIDialogManager::onClickOnEntity(Q7CanvasActionSlotData slotData)
{
    if (slotData.source != static_cast<Q7CanvasActionObserveable*>(m_canvas)) {
        return SlotResult::NEXT_SLOT;
    }
    const PaintedScope scope = m_canvas->getLeftClickScope();
    if (scope.isEmpty() || !scope.hasPainted()) {
        return SlotResult::NEXT_SLOT;
    }
    // A row whose id no longer leads to a registered dialog is ignored, and the last click stays
    // as it was.
    const auto dialog = registeredDialog(scope.getPainted()->getBusinessId());
    if (!dialog) {
        return SlotResult::NEXT_SLOT;
    }
    // Stored before the switch because the actions below can run slots that ask for the last
    // clicked dialog.
    m_lastClickedDialogId = dialog->getId();
    m_lastClickScope = scope;
    switch (scope.getId()) {
    case ENTITY_SCOPE_MAIN:
        // A click count of 1 selects and a count of 2 opens, each only when its mode bit is set; a
        // higher count does neither.
        if (m_canvas->getLastClickCount() == 1 && isInMode(AIDialogManagerMode::CLICK_SELECTS)) {
            selectDialogByMode(dialog, false);
        } else if (m_canvas->getLastClickCount() == 2 &&
                   isInMode(AIDialogManagerMode::DOUBLE_CLICK_OPENS)) {
            selectDialogByMode(dialog, true);
        }
        break;
    case EDIT_SCOPE_ID:
        editDialog(dialog);
        break;
    case MORE_SCOPE_ID:
        openMoreMenu(scope);
        break;
    case PIN_SCOPE_ID:
        addAsPin(dialog);
        break;
    default:
        break;
    }
    return SlotResult::NEXT_SLOT;
}

// Head button.

void AIDialogManager::refreshHeadButton()
{
    const AIDialogManagerJoin* join = aiDialogManagerJoin();
    // Without a join the button stays disabled. The tool tip is updated afterwards, so the
    // maintenance hint is checked again whenever the button is refreshed.
    m_headButton->Enable(join != nullptr && join->canCreateDialogFromSelection());
    updateHeadHotkey();
}

void AIDialogManager::updateDialogFromSelectionButtonState()
{
    refreshHeadButton();
}

bool AIDialogManager::isAIDialogMaintenance()
{
    const ServiceStatus status = StatusManager::getInstance()->getAIDialogStatus();
    // An unknown status does not count as maintenance, so no hint appears until a check has really
    // found the service unavailable.
    return !status.available && !status.unknown;
}

void AIDialogManager::updateHeadHotkey()
{
    // The base sets up the tool tip first and the hint is then added to it. The `Contains` test
    // keeps repeated refreshes from adding it twice: "Tip" becomes "Tip (hint)" and stays so on
    // the next pass.
    Manager::updateHeadHotkey();
    if (!isAIDialogMaintenance() || m_headButton == nullptr) {
        return;
    }
    const wxString hint = languageStringOrKey("AI_SERVICE_TEMPORARILY_UNAVAILABLE");
    const wxString tip = m_headButton->GetToolTipText();
    if (!tip.Contains(hint)) {
        m_headButton->SetToolTip(tip + " (" + hint + ")");
    }
}

SlotResult AIDialogManager::onFeature(FeatureActionSlotData)
{
    FeatureController* features = FeatureController::getInstance();
    // The signal comes for other features too, so the controller is asked which one it was about.
    if (features->getLastUsedFeature() != FeatureId::AI_DIALOG_CREATE) {
        return SlotResult::NEXT_SLOT;
    }
    m_headButton->Show(features->isFeatureEnabled(FeatureId::AI_DIALOG_CREATE));
    // Showing or hiding a window does not move its neighbours in a sizer; the head has to be laid
    // out again.
    m_headPanel->Layout();
    refreshHeadButton();
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogManager::onServiceStatusChanged(ServiceStatusEventData)
{
    // May arrive on a worker of the status checks: the button changes on the main thread.
    SafeCallAfter(m_guard.target(*this),
                  [](AIDialogManager& manager) { manager.refreshHeadButton(); });
    return SlotResult::NEXT_SLOT;
}

// Observation.

bool AIDialogManager::isActive(const std::shared_ptr<AIDialog>& dialog) const
{
    // False for a null dialog and when no project is active, so the registry slots below then
    // leave the panel alone.
    const auto active = Project::getActiveProject();
    return dialog && active && dialog->getProject() == active;
}

SlotResult AIDialogManager::afterCreateAIDialog(AIDialogActionData actionData)
{
    if (isActive(actionData.item)) {
        // The rebuild must come first: the new dialog has no row to look for until then. A
        // negative index means it got none, and nothing is scrolled into view.
        updateModelAndLayout();
        const int index = findIndexInLayout(actionData.item->getId());
        if (index >= 0) {
            revealRow(m_rootSizer->getSizerItems()[static_cast<std::size_t>(index)]
                          .getReference()
                          .getPainted());
        }
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogManager::afterMoveAIDialog(AIDialogActionData actionData)
{
    if (isActive(actionData.item)) {
        // The order of the rows is that of the registry, so a move is shown by reading the list
        // again.
        updateModelAndLayout();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogManager::afterUpdateAIDialog(AIDialogActionData actionData)
{
    if (isActive(actionData.item)) {
        // List and order are unchanged, so the rows are kept and only marked dirty, which makes
        // the forced layout measure them with the new content.
        for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
            if (Painted* row = item.getReference().getPainted()) {
                row->markDirty();
            }
        }
        m_canvas->reLayout(LayoutMode::Force);
        m_canvas->refresh();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogManager::beforeDeleteAIDialog(AIDialogActionData actionData)
{
    const auto& dialog = actionData.item;
    if (!isActive(dialog)) {
        return SlotResult::NEXT_SLOT;
    }
    // The dialog leaves the selection before its row goes, and observers hear of it while the
    // object still exists.
    if (doSelect(dialog, false)) {
        notifySelection();
    }
    const wxPoint scroll = m_canvasPanel->getScrollPos();
    const auto found = std::find(data.dialogs.begin(), data.dialogs.end(), dialog);
    if (found == data.dialogs.end()) {
        return SlotResult::NEXT_SLOT;
    }
    // The dialog is still registered at this point, so `updateModelAndLayout()` would read it back
    // in. It is therefore taken out of the panel's own list and only the rows are rebuilt, with
    // the scroll position saved and restored around that.
    data.dialogs.erase(found);
    layoutCanvas();
    m_canvasPanel->scroll(scroll);
    return SlotResult::NEXT_SLOT;
}
