#pragma once

#include "gui/painted/Q7Canvas.h"

class ScrollBar;

/// The canvas of an option list: it shows at most a given number of rows (and, when one is set,
/// no more than a given height), asks for exactly their room as its best size and shows its
/// vertical scroll bar only while there are more rows than fit. It keeps its virtual width at its
/// client width, so it scrolls only vertically. Main thread only.
class Q7OptionCanvas : public Q7Canvas {
public:
    /// As `Q7Canvas`.
    Q7OptionCanvas(wxWindow* parent, int id, long style, const wxString& name, bool connect);

    /// The bar is not owned; null for none.
    void setVScrollBar(ScrollBar* bar) { m_vScrollBar = bar; }
    ScrollBar* getVScrollBar() const { return m_vScrollBar; }
    /// Replaces the maximal number of visible rows (a negative number: no limit); the scaled
    /// value follows element-style changes.
    void setScalableMaxItems(const BaseSize<int>& maxItems);
    int getMaxItems() const { return *m_maxItems; }
    /// The most pixels the visible rows may take (a negative number: no limit); a popup that
    /// would reach beyond its screen sets it. Takes effect at the next layout.
    void setMaxVisibleHeight(int height) { m_maxVisibleHeight = height; }
    int getMaxVisibleHeight() const { return m_maxVisibleHeight; }
    /// More rows than the maximum, or rows taller than the height limit at the last layout.
    bool hasToScroll() const;

    using Q7Canvas::reLayout;
    /// Lays the rows out for `width`, less the bar's width while the bar is needed and takes no
    /// room of its own.
    void reLayout(int width);

protected:
    /// Best size from the first visible rows; shows or hides the bar and moves it to the
    /// recommended position.
    void useAfterLayout() override;

private:
    std::size_t itemCount() const;

    bool isTallerThanTheLimit() const;

    ScrollBar* m_vScrollBar = nullptr;
    int* m_maxItems = nullptr;
    int m_maxVisibleHeight = -1;
    /// The height of all rows at the last layout.
    int m_rowsHeight = 0;
};
