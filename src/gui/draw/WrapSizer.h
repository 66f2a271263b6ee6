#pragma once

#include <wx/sizer.h>

#include <vector>

/// A sizer that flows its items from left to right into rows and starts a new row when the next
/// item does not fit into its width. Rows stack from top to bottom and are aligned left, centred
/// (`wxALIGN_CENTER_HORIZONTAL`) or right (`wxALIGN_RIGHT`, which wins over centring); items keep
/// their minimal sizes and sit at the top of their row. Hidden items take no space.
///
/// The minimal size follows the width the sizer had at its last layout: one that was never sized
/// lays its rows out for width 0, one item a row.
class WrapSizer : public wxSizer {
public:
    /// The items of one row with the row's width (gaps included) and height.
    struct Row {
        std::vector<wxSizerItem*> items;
        int width = 0;
        int height = 0;
    };

    explicit WrapSizer(int alignment);

    /// The horizontal gap between the items of a row and the vertical gap between rows.
    void setGaps(int hGap, int vGap);
    void setAlignment(int alignment);

    wxSize CalcMin() override;
    void RecalcSizes() override;

    /// The rows for `width`, from the items' cached minimal sizes (`useCachedSizes`) or freshly
    /// computed ones. An item wider than `width` stands alone in its row.
    std::vector<Row> collectRows(int width, bool useCachedSizes) const;
    /// Where a row of `rowWidth` starts within `width`; never below 0.
    int getRowStartX(int width, int rowWidth) const;

private:
    int m_hGap = 0;
    int m_vGap = 0;
    int m_alignment = 0;

    wxDECLARE_ABSTRACT_CLASS(WrapSizer);
};
