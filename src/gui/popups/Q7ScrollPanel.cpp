/*
 * Pairs a vertically scrolling content window with a separate scroll bar to its right. The two are
 * wired to each other in the constructor, and every size event goes through `refresh`, which
 * updates the layout and the scrollable extent. The remaining methods mostly forward to the bar or
 * the content window, and `scrollToFocus` works out a position from the focused control.
 */
#include "gui/popups/Q7ScrollPanel.h"

#include "gui/draw/ScrollBar.h"
#include "gui/popups/ScrollPanelWindow.h"
#include "gui/utils/GuiUtils.h"

#include <wx/sizer.h>

Q7ScrollPanel::Q7ScrollPanel(wxWindow* parent, int id, int scrollBarId, const wxPoint& pos,
                             const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
    m_scrollBar = new ScrollBar(this, scrollBarId);
    m_scrollBar->SetBackgroundColour(GetBackgroundColour());
    // The bar has to exist first, as the content window takes it in its constructor;
    // `setScrollObject` then links the other way.
    m_contentPanel = new ScrollPanelWindow(this, m_scrollBar, wxID_ANY, wxDefaultPosition,
                                           wxDefaultSize, wxVSCROLL | wxTAB_TRAVERSAL, "panel");
    // A horizontal rate of 0 turns sideways scrolling off.
    m_contentPanel->SetScrollRate(0, SCROLL_RATE);
    m_scrollBar->setScrollObject(m_contentPanel, true);
    m_scrollBar->addAsScrollElement();

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_contentPanel, 1, wxEXPAND);
    sizer->Add(m_scrollBar, 0, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_SIZE, &Q7ScrollPanel::onSize, this);
}

Q7ScrollPanel::~Q7ScrollPanel()
{
    // Undoes `addAsScrollElement` while the bar still exists; child windows are deleted only
    // later, by the base destructor.
    m_scrollBar->removeAsScrollElement();
}

void Q7ScrollPanel::refresh()
{
    // `Layout` comes first because `FitInside` needs the content window's new size.
    Layout();
    m_contentPanel->FitInside();
    Refresh();
}

void Q7ScrollPanel::onSize(wxSizeEvent& event)
{
    refresh();
    // Lets other handlers of the size event run too.
    event.Skip();
}

void Q7ScrollPanel::scrollTo(int position, int flags)
{
    m_scrollBar->setScrollPosition(position, flags);
}

void Q7ScrollPanel::scrollToFocus(bool includeHeight)
{
    wxWindow* focused = wxWindow::FindFocus();
    if (focused == nullptr || !GuiUtils::isChildOf(m_contentPanel, focused)) {
        return;
    }
    int sum = includeHeight ? focused->GetSize().y : 0;
    // Adds up each window's offset within its parent. A field at 40 in a group at 200 gives 240;
    // with `includeHeight` and a height of 20 it is 260, the field's lower edge.
    for (wxWindow* w = focused; w != nullptr && w != m_contentPanel; w = w->GetParent()) {
        sum += w->GetPosition().y;
    }
    m_scrollBar->setScrollPosition(sum, ScrollBar::SCROLL_IF_OUTSIDE | ScrollBar::SCROLL_CENTER);
}

void Q7ScrollPanel::setScrollBarWidth(const BaseSize<int>& barWidth,
                                      const BaseSize<int>& pickerWidth)
{
    m_scrollBar->setWidth(barWidth, pickerWidth);
}

void Q7ScrollPanel::setScrollBarWidth(int barWidth, int pickerWidth)
{
    m_scrollBar->setWidth(barWidth, pickerWidth);
}

void Q7ScrollPanel::setKeepRightMargin(bool keep)
{
    m_scrollBar->setReserveSpace(keep);
}

void Q7ScrollPanel::setPickerAlignment(int alignment)
{
    m_scrollBar->setAlignment(alignment);
}

void Q7ScrollPanel::setPickerClr(const wxColour& colour)
{
    m_scrollBar->setPickerClr(colour);
}

void Q7ScrollPanel::setAlternativeLayout(bool on)
{
    m_contentPanel->setAlternativeLayout(on);
}

void Q7ScrollPanel::setForceNextLayout(bool force)
{
    m_contentPanel->setForceNextLayout(force);
}

bool Q7ScrollPanel::SetBackgroundColour(const wxColour& colour)
{
    // Only the panel's own result is returned; those of the two children are dropped.
    const bool result = wxPanel::SetBackgroundColour(colour);
    if (m_scrollBar != nullptr) {
        m_scrollBar->SetBackgroundColour(colour);
    }
    if (m_contentPanel != nullptr) {
        m_contentPanel->SetBackgroundColour(colour);
    }
    return result;
}
