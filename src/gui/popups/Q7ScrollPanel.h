#pragma once

#include "gui/scaling/BaseSize.h"

#include <wx/panel.h>

class ScrollBar;
class ScrollPanelWindow;
class wxSizeEvent;

/// A panel whose content scrolls vertically behind the program's own scroll bar: the content
/// panel (`getContentPanel`, into which callers put their sizer and controls) and the bar side
/// by side. Both are child windows. Main thread only.
class Q7ScrollPanel : public wxPanel {
public:
    /// The vertical scroll rate of the content, in pixels.
    static constexpr int SCROLL_RATE = 5;

    Q7ScrollPanel(wxWindow* parent, int id, int scrollBarId = wxID_ANY,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxTAB_TRAVERSAL, const wxString& name = wxASCII_STR(wxPanelNameStr));
    ~Q7ScrollPanel() override;

    ScrollPanelWindow* getContentPanel() const { return m_contentPanel; }
    ScrollBar* getScrollBar() const { return m_scrollBar; }

    /// Lays out, fits the content's virtual size to its children and repaints.
    void refresh();
    void reset() { refresh(); }
    /// The bar's `setScrollPosition`.
    void scrollTo(int position, int flags);
    /// Brings the focused window inside the content into view, centring it when it is outside
    /// (its top, or with `includeHeight` its bottom); nothing for a window elsewhere.
    void scrollToFocus(bool includeHeight);

    void setScrollBarWidth(const BaseSize<int>& barWidth, const BaseSize<int>& pickerWidth);
    void setScrollBarWidth(int barWidth, int pickerWidth);
    void setKeepRightMargin(bool keep);
    void setPickerAlignment(int alignment);
    void setPickerClr(const wxColour& colour);
    void setAlternativeLayout(bool on);
    void setForceNextLayout(bool force);

    /// On the panel, the bar and the content; the panel's result.
    bool SetBackgroundColour(const wxColour& colour) override;

private:
    void onSize(wxSizeEvent& event);

    ScrollBar* m_scrollBar = nullptr;
    ScrollPanelWindow* m_contentPanel = nullptr;
};
