#pragma once

#include "calculation/FrequenceAbsoluteData.h"

/// Occurrence per text: whether a code (memo, AI impulse) occurs in a row at all; each
/// occurring cell counts 1 in the totals.
class OccurencePerTextData : public FrequenceAbsoluteData {
public:
    OccurencePerTextData();

    void setCellValue(int column, int row, int count, const std::vector<int>& passageIds) override;
    using FrequenceAbsoluteData::setCellValue;
    wxString getLabel(int column, int row) override;
    wxString getToolTip(int column, int row) override;

protected:
    /// A total counts the occurring cells: rows for a code, codes for a row.
    bool totalsCountPassagesOnce() const override { return false; }
};
