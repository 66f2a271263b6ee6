// The analysis table's behaviour: applying its criteria, switching calculations and the
// aggregation, the work collected from the registries, pinning cells, close boxes and
// reordering by drag.
#include "gui/table/Table.h"

#include "calculation/TableData.h"
#include "controllers/wiring/PinRequests.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Pinable.h"
#include "data/Project.h"
#include "data/TableCell.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dnd/DropTarget.h"
#include "gui/draw/Q7VerticalLabel.h"
#include "gui/draw/ScrollBar.h"
#include "gui/frame/VisibilitySwitcher.h"
#include "gui/painted/DropDownOption.h"
#include "gui/painted/PaintedCell.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedEntity.h"
#include "gui/popups/DropDownCtrl.h"
#include "settings/PreferenceManager.h"

#include <wx/wupdlock.h>

#include <algorithm>
#include <utility>

namespace {

// The two results of `getCalculationType` that `onCell` tells apart: the first pins a left item
// with a code, the second a pair of codes. With another value the click pins nothing.
constexpr int FREQUENCY_BASED = 1;
constexpr int INTERSECTION_BASED = 2;

// Texts, groups and AI dialogs share the left side of the table and can be ordered among each
// other. A null pointer gives false, because the casts then yield null.
bool isLeftItem(const Memoable* item)
{
    return dynamic_cast<const Text*>(item) != nullptr ||
           dynamic_cast<const Group*>(item) != nullptr ||
           dynamic_cast<const AIDialog*>(item) != nullptr;
}

/// The live entries of a weak list, in order.
template <typename Item, typename Weak>
std::list<std::shared_ptr<Item>> locked(const std::list<Weak>& list)
{
    // Expired entries are skipped, so the result can be shorter than the weak list and a position
    // counts the living items alone.
    std::list<std::shared_ptr<Item>> out;
    for (const auto& weak : list) {
        if (auto item = std::static_pointer_cast<Item>(weak.lock())) {
            out.push_back(std::move(item));
        }
    }
    return out;
}

/// The position of the new scroll bar by the comparison of a list: kept for an unchanged list
/// or one item fewer, the far end for one item more, the start otherwise.
int scrollTarget(TableFilter::CompareResult change, int kept, int end)
{
    // With a kept position of 120 and an end of 799, an unchanged list gives 120, one item more
    // gives 799, and a replaced list gives 0.
    switch (change) {
    case TableFilter::CompareResult::EQUAL:
    case TableFilter::CompareResult::ONE_REMOVED:
        return kept;
    case TableFilter::CompareResult::ONE_ADDED:
        return end;
    default:
        return 0;
    }
}

}  // namespace

// Criteria.

void Table::applyFilter()
{
    // Holds back painting until the method returns, so the emptied canvases do not show between
    // the clearing and the new layout.
    wxWindowUpdateLocker frozen(this);
    // Read before the content is replaced; `scrollTarget` needs the old positions at the end.
    const int h = hScrollBar->getScrollPosition();
    const int v = vScrollBar->getScrollPosition();
    ++m_applyCount;
    // New criteria outdate the results of all calculations. Just the shown one is computed here;
    // another one follows when `switchCalculation` finds it missing from this set.
    calculatedCalculations.clear();
    updateVisibilities();
    calculateCells();
    calculatedCalculations.insert(currentCalculation);
    // The cells are built below in the order just computed, so `rebuildIfReordered` has nothing
    // left to do for an earlier drag.
    m_reordered = false;
    clearCanvas();
    if (!data.empty()) {
        layoutDesign();
        layoutCanvas();
    }
    // `rowCanvas` is the horizontal header with the codes and `colCanvas` the vertical one on the
    // left. Their extents are known after the layout and give the last scroll positions: a header
    // starting at 0 with a width of 800 ends at 799.
    const wxRect top = rowCanvas->getSpanningRect();
    const wxRect left = colCanvas->getSpanningRect();
    const int right = top.x + top.width - 1;
    const int bottom = left.y + left.height - 1;
    const int x = scrollTarget(codesChange, h, right);
    // In a codes-by-codes table the rows are codes too, so the vertical position follows the
    // change of the codes instead of the left items.
    const int y = scrollTarget(type == CODES_BY_CODES ? codesChange : leftItemsChange, v, bottom);
    hScrollBar->setScrollPosition(x, SCROLL_FLAGS);
    vScrollBar->setScrollPosition(y, SCROLL_FLAGS);
}

void Table::updateVisibilities()
{
    const bool codes = !data.codesEmpty();
    const bool leftItems = !data.leftItemsEmpty();
    // Without codes the hint takes the place of the top header, and the results of `showOnly` are
    // gathered to decide on a new layout.
    bool changed = rowSwitcher->showOnly(codes ? rowCanvasGroup : codesHintGroup);
    const bool any = !data.empty();
    if (resetFilterButton->IsShown() != any) {
        resetFilterButton->Show(any);
        changed = true;
    }
    // The titles of the totals need something to total: codes alone in a codes-by-codes table,
    // codes and left items in a texts-by-codes table.
    bool titles = codes;
    if (type == TEXTS_BY_CODES) {
        // `showOnly` stands before the `||` on purpose: with `changed` in front, a change found
        // earlier would skip the call and leave the wrong group visible.
        changed = colSwitcher->showOnly(leftItems ? colCanvasGroup : textsHintGroup) || changed;
        titles = codes && leftItems;
    } else {
        changed = colSwitcher->showOnly(colCanvasGroup) || changed;
    }
    for (wxWindow* title :
         std::initializer_list<wxWindow*>{aggregationRowLabel, aggregationColLabel}) {
        if (title->IsShown() != titles) {
            title->Show(titles);
            changed = true;
        }
    }
    // The layout is costly and can flicker, so it runs just when a control was shown or hidden.
    // The panel comes first, then the table around it.
    if (changed) {
        calculationPanel->Layout();
        Layout();
    }
}

void Table::calculateCells()
{
    TableData* current = getTableData();
    ++m_calculateCount;
    // The computation below reads the present texts and AI dialogs, so a recount noted before it
    // is settled.
    m_projectSourcesChanged = false;
    if (type == CODES_BY_CODES && data.leftItemsEmpty()) {
        // Without left items the intersections count over the whole project. The texts and dialogs
        // go into a copy: in `data` they would turn up as criteria the user never chose.
        TableFilterData copy(data);
        enrichLeftItems(copy);
        current->calculateCells(copy);
        return;
    }
    current->calculateCells(data);
}

void Table::enrichWithTexts(TableFilterData& filter, bool withGroups) const
{
    // Replaces the texts and groups of the filter instead of adding to them. Without an active
    // project both end up empty.
    const auto project = Project::getActiveProject();
    filter.clearGroups();
    if (!project) {
        filter.setTexts({});
        return;
    }
    const auto texts = DocumentRegistry::getAllTexts(project);
    filter.setTexts(FilterData::Texts(texts.begin(), texts.end()));
    if (withGroups) {
        const auto groups = GroupRegistry::getAllGroups(project);
        filter.setGroups(FilterData::Groups(groups.begin(), groups.end()));
    }
}

void Table::enrichWithDialogs(TableFilterData& filter) const
{
    // The old dialogs go even when no project is active, so none of another project stay behind.
    filter.clearAIDialogs();
    if (const auto project = Project::getActiveProject()) {
        const auto dialogs = AIDialogRegistry::getAllItems(project);
        filter.setAIDialogs(FilterData::AIDialogs(dialogs.begin(), dialogs.end()));
    }
}

void Table::enrichLeftItems(TableFilterData& filter) const
{
    // Left items chosen by the user are kept. Just an empty left side is filled, with all texts
    // and AI dialogs but without groups.
    if (filter.leftItemsEmpty()) {
        enrichWithTexts(filter, false);
        enrichWithDialogs(filter);
    }
}

TableData* Table::getTableData() const
{
    // Null when no object exists for the current calculation.
    const auto found = calculations.find(currentCalculation);
    return found != calculations.end() ? found->second.get() : nullptr;
}

// Calculations.

void Table::rebuildIfReordered()
{
    if (!m_reordered) {
        return;
    }
    // The cells were moved in place after a reorder and keep the positions of the older
    // computations; the one just made numbers the criteria's present order.
    m_reordered = false;
    // The other calculations still number the items in the older order, which no longer fits the
    // cells built below. Forgetting them makes the next switch compute them again.
    calculatedCalculations = {currentCalculation};
    wxWindowUpdateLocker frozen(this);
    // Clearing and laying out the canvases can move the view, so the position is taken before and
    // restored at the end.
    const wxPoint position = getScrollPos();
    clearCanvas();
    if (!data.empty()) {
        layoutDesign();
        layoutCanvas();
    }
    scroll(position);
}

void Table::switchCalculation(Calculation calculation)
{
    const auto found = calculations.find(calculation);
    // A calculation this kind of table does not offer leaves the shown one untouched.
    if (found == calculations.end()) {
        return;
    }
    // The outgoing calculation is put to rest before `currentCalculation` changes, because
    // `getTableData` looks it up by that field.
    getTableData()->setActive(false);
    currentCalculation = calculation;
    aggregationColLabel->setLabel(aggregationColLabels.at(calculation));
    aggregationRowLabel->setLabel(aggregationRowLabels.at(calculation), true);
    aggregationColLabelPanel->Layout();
    TableData* current = found->second.get();
    // The cells hold references to these two pointers, so the change reaches their labels and tool
    // tips at the next paint.
    labelProvider = current;
    toolTipProvider = current;
    // The slot stays connected after a switch away. Without this line, coming back would connect
    // it a second time and each change would repaint twice.
    current->disconnect(RelationalDataAction::CHANGED, &Table::onDataChange, this);
    current->connectRelationalDataAction(RelationalDataAction::CHANGED, &Table::onDataChange, this);
    // During an undo step the calculation stays inactive; `onCommandEvent` wakes it at the end of
    // the step.
    current->setActive(isActive() && !inCommandContext);
    if (calculatedCalculations.count(calculation) == 0) {
        calculateCells();
        calculatedCalculations.insert(calculation);
        // After a drag the painted cells still carry older positions, while this computation
        // numbers the new order. A calculation already in the set needs no rebuild, since it
        // shares the numbering of the painted cells.
        rebuildIfReordered();
    } else {
        current->update();
    }
    repaintAll();
}

// Without a selected option of the expected type the shown calculation stays.
void Table::switchCalculation()
{
    if (const auto* option = dynamic_cast<TypedDropDownOption<Calculation>*>(
            calculationDropDown->getSelectedOption())) {
        switchCalculation(option->getValue());
    }
}

void Table::updateAggregation()
{
    const auto* option =
        dynamic_cast<TypedDropDownOption<bool>*>(aggregationDropDown->getSelectedOption());
    TableData* current = getTableData();
    // Choosing the present setting again costs no computation.
    if (option == nullptr || current == nullptr ||
        option->getValue() == current->isAggregationByCodes()) {
        return;
    }
    // The setting goes to all calculations, not just the shown one, so that a later switch keeps
    // the user's choice.
    for (auto& [calculation, object] : calculations) {
        object->setAggregationByCodes(option->getValue());
    }
    // The other results were computed with the former setting and must not be taken for current
    // ones.
    calculatedCalculations.clear();
    calculateCells();
    calculatedCalculations.insert(currentCalculation);
    rebuildIfReordered();
    repaintAll();
}

void Table::repaintAll()
{
    Refresh();
    refreshValueAndAggCanvas();
}

SlotResult Table::onDataChange(RelationalDataActionSlotData)
{
    repaintAll();
    return SlotResult::NEXT_SLOT;
}

// Activation and the collected work.

void Table::setActive(bool active)
{
    // The base class comes first, because `update` below asks `isActive` and would return at once
    // with the old state.
    TableFilter::setActive(active);
    TableData* current = getTableData();
    current->setActive(active && !inCommandContext);
    if (active) {
        // Collected deletions enter the criteria first; the calculation is then brought up to date
        // against the remaining items.
        update();
        current->update();
    }
}

void Table::markForUpdate(Q7Canvas* canvas)
{
    // A set, so a canvas marked many times while the table is hidden is refreshed once.
    canvasesToUpdate.insert(canvas);
}

void Table::update()
{
    // Returning here loses nothing: the marks and removals stay collected until the table is
    // active and the undo step is over.
    if (!isActive() || inCommandContext) {
        return;
    }
    for (Q7Canvas* canvas : canvasesToUpdate) {
        canvas->Refresh();
    }
    canvasesToUpdate.clear();
    if (!removedGroups.empty() || !removedTexts.empty() || !removedCodes.empty() ||
        !removedDialogs.empty()) {
        // All deletions go into one copy, so ten deleted texts lead to one change of the criteria
        // instead of ten.
        FilterData copy = getFilterData();
        bool removed = false;
        for (const auto& group : removedGroups) {
            // The call stands before the `||`, otherwise the first success would keep the
            // remaining items from being removed.
            removed = copy.removeGroup(group) || removed;
        }
        for (const auto& text : removedTexts) {
            removed = copy.removeText(text) || removed;
        }
        for (const auto& code : removedCodes) {
            removed = copy.removeCode(code) || removed;
        }
        for (const auto& dialog : removedDialogs) {
            removed = copy.removeAIDialog(dialog) || removed;
        }
        // Emptied before the criteria change, so a nested `update` would not find the same
        // removals again.
        removedGroups.clear();
        removedTexts.clear();
        removedCodes.clear();
        removedDialogs.clear();
        // Deleted items that were not part of the criteria leave the table as it is.
        if (removed) {
            setFilterData(std::move(copy));
            updateVisibilities();
        }
    }
    if (m_projectSourcesChanged && type == CODES_BY_CODES && data.leftItemsEmpty()) {
        // Counted over the whole project: a text or AI dialog made since must count too.
        calculateCells();
        calculatedCalculations = {currentCalculation};
        rebuildIfReordered();
        repaintAll();
    }
    // Also dropped when the table has left items of its own, which alone are counted then. Should
    // they be cleared later, `calculateCells` reads the project's texts and dialogs afresh.
    m_projectSourcesChanged = false;
}

void Table::onCommandEvent(CommandEvent* event)
{
    // Events with the context -1 belong to no undo step and do not hold back the work.
    if (event->getContext() == -1) {
        return;
    }
    if (event->getEventType() == CommandEventType::CONTEXT_START) {
        inCommandContext = true;
        getTableData()->setActive(false);
    } else if (event->getEventType() == CommandEventType::CONTEXT_END) {
        // The flag must fall before `update`, which does nothing while it is set.
        inCommandContext = false;
        getTableData()->setActive(isActive());
        update();
    }
}

// Registry hooks.

void Table::afterUpdateCode(Code* code, Code::Property property)
{
    // In a codes-by-codes table a code heads a column and a row, so both headers are marked. A
    // code outside the table needs no repaint.
    if ((property == Code::COLOUR || property == Code::NAME) && code != nullptr &&
        getTableData()->getItemsToCol().count(code->getId()) > 0) {
        markForUpdate(rowCanvas);
        markForUpdate(colCanvas);
    }
    update();
}

void Table::beforeDeleteCode(Code* code)
{
    if (auto shared = CodeRegistry::getCode(code)) {
        // Kept as a weak pointer, so a hidden table does not prolong the life of a deleted code.
        // The set orders by owner, which still works once the object is gone.
        removedCodes.insert(shared);
    }
    update();
}

void Table::afterUpdateDocument(DocumentChangeEvent event)
{
    Document* document = event.getDocument();
    // Titles of texts appear in the left header of the texts-by-codes table alone, and just for
    // texts that have a row there.
    if (event.getProperty() == DocumentProperty::TITLE && document != nullptr &&
        type == TEXTS_BY_CODES && getTableData()->getItemsToRow().count(document->getId()) > 0) {
        markForUpdate(colCanvas);
    }
    update();
}

void Table::beforeDeleteDocument(Document* document)
{
    // Documents of other kinds cannot be left items and are ignored.
    const auto text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getDocument(document));
    if (!text) {
        return;
    }
    removedTexts.insert(text);
    update();
}

void Table::afterCreateDocument(Document* document)
{
    // Just notes the need. The recount waits for the next `update`, so importing many texts does
    // not compute the table for each one.
    if (type == CODES_BY_CODES &&
        std::dynamic_pointer_cast<Text>(DocumentRegistry::getDocument(document))) {
        m_projectSourcesChanged = true;
    }
}

void Table::afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property)
{
    const auto locked = group.lock();
    if (property == Group::NAME && locked && type == TEXTS_BY_CODES &&
        getTableData()->getItemsToRow().count(locked->getId()) > 0) {
        markForUpdate(colCanvas);
        update();
    }
}

void Table::beforeDeleteGroup(std::weak_ptr<Group> group)
{
    removedGroups.insert(group);
    update();
}

SlotResult Table::beforeAIDialogDelete(AIDialogActionData event)
{
    // Dialogs of another project than the active one are ignored.
    if (event.item && event.item->getProject() == Project::getActiveProject()) {
        removedDialogs.insert(event.item);
        update();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult Table::afterAIDialogModified(AIDialogActionData event)
{
    if (event.item && event.item->getProject() == Project::getActiveProject()) {
        markForUpdate(colCanvas);
        update();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult Table::afterAIDialogCreated(AIDialogActionData event)
{
    if (type == CODES_BY_CODES && event.item &&
        event.item->getProject() == Project::getActiveProject()) {
        m_projectSourcesChanged = true;
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult Table::onFeature(FeatureActionSlotData)
{
    FeatureController* features = FeatureController::getInstance();
    // The hint mentions AI dialogs just while reading them is enabled; news about other features
    // leaves the label alone.
    if (features->getLastUsedFeature() == FeatureId::AI_DIALOG_READ) {
        textsHintLabel->setLabel(
            languageStringOrKey(features->isFeatureEnabled(FeatureId::AI_DIALOG_READ)
                                    ? "FILTER_TEXTS_AND_GROUPS_OR_WITH_AI"
                                    : "FILTER_TEXTS_AND_GROUPS_OR"),
            true);
    }
    return SlotResult::NEXT_SLOT;
}

// User actions.

void Table::onButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case AGGREGATION_DROP_DOWN_ID:
        updateAggregation();
        // A choice with a longer title widens the column.
        fitLeftColumn();
        Layout();
        break;
    case ALL_CODES_BUTTON_ID: {
        // Without an active project this leaves the criteria without codes, as the old ones are
        // cleared first.
        FilterData copy = getFilterData();
        copy.clearCodes();
        if (const auto project = Project::getActiveProject()) {
            const auto codes = project->getCodes();
            copy.setCodes(FilterData::Codes(codes.begin(), codes.end()));
        }
        setFilterData(std::move(copy));
        updateVisibilities();
        break;
    }
    case ALL_TEXTS_BUTTON_ID: {
        // Replaces texts and groups by those of the project; AI dialogs already chosen stay in the
        // criteria.
        TableFilterData copy(getFilterData());
        enrichWithTexts(copy, true);
        setFilterData(std::move(copy));
        updateVisibilities();
        break;
    }
    case CALCULATION_DROP_DOWN_ID:
        switchCalculation();
        fitLeftColumn();
        Layout();
        break;
    case RESET_FILTER_BUTTON_ID: {
        FilterData copy = getFilterData();
        copy.clear();
        setFilterData(std::move(copy));
        updateVisibilities();
        break;
    }
    default:
        // Lets events of other controls travel on to further handlers.
        event.Skip();
    }
}

SlotResult Table::onFilterItem(Q7CanvasActionSlotData event)
{
    auto* canvas = dynamic_cast<Q7Canvas*>(event.source);
    if (canvas == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    const PaintedScope& scope = canvas->getLeftClickScope();
    // Clicks beside a close box end here.
    if (scope.isEmpty() || scope.getId() != CLOSE_SCOPE_ID || !scope.hasPainted()) {
        return SlotResult::NEXT_SLOT;
    }
    const auto* entity = dynamic_cast<PaintedEntity*>(scope.getPainted());
    const auto item = entity != nullptr ? entity->getMemoableShPtr() : nullptr;
    if (!item) {
        return SlotResult::NEXT_SLOT;
    }
    FilterData copy = getFilterData();
    bool removed = false;
    // A code can be closed in either header, since it heads rows as well in a codes-by-codes
    // table. Left items are accepted from the left header alone.
    if (const auto code = std::dynamic_pointer_cast<Code>(item)) {
        removed = copy.removeCode(std::weak_ptr<Code>(code));
    } else if (canvas == colCanvas) {
        if (const auto text = std::dynamic_pointer_cast<Text>(item)) {
            removed = copy.removeText(text);
        } else if (const auto group = std::dynamic_pointer_cast<Group>(item)) {
            removed = copy.removeGroup(group);
        } else if (const auto dialog = std::dynamic_pointer_cast<AIDialog>(item)) {
            removed = copy.removeAIDialog(dialog);
        }
    }
    if (removed) {
        setFilterData(std::move(copy));
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult Table::onCell(Q7CanvasActionSlotData)
{
    const PaintedScope& scope = valueCanvas->getLeftClickScope();
    const auto* cell =
        scope.hasPainted() ? dynamic_cast<PaintedCell*>(scope.getPainted()) : nullptr;
    TableData* current = getTableData();
    if (cell == nullptr || cell->getCellType() != PaintedCell::VALUE || current == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // The cell knows just its column and row numbers; the shown calculation translates them into
    // the ids of the items.
    auto* columnItem =
        dynamic_cast<Code*>(DataItem::findById(current->getColItem(cell->getColumn())));
    DataItem* rowItem = DataItem::findById(current->getRowItem(cell->getRow()));
    const auto project = Project::getActiveProject();
    std::shared_ptr<Code> code;
    if (columnItem != nullptr && project) {
        // The two memo codes are taken from the project itself, the other codes from the registry,
        // to get a shared pointer for the pin.
        code = columnItem == project->getMemoCode().get()     ? project->getMemoCode()
               : columnItem == project->getAIMemoCode().get() ? project->getAIMemoCode()
                                                              : CodeRegistry::getCode(columnItem);
    }
    if (!code || rowItem == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // The pin gets its own criteria, narrowed to the clicked cell: out of 5 codes and 8 texts, a
    // click in a frequency table leaves 1 code and 1 text.
    TableFilterData copy(getFilterData());
    copy.setAggregationByCodes(current->isAggregationByCodes());
    copy.setConsiderMemosForComparison(true);
    copy.clearCodes();
    copy.addCode(code);
    std::optional<TableCell> pinned;
    if (current->getCalculationType() == FREQUENCY_BASED) {
        copy.clearLeftItems();
        if (auto* dialog = dynamic_cast<AIDialog*>(rowItem)) {
            if (auto shared = AIDialogRegistry::getItem(dialog)) {
                copy.setAIDialogs({shared});
                pinned = TableCell(currentCalculation, shared, code, copy);
            }
        } else if (auto* group = dynamic_cast<Group*>(rowItem)) {
            if (auto shared = GroupRegistry::getGroup(group)) {
                copy.setGroups({shared});
                pinned = TableCell(currentCalculation, shared, code, copy);
            }
        } else if (auto* document = dynamic_cast<Document*>(rowItem)) {
            if (auto text =
                    std::dynamic_pointer_cast<Text>(DocumentRegistry::getDocument(document))) {
                copy.setTexts({text});
                pinned = TableCell(currentCalculation, text, code, copy);
            }
        }
    } else if (current->getCalculationType() == INTERSECTION_BASED) {
        auto* rowCode = dynamic_cast<Code*>(rowItem);
        std::shared_ptr<Code> row;
        if (rowCode != nullptr) {
            // `project` is set here: without it `code` would have stayed empty and the method
            // returned above.
            row = rowCode == project->getMemoCode().get()     ? project->getMemoCode()
                  : rowCode == project->getAIMemoCode().get() ? project->getAIMemoCode()
                                                              : CodeRegistry::getCode(rowCode);
        }
        if (row) {
            // An empty left side means the whole project was counted, so the pin must name those
            // texts and dialogs to cover the same sources.
            enrichLeftItems(copy);
            copy.addCode(row);
            pinned = TableCell(currentCalculation, code, row, copy);
        }
    }
    if (!pinned) {
        return SlotResult::NEXT_SLOT;
    }
    // Pinned before the notification, which runs synchronously, so its receivers already find the
    // new pin.
    PinRequests::getPinBoard().addPinable(Pinable(*pinned), DocRange(), std::wstring(),
                                          SEARCH_PLAIN);
    notifyTableAction(TableAction::CLICKED_ON_CELL);
    return SlotResult::NEXT_SLOT;
}

SlotResult Table::onInternalDropFinishedOnRowCanvas(DropTargetActionSlotData)
{
    handleDropData(m_rowDropTarget);
    return SlotResult::NEXT_SLOT;
}

SlotResult Table::onInternalDropFinishedOnColCanvas(DropTargetActionSlotData)
{
    handleDropData(m_colDropTarget);
    return SlotResult::NEXT_SLOT;
}

bool Table::handleDropData(const DropTarget* target)
{
    // The pointer form of `any_cast` gives null for a payload of another type instead of throwing,
    // so foreign drops are refused below.
    const auto* weak = boost::any_cast<std::weak_ptr<Memoable>>(&target->getInternalData());
    const auto dragged = weak != nullptr ? weak->lock() : nullptr;
    const DropPosition& position = target->getDropPosition();
    if (!dragged || !position.isValid() || !position.getNeighbor().hasPainted()) {
        return false;
    }
    const auto* entity = dynamic_cast<PaintedEntity*>(position.getNeighbor().getPainted());
    const auto neighbour = entity != nullptr ? entity->getMemoableShPtr() : nullptr;
    if (!neighbour) {
        return false;
    }
    // Both ends must be of the same side: a code dropped on a text changes nothing.
    const bool codes = std::dynamic_pointer_cast<Code>(dragged) != nullptr &&
                       std::dynamic_pointer_cast<Code>(neighbour) != nullptr;
    const bool leftItems = isLeftItem(dragged.get()) && isLeftItem(neighbour.get());
    if (!codes && !leftItems) {
        return false;
    }
    std::list<std::shared_ptr<Memoable>> list =
        codes ? locked<Memoable>(data.getCodes(false)) : locked<Memoable>(data.getTextAndGroups());
    const auto fromIt = std::find(list.begin(), list.end(), dragged);
    const auto neighbourIt = std::find(list.begin(), list.end(), neighbour);
    if (fromIt == list.end() || neighbourIt == list.end() || fromIt == neighbourIt) {
        return false;
    }
    const auto from = static_cast<unsigned>(std::distance(list.begin(), fromIt));
    const auto n = static_cast<unsigned>(std::distance(list.begin(), neighbourIt));
    // Both positions refer to the list before the move. Dragging A behind C in A, B, C, D gives
    // `from` 0 and `to` 3, and the list becomes B, C, A, D.
    unsigned to = n;
    if (position.getRelativeToNeighbor() == RelativePosition::BEFORE ||
        position.getRelativeToNeighbor() == RelativePosition::AFTER) {
        to = position.getRelativeToNeighbor() == RelativePosition::AFTER ? n + 1 : n;
        list.erase(fromIt);
        auto at = std::find(list.begin(), list.end(), neighbour);
        if (position.getRelativeToNeighbor() == RelativePosition::AFTER) {
            ++at;
        }
        list.insert(at, dragged);
    }
    // The new order is written into `data` directly, without a new computation: the values stay
    // the same and just the painted cells have to move.
    if (codes) {
        FilterData::Codes ordered;
        for (const auto& item : list) {
            ordered.push_back(std::static_pointer_cast<Code>(item));
        }
        data.setCodes(ordered);
    } else {
        data.setLeftItemsOrder(FilterData::LeftItems(list.begin(), list.end()));
    }
    const wxPoint scrolled = getScrollPos();
    bool moved = false;
    if (codes) {
        moved = moveCodeVisualItems(from, to);
        if (moved) {
            // A moved code shifts a column, and in a codes-by-codes table also its row.
            reLayoutVisualOrderChange(type == CODES_BY_CODES, true);
        }
    } else {
        moved = moveLeftItemVisualItems(from, to);
        if (moved) {
            reLayoutVisualOrderChange(true, false);
        }
    }
    if (moved) {
        // The calculations still use the old numbering. The flag makes the next computation, which
        // uses the new one, rebuild the cells.
        m_reordered = true;
    } else {
        // Where the cells could not be moved in place, the table is built anew from the reordered
        // criteria.
        applyFilter();
    }
    scroll(scrolled);
    return true;
}
