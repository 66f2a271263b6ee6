#pragma once

#include "calculation/TableData.h"

#include <memory>
#include <vector>

class Code;
class Memoable;

/// The common base of the frequency tables: the filter's codes become the columns (the memo and
/// AI memo pseudo-codes among them give the memo and AI-impulse columns), its texts, groups and
/// AI dialogs the rows. The items are held strongly until the next clear, so that positions stay
/// stable between two full recalculations.
class FrequencyBasedData : public TableData {
public:
    FrequencyBasedData();

    /// False when the filter leaves the columns or the rows empty; the axis it gave stays.
    bool applyFilterData(const TableFilterData& filter) override;
    void clear(bool deleteEntries) override;

    /// Whether the column shows the active project's memo code (AI memo code).
    bool isMemo(int column) const;
    bool isAIImpuls(int column) const;
    /// Whether the row's item is a group (an AI dialog); the row must exist.
    bool isGroup(int row) const;
    bool isAIDialog(int row) const;

protected:
    std::vector<std::shared_ptr<Code>> m_codes;
    std::vector<std::shared_ptr<Memoable>> m_rowItems;
};
