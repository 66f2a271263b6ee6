#pragma once

#include "calculation/FrequenceAbsoluteData.h"

/// Percentages per code: the counts of the absolute table, each column (code) adding up to
/// 100 %; the aggregation column shows each row's share of everything counted.
class PercentagesPerCodeData : public FrequenceAbsoluteData {
public:
    PercentagesPerCodeData();

    void updateGlobal(bool duringFullCalculation) override;
    wxString getLabel(int column, int row) override;
    wxString getToolTip(int column, int row) override;
};
