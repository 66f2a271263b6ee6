#pragma once

#include <wx/panel.h>

class Q7HtmlContent;
class ScrollBar;

/// A read-only HTML page with the own scroll bar beside it. Its bar is asked first for the
/// wheel, so the page scrolls also where it lies over another scrollable area. Links keep the
/// library's behaviour. Main thread only.
class Q7HtmlWindow : public wxPanel {
public:
    /// The window id of the bar.
    static constexpr int SCROLLBAR_ID = 319;

    /// `style` goes to the HTML view; the panel itself has no border.
    Q7HtmlWindow(wxWindow* parent, int id, long style = 0, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
    /// Removes the bar's own registry entry.
    ~Q7HtmlWindow() override;
    Q7HtmlWindow(const Q7HtmlWindow&) = delete;
    Q7HtmlWindow& operator=(const Q7HtmlWindow&) = delete;

    /// Shows the HTML source `html` from its top.
    void SetPage(const wxString& html);
    Q7HtmlContent* getHtmlWindow() const { return m_htmlWindow; }
    ScrollBar* getScrollBar() const { return m_scrollBar; }

    /// Sets the colour on the panel, the bar and the view; returns the panel's result.
    bool SetBackgroundColour(const wxColour& colour) override;

private:
    ScrollBar* m_scrollBar;
    Q7HtmlContent* m_htmlWindow;
};
