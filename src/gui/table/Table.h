#pragma once

#include "gui/filters/TableFilter.h"

#include <wx/panel.h>

#include <memory>

struct TableData;
class wxPaintEvent;

/// The analysis table window over its own criteria (it is the `TableFilter` the side panels
/// write into): kind 0 shows the left items (texts, groups, AI dialogs) against the codes, kind
/// 1 the codes against the codes. So far it lays out the grid of the chosen items with empty
/// cells and computes nothing; `getTableData` is null until the calculations are filled in.
/// Built once with the table view and kept until the program ends; main thread only.
class Table : public wxPanel, public TableFilter {
public:
    enum Type : int { TEXTS_CODES = 0, CODES_CODES = 1 };

    Table(wxWindow* parent, const Type& type);
    ~Table() override;

    Type getType() const { return m_type; }
    /// Redraws from the held criteria.
    void applyFilter() override;
    /// Passes a copy of the held criteria, without items deleted meanwhile, to `setFilterData`.
    void update();
    /// The computed table; null while nothing is computed.
    std::shared_ptr<TableData> getTableData() const { return m_tableData; }
    /// How many times the table recomputed.
    int getApplyCount() const { return m_applyCount; }

    void createComponents() override;
    void layoutComponents();
    void connectComponents() override;
    void initComponents() override;

private:
    void onPaint(wxPaintEvent& event);

    Type m_type;
    std::shared_ptr<TableData> m_tableData;
    int m_applyCount = 0;
};
