/*
 * Keeps a page view and a separate scroll bar in step. The bar's events move the view through
 * `scroll`; the view's own keyboard scrolling goes the other way through `followOwnScroll`, which
 * sets the bar without raising an event, so the two do not chase each other. New pages and size
 * changes end in `updateScrollSize`, which hands the rendered size to the library and the bar.
 */
#include "gui/draw/Q7HtmlContent.h"

#include "gui/draw/ScrollBar.h"

#include <wx/html/htmlcell.h>

#include <algorithm>

Q7HtmlContent::Q7HtmlContent(wxWindow* parent, ScrollBar* bar, long style)
    : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style | wxHW_SCROLLBAR_NEVER,
                   "htmlWindow"),
      m_scrollBar(bar)
{
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    SetScrollRate(SCROLL_UNIT, SCROLL_UNIT);
    m_scrollBar->Bind(wxEVT_SCROLLBAR, &Q7HtmlContent::onScrollEvent, this, m_scrollBar->GetId());
    Bind(wxEVT_SIZE, &Q7HtmlContent::onSize, this);
    // The keys that scroll the page (arrows, page keys, Home, End) reach the library as scroll
    // events of the view; the bar follows them.
    for (const auto& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
          wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
        Bind(type, &Q7HtmlContent::onOwnScroll, this);
    }
}

bool Q7HtmlContent::SetPage(const wxString& html)
{
    const bool result = wxHtmlWindow::SetPage(html);
    // Back to the top before the length is refreshed: `refreshWithAutoscroll` keeps the relative
    // position, so a left-over 250 of 1000 pixels would open a 2000-pixel page at 500.
    m_scrollBar->setScrollPosition(0, ScrollBar::SCROLL_PLAIN);
    updateScrollSize();
    return result;
}

wxHtmlOpeningStatus Q7HtmlContent::OnOpeningURL(wxHtmlURLType type, const wxString& url,
                                                wxString* redirect) const
{
    if (m_openingUrlHook) {
        return m_openingUrlHook(type, url, redirect);
    }
    return wxHtmlWindow::OnOpeningURL(type, url, redirect);
}

void Q7HtmlContent::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    if (m_linkClickedHook) {
        m_linkClickedHook(link);
        return;
    }
    wxHtmlWindow::OnLinkClicked(link);
}

wxSize Q7HtmlContent::getScrollViewSize()
{
    return GetClientSize();
}

wxSize Q7HtmlContent::getScrollSize()
{
    const wxHtmlContainerCell* root = GetInternalRepresentation();
    return wxSize(GetClientSize().GetWidth(), root != nullptr ? root->GetHeight() : 0);
}

void Q7HtmlContent::scroll(int position)
{
    // Half a unit is added before the division: position 23 gives 31 / 16 = 1, position 24 gives
    // 32 / 16 = 2.
    Scroll(0, (position + SCROLL_UNIT / 2) / SCROLL_UNIT);
    Refresh();
}

void Q7HtmlContent::onScrollEvent(wxCommandEvent& event)
{
    // The bar's event is a wxScrollEvent, whose position is the command integer.
    scroll(event.GetInt());
}

void Q7HtmlContent::onOwnScroll(wxScrollWinEvent& event)
{
    event.Skip();
    // The library moves the view only after this handler has skipped the event, so the new
    // position is read later.
    CallAfter(&Q7HtmlContent::followOwnScroll);
}

void Q7HtmlContent::followOwnScroll()
{
    const int top = CalcUnscrolledPosition(wxPoint(0, 0)).y;
    // A page shorter than the view makes `end` negative; the outer `max` then yields 0.
    const int end = getScrollSize().GetHeight() - getScrollViewSize().GetHeight();
    m_scrollBar->setCurScrollPos(std::max(0, std::min(top, end)));
}

void Q7HtmlContent::onSize(wxSizeEvent& event)
{
    event.Skip();
    // The library lays the page out again in its own size handler; read the height after it.
    CallAfter(&Q7HtmlContent::updateScrollSize);
}

void Q7HtmlContent::updateScrollSize()
{
    const wxSize size = getScrollSize();
    // An unchanged size needs no work; the start value of -1 by -1 lets the first call through.
    if (size == m_lastScrollSize) {
        return;
    }
    m_lastScrollSize = size;
    SetVirtualSize(size);
    m_scrollBar->refreshWithAutoscroll();
    m_scrollBar->Refresh();
}
