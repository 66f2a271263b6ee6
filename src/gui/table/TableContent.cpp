// The analysis table's painted content: headers, value cells and totals, the scroll coupling
// of the six canvases, the hover across values and totals, and reordering in place.
#include "gui/table/Table.h"

#include "calculation/TableData.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/draw/ScrollBar.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedCell.h"
#include "gui/painted/PaintedCellGrid.h"
#include "gui/painted/PaintedStrip.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedAIMemoCode.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/styles/BaseSizes.h"

#include <wx/utils.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr int TOOL_TIP_MAX_CHARS = 60;

/// The code behind an id: a registered code other than the null code, or one of the project's
/// memo pseudo-codes, which the registry does not hold.
std::shared_ptr<Code> resolveCode(Code* code)
{
    if (code == nullptr) {
        return nullptr;
    }
    if (const auto project = Project::getActiveProject()) {
        if (project->getMemoCode().get() == code) {
            return project->getMemoCode();
        }
        if (project->getAIMemoCode().get() == code) {
            return project->getAIMemoCode();
        }
    }
    auto shared = CodeRegistry::getCode(code);
    return shared && shared != CodeRegistry::getNullCode() ? shared : nullptr;
}

/// Resolves the many codes of one table's headers: the registry's codes of a project are looked
/// up in one table built at the first code, instead of a search of the registry per code, which
/// made the headers of a table with thousands of codes quadratic. Codes of another project, the
/// memo pseudo-codes and unknown codes take the single look-up.
class HeaderCodeResolver {
public:
    std::shared_ptr<Code> resolve(Code* code)
    {
        if (code == nullptr) {
            return nullptr;
        }
        const auto project = code->getProject();
        if (!project || (m_project && project != m_project)) {
            return resolveCode(code);
        }
        if (!m_project) {
            m_project = project;
            const auto codes = CodeRegistry::getAllCodes(project);
            m_registered.reserve(codes.size());
            for (const auto& listed : codes) {
                m_registered.try_emplace(listed.get(), listed);
            }
        }
        const auto found = m_registered.find(code);
        if (found == m_registered.end()) {
            return resolveCode(code);
        }
        const auto active = Project::getActiveProject();
        if (active &&
            (active->getMemoCode().get() == code || active->getAIMemoCode().get() == code)) {
            return resolveCode(code);
        }
        return found->second != CodeRegistry::getNullCode() ? found->second : nullptr;
    }

private:
    std::shared_ptr<Project> m_project;
    std::unordered_map<const Code*, std::shared_ptr<Code>> m_registered;
};

bool isAIMemoCode(const std::shared_ptr<Code>& code)
{
    const auto project = Project::getActiveProject();
    return project && code == project->getAIMemoCode();
}

}  // namespace

namespace {

/// The header entity of a row's item: an AI dialog, a code (the memo pseudo-codes are rows of a
/// codes-by-codes table too), a group or a text; null for an item no longer there.
PaintedEntity* makeRowEntity(int id, HeaderCodeResolver& codes, Styles* entityStyles,
                             Styles* groupStyles, Styles* aiMemoStyles)
{
    DataItem* item = DataItem::findById(id);
    if (auto* dialog = dynamic_cast<AIDialog*>(item)) {
        if (auto shared = AIDialogRegistry::getItem(dialog)) {
            return new PaintedAIDialog(entityStyles, shared, true);
        }
    } else if (auto* code = dynamic_cast<Code*>(item)) {
        if (auto shared = codes.resolve(code)) {
            if (isAIMemoCode(shared)) {
                return new PaintedAIMemoCode(aiMemoStyles, shared, true);
            }
            auto* painted = new PaintedCode(entityStyles, shared, true);
            painted->setToolTipMaxChars(TOOL_TIP_MAX_CHARS);
            return painted;
        }
    } else if (auto* group = dynamic_cast<Group*>(item)) {
        if (auto shared = GroupRegistry::getGroup(group)) {
            return new PaintedGroup(groupStyles, shared, true);
        }
    } else if (auto* document = dynamic_cast<Document*>(item)) {
        if (auto text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getDocument(document))) {
            return new PaintedText(entityStyles, text, true);
        }
    }
    return nullptr;
}

/// The rotated header entity of a column's code; null for a code no longer there.
PaintedEntity* makeColumnEntity(int id, HeaderCodeResolver& codes, Styles* rotatedStyles,
                                Styles* rotatedAIMemoStyles)
{
    const auto code = codes.resolve(dynamic_cast<Code*>(DataItem::findById(id)));
    if (!code) {
        return nullptr;
    }
    if (isAIMemoCode(code)) {
        return new PaintedAIMemoCode(rotatedAIMemoStyles, code, true);
    }
    auto* painted = new PaintedCode(rotatedStyles, code, true);
    painted->setToolTipMaxChars(TOOL_TIP_MAX_CHARS);
    return painted;
}

/// The ids of a calculation's items in the order of their positions.
std::vector<int> idsInOrder(const std::map<int, int>& positionToItem)
{
    std::vector<int> ids;
    ids.reserve(positionToItem.size());
    for (const auto& [position, id] : positionToItem) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace

void Table::layoutDesign()
{
    TableData* data = getTableData();
    if (data == nullptr) {
        return;
    }
    const int rows = static_cast<int>(data->getRowToItems().size());
    const int cols = static_cast<int>(data->getColToItems().size());
    // The headers and totals make their elements where they are painted or hit: with thousands
    // of codes, making and measuring every entity would take most of the table's build.
    auto codes = std::make_shared<HeaderCodeResolver>();
    const auto single = [](PaintedEntity* entity, int id) {
        std::vector<Painted*> elements;
        if (entity != nullptr) {
            entity->setBusinessId(id);
            elements.push_back(entity);
        }
        return elements;
    };
    if (rows > 0) {
        m_leftHeader = new PaintedStrip(
            wxVERTICAL, rows, headerSizerStyles,
            [codes, single, ids = idsInOrder(data->getRowToItems()), entity = entityStyles,
             group = groupStyles, aiMemo = m_aiMemoStyles](int item) {
                const int id = ids[static_cast<std::size_t>(item)];
                return single(makeRowEntity(id, *codes, entity, group, aiMemo), id);
            });
        colCanvas->getSizer()->addPainted(m_leftHeader);
        m_leftHeader->attachTo(&colCanvas->getPaintedPanel(), colCanvas);
    }
    if (cols > 0) {
        m_topHeader = new PaintedStrip(
            wxHORIZONTAL, cols, headerSizerStyles,
            [codes, single, ids = idsInOrder(data->getColToItems()), rotated = rotatedEntityStyles,
             rotatedAIMemo = m_rotatedAIMemoStyles](int item) {
                const int id = ids[static_cast<std::size_t>(item)];
                return single(makeColumnEntity(id, *codes, rotated, rotatedAIMemo), id);
            });
        rowCanvas->getSizer()->addPainted(m_topHeader);
        m_topHeader->attachTo(&rowCanvas->getPaintedPanel(), rowCanvas);
    }
    if (rows == 0 || cols == 0) {
        return;
    }
    // The value area creates, lays out and indexes only the cells that are painted or hit.
    m_valueGrid = new PaintedCellGrid(
        {cellStyles, rowStripeStyles, colStripeStyles, headerSizerStyles, m_stripeBoxStyles}, cols,
        rows, labelProviderRef, toolTipProviderRef);
    valueCanvas->getSizer()->addPainted(m_valueGrid);
    m_valueGrid->attachTo(&valueCanvas->getPaintedPanel());
    // Each total lies under its hover mark, which lights when its column or row is pointed at.
    const auto totals = [this](int column, int row) {
        return std::vector<Painted*>{
            new PaintedCell(aggregationHoverStyles, -1, -1, nullptr, nullptr, PaintedCell::CORNER),
            new PaintedCell(cellStyles, column, row, labelProviderRef, toolTipProviderRef,
                            PaintedCell::HEADER)};
    };
    m_rowTotals = new PaintedStrip(wxVERTICAL, rows, headerSizerStyles,
                                   [totals](int row) { return totals(-1, row); });
    aggregationColCanvas->getSizer()->addPainted(m_rowTotals);
    m_rowTotals->attachTo(&aggregationColCanvas->getPaintedPanel(), aggregationColCanvas);
    m_columnTotals = new PaintedStrip(wxHORIZONTAL, cols, headerSizerStyles,
                                      [totals](int column) { return totals(column, -1); });
    aggregationRowCanvas->getSizer()->addPainted(m_columnTotals);
    m_columnTotals->attachTo(&aggregationRowCanvas->getPaintedPanel(), aggregationRowCanvas);
    globalAggregationCanvas->setExpectedItemCount(1);
    globalAggregationCanvas->getSizer()->setExpectedItemCount(1, false);
    globalAggregationCanvas->getSizer()->addPainted(new PaintedCell(
        cellStyles, -1, -1, labelProviderRef, toolTipProviderRef, PaintedCell::HEADER));
}

void Table::layoutCanvas()
{
    for (Q7Canvas* canvas : {colCanvas, rowCanvas, valueCanvas, aggregationColCanvas,
                             aggregationRowCanvas, globalAggregationCanvas}) {
        canvas->layout(false, LayoutMode::Force);
    }
}

void Table::clearCanvas()
{
    // The grid and the strips let go of their canvases' panels when the canvases dispose them.
    m_valueGrid = nullptr;
    m_topHeader = nullptr;
    m_leftHeader = nullptr;
    m_columnTotals = nullptr;
    m_rowTotals = nullptr;
    for (Q7Canvas* canvas : {colCanvas, rowCanvas, valueCanvas, aggregationColCanvas,
                             aggregationRowCanvas, globalAggregationCanvas}) {
        canvas->clear();
    }
    retireGarbage();
}

void Table::retireGarbage()
{
    for (Q7Canvas* canvas : {colCanvas, rowCanvas, valueCanvas, aggregationColCanvas,
                             aggregationRowCanvas, globalAggregationCanvas}) {
        std::vector<LayoutSupport*> taken = canvas->takeGarbage();
        m_retired.insert(m_retired.end(), taken.begin(), taken.end());
    }
    if (m_retired.empty() || m_retireScheduled) {
        return;
    }
    // Pending calls run when the main loop is idle, after the repaint that the new content
    // asked for.
    m_retireScheduled = true;
    CallAfter([this] {
        m_retireScheduled = false;
        deleteRetired();
    });
}

void Table::deleteRetired()
{
    std::vector<LayoutSupport*> retired = std::move(m_retired);
    m_retired.clear();
    for (LayoutSupport* item : retired) {
        delete item;
    }
}

void Table::refreshValueAndAggCanvas()
{
    for (Q7Canvas* canvas : {valueCanvas, aggregationRowCanvas, aggregationColCanvas}) {
        canvas->Refresh();
    }
}

void Table::updateScrollPosition()
{
    hScrollBar->setScrollPosition(rowCanvas->getRecommendedScrollPos().x, SCROLL_FLAGS);
    vScrollBar->setScrollPosition(colCanvas->getRecommendedScrollPos().y, SCROLL_FLAGS);
}

wxPoint Table::getScrollPos() const
{
    return wxPoint(hScrollBar->getScrollPosition(), vScrollBar->getScrollPosition());
}

void Table::scroll(const wxPoint& position)
{
    hscroll(position.x);
    scroll(position.y);
}

void Table::scroll(int y)
{
    vScrollBar->setScrollPosition(y, SCROLL_FLAGS);
}

void Table::hscroll(const int& x)
{
    hScrollBar->setScrollPosition(x, SCROLL_FLAGS);
}

wxSize Table::getScrollViewSize()
{
    return wxSize(rowCanvas->getScrollViewSize().x, colCanvas->getScrollViewSize().y);
}

wxSize Table::getScrollSize()
{
    return wxSize(rowCanvas->getScrollSize().x, colCanvas->getScrollSize().y);
}

void Table::onHScrollEvent(wxCommandEvent& event)
{
    const int position = event.GetInt();
    for (Q7Canvas* canvas : {rowCanvas, valueCanvas, aggregationRowCanvas}) {
        canvas->hscroll(position);
    }
    syncHovers();
    refreshValueAndAggCanvas();
}

void Table::onVScrollEvent(wxCommandEvent& event)
{
    const int position = event.GetInt();
    for (Q7Canvas* canvas : {colCanvas, valueCanvas, aggregationColCanvas}) {
        canvas->scroll(position);
    }
    syncHovers();
    refreshValueAndAggCanvas();
}

void Table::syncHovers()
{
    const wxPoint mouse = wxGetMousePosition();
    for (Q7Canvas* canvas : {valueCanvas, aggregationColCanvas, aggregationRowCanvas}) {
        if (canvas->IsShownOnScreen() && canvas->GetScreenRect().Contains(mouse)) {
            // The pointer rests while the content moved under it.
            canvas->handleMove(canvas->ScreenToClient(mouse));
            syncHovers(canvas);
            return;
        }
    }
}

void Table::syncHovers(const Q7CanvasActionObserveable* source)
{
    // The hovered cells with their rectangles in the canvas's scrolled coordinates.
    const auto cellsOf = [](Q7Canvas* canvas) {
        std::vector<std::pair<const PaintedCell*, wxRect>> cells;
        for (const PaintedScope& scope : canvas->getHoveredScopes()) {
            if (scope.getId() != SCOPE_FULL) {
                continue;
            }
            if (const auto* cell = dynamic_cast<const PaintedCell*>(scope.getPainted())) {
                cells.emplace_back(cell, scope.getRect());
            }
        }
        return cells;
    };
    const auto centreX = [](const wxRect& rect) { return rect.x + rect.width / 2; };
    const auto centreY = [](const wxRect& rect) { return rect.y + rect.height / 2; };
    if (source == valueCanvas) {
        aggregationRowCanvas->unsetHover();
        aggregationColCanvas->unsetHover();
        for (const auto& [cell, rect] : cellsOf(valueCanvas)) {
            if (cell->getCellType() == PaintedCell::COLUMN) {
                aggregationRowCanvas->setHover(
                    wxPoint(centreX(rect), aggregationRowCanvas->getSpanningRect().GetHeight() / 2),
                    SCOPE_FULL, -1);
            } else if (cell->getCellType() == PaintedCell::ROW) {
                aggregationColCanvas->setHover(
                    wxPoint(aggregationColCanvas->getSpanningRect().GetWidth() / 2, centreY(rect)),
                    SCOPE_FULL, -1);
            }
        }
    } else if (source == aggregationRowCanvas) {
        aggregationColCanvas->unsetHover();
        valueCanvas->unsetHover();
        for (const auto& [cell, rect] : cellsOf(aggregationRowCanvas)) {
            if (cell->getCellType() == PaintedCell::CORNER) {
                valueCanvas->setHover(wxPoint(centreX(rect), 1), SCOPE_FULL, -2);
            }
        }
    } else if (source == aggregationColCanvas) {
        aggregationRowCanvas->unsetHover();
        valueCanvas->unsetHover();
        for (const auto& [cell, rect] : cellsOf(aggregationColCanvas)) {
            if (cell->getCellType() == PaintedCell::CORNER) {
                valueCanvas->setHover(wxPoint(1, centreY(rect)), SCOPE_FULL, -1);
            }
        }
    }
    refreshValueAndAggCanvas();
}

SlotResult Table::onMouseMoved(Q7CanvasActionSlotData data)
{
    syncHovers(data.source);
    return SlotResult::NEXT_SLOT;
}

SlotResult Table::onCanvasLeft(Q7CanvasActionSlotData)
{
    for (Q7Canvas* canvas : {valueCanvas, aggregationColCanvas, aggregationRowCanvas}) {
        canvas->unsetHover();
    }
    refreshValueAndAggCanvas();
    return SlotResult::NEXT_SLOT;
}

namespace {

/// The order `places` (the calculation position shown at each painted place) after the item at
/// `from` moved in front of the one at `to` (an index in the old order).
void moveInOrder(std::vector<int>& places, unsigned from, unsigned to)
{
    const auto first = places.begin();
    if (to > from) {
        std::rotate(first + from, first + from + 1, first + to);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
}

}  // namespace

// The value cells keep their painted places: with hundreds of thousands of cells, a move of the
// elements would lay out and index them all again. The places between the old and the new one
// show the calculation's neighbouring column (row) instead, so every label stays with the header
// entity above it (left of it); the headers and the totals move their items.

bool Table::moveCodeVisualItems(unsigned from, unsigned to)
{
    if (m_valueGrid == nullptr || m_topHeader == nullptr || m_columnTotals == nullptr ||
        m_valueGrid->getColumnCount() != m_topHeader->getCount() ||
        !m_topHeader->moveItem(static_cast<int>(from), static_cast<int>(to))) {
        return false;
    }
    std::vector<int> places = m_valueGrid->getColumnPlaces();
    moveInOrder(places, from, to);
    m_valueGrid->setColumnPlaces(places);
    m_columnTotals->moveItem(static_cast<int>(from), static_cast<int>(to));
    if (type == CODES_BY_CODES) {
        moveLeftItemVisualItems(from, to);
    }
    return true;
}

bool Table::moveLeftItemVisualItems(unsigned from, unsigned to)
{
    if (m_valueGrid == nullptr || m_leftHeader == nullptr || m_rowTotals == nullptr ||
        m_valueGrid->getRowCount() != m_leftHeader->getCount() ||
        !m_leftHeader->moveItem(static_cast<int>(from), static_cast<int>(to))) {
        return false;
    }
    std::vector<int> places = m_valueGrid->getRowPlaces();
    moveInOrder(places, from, to);
    m_valueGrid->setRowPlaces(places);
    m_rowTotals->moveItem(static_cast<int>(from), static_cast<int>(to));
    return true;
}

void Table::reLayoutVisualOrderChange(bool rowsChanged, bool columnsChanged)
{
    wxWindowUpdateLocker frozen(this);
    // Only the headers and totals moved items; the values show their new places at the next
    // paint.
    if (rowsChanged) {
        colCanvas->reLayout(LayoutMode::DirtyOnly);
    }
    if (columnsChanged) {
        rowCanvas->reLayout(LayoutMode::DirtyOnly);
    }
    if (rowsChanged || columnsChanged) {
        syncHovers();
        refreshValueAndAggCanvas();
    }
}
