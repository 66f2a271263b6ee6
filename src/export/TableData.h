#pragma once

#include <string>
#include <vector>

/// The content of an analysis table as the table export writes it: the labels of its rows and
/// columns, a number and a text per cell (row-major), and the calculation that produced the
/// numbers (empty: none).
struct TableData {
    std::string calculationType;
    std::vector<std::wstring> rowLabels;
    std::vector<std::wstring> columnLabels;
    /// rowLabels.size() rows of columnLabels.size() cells each.
    std::vector<std::vector<double>> numbers;
    std::vector<std::vector<std::wstring>> texts;

    bool hasData() const { return !rowLabels.empty() && !columnLabels.empty(); }
};
