/*
 * Builds a panel in which a page view and its scroll bar share a horizontal sizer, and wires the
 * two together; the bar is created first because the view's constructor binds to it.
 */
#include "gui/draw/Q7HtmlWindow.h"

#include "gui/draw/Q7HtmlContent.h"
#include "gui/draw/ScrollBar.h"
#include "utils/GlobalEventManager.h"

#include <wx/sizer.h>

Q7HtmlWindow::Q7HtmlWindow(wxWindow* parent, int id, long style, const wxPoint& pos,
                           const wxSize& size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel")
{
    m_scrollBar = new ScrollBar(this, SCROLLBAR_ID, wxDefaultPosition, wxDefaultSize);
    m_scrollBar->SetBackgroundColour(GetBackgroundColour());
    m_scrollBar->setLineHeight(Q7HtmlContent::SCROLL_UNIT);
    m_htmlWindow = new Q7HtmlContent(this, m_scrollBar, style);
    // This also registers a wheel catcher, with `false` as its last argument; the two catcher
    // calls further down replace it and therefore have to follow.
    m_scrollBar->setScrollObject(m_htmlWindow, true);
    m_scrollBar->addAsScrollElement();
    // Asked before every other bar: the page may lie in a dialog over another scrollable area.
    GlobalEventManager::deregisterCatcher(m_scrollBar, wxEVT_MOUSEWHEEL);
    GlobalEventManager::registerCatcher(m_scrollBar, wxEVT_MOUSEWHEEL, true);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_htmlWindow, 1, wxEXPAND);
    sizer->Add(m_scrollBar, 0, wxEXPAND);
    SetSizer(sizer);
}

Q7HtmlWindow::~Q7HtmlWindow()
{
    // The bar still exists here, as the base class destroys the children after this body. The
    // bar's destructor removes the entry of the view, not the bar's own.
    m_scrollBar->removeAsScrollElement();
}

void Q7HtmlWindow::SetPage(const wxString& html)
{
    m_htmlWindow->SetPage(html);
}

bool Q7HtmlWindow::SetBackgroundColour(const wxColour& colour)
{
    const bool result = wxPanel::SetBackgroundColour(colour);
    m_scrollBar->SetBackgroundColour(colour);
    m_htmlWindow->SetBackgroundColour(colour);
    return result;
}
