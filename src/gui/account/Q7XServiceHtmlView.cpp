#include "gui/account/Q7XServiceHtmlView.h"

#include "gui/account/ServiceBrowser.h"
#include "gui/draw/Q7HtmlContent.h"

Q7XServiceHtmlView::Q7XServiceHtmlView(wxWindow* parent, int id, long style, const wxPoint& pos,
                                       const wxSize& size)
    : Q7HtmlWindow(parent, id, style, pos, size)
{
    Q7HtmlContent* content = getHtmlWindow();
    content->setOpeningUrlHook([this](wxHtmlURLType, const wxString&, wxString*) {
        ++m_refused;
        return wxHTML_BLOCK;
    });
    content->setLinkClickedHook([this](const wxHtmlLinkInfo& link) {
        const wxString& href = link.GetHref();
        if (ServiceBrowser::isWebAddress(href)) {
            ServiceBrowser::open(this, href);
        }
    });
}
