#pragma once

#include "calculation/FrequenceAbsoluteData.h"

/// Percentages per text: the counts of the absolute table, each row (text, group or AI dialog)
/// adding up to 100 %; the aggregation row shows each code's share of everything counted.
class PercentagesPerTextData : public FrequenceAbsoluteData {
public:
    PercentagesPerTextData();

    void updateGlobal(bool duringFullCalculation) override;
    wxString getLabel(int column, int row) override;
    wxString getToolTip(int column, int row) override;
};
