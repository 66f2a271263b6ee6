#pragma once

#include "gui/draw/Q7HtmlWindow.h"

/// An HTML page of the online service (news, terms, agreements) that fetches nothing: the page
/// loads no image, frame, style sheet or page from any address, remote or local, so that the
/// service's markup can neither reach out nor read the user's files. A clicked link opens only
/// when it is an http or https address, in the desktop's default browser, never in the view.
/// Main thread only.
class Q7XServiceHtmlView : public Q7HtmlWindow {
public:
    Q7XServiceHtmlView(wxWindow* parent, int id, long style = 0,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    /// Every address the page asked to load since it was created; all were refused.
    int getRefusedCount() const { return m_refused; }

private:
    int m_refused = 0;
};
