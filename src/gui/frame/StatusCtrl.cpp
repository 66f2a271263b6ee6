/*
 * Shows a text, an optional bar and a colour as one status line. setStatusText and showProgress
 * store these values and invalidate the window; onPaint then works out the layout afresh from them
 * and the scaled sizes, and notes what it drew in m_painted. One single-shot timer ends a line:
 * onTimeout either puts up the message held in m_waiting or empties the field.
 */
#include "gui/frame/StatusCtrl.h"

#include "gui/fonts/Fonts.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "gui/utils/CachedBrushList.h"
#include "gui/utils/CachedPenList.h"
#include "gui/utils/GuiUtils.h"
#include "gui/utils/TextFitProbe.h"

#include <wx/dcbuffer.h>

#include <algorithm>
#include <utility>

StatusCtrl::StatusCtrl(wxWindow* parent, int id, const int& width)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      PPISupport(wxWeakRef<wxWindow>(this), new Styles()), m_timer(this, TIMER_ID)
{
    // The system erases nothing in this style, which the buffered paint DC requires, so onPaint
    // has to fill the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_barHeight = addScalableSize(BaseSize<int>(6).xsmall(4));
    m_barMinWidth = addScalableSize(BaseSize<int>(30).xsmall(15));
    m_barMaxWidth = addScalableSize(BaseSize<int>(100));
    m_gap = addScalableSize(BaseSize<int>(5));
    m_leftMargin = addScalableSize(BaseSize<int>(10));
    m_rightMargin = addScalableSize(BaseSize<int>(5));
    m_textOffset = addScalableSize(BaseSize<int>(3).xsmall(4));
    m_bestWidth = addScalableSize(BaseSize<int>(width));
    m_bestHeight = addScalableSize(HEADLINE_HEIGHT_BASE);
    Bind(wxEVT_PAINT, &StatusCtrl::onPaint, this);
    Bind(wxEVT_TIMER, &StatusCtrl::onTimeout, this, TIMER_ID);
    updatePPI();
}

StatusCtrl::~StatusCtrl()
{
    m_timer.Stop();
}

void StatusCtrl::setStatusText(const wxString& text, int timeout, int value, const wxColour& colour)
{
    m_value = value;
    m_text = text;
    m_colour = colour;
    if (timeout >= 1) {
        m_timer.StartOnce(timeout);
    } else {
        // A line without a time-out must not be cleared by the timer of the line before it.
        m_timer.Stop();
    }
    // Update paints before it returns, so the new values must be stored by now.
    Refresh();
    Update();
}

void StatusCtrl::showProgress(const wxString& text, int value)
{
    // A coloured line with the same text is still a different message: it takes the full path,
    // which resets the colour.
    if (text != m_text || m_colour.IsOk()) {
        setStatusText(text, -1, value, wxNullColour);
        return;
    }
    // A paint at once, under GTK 3, paints every pending area of the top-level window (an
    // editor that the work changes at every step) and waits for the display: at every percent
    // it made the work wait on the window. The work lets the window paint every few dozen
    // milliseconds, which draws the bar where it is then.
    m_value = value;
    // The same text may have been shown with a time-out, which would clear the bar in the middle
    // of the work.
    m_timer.Stop();
    Refresh();
}

void StatusCtrl::setStatusTextAfter(const wxColour& waitFor, const wxString& text, int timeout,
                                    const wxColour& colour)
{
    // Without a running timer no time-out would come to fetch a waiting message, so the text is
    // then shown at once.
    if (!m_text.empty() && m_colour == waitFor && m_timer.IsRunning()) {
        m_waiting = Waiting{text, timeout, colour};
        return;
    }
    setStatusText(text, timeout, -1, colour);
}

void StatusCtrl::clear()
{
    m_text.clear();
    m_value = -1;
    m_colour = wxNullColour;
}

void StatusCtrl::onTimeout(wxTimerEvent&)
{
    // The exchange empties m_waiting first, so the next time-out clears the line instead of
    // showing this message again.
    if (std::optional<Waiting> next = std::exchange(m_waiting, std::nullopt)) {
        setStatusText(next->text, next->timeout, -1, next->colour);
        return;
    }
    clear();
    Refresh();
}

void StatusCtrl::updateSizes()
{
    Refresh();
}

wxSize StatusCtrl::DoGetBestClientSize() const
{
    return wxSize(*m_bestWidth, *m_bestHeight);
}

void StatusCtrl::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxColour background = GetBackgroundColour();
    dc.SetBrush(*CachedBrushList::getInstance()->findOrCreateBrush(background));
    dc.SetPen(*CachedPenList::getInstance()->findOrCreatePen(background));
    dc.DrawRectangle(0, 0, size.x, size.y);

    const wxSize textSize = dc.GetTextExtent(m_text);
    const int room = size.x - *m_leftMargin - *m_rightMargin;
    int bar = 0;
    int gap = 0;
    // The bar takes what the text leaves, between its minimum and maximum width. With unscaled
    // sizes and a client width of 300, room is 285: a text of 200 gets a bar of 80, a text of 50
    // the maximum of 100, and a text of 260 the minimum of 30, which leaves 250 for the text, so
    // it is cut.
    if (m_value >= 0) {
        gap = *m_gap;
        bar = room - gap - *m_barMinWidth < textSize.x
                  ? *m_barMinWidth
                  : std::min(room - gap - textSize.x, *m_barMaxWidth);
    }
    const int textRoom = room - gap - bar;

    if (const wxFont* font = Fonts::getFont(FONT_26)) {
        dc.SetFont(*font);
    }
    const wxColour foreground = GetForegroundColour();
    dc.SetTextForeground(m_colour.IsOk() ? m_colour : foreground);
    wxSize cutSize;
    const wxString cut = GuiUtils::cutStringToLength(dc, m_text, textRoom, cutSize);
    const int x = size.x - *m_rightMargin - bar - gap - cutSize.x;
    const int y = (size.y - textSize.y) / 2 + *m_textOffset;
    dc.DrawText(cut, x, y);
    TextFitProbe::drawn(dc, cut, x, y);
    if (cut != m_text) {
        TextFitProbe::cut(dc, cut);
    }
    m_painted = Painted{cut, x, cutSize.x, wxRect()};

    if (m_value >= 0) {
        const int barX = size.x - *m_rightMargin - bar;
        const int barY = y + (cutSize.y - *m_barHeight) / 2;
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(*CachedPenList::getInstance()->findOrCreatePen(foreground));
        dc.DrawRectangle(barX, barY, bar, *m_barHeight);
        dc.SetBrush(*CachedBrushList::getInstance()->findOrCreateBrush(foreground));
        // Value 50 in a bar of 80 gives 40, less one pixel on each side for the outline. At 0 no
        // width is left and just the outline shows.
        const wxRect fill = wxRect(barX, barY, m_value * bar / 100, *m_barHeight).Deflate(1);
        if (fill.width > 0 && fill.height > 0) {
            dc.DrawRectangle(fill);
        }
        m_painted.bar = wxRect(barX, barY, bar, *m_barHeight);
    }
}
