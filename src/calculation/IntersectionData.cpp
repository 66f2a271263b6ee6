/*
 * Counts how often codings of two table codes overlap, with the same codes as columns and as rows.
 * applyFilterData keeps the filter, maps the codes and gathers the ids of the documents to look
 * at. updateGlobal then sweeps over the coding borders of each document, raises the cells of codes
 * that are open together and sums the rows. getPassages repeats such a sweep for a single cell to
 * find the overlapping ranges. Change notifications set m_recalculationPending, already before the
 * change where the old state is needed, and doUpdate recalculates the whole table from the stored
 * filter.
 */
#include "calculation/IntersectionData.h"

#include "calculation/ConnectedDocuments.h"
#include "calculation/IntervalBorder.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocRange.h"
#include "data/DocumentRegistry.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "settings/PreferenceManager.h"
#include "utils/PointerUtils.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

constexpr int INTERSECTION_CODE_NAME_LIMIT = 60;

void insertMemoIds(IntersectionData::DocumentIds& ids, const Memoable& owner)
{
    forEachMemoDocument(
        owner, [&ids](const std::shared_ptr<Document>& memo) { ids.insert(memo->getId()); });
}

void insertDocumentWithMemos(IntersectionData::DocumentIds& ids, const std::shared_ptr<Text>& text)
{
    forEachConnectedDocument(
        text, [&ids](const std::shared_ptr<Document>& document) { ids.insert(document->getId()); });
}

// Turns each coding into a start and an end border and sorts them, so that one pass can follow
// what is open. Each coding must have a code, because its id is read without a check. At equal
// positions the comparison of IntervalBorder decides which border comes first, and with it whether
// codings that merely touch count as intersecting.
std::vector<IntervalBorder> intersectionBorders(const std::list<std::shared_ptr<Coding>>& codings)
{
    std::vector<IntervalBorder> borders;
    borders.reserve(codings.size() * 2);
    for (const auto& coding : codings) {
        const Range range = coding->getRange();
        const int codeId = coding->getCode()->getId();
        borders.push_back({range.getStart(), true, codeId});
        borders.push_back({range.getEnd(), false, codeId});
    }
    std::stable_sort(borders.begin(), borders.end());
    return borders;
}

}  // namespace

IntersectionData::IntersectionData()
{
    m_calculation = Calculation::INTERSECTION;
    // The cells are raised with the two codes in the order they open, so the table has to treat
    // both orders as the same cell.
    m_calculationType = 2;
    setSymmetric(true);
    connectComponents();
}

IntersectionData::~IntersectionData()
{
    disconnectComponents();
}

void IntersectionData::connectComponents()
{
    CodeRegistry::enregisterObserver(static_cast<CodeRegistryObserver&>(*this), true);
    GroupRegistry::enregisterObserver(static_cast<GroupRegistryObserver&>(*this), true);
    PassageRegistry::enregisterObserver(static_cast<PassageRegistryObserver&>(*this), true);
}

// Has to undo every registration made in connectComponents, or the registries would go on
// notifying a destroyed table.
void IntersectionData::disconnectComponents()
{
    GroupRegistry::deregisterObserver(*this);
    PassageRegistry::deregisterObserver(*this);
    CodeRegistry::deregisterObserver(*this);
}

// The filter stays, because doUpdate passes it to calculateCells again.
void IntersectionData::clear(bool deleteEntries)
{
    TableData::clear(deleteEntries);
    m_codes.clear();
}

bool IntersectionData::applyFilterData(const TableFilterData& filter)
{
    // doUpdate recalculates with m_filter itself, which needs no copy onto itself. Any other
    // filter is copied, since later notifications are checked against it.
    if (&filter != &m_filter) {
        m_filter = filter;
    }
    if (m_filter.codesEmpty()) {
        return false;
    }
    createColRowToItemIdMappings(m_filter);
    // A single code has no partner to intersect with. With aggregation it can still have a count,
    // when two of its subcodes overlap and both lead up to it.
    if (m_codes.size() == 1 && !m_aggregationByCodes) {
        return false;
    }
    updateRelevantDocuments(m_filter);
    return !m_codes.empty();
}

void IntersectionData::createColRowToItemIdMappings(const TableFilterData& filter)
{
    m_codes = PointerUtils::lockListToVector(filter.getCodes(false));
    // Each code gets the same index on both axes, which lets the counting use rowOf for the column
    // as well.
    for (int index = 0; index < static_cast<int>(m_codes.size()); ++index) {
        mapColumn(index, m_codes[index]->getId());
        mapRow(index, m_codes[index]->getId());
    }
}

void IntersectionData::updateRelevantDocuments(const TableFilterData& filter)
{
    m_relevantDocuments = getAllConnectedDocuments(filter);
}

// Collects ids, not pointers, so the result keeps no document alive. A text can be reached both
// directly and through a group; its id must stand here once, or its codings would be counted
// twice.
IntersectionData::DocumentIds
IntersectionData::getAllConnectedDocuments(const TableFilterData& filter)
{
    DocumentIds ids;
    for (const auto& text : filter.getAllTexts()) {
        ids.merge(getAllConnectedDocuments(text));
    }
    for (const auto& group : PointerUtils::lockListToVector(filter.getGroups())) {
        ids.merge(getAllConnectedDocuments(group));
    }
    for (const auto& code : PointerUtils::lockListToVector(filter.getCodes(false))) {
        insertMemoIds(ids, *code);
    }
    for (const auto& dialog : PointerUtils::lockListToVector(filter.getAIDialogs())) {
        ids.merge(getAllConnectedDocuments(dialog));
    }
    return ids;
}

IntersectionData::DocumentIds
IntersectionData::getAllConnectedDocuments(const std::shared_ptr<Text>& text)
{
    DocumentIds ids;
    insertDocumentWithMemos(ids, text);
    return ids;
}

IntersectionData::DocumentIds
IntersectionData::getAllConnectedDocuments(const std::shared_ptr<Group>& group)
{
    DocumentIds ids;
    if (!group) {
        return ids;
    }
    // The group's own memos count along with its member texts, since codings can lie in them too.
    insertMemoIds(ids, *group);
    for (const auto& text : GroupRegistry::getTextMembers(group)) {
        insertDocumentWithMemos(ids, text);
    }
    return ids;
}

IntersectionData::DocumentIds
IntersectionData::getAllConnectedDocuments(const std::shared_ptr<AIDialog>& dialog)
{
    DocumentIds ids;
    if (dialog) {
        // The cast is unchecked, so the original of a dialog must be a Text.
        insertDocumentWithMemos(ids, std::static_pointer_cast<Text>(dialog->getOriginal()));
    }
    return ids;
}

// Finds the shared pointer that belongs to a raw document pointer by asking the possible holders
// in turn: the registry, the memo's owner and the AI dialogs of the active project. Null means
// that none of them holds it.
std::shared_ptr<Document> IntersectionData::findDocument(Document* document)
{
    if (!document) {
        return nullptr;
    }
    if (auto found = DocumentRegistry::getDocument(document)) {
        return found;
    }
    // Memos live in their owner's list rather than in the document registry.
    if (const auto* memo = dynamic_cast<const Memo*>(document)) {
        if (const auto owner = memo->getOwner().lock()) {
            for (const auto& listed : owner->getMemos(TypeFilter<Memo>())) {
                if (listed.get() == memo) {
                    return listed;
                }
            }
        }
    }
    const auto project = Project::getActiveProject();
    if (!project) {
        return nullptr;
    }
    // The internal documents of the dialogs are matched by id, not by pointer.
    for (const auto& dialog : AIDialogRegistry::getAllItems(project)) {
        if (auto internal = dialog->findInternalDocumentById(document->getId())) {
            return internal;
        }
    }
    return nullptr;
}

std::shared_ptr<Document> IntersectionData::relevantDocument(int id) const
{
    return findDocument(dynamic_cast<Document*>(DataItem::findById(id)));
}

// Counting.

void IntersectionData::updateRow(int /*itemId*/, bool /*duringFullCalculation*/)
{
}

// Like updateRow this does nothing, because one pass over a document raises cells all over the
// table. updateGlobal does that pass for all of them.
void IntersectionData::updateCol(int /*itemId*/, bool /*duringFullCalculation*/)
{
}

void IntersectionData::updateGlobal(bool /*duringFullCalculation*/)
{
    // The cells must be complete before the rows are summed.
    updateIntersectionsPerCode();
    const auto& rows = getItemsToRow();
    if (rows.empty()) {
        // Without rows the grand total is removed, not stored as 0.
        remove(-1, -1);
        return;
    }
    int global = 0;
    for (const auto& [itemId, row] : rows) {
        global += aggregateRow(row);
    }
    setCount(-1, -1, global);
}

// Adds to the values the cells already have, so it must start from empty cells; a second run on
// top would double every count. Ids that no longer lead to a document are skipped.
void IntersectionData::updateIntersectionsPerCode()
{
    for (const int id : m_relevantDocuments) {
        if (const auto document = relevantDocument(id)) {
            countIntersectionsPerCode(document);
        }
    }
}

// Stores the row's sum in column -1 and returns it, so that the caller can add up the grand total.
int IntersectionData::aggregateRow(int row)
{
    int sum = 0;
    for (const BaseTypeDataEntry* entry : findCols(row)) {
        sum += entry->intValue;
    }
    setCount(-1, row, sum);
    return sum;
}

// An entry comes into being with its first intersection, so a pair that never overlaps has none.
// getPassages relies on this to leave such cells early.
void IntersectionData::increase(int column, int row)
{
    if (BaseTypeDataEntry* entry = findEntry(column, row)) {
        ++entry->intValue;
        return;
    }
    setCount(column, row, 1);
}

// Sweeps over the borders of one document while keeping the codes open at the current position.
// Each start pairs the new code with those already open: if codes A, B and C open in turn and none
// has closed, the starts give 0, 1 and 2 pairs, so A-B, A-C and B-C each rise by 1.
void IntersectionData::countIntersectionsPerCode(const std::shared_ptr<Document>& document)
{
    const auto codings = PassageRegistry::getCodings(document);
    if (codings.empty()) {
        return;
    }
    std::list<std::shared_ptr<Coding>> counted;
    std::map<int, std::vector<int>> paths;
    for (const auto& coding : codings) {
        const auto& code = coding->getCode();
        // intersectionBorders reads the code of every coding, so codings without one must not get
        // there.
        if (!code) {
            continue;
        }
        if (!m_aggregationByCodes) {
            if (isTableCode(code->getId())) {
                counted.push_back(coding);
            }
            continue;
        }
        const auto path = code->getReverseIdPath();
        // With aggregation a coding counts as soon as any code on its path is in the table, even
        // if its own code is not.
        if (std::any_of(path.begin(), path.end(), [this](int id) { return isTableCode(id); })) {
            counted.push_back(coding);
            // Kept by code id, as the borders carry no more than that. Every code that can open
            // below has its path here.
            paths[code->getId()] = std::vector<int>(path.begin(), path.end());
        }
    }
    boost::container::flat_set<int> open;
    for (const IntervalBorder& border : intersectionBorders(counted)) {
        if (!border.start) {
            open.erase(border.codeId);
            continue;
        }
        // A code that is already open must not go through the loop again: it would count its
        // partners twice and also meet itself.
        if (open.contains(border.codeId)) {
            continue;
        }
        for (const int other : open) {
            if (!m_aggregationByCodes) {
                increase(rowOf(other), rowOf(border.codeId));
                continue;
            }
            // One overlap raises each pair of path codes once. For the paths 11, 5, 1 and 12, 5, 1
            // the pair 5-1 turns up as 5-1 and as 1-5 but counts once, while 5-5 counts in the
            // diagonal cell because two subcodes of 5 overlap.
            std::set<std::pair<int, int>> seen;
            for (const int u : paths[other]) {
                for (const int w : paths[border.codeId]) {
                    const auto pair = std::minmax(u, w);
                    // Path codes outside the table have no row to raise.
                    if (seen.insert(pair).second && isTableCode(u) && isTableCode(w)) {
                        increase(rowOf(u), rowOf(w));
                    }
                }
            }
        }
        open.insert(border.codeId);
    }
}

// Passages.

std::list<std::shared_ptr<Passage>> IntersectionData::getPassages(int column, int row)
{
    std::list<std::shared_ptr<Passage>> passages;
    // Totals, with index -1, and cells without an entry have no passages to show.
    if (column < 0 || row < 0 || !findEntry(column, row)) {
        return passages;
    }
    const auto columnCode =
        CodeRegistry::getCode(dynamic_cast<Code*>(DataItem::findById(getColItem(column))));
    const auto rowCode =
        CodeRegistry::getCode(dynamic_cast<Code*>(DataItem::findById(getRowItem(row))));
    if (!columnCode || !rowCode) {
        return passages;
    }
    if (!m_aggregationByCodes) {
        getPassages(columnCode, rowCode, passages);
        return passages;
    }
    // Mirrors the aggregated counting from the other side: there a coding climbs to its parents,
    // here each code is widened to its descendants.
    auto first = columnCode->getDescendants();
    first.push_front(columnCode);
    auto second = rowCode->getDescendants();
    second.push_front(rowCode);
    // Both lists can hold the same codes. In cell 5-5 with subcodes 11 and 12 the pair 11-12 also
    // comes up as 12-11, and its ranges would be listed twice.
    std::set<std::pair<int, int>> seen;
    for (const auto& code1 : first) {
        for (const auto& code2 : second) {
            if (seen.insert(std::minmax(code1->getId(), code2->getId())).second) {
                getPassages(code1, code2, passages);
            }
        }
    }
    return passages;
}

void IntersectionData::getPassages(const std::shared_ptr<Code>& code1,
                                   const std::shared_ptr<Code>& code2,
                                   std::list<std::shared_ptr<Passage>>& passages)
{
    // A code does not intersect with itself; this also drops the equal pairs that the aggregated
    // loop passes in.
    if (!code1 || !code2 || code1 == code2) {
        return;
    }
    for (const int id : m_relevantDocuments) {
        const auto document = relevantDocument(id);
        if (!document) {
            continue;
        }
        // The codings of both codes go into one list, and the sweep only counts how many are open.
        // A depth of 2 is read as one coding of each code, which presumes that codings of the same
        // code do not overlap each other.
        auto codings = PassageRegistry::getCodings(document, code1);
        codings.splice(codings.end(), PassageRegistry::getCodings(document, code2));
        int open = 0;
        int overlapStart = 0;
        for (const IntervalBorder& border : intersectionBorders(codings)) {
            if (border.start) {
                // The overlap begins where the second coding starts. With codings from 10 to 20
                // and from 15 to 30 it is noted at 15, and the end at 20 gives a range starting at
                // 15 with length 5.
                if (open == 1) {
                    overlapStart = border.position;
                }
                ++open;
            } else if (open == 2) {
                passages.push_back(std::make_shared<DocRange>(
                    document, Range(overlapStart, border.position - overlapStart)));
                open = 1;
            } else {
                --open;
            }
        }
    }
}

// Following changes.

bool IntersectionData::touchesFilter(const Passage& passage) const
{
    const auto& document = passage.getDocument();
    if (document && m_relevantDocuments.contains(document->getId())) {
        return true;
    }
    // The relevant documents hold document ids only, so the ids of the selected groups and dialogs
    // have to be gathered separately.
    std::set<int> filterItems;
    for (const auto& group : PointerUtils::lockListToVector(m_filter.getGroups())) {
        filterItems.insert(group->getId());
    }
    for (const auto& dialog : PointerUtils::lockListToVector(m_filter.getAIDialogs())) {
        filterItems.insert(dialog->getId());
    }
    for (const int id : PassageRegistry::getConnectedLeftItems(&passage)) {
        if (m_relevantDocuments.contains(id) || filterItems.contains(id)) {
            return true;
        }
    }
    return false;
}

// Tells whether a change of the passage can alter a count. It must be a coding whose code is in
// the table or, with aggregation, has a table code on its path, and it must lie within reach of
// the filter.
bool IntersectionData::isRelevant(Passage* passage) const
{
    const auto* coding = dynamic_cast<const Coding*>(passage);
    if (!coding || !coding->getCode()) {
        return false;
    }
    const auto& code = coding->getCode();
    if (!m_aggregationByCodes) {
        if (!isTableCode(code->getId())) {
            return false;
        }
    } else {
        const auto path = code->getReverseIdPath();
        if (std::none_of(path.begin(), path.end(), [this](int id) { return isTableCode(id); })) {
            return false;
        }
    }
    if (touchesFilter(*passage)) {
        return true;
    }
    // The relevant documents date from the last applyFilterData, so a memo added to a table code
    // since then is not among them. Its owner is checked instead.
    const auto* memo = dynamic_cast<const Memo*>(passage->getDocument().get());
    if (!memo) {
        return false;
    }
    const auto owner = memo->getOwner().lock();
    return owner && isTableCode(owner->getId());
}

// Only ever sets the flag, so an irrelevant change cannot cancel an earlier relevant one.
void IntersectionData::markIfRelevant(Passage* passage)
{
    if (isRelevant(passage)) {
        m_recalculationPending = true;
    }
}

void IntersectionData::afterInsertPassage(Passage* passage)
{
    if (isHandleNotifications()) {
        markIfRelevant(passage);
        update();
    }
}

// Marks without asking for an update, since a recalculation at this point would still see the old
// code.
void IntersectionData::beforeUpdatePassage(PassageEvent event)
{
    // A coding leaving a table code for another code is relevant by its old code only.
    if (isHandleNotifications() && event.getProperty() == PassageEvent::Property::CODE) {
        markIfRelevant(event.getPassage());
    }
}

void IntersectionData::afterUpdatePassage(PassageEvent event)
{
    if (!isHandleNotifications()) {
        return;
    }
    markIfRelevant(event.getPassage());
    // A memo moving to or from a comment brings its codings into or out of the counted
    // documents.
    if (event.getProperty() == PassageEvent::Property::MEMOS && event.getPassage() &&
        touchesFilter(*event.getPassage())) {
        m_recalculationPending = true;
    }
    update();
}

// Relevance has to be settled while the passage can still be read; the notification after the
// deletion brings no more than an untyped pointer.
void IntersectionData::beforeDeletePassage(Passage* passage)
{
    if (isHandleNotifications()) {
        markIfRelevant(passage);
    }
}

void IntersectionData::afterDeletePassage(void* /*passage*/)
{
    if (isHandleNotifications()) {
        update();
    }
}

void IntersectionData::afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property)
{
    if (!isHandleNotifications()) {
        return;
    }
    if (!m_recalculationPending && !m_filter.groupsEmpty() &&
        property == Group::Property::MEMBERS) {
        // Without the check for a live group, an expired one would match any expired group of the
        // filter, as both lock to null.
        const auto live = group.lock();
        for (const auto& selected : m_filter.getGroups()) {
            if (live && selected.lock() == live) {
                m_recalculationPending = true;
            }
        }
    }
    update();
}

// Marks the table when a code on the path is a table code, because its aggregated counts include
// the codings below it. One hit is enough, as the flag stands for the whole table.
void IntersectionData::markCodeChange(const Code& code, bool withDescendants)
{
    for (const int id : code.getReverseIdPath()) {
        if (isTableCode(id)) {
            m_recalculationPending = true;
            return;
        }
    }
    if (!withDescendants) {
        return;
    }
    for (const auto& descendant : code.getDescendants()) {
        // A table code without children counts only its own codings, so a change in the tree above
        // leaves its count alone.
        if (descendant->getChildCount() > 0 && isTableCode(descendant->getId())) {
            m_recalculationPending = true;
            return;
        }
    }
}

// Without aggregation the cells depend only on the codes of the codings themselves, so the shape
// of the code tree does not matter.
void IntersectionData::afterUpdateCode(Code* code, Code::Property property)
{
    if (isHandleNotifications() && m_aggregationByCodes && property == Code::CHILDREN && code) {
        markCodeChange(*code, true);
        update();
    }
}

// The path to the parents is read here, before the code is gone; afterDeleteCode then asks for the
// update.
void IntersectionData::beforeDeleteCode(Code* code)
{
    if (isHandleNotifications() && m_aggregationByCodes && code) {
        markCodeChange(*code, false);
    }
}

void IntersectionData::afterDeleteCode(Code* /*code*/)
{
    if (isHandleNotifications()) {
        update();
    }
}

void IntersectionData::doUpdate()
{
    // An inactive table keeps its flag, so the change is made up for at the next update while it
    // is active.
    if (!m_recalculationPending || !isActive()) {
        return;
    }
    // Cleared before the calculation, so that a mark set while it runs is kept for the next
    // update.
    m_recalculationPending = false;
    calculateCells(m_filter);
    // Sent last, so that listeners find the new cells.
    notifyRelationalDataAction(RelationalDataAction::CHANGED);
}

// Labels and tool tips.

wxString IntersectionData::getLabel(int column, int row)
{
    // A missing entry and a count of 0 look the same.
    const BaseTypeDataEntry* entry = findEntry(column, row);
    return entry && entry->intValue != 0 ? wxString::Format("%i", entry->intValue) : wxString("-");
}

wxString IntersectionData::getToolTip(int column, int row)
{
    if (column == -1 && row == -1) {
        return languageString("CALCULATION_INTERSECTION_GLOBAL_AGGREGATION_TOOLTIP");
    }
    const BaseTypeDataEntry* entry = findEntry(column, row);
    const wxString number = wxString::Format("%i", entry ? entry->intValue : 0);
    // One list of codes serves both axes. An index outside it gives an empty name.
    const auto codeName = [this](int index) {
        return index >= 0 && index < static_cast<int>(m_codes.size())
                   ? wxString(m_codes[index]->getSnippedPath(INTERSECTION_CODE_NAME_LIMIT))
                   : wxString();
    };
    wxString text;
    if (column == -1 || row == -1) {
        text = languageString("CALCULATION_INTERSECTION_AGGREGATION_TOOLTIP");
        // In a total one index is -1, and the other one names the code.
        text.Replace("%code%", codeName(column == -1 ? row : column));
    } else {
        text = languageString("CALCULATION_INTERSECTION_CELL_TOOLTIP");
        text.Replace("%code1%", codeName(column));
        text.Replace("%code2%", codeName(row));
    }
    text.Replace("%number%", number);
    return text;
}
