// The scope of the search filter: its painted list, the per-kind data interfaces and the
// registry hooks that keep it consistent with the project.

#include "gui/search/SearchFilter.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Document.h"
#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/Project.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dnd/DropSourceFactory.h"
#include "gui/dnd/DropTarget.h"
#include "gui/dnd/LineDropIndicators.h"
#include "gui/dnd/SearchFilterDropPositionFinder.h"
#include "gui/draw/ScrollBar.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedAIMemoCode.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/pgf/painted/theming/EntityStyles.h"
#include "gui/pgf/painted/theming/GroupStyles.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/theming/Theme.h"
#include "gui/utils/GuiUtils.h"
#include "settings/PreferenceManager.h"

#include <boost/any.hpp>

#include <algorithm>
#include <vector>

namespace {

/// Both lists denote the same items, whatever their order (two expired entries match).
template <class T>
bool sameItems(const std::list<std::weak_ptr<T>>& a, const std::list<std::weak_ptr<T>>& b)
{
    // Comparing the counts first means {X} and {X, X} differ although they name the same item. Two
    // empty lists pass this test and both all_of checks, so they match.
    if (a.size() != b.size()) {
        return false;
    }
    const auto holds = [](const std::list<std::weak_ptr<T>>& list, const std::weak_ptr<T>& item) {
        const auto locked = item.lock();
        return std::any_of(list.begin(), list.end(), [&locked](const std::weak_ptr<T>& entry) {
            return entry.lock() == locked;
        });
    };
    // Equal sizes alone do not settle it, so containment is checked both ways: with a = {X, X} and
    // b = {X, Y}, every entry of a is found in b, but Y is not found in a, and the result is
    // false.
    return std::all_of(a.begin(), a.end(), [&](const auto& item) { return holds(b, item); }) &&
           std::all_of(b.begin(), b.end(), [&](const auto& item) { return holds(a, item); });
}

// Tells whether an unexpired entry of the list owns the object behind a raw pointer; null gives
// false. Only bare addresses are compared, so the pointer must have the entries' own type, which
// is why isLiveText casts its Document to Text first.
template <class T, class U> bool holdsLive(const std::list<std::weak_ptr<T>>& list, const U* item)
{
    return item != nullptr && std::any_of(list.begin(), list.end(), [item](const auto& entry) {
               const auto locked = entry.lock();
               return locked &&
                      static_cast<const void*>(locked.get()) == static_cast<const void*>(item);
           });
}

/// Moves `dragged` next to `neighbour` in `items`; false when either is missing or both are one.
template <class T>
bool moveNextTo(std::list<std::shared_ptr<T>>& items, const std::shared_ptr<T>& dragged,
                const std::shared_ptr<T>& neighbour, bool after)
{
    if (!dragged || !neighbour || dragged == neighbour) {
        return false;
    }
    const auto from = std::find(items.begin(), items.end(), dragged);
    if (from == items.end() || std::find(items.begin(), items.end(), neighbour) == items.end()) {
        return false;
    }
    // The old order is kept so that a drop which changes nothing can be told apart. In A, B, C,
    // moving A after B gives B, A, C and returns true; moving A before B gives A, B, C again and
    // returns false.
    const std::list<std::shared_ptr<T>> before = items;
    items.erase(from);
    // The neighbour is sure to be found: it was in the list above and is not the item just erased.
    // That also makes the step past it valid, at worst reaching the end, where insert appends.
    auto to = std::find(items.begin(), items.end(), neighbour);
    if (after) {
        ++to;
    }
    items.insert(to, dragged);
    return items != before;
}

// Keeps the order but drops expired entries, so a list that goes through here and is written back
// has lost them. The shared pointers also keep the items alive while they are being moved.
template <class T> std::list<std::shared_ptr<T>> lockAll(const std::list<std::weak_ptr<T>>& list)
{
    std::list<std::shared_ptr<T>> out;
    for (const auto& entry : list) {
        if (auto locked = entry.lock()) {
            out.push_back(std::move(locked));
        }
    }
    return out;
}

template <class T> std::list<std::weak_ptr<T>> weakAll(const std::list<std::shared_ptr<T>>& list)
{
    // The iterator pair selects the range constructor, which turns each shared pointer into a weak
    // one, so the scope does not keep its items alive.
    return {list.begin(), list.end()};
}

}  // namespace

// Has to run before createScopeCanvas, which builds the root sizer with m_canvasSizerStyles, and
// before the first updateFilterCanvas, which gives every row one of the two row styles.
void SearchFilter::defineStyles()
{
    // Shared by both style classes, so that group rows get the same height and drag handle as the
    // other rows.
    const auto rowStyles = [this](Styles* styles) {
        styles->setExpand(true);
        styles->setScaledStandardHeight(ITEM_HEIGHT_BASE);
        styles->setDragHandleType(3);
        return addStyles(styles);
    };
    m_entityRowStyles = rowStyles(new EntityStyles(THEME_DARK_ENTITY));
    m_groupRowStyles = rowStyles(new GroupStyles(THEME_DARK_ENTITY));
    m_canvasSizerStyles = addStyles(new Styles());
    m_canvasSizerStyles->setScaledSpace(FILTER_ITEM_SPACE_BASE);
    m_canvasSizerStyles->setDropMoveAllowed(true);
}

// Needs m_scopePanel as the parent and takes over the filter's background colour as it is now, so
// both must be set up earlier.
void SearchFilter::createScopeCanvas()
{
    m_scopeCanvasPanel = new Q7CanvasPanel(m_scopePanel, wxID_ANY);
    m_scopeCanvasPanel->SetBackgroundColour(GetBackgroundColour());
    m_scopeCanvasPanel->setPickerClr(FILTER_SCROLLBAR_PICKER_CLR);
    m_scopeCanvasPanel->getVScrollBar()->setReserveSpace(true);
    m_scopeCanvasPanel->getVScrollBar()->Show();
    m_scopeCanvasPanel->getHScrollBar()->setReserveSpace(false);
    m_scopeCanvas = m_scopeCanvasPanel->getCanvas();
    m_scopeCanvas->SetBackgroundColour(GetBackgroundColour());
    m_scopeCanvas->setVirtualToClientWidth(true);
    auto* root = PaintedBoxSizer::create(m_canvasSizerStyles, 8, wxVERTICAL, true);
    // updateFilterCanvas clears the canvas and right after that asks it for its sizer to add the
    // new rows, so the root must still be there at that point.
    root->setDisposable(false);
    m_scopeCanvas->setSizer(root);
    m_scopeCanvas->setDropSourceFactory(
        new EntityDropSourceFactory(static_cast<DropSourceId>(DROP_SOURCE_ID)));
    m_dropTarget = new DropTarget(m_scopeCanvas, new SearchFilterDropPositionFinder(m_scopeCanvas));
    // This is the id given to the drag source factory above, so the canvas accepts rows dragged
    // from itself, which is how the list is reordered.
    m_dropTarget->addAllowedDropSource(static_cast<DropSourceId>(DROP_SOURCE_ID));
    // The type must stay the same as the one in the any_cast of onDropFinished; with another type
    // that cast gives null and the drop is ignored.
    m_dropTarget->addAllowedInternalDropData<std::weak_ptr<Memoable>>();
    m_dropTarget->setDropIndicator(new LineDropIndicator(m_scopeCanvas));
    m_scopeCanvas->SetDropTarget(m_dropTarget);
}

// Both the canvas and the drop target are dereferenced here, so createScopeCanvas must have run.
void SearchFilter::connectScopeCanvas()
{
    m_scopeCanvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &SearchFilter::onCanvasClick,
                                         this);
    m_dropTarget->connectDropTargetAction(DropTargetAction::INTERNAL_DROP_FINISHED,
                                          &SearchFilter::onDropFinished, this);
}

bool SearchFilter::isEmpty() const
{
    // Two lists cover four kinds of item, since texts, groups and AI dialogs share the first one.
    return data.scope.getTextAndGroups().empty() && data.scope.getCodes().empty();
}

// The extra relayout is needed because updateFilterCanvas by itself does one only when the
// sub-code toggle appears or disappears.
void SearchFilter::update()
{
    m_clearButton->Show(!isEmpty());
    updateFilterCanvas();
    relayout();
}

// Rebuilds every row from the scope instead of patching the list, so pointers to earlier rows must
// not be used afterwards. The methods here that change the scope call it first and notify the
// observers after it.
void SearchFilter::updateFilterCanvas()
{
    const bool scrollBarShown = m_scopeCanvasPanel->getVScrollBar()->IsShown();
    m_scopeCanvas->clear();
    PaintedSizer* root = m_scopeCanvas->getSizer();
    for (const auto& entry : data.scope.getTextAndGroups()) {
        const auto item = entry.lock();
        Painted* row = nullptr;
        if (const auto text = std::dynamic_pointer_cast<Text>(item)) {
            row = new PaintedText(m_entityRowStyles, text, true);
        } else if (const auto group = std::dynamic_pointer_cast<Group>(item)) {
            row = new PaintedGroup(m_groupRowStyles, group, true);
        } else if (const auto dialog = std::dynamic_pointer_cast<AIDialog>(item)) {
            row = new PaintedAIDialog(m_entityRowStyles, dialog, true);
        }
        // An expired entry locks to null, fails all three casts and arrives here without a row, so
        // it is passed over.
        if (row != nullptr) {
            root->addPainted(row);
        }
    }
    for (const auto& entry : data.scope.getCodes(false)) {
        const auto code = entry.lock();
        if (!code) {
            continue;
        }
        const auto project = code->getProject();
        // The AI memo code is recognised by identity with the one its project holds and gets its
        // own row type and colour. A code without a project is drawn as an ordinary one.
        if (project && code == project->getAIMemoCode()) {
            auto* row = new PaintedAIMemoCode(m_entityRowStyles, code, true);
            row->getEmphasisStyles()->setForegroundColor(AI_WORD_CLR_ON_DARK_BG);
            root->addPainted(row);
        } else {
            root->addPainted(new PaintedCode(m_entityRowStyles, code, true));
        }
    }
    m_scopeCanvasPanel->reLayout();
    // A scroll bar that came or went during the first layout changes the conditions the rows were
    // laid out under, so the panel is arranged again. This happens once at most, so the two states
    // cannot keep triggering each other.
    if (m_scopeCanvasPanel->getVScrollBar()->IsShown() != scrollBarShown) {
        m_scopeCanvasPanel->Layout();
        m_scopeCanvasPanel->reLayout();
    }
    m_scopeCanvas->refresh();
    updateSubCodeButton();
    updateEmptyLabels();
}

void SearchFilter::updateEmptyLabels()
{
    // All four kinds must be empty before the labels take the place of the list; one remaining
    // item brings back the canvas and the clear button.
    const bool empty = data.scope.textsEmpty() && data.scope.groupsEmpty() &&
                       data.scope.codesEmpty() && data.scope.aidialogsEmpty();
    m_wholeProjectLabel->Show(empty);
    m_selectionHintLabel->Show(empty);
    m_scopeCanvasPanel->Show(!empty);
    m_clearButton->Show(!empty);
    // The key is asked for anew on each call, which lets onFeature refresh the hint by calling
    // this method alone.
    m_selectionHintLabel->setLabel(languageStringOrKey(selectionHintKey()), true);
    m_scopePanel->Layout();
}

void SearchFilter::updateSubCodeButton()
{
    const bool show = Code::hasChildren(data.scope.getCodes());
    // The relayout is tied to a real change of visibility, so redrawing the list with the same
    // kind of codes does not rearrange the whole filter.
    if (m_subcodesToggle->IsShown() != show) {
        m_subcodesToggle->Show(show);
        relayout();
    }
}

SlotResult SearchFilter::onFeature(FeatureActionSlotData)
{
    if (FeatureController::getInstance()->getLastUsedFeature() == static_cast<FeatureId>(4)) {
        updateEmptyLabels();
    }
    return SlotResult::NEXT_SLOT;
}

// Signals.

void SearchFilter::sendLeftItemSignals()
{
    // All three kinds are announced whichever of them changed, because they share one list. The
    // general signal goes last, after the observers of the single kinds have been told.
    notifyTextFilterAction(TextFilterAction::TEXT_SELECTION_CHANGED);
    notifyGroupFilterAction(GroupFilterAction::GROUP_SELECTION_CHANGED);
    notifyAIDialogFilterAction(AIDialogFilterAction::AIDIALOG_SELECTION_CHANGED);
    notifyFilterAction(FilterAction::FILTER_CHANGED);
}

void SearchFilter::sendCodeSignals()
{
    notifyCodeFilterAction(CodeFilterAction::CODE_SELECTION_CHANGED);
    notifyFilterAction(FilterAction::FILTER_CHANGED);
}

// Joins the two methods above for changes that may touch both sides; calling them one after the
// other would send FILTER_CHANGED twice.
void SearchFilter::sendAllSelectionSignals()
{
    notifyTextFilterAction(TextFilterAction::TEXT_SELECTION_CHANGED);
    notifyGroupFilterAction(GroupFilterAction::GROUP_SELECTION_CHANGED);
    notifyAIDialogFilterAction(AIDialogFilterAction::AIDIALOG_SELECTION_CHANGED);
    notifyCodeFilterAction(CodeFilterAction::CODE_SELECTION_CHANGED);
    notifyFilterAction(FilterAction::FILTER_CHANGED);
}

// The per-kind data interfaces.

void SearchFilter::setFilterData(FilterData record)
{
    // Unlike the setters for single kinds, this one does not compare with the old scope, so it
    // redraws and notifies even when the data is the same.
    data.scope = std::move(record);
    updateFilterCanvas();
    sendAllSelectionSignals();
}

TextFilterData SearchFilter::getTextFilterData() const
{
    return {data.scope.getTexts()};
}

GroupFilterData SearchFilter::getGroupFilterData() const
{
    return {data.scope.getGroups()};
}

AIDialogFilterData SearchFilter::getAIDialogFilterData() const
{
    return {data.scope.getAIDialogs()};
}

CodeFilterData SearchFilter::getCodeFilterData() const
{
    return {data.scope.getCodes(false), data.scope.getWithSubcodes(), data.scope.getCodeOperator()};
}

void SearchFilter::setTextFilterData(TextFilterData slice)
{
    // An observer that answers the signal by setting the same texts again stops here, which keeps
    // the two from calling each other endlessly. As sameItems ignores order, a list that is merely
    // reordered is not taken over either.
    if (sameItems(slice.texts, data.scope.getTexts())) {
        return;
    }
    data.scope.setTexts(slice.texts);
    update();
    sendLeftItemSignals();
}

void SearchFilter::setGroupFilterData(GroupFilterData slice)
{
    if (sameItems(slice.groups, data.scope.getGroups())) {
        return;
    }
    data.scope.setGroups(slice.groups);
    update();
    sendLeftItemSignals();
}

void SearchFilter::setAIDialogFilterData(AIDialogFilterData slice)
{
    if (sameItems(slice.aiDialogs, data.scope.getAIDialogs())) {
        return;
    }
    data.scope.setAIDialogs(slice.aiDialogs);
    update();
    sendLeftItemSignals();
}

void SearchFilter::setCodeFilterData(CodeFilterData slice)
{
    // All three parts must match for the call to be dropped: the same codes with only the sub-code
    // flag switched still go through.
    if (sameItems(slice.codes, data.scope.getCodes()) &&
        slice.withSubcodes == data.scope.getWithSubcodes() &&
        slice.codeOperator == data.scope.getCodeOperator()) {
        return;
    }
    // The codes, the operator and the flag are all stored before the redraw and the signals, so no
    // observer sees a half-changed selection.
    data.scope.setCodes(slice.codes);
    data.scope.setCodeOperator(slice.codeOperator);
    data.scope.setWithSubcodes(slice.withSubcodes);
    update();
    sendCodeSignals();
}

// The painted list.

SlotResult SearchFilter::onCanvasClick(Q7CanvasActionSlotData)
{
    const PaintedScope& scope = m_scopeCanvas->getLeftClickScope();
    if (scope.isEmpty() || scope.getId() != ENTITY_SCOPE_CLOSE || !scope.hasPainted()) {
        return SlotResult::NEXT_SLOT;
    }
    Painted* row = scope.getPainted();
    // Codes are handled apart because they send their own signals; the other kinds fall through to
    // the common ending below.
    if (auto* codeRow = dynamic_cast<PaintedCode*>(row)) {
        if (const auto code = codeRow->getCode().lock()) {
            data.scope.removeCode(code.get());
            updateFilterCanvas();
            sendCodeSignals();
        }
        return SlotResult::NEXT_SLOT;
    }
    bool removed = false;
    if (auto* textRow = dynamic_cast<PaintedText*>(row)) {
        // The comma expression removes the text only if it is still alive and then yields true
        // whatever the removal returns. With an expired text nothing is redrawn or sent.
        removed =
            !textRow->getText().expired() && (data.scope.removeText(textRow->getText()), true);
    } else if (auto* groupRow = dynamic_cast<PaintedGroup*>(row)) {
        removed =
            !groupRow->getGroup().expired() && (data.scope.removeGroup(groupRow->getGroup()), true);
    } else if (auto* dialogRow = dynamic_cast<PaintedAIDialog*>(row)) {
        removed = !dialogRow->getDialog().expired() &&
                  (data.scope.removeAIDialog(dialogRow->getDialog()), true);
    }
    if (removed) {
        updateFilterCanvas();
        sendLeftItemSignals();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchFilter::onDropFinished(DropTargetActionSlotData)
{
    const boost::any& internal = m_dropTarget->getInternalData();
    // The pointer form of any_cast gives null for a foreign type instead of throwing, so such a
    // drop ends quietly at the check below.
    const auto* weak = boost::any_cast<std::weak_ptr<Memoable>>(&internal);
    const auto dragged = weak != nullptr ? weak->lock() : nullptr;
    const DropPosition& position = m_dropTarget->getDropPosition();
    if (!dragged || !position.isValid() || !position.getNeighbor().hasPainted()) {
        return SlotResult::NEXT_SLOT;
    }
    auto* row = dynamic_cast<PaintedEntity*>(position.getNeighbor().getPainted());
    if (row == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // Every relation other than AFTER counts as before the neighbour.
    moveScopeItem(dragged, row->getMemoableShPtr(),
                  position.getRelativeToNeighbor() == RelativePosition::AFTER);
    return SlotResult::NEXT_SLOT;
}

void SearchFilter::moveScopeItem(const std::shared_ptr<Memoable>& dragged,
                                 const std::shared_ptr<Memoable>& neighbour, bool after)
{
    bool changed = false;
    const auto draggedCode = std::dynamic_pointer_cast<Code>(dragged);
    const auto neighbourCode = std::dynamic_pointer_cast<Code>(neighbour);
    // Codes move only among codes and left items only among left items, since each side has its
    // own list. A mixed pair, such as a code dropped on a text, changes nothing.
    if (draggedCode && neighbourCode) {
        auto codes = lockAll(data.scope.getCodes());
        changed = moveNextTo(codes, draggedCode, neighbourCode, after);
        if (changed) {
            data.scope.setCodes(weakAll(codes));
        }
    } else if (dragged && neighbour && SearchFilterDropPositionFinder::isLeftItemType(*dragged) &&
               SearchFilterDropPositionFinder::isLeftItemType(*neighbour)) {
        auto items = lockAll(data.scope.getTextAndGroups());
        changed = moveNextTo(items, dragged, neighbour, after);
        if (changed) {
            data.scope.setLeftItemsOrder(weakAll(items));
        }
    }
    // A drop that leaves the order as it was ends here, so a running search goes on and its counts
    // stay.
    if (!changed) {
        return;
    }
    updateFilterCanvas();
    sendAllSelectionSignals();
    // A new order discards the search made under the old one. The run is cancelled and the state
    // set back before the button and the observers of RESET_SEARCH are reached, so they find the
    // new values.
    cancelRun();
    state.resultCount = -1;
    state.passageCount = -1;
    state.aborted = false;
    refreshAutoCodeButton();
    notifySearchFilterAction(SearchFilterAction::RESET_SEARCH);
}

// Registry hooks (active project only).

bool SearchFilter::isLiveText(const Document* document) const
{
    // A document that is not a Text becomes null in the cast, and holdsLive answers false for
    // null.
    return holdsLive(data.scope.getTexts(), dynamic_cast<const Text*>(document));
}

bool SearchFilter::isLiveCode(const Code* code) const
{
    return holdsLive(data.scope.getCodes(), code);
}

bool SearchFilter::isLiveGroup(const Group* group) const
{
    return holdsLive(data.scope.getGroups(), group);
}

void SearchFilter::afterCreateDocument(Document* document)
{
    // Without chosen texts, a new one may alter what the scope covers, so the observers are told;
    // with chosen texts it is not among them. The list gains no row, hence no redraw.
    if (dynamic_cast<Text*>(document) != nullptr && data.scope.textsEmpty()) {
        sendLeftItemSignals();
    }
}

void SearchFilter::afterUpdateDocument(DocumentChangeEvent event)
{
    // A new title changes how a row looks but not which items are in scope, so repainting is
    // enough and no signal is sent.
    if (event.getProperty() == DocumentProperty::TITLE && isLiveText(event.getDocument())) {
        m_scopeCanvas->refresh();
    }
}

void SearchFilter::beforeDeleteDocument(Document* document)
{
    // The registry turns the raw pointer into the shared one that removeText takes. Removing
    // before the deletion keeps the scope from holding an entry for a document that is gone.
    const auto text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getDocument(document));
    if (!text || !data.scope.removeText(text)) {
        return;
    }
    updateFilterCanvas();
    relayout();
    sendLeftItemSignals();
}

void SearchFilter::afterCreateCode(Code* code)
{
    // A new code matters only while sub-codes are included: if A is in scope and B is created
    // below it, the search now covers B too. Otherwise the selection stays exactly the listed
    // codes.
    if (code == nullptr || !data.scope.getWithSubcodes()) {
        return;
    }
    for (const auto& entry : data.scope.getCodes()) {
        const auto selected = entry.lock();
        if (selected && code->isDescendantOf(selected.get())) {
            updateFilterCanvas();
            sendCodeSignals();
        }
    }
}

void SearchFilter::afterUpdateCode(Code* code, Code::Property property)
{
    // A change of children can widen or narrow the search and show or hide the sub-code toggle, so
    // it takes a rebuild and signals. Colour and name touch only the painting, and only for a code
    // in the list.
    if (property == Code::CHILDREN && data.scope.getWithSubcodes()) {
        updateFilterCanvas();
        sendCodeSignals();
    } else if ((property == Code::COLOUR || property == Code::NAME) &&
               isLiveCode(CodeRegistry::getCode(code).get())) {
        m_scopeCanvas->refresh();
    }
}

void SearchFilter::beforeDeleteCode(Code* code)
{
    if (data.scope.removeCode(code)) {
        updateFilterCanvas();
        sendCodeSignals();
    }
}

void SearchFilter::afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property)
{
    // An expired group locks to null, which isLiveGroup answers with false, so it is ignored like
    // a group outside the scope.
    if (!isLiveGroup(group.lock().get())) {
        return;
    }
    if (property == Group::NAME) {
        m_scopeCanvas->refresh();
    } else if (property == Group::MEMBERS) {
        // New members change what the group stands for in a search, so observers are notified
        // although the list of groups is the same.
        updateFilterCanvas();
        sendLeftItemSignals();
    }
}

void SearchFilter::beforeDeleteGroup(std::weak_ptr<Group> group)
{
    if (data.scope.removeGroup(group)) {
        updateFilterCanvas();
        sendLeftItemSignals();
    }
}

SlotResult SearchFilter::beforeDeleteAIDialog(AIDialogActionData record)
{
    // The removal stands last in the condition, so a dialog of another project never reaches it.
    if (record.item && record.item->getProject() == Project::getActiveProject() &&
        data.scope.removeAIDialog(record.item)) {
        updateFilterCanvas();
        relayout();
        sendLeftItemSignals();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchFilter::afterAIDialogModified(AIDialogActionData record)
{
    // The test for an empty list only spares the search through it; the result would be false
    // anyway.
    if (record.item && record.item->getProject() == Project::getActiveProject() &&
        !data.scope.aidialogsEmpty() && holdsLive(data.scope.getAIDialogs(), record.item.get())) {
        m_scopeCanvas->refresh();
    }
    return SlotResult::NEXT_SLOT;
}
