#pragma once

// An analysis table in a shown frame beside the pin board of the pinboard fixture, over a small
// coded project: texts "Interview 1" to "Interview 8" and codes "Code A" to "Code L", with counts
// that differ from cell to cell. Helpers find the painted cells and header entities on screen.
#include "gui/pinboard/PinBoardFixture.h"

#include "calculation/TableData.h"
#include "commands/ContextCommand.h"
#include "controllers/wiring/PinRequests.h"
#include "gui/painted/PaintedCell.h"
#include "gui/painted/PaintedCellGrid.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/PaintedStrip.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedEntity.h"
#include "gui/table/Table.h"

#include "gui/draw/ScrollTestSupport.h"
#include "support/EventWaits.h"

#include <wx/sizer.h>

#include <optional>
#include <string>
#include <vector>

namespace tabletest {

using controlstest::settle;

class TableFixture : public pinboardtest::PinBoardFixture {
protected:
    ~TableFixture() override
    {
        if (tableFrame != nullptr) {
            tableFrame->Destroy();
        }
        testsupport::waitForInputHandled();
        PinRequests::setPinBoard(nullptr);
        PinRequests::getRecordingPinBoard().clear();
    }

    /// `texts` texts of `length` characters and `codes` codes; text t holds (t + c) % 4 codings
    /// of code c, so rows and columns differ.
    void populate(int texts, int codes, int length = 400)
    {
        for (int c = 0; c < codes; ++c) {
            std::wstring name = L"Code ";
            name += static_cast<wchar_t>(L'A' + c % 26);
            if (c >= 26) {
                name += std::to_wstring(c / 26);
            }
            codeList.push_back(code(name));
        }
        for (int t = 0; t < texts; ++t) {
            textList.push_back(text(L"Interview " + std::to_wstring(t + 1), length));
            for (int c = 0; c < codes && c < 24; ++c) {
                for (int k = 0; k < (t + c) % 4; ++k) {
                    const int start = (c * 16 + k * 4) % (length - 4);
                    coding(textList.back(), start, start + 3, codeList[c]);
                }
            }
        }
    }

    /// A shown table of `type` in a frame of `size`, active, built as the table view builds it.
    Table* makeTable(Table::Type type, const wxSize& size = wxSize(1100, 760))
    {
        // The wheel reaches the table's bars inside a window of their own, as in the main window.
        tableFrame = new scrolltest::SupportFrame(wxPoint(0, 0), size);
        table = new Table(tableFrame, type);
        table->SetName(type == Table::TEXTS_BY_CODES ? "Frequencies" : "Intersections");
        table->createComponents();
        table->layoutComponents();
        table->connectComponents();
        table->initComponents();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(table, 1, wxEXPAND);
        tableFrame->SetSizer(sizer);
        controlstest::showAndActivate(tableFrame);
        tableFrame->Layout();
        table->setActive(true);
        testsupport::waitForInputHandled();
        return table;
    }

    /// The criteria of rows `texts` and columns `codes`.
    static FilterData criteria(const std::vector<std::shared_ptr<Text>>& texts,
                               const std::vector<std::shared_ptr<Code>>& codes)
    {
        FilterData data;
        data.setTexts(FilterData::Texts(texts.begin(), texts.end()));
        data.setCodes(FilterData::Codes(codes.begin(), codes.end()));
        return data;
    }
    std::vector<std::shared_ptr<Text>> firstTexts(std::size_t count) const
    {
        return {textList.begin(), textList.begin() + static_cast<long>(count)};
    }
    std::vector<std::shared_ptr<Code>> firstCodes(std::size_t count) const
    {
        return {codeList.begin(), codeList.begin() + static_cast<long>(count)};
    }

    /// The value cells as painted, row by row in painted order.
    std::vector<std::vector<PaintedCell*>> paintedRows() const
    {
        std::vector<std::vector<PaintedCell*>> rows;
        PaintedCellGrid* grid = table->getValueGrid();
        if (grid == nullptr) {
            return rows;
        }
        for (int r = 0; r < grid->getRowCount(); ++r) {
            std::vector<PaintedCell*> row;
            for (int c = 0; c < grid->getColumnCount(); ++c) {
                row.push_back(grid->cellAt(c, r));
            }
            rows.push_back(row);
        }
        return rows;
    }
    /// The strip of a header or totals canvas; null while the table has none.
    PaintedStrip* stripOf(Q7Canvas* canvas) const
    {
        if (canvas == table->getRowCanvas()) {
            return table->getTopHeader();
        }
        if (canvas == table->getColCanvas()) {
            return table->getLeftHeader();
        }
        if (canvas == table->getAggregationRowCanvas()) {
            return table->getColumnTotals();
        }
        if (canvas == table->getAggregationColCanvas()) {
            return table->getRowTotals();
        }
        return nullptr;
    }
    /// The header entity in a slot of a header canvas.
    PaintedEntity* entityAt(Q7Canvas* header, int slot) const
    {
        PaintedStrip* strip = stripOf(header);
        return strip != nullptr ? dynamic_cast<PaintedEntity*>(strip->firstAt(slot)) : nullptr;
    }
    /// The total (not its hover mark) in a slot of a totals canvas.
    PaintedCell* totalAt(Q7Canvas* totals, int slot) const
    {
        PaintedStrip* strip = stripOf(totals);
        if (strip == nullptr) {
            return nullptr;
        }
        for (Painted* element : strip->elementsAt(slot)) {
            auto* cell = dynamic_cast<PaintedCell*>(element);
            if (cell != nullptr && cell->getCellType() == PaintedCell::HEADER) {
                return cell;
            }
        }
        return nullptr;
    }
    /// The items of a header's entities in painted order (ids).
    std::vector<int> headerIds(Q7Canvas* header) const
    {
        std::vector<int> ids;
        PaintedStrip* strip = stripOf(header);
        for (int slot = 0; strip != nullptr && slot < strip->getCount(); ++slot) {
            const PaintedEntity* entity = entityAt(header, slot);
            const auto memoable = entity != nullptr ? entity->getMemoableShPtr() : nullptr;
            ids.push_back(memoable ? memoable->getId() : -1);
        }
        return ids;
    }
    /// The rectangle of a painted element in its canvas's scrolled coordinates.
    static std::optional<wxRect> rectOf(Q7Canvas* canvas, Painted* painted)
    {
        const auto full =
            canvas->getPaintedPanel().findScope(PaintedScope(painted, wxRect(), SCOPE_FULL));
        if (!full) {
            return std::nullopt;
        }
        return full->getRect();
    }
    static std::optional<wxPoint> centreOnScreen(Q7Canvas* canvas, Painted* painted)
    {
        const auto rect = rectOf(canvas, painted);
        if (!rect) {
            return std::nullopt;
        }
        return canvas->virtualToScreenPos(rect->GetPosition() + rect->GetSize() / 2);
    }
    /// The screen centre of the close box of the header entity at `index`.
    std::optional<wxPoint> closeBoxOnScreen(Q7Canvas* header, int slot) const
    {
        const auto rect = rectOf(header, entityAt(header, slot));
        if (!rect) {
            return std::nullopt;
        }
        for (int x = rect->x; x <= rect->GetRight(); ++x) {
            for (int y = rect->y; y <= rect->GetBottom(); y += 2) {
                std::vector<PaintedScope> under;
                header->findScopesByClickOrder(wxPoint(x, y), under);
                for (const PaintedScope& scope : under) {
                    if (scope.getId() == Table::CLOSE_SCOPE_ID) {
                        const wxRect& hit = scope.getRect();
                        return header->virtualToScreenPos(hit.GetPosition() + hit.GetSize() / 2);
                    }
                }
            }
        }
        return std::nullopt;
    }
    /// Every painted value cell shows the count of its header items' cell: the entity above it
    /// and the entity left of it name the items the calculation has at the cell's position.
    ::testing::AssertionResult labelsStayWithTheirItems() const
    {
        TableData* data = table->getTableData();
        const std::vector<int> columns = headerIds(table->getRowCanvas());
        const std::vector<int> rows = headerIds(table->getColCanvas());
        const auto painted = paintedRows();
        if (painted.size() != rows.size()) {
            return ::testing::AssertionFailure()
                   << painted.size() << " rows of cells for " << rows.size() << " row entities";
        }
        for (std::size_t r = 0; r < painted.size(); ++r) {
            if (painted[r].size() != columns.size()) {
                return ::testing::AssertionFailure() << "row " << r << " has " << painted[r].size()
                                                     << " cells for " << columns.size();
            }
            for (std::size_t c = 0; c < painted[r].size(); ++c) {
                const PaintedCell* cell = painted[r][c];
                if (data->getColItem(cell->getColumn()) != columns[c] ||
                    data->getRowItem(cell->getRow()) != rows[r]) {
                    return ::testing::AssertionFailure()
                           << "painted place (" << c << ", " << r << ") shows ("
                           << cell->getColumn() << ", " << cell->getRow() << ")";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    std::vector<std::shared_ptr<Text>> textList;
    std::vector<std::shared_ptr<Code>> codeList;
    wxFrame* tableFrame = nullptr;
    Table* table = nullptr;
};

}  // namespace tabletest
