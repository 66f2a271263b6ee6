#include "gui/painted/Q7CanvasPanel.h"

#include "gui/draw/ScrollBar.h"
#include "gui/painted/Q7Canvas.h"

#include <wx/sizer.h>

namespace {

/// Moves the bar to where the content went. A bar already there is left alone: setting it
/// repaints it at once, which on every re-layout that keeps the view would cost more than the
/// re-layout itself.
void followContent(ScrollBar& bar, int position)
{
    if (bar.getScrollPosition() != position) {
        bar.setCurScrollPos(position);
    }
}

}  // namespace

Q7CanvasPanel::Q7CanvasPanel(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              wxPanelNameStr)
{
    if (parent != nullptr) {
        SetBackgroundColour(parent->GetBackgroundColour());
    }
    createComponents();
    layoutComponents();
    connectComponents();
}

void Q7CanvasPanel::createComponents()
{
    m_hScrollBar = new ScrollBar(this, HSCROLLBAR_ID);
    m_hScrollBar->setUseSynchronousScrollEvents(true);
    m_vScrollBar = new ScrollBar(this, VSCROLLBAR_ID);
    m_vScrollBar->setUseSynchronousScrollEvents(true);
    m_canvas = new Q7Canvas(this, CANVAS_ID, wxTAB_TRAVERSAL, wxEmptyString, true);
    for (wxWindow* part : {static_cast<wxWindow*>(m_canvas), static_cast<wxWindow*>(m_hScrollBar),
                           static_cast<wxWindow*>(m_vScrollBar)}) {
        part->SetBackgroundColour(GetBackgroundColour());
    }
    m_hScrollBar->setScrollObject(m_canvas, false);
    m_vScrollBar->setScrollObject(m_canvas, true);
}

void Q7CanvasPanel::layoutComponents()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_canvas, 1, wxEXPAND);
    row->Add(m_vScrollBar, 0, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    column->Add(m_hScrollBar, 0, wxEXPAND);
    m_hScrollBar->setReserveSpace(false);
    m_vScrollBar->setReserveSpace(false);
    SetSizer(column);
}

void Q7CanvasPanel::connectComponents()
{
    Bind(wxEVT_SIZE, &Q7CanvasPanel::onSize, this);
    Bind(wxEVT_SCROLLBAR, &Q7CanvasPanel::onHScrollEvent, this, HSCROLLBAR_ID);
    Bind(wxEVT_SCROLLBAR, &Q7CanvasPanel::onVScrollEvent, this, VSCROLLBAR_ID);
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::CANVAS_LAYOUTED,
                                    &Q7CanvasPanel::onCanvasReLayouted, this);
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::CANVAS_RELAYOUTED,
                                    &Q7CanvasPanel::onCanvasReLayouted, this);
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::SCROLLING_RECOMMENDED,
                                    &Q7CanvasPanel::onScrollingRecommended, this);
}

LayoutResult Q7CanvasPanel::layout()
{
    return m_canvas->layout(true, LayoutMode::Force);
}

void Q7CanvasPanel::reLayout()
{
    m_canvas->reLayout(LayoutMode::Force);
}

void Q7CanvasPanel::hscroll(int x)
{
    m_hScrollBar->setScrollPosition(x, 1);
}

void Q7CanvasPanel::vscroll(int y)
{
    m_vScrollBar->setScrollPosition(y, 1);
}

void Q7CanvasPanel::scroll(const wxPoint& position)
{
    hscroll(position.x);
    vscroll(position.y);
}

const wxPoint& Q7CanvasPanel::getScrollPos() const
{
    return m_canvas->getScrollPos();
}

void Q7CanvasPanel::setPickerClr(const wxColour& colour)
{
    m_hScrollBar->setPickerClr(colour);
    m_vScrollBar->setPickerClr(colour);
}

void Q7CanvasPanel::onSize(wxSizeEvent& event)
{
    autoShowHideScrollBars();
    event.Skip();
}

// The bars send their position as the event's integer.
void Q7CanvasPanel::onHScrollEvent(wxCommandEvent& event)
{
    m_canvas->hscroll(event.GetInt());
}

void Q7CanvasPanel::onVScrollEvent(wxCommandEvent& event)
{
    m_canvas->scroll(event.GetInt());
}

SlotResult Q7CanvasPanel::onCanvasReLayouted(Q7CanvasActionSlotData)
{
    autoShowHideScrollBars();
    m_hScrollBar->Refresh();
    m_vScrollBar->Refresh();
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7CanvasPanel::onScrollingRecommended(Q7CanvasActionSlotData)
{
    const wxPoint position = m_canvas->getRecommendedScrollPos();
    m_canvas->hscroll(position.x);
    followContent(*m_hScrollBar, position.x);
    m_canvas->scroll(position.y);
    followContent(*m_vScrollBar, position.y);
    return SlotResult::NEXT_SLOT;
}

void Q7CanvasPanel::autoShowHideScrollBars()
{
    bool changed = false;
    auto update = [this, &changed](ScrollBar* bar, bool pinned, int content, int client) {
        if (pinned) {
            return;
        }
        if (bar->isReserveSpace()) {
            if (!bar->IsShown()) {
                changed = bar->Show() || changed;
            }
            return;
        }
        const bool needed = content > client;
        if (needed != bar->IsShown()) {
            changed = bar->Show(needed) || changed;
        }
    };
    const wxSize client = m_canvas->GetClientSize();
    const wxRect& spanning = m_canvas->getSpanningRect();
    update(m_hScrollBar, m_canvas->isVirtualToClientWidth(), spanning.width, client.x);
    update(m_vScrollBar, m_canvas->isVirtualToClientHeight(), spanning.height, client.y);
    if (changed) {
        Layout();
    }
}
