/*
 * Joins a painted option list and a separate scroll bar inside a popup frame. The canvas knows the
 * bar and the bar reports its position back through a command event, which the handler turns into
 * a scroll of the canvas. On opening, the optional filler runs first and the layout follows, so
 * the size fits the entries just added. The destructor has to undo the links between bar and
 * canvas before the bar goes.
 */
#include "gui/popups/CommentPopup.h"

#include "gui/controls/Q7Button.h"
#include "gui/draw/ScrollBar.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <wx/sizer.h>

CommentPopup::CommentPopup(wxTopLevelWindow* parent, Q7Button* trigger)
    : Q7PopupWindow(this, parent, wxID_ANY)
{
    setBackgroundColour(DIALOG_BG_CLR);
    setTrigger(trigger, true, wxALIGN_RIGHT, wxTOP);
    setAutoCloseOnSplitter(true);

    wxPanel* content = getContentPanel();
    m_canvas = new Q7OptionCanvas(content, wxID_ANY, wxTAB_TRAVERSAL, wxEmptyString, true);
    m_canvas->setScalableMaxItems(BaseSize<int>(10).xsmall(15));
    m_canvas->SetBackgroundColour(DIALOG_BG_CLR);
    m_canvas->setAutoLayout(false);
    m_canvas->setVirtualToClientWidth(true);
    auto* root = PaintedBoxSizer::create(10, wxVERTICAL);
    root->getStyles()->setScaledSpace(FILTER_ITEM_SPACE_BASE);
    m_canvas->setSizer(root);

    m_scrollBar = new ScrollBar(content, wxID_ANY);
    m_scrollBar->setScrollObject(m_canvas, true);
    m_scrollBar->addAsScrollElement();
    m_scrollBar->setReserveSpace(false);
    m_scrollBar->SetBackgroundColour(DIALOG_BG_CLR);
    m_canvas->setVScrollBar(m_scrollBar);

    // The two small paddings added to the table width match the spacers placed left and right of
    // the row below.
    getStyles()->setScaledWidth(TABLE_BASE_WITH + 2 * DIALOG_PADDING_SMALL_BASE);
    m_scrollBar->setWidth(SCROLLBAR_DEFAULT_PICKER_WIDTH + DIALOG_PADDING_SMALL_BASE,
                          SCROLLBAR_DEFAULT_PICKER_WIDTH);
    m_scrollBar->setAlignment(wxALIGN_RIGHT);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(row, DIALOG_PADDING_SMALL_BASE);
    row->Add(m_canvas, 1, wxEXPAND);
    row->Add(m_scrollBar, 0, wxEXPAND);
    addScalableSpacer(row, DIALOG_PADDING_SMALL_BASE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(column, DIALOG_PADDING_SMALL_BASE);
    column->Add(row, 1, wxEXPAND);
    addScalableSpacer(column, DIALOG_PADDING_SMALL_BASE);
    content->SetSizer(column);

    // The bar sends its position as the integer of a command event to its parent.
    content->Bind(wxEVT_SCROLLBAR, &CommentPopup::onVScrollEvent, this, m_scrollBar->GetId());
    updatePPI();
}

// The canvas must let go of the bar before the delete, or it would keep a dangling pointer.
// Deleting a wx child window takes it off its parent's list, so the content panel does not destroy
// it a second time.
CommentPopup::~CommentPopup()
{
    m_canvas->setVScrollBar(nullptr);
    m_scrollBar->removeAsScrollElement();
    delete m_scrollBar;
}

void CommentPopup::clear()
{
    m_canvas->clear();
}

void CommentPopup::onVScrollEvent(wxCommandEvent& event)
{
    // The position is passed on unchanged, so bar and canvas must count in the same unit.
    m_canvas->scroll(event.GetInt());
}

void CommentPopup::relayout()
{
    m_canvas->reLayout(getStyles()->getScaledWidth());
    // Read before the resize and set again after it, so the popup stays at its place even if
    // resizing shifts it.
    const wxPoint position = GetPosition();
    SetSize(GetBestSize());
    SetPosition(position);
}

void CommentPopup::beforeOpen()
{
    // Without a filler the function is empty, and calling it would throw.
    if (m_fill) {
        m_fill();
    }
    relayout();
}
