#pragma once

#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BaseSize.h"

#include <wx/panel.h>

#include <functional>
#include <vector>

class Painted;
class Q7OptionCanvas;
class ScrollBar;
class wxScrollEvent;
class wxCommandEvent;

/// A vertical list of painted rows with its own scroll bar, giving its owner a selection and a
/// keyboard focus over the rows. Filters decide which rows may be selected or focused;
/// navigation wraps around at both ends. Focus lands only on interactive rows. The panel
/// handles no keys itself: its owner maps its keys onto `selectNext` and `focusNext`.
/// Selection and focus are flags of the rows, so `clear` forgets them with the rows.
/// Main thread only.
class Q7OptionPanel : public wxPanel, public PPISupport {
public:
    using Filter = std::function<bool(Painted*)>;

    explicit Q7OptionPanel(wxWindow* parent);
    ~Q7OptionPanel() override;

    Q7OptionCanvas* getCanvas() const { return m_canvas; }
    ScrollBar* getScrollBar() const { return m_scrollBar; }

    /// Makes `painted` the only selected row; nothing (no refresh) when it already is selected.
    void select(Painted* painted);
    /// Makes `painted` the only focused row when it is interactive (else no row keeps the
    /// focus); nothing when it already is focused.
    void focus(Painted* painted);
    /// Moves the selection to the next (or previous) selectable row, wrapping around; with none
    /// selected, starts at the first (or last). Returns the row that got it, or null when there
    /// is no row or none may be selected.
    Painted* selectNext(bool forward);
    /// As `selectNext` for the focus. A focusable row that is not interactive is unfocused and
    /// returned without focus.
    Painted* focusNext(bool forward);
    /// The first row in order with that state, or null.
    Painted* getSelectedPainted() const;
    Painted* getFocusedPainted() const;
    /// Scrolls the first selected (focused) row into view, centring it, when it is outside.
    void scrollToSelected();
    void scrollToFocused();

    /// An empty function restores the default, which accepts every row.
    void setSelectableFilter(Filter filter);
    void setFocusableFilter(Filter filter);
    void setScalableMaxItems(const BaseSize<int>& maxItems);
    /// Empties the canvas; the rows go with their selection and focus.
    void clear();

    void connectComponents();
    void disconnectComponents();
    void onVScrollEvent(wxCommandEvent& event);

    static bool defaultFilter(Painted*) { return true; }

    /// The common wrap-around step behind `selectNext` and `focusNext`.
    Painted* navigateNext(bool forward, const Filter& filter,
                          const std::function<bool(Painted*)>& isCurrent,
                          const std::function<void(Painted*, bool)>& setCurrent,
                          const std::function<void()>& afterChange);

private:
    void createComponents();
    void layoutComponents();
    /// The rows of the canvas's sizer in order (painted elements only).
    std::vector<Painted*> rows() const;
    /// The middle of the first row passing `test`, scrolled into view.
    void scrollToFirst(const std::function<bool(Painted*)>& test);
    void refreshCanvas();

    Q7OptionCanvas* m_canvas = nullptr;
    ScrollBar* m_scrollBar = nullptr;
    Filter m_selectableFilter = &Q7OptionPanel::defaultFilter;
    Filter m_focusableFilter = &Q7OptionPanel::defaultFilter;
};
