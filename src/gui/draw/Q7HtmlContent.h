#pragma once

#include "gui/draw/Scrollable.h"

#include <wx/html/htmlwin.h>

#include <functional>

class ScrollBar;
class wxCommandEvent;
class wxScrollWinEvent;
class wxSizeEvent;

/// The HTML view inside `Q7HtmlWindow`: the library's HTML window without native scroll bars,
/// scrolled in 16-pixel units by the own bar beside it. Two hooks let an owner decide what the
/// page may load and what a clicked link does; without them the library's behaviour stays.
/// Main thread only.
class Q7HtmlContent : public wxHtmlWindow, public Scrollable {
public:
    /// The scroll step of the view, in pixels.
    static constexpr int SCROLL_UNIT = 16;

    /// A view scrolled by `bar` (not owned; a sibling with the same parent); `style` gets
    /// `wxHW_SCROLLBAR_NEVER` added.
    Q7HtmlContent(wxWindow* parent, ScrollBar* bar, long style);
    Q7HtmlContent(const Q7HtmlContent&) = delete;
    Q7HtmlContent& operator=(const Q7HtmlContent&) = delete;

    /// Decides whether the page may load `url` (an image, a page, anything the library asks
    /// for); may redirect it.
    using OpeningUrlHook = std::function<wxHtmlOpeningStatus(
        wxHtmlURLType type, const wxString& url, wxString* redirect)>;
    /// Handles a clicked link in place of the library, which would load it into the view.
    using LinkClickedHook = std::function<void(const wxHtmlLinkInfo& link)>;

    /// Shows the page from its top; returns what the library returned.
    bool SetPage(const wxString& html) override;

    /// Null restores the library's behaviour.
    void setOpeningUrlHook(OpeningUrlHook hook) { m_openingUrlHook = std::move(hook); }
    void setLinkClickedHook(LinkClickedHook hook) { m_linkClickedHook = std::move(hook); }
    wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url,
                                     wxString* redirect) const override;
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;

    /// The client size.
    wxSize getScrollViewSize() override;
    /// The client width by the height of the rendered page (0 without a page).
    wxSize getScrollSize() override;
    /// Shows the page from the 16-pixel unit nearest to `position` on (halves upward).
    void scroll(int position) override;

private:
    void onScrollEvent(wxCommandEvent& event);
    void onSize(wxSizeEvent& event);
    void onOwnScroll(wxScrollWinEvent& event);
    /// Tells the bar where the view went by itself (keyboard scrolling).
    void followOwnScroll();
    void updateScrollSize();

    ScrollBar* m_scrollBar;
    OpeningUrlHook m_openingUrlHook;
    LinkClickedHook m_linkClickedHook;
    wxSize m_lastScrollSize = wxDefaultSize;
};
