/*
 * Draws a text label that measures itself, on one line or wrapped over several. One routine,
 * renderLabel(), both measures and paints, so the size reported to sizers and the drawn text
 * follow the same layout. Changing the text or the line limits forgets the last laid-out width and
 * the cached best size; for a wrapped label the next size event then measures again, fits the
 * window's height and lets the parent lay out. Hovering selects colours and lends the label's
 * tooltip to the parent panel.
 */
#include "gui/controls/Q7ExtendedLabel.h"

#include "gui/fonts/Fonts.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/utils/TextSizeCache.h"

#include <wx/dc.h>
#include <wx/panel.h>

#include <algorithm>

namespace {
/// The narrowest width at which a multi-line label lays itself out; the best size of a label
/// whose width comes from the sizer is measured for it.
constexpr int MIN_LAYOUT_WIDTH = 20;
/// The width a label measures its best size for when nothing limits it.
constexpr int UNLIMITED_WIDTH = 5000;
}  // namespace

Q7ExtendedLabel::Q7ExtendedLabel(wxWindow* parent, const wxString& text)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel"),
      PPISupport(this, new Styles()), wxDrawingSupport(this),
      m_label(addScalableSize(BaseSize<wxString>(text))), m_emphasisStyles(new Styles())
{
    // The toolkit leaves the background alone with this style, so draw() fills the area itself
    // before the text.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (parent != nullptr) {
        SetBackgroundColour(parent->GetBackgroundColour());
    }
    getStyles()
        ->setFont(FONT_31)
        .setForegroundColor(LABEL_CLR)
        .setScaledHeight(BaseSize<int>(0))
        .setContentAlignment(0);
    enableElementStyleAutoUpdate(false);
    Bind(wxEVT_SIZE, &Q7ExtendedLabel::onSize, this);
    Bind(wxEVT_ENTER_WINDOW, &Q7ExtendedLabel::onEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &Q7ExtendedLabel::onLeave, this);
    updatePPI();
}

Q7ExtendedLabel::~Q7ExtendedLabel() = default;

void Q7ExtendedLabel::setLabel(const wxString& text, bool relayoutParent)
{
    setLabel(BaseSize<wxString>(text), relayoutParent);
}

void Q7ExtendedLabel::setLabel(const BaseSize<wxString>& text, bool relayoutParent)
{
    updateScalableSize(m_label, text);
    // No real width equals -1, so the next size event cannot take the unchanged-width shortcut in
    // onSize() and measures the new text.
    m_lastWidth = -1;
    InvalidateBestSize();
    if (relayoutParent && GetParent() != nullptr) {
        GetParent()->Layout();
    }
}

void Q7ExtendedLabel::setMaxLines(int lines)
{
    m_maxLines = lines;
    m_lastWidth = -1;
    InvalidateBestSize();
}

void Q7ExtendedLabel::setMinLines(int lines)
{
    m_minLines = std::max(lines, 0);
    m_lastWidth = -1;
    InvalidateBestSize();
}

void Q7ExtendedLabel::setTextColor(const wxColour& colour)
{
    getStyles()->setForegroundColor(colour);
}

void Q7ExtendedLabel::setTextColorFocused(const wxColour& colour)
{
    getStyles()->setForegroundColorFocused(colour);
}

void Q7ExtendedLabel::setFont(FontName font)
{
    getStyles()->setFont(font);
}

void Q7ExtendedLabel::setHeightBase(const BaseSize<int>& height)
{
    getStyles()->setScaledHeight(height);
}

void Q7ExtendedLabel::enableTransparency()
{
    if (m_transparent) {
        return;
    }
    m_transparent = true;
    SetWindowStyleFlag(wxTRANSPARENT_WINDOW);
}

void Q7ExtendedLabel::setFocusable(bool focusable)
{
    m_focusable = focusable;
    if (focusable) {
        Bind(wxEVT_SET_FOCUS, &Q7ExtendedLabel::onFocusChange, this);
        Bind(wxEVT_KILL_FOCUS, &Q7ExtendedLabel::onFocusChange, this);
    } else {
        // Unbinding needs the same event, method and object as the binding above to find the
        // handler.
        Unbind(wxEVT_SET_FOCUS, &Q7ExtendedLabel::onFocusChange, this);
        Unbind(wxEVT_KILL_FOCUS, &Q7ExtendedLabel::onFocusChange, this);
    }
}

// Fixes the best size to what the current text needs at this width. DoGetBestSize() then returns
// it without measuring, and onSize() stops adjusting the minimum height; setLabel() does not
// recompute it.
void Q7ExtendedLabel::defineBestSize(int width)
{
    wxDC* dc = getSilentDc();
    if (dc != nullptr) {
        m_definedBestSize = renderLabel(*dc, true, wxSize(width, -1));
        InvalidateBestSize();
    }
}

// Measures a sample with a tall letter and a descender, so the result does not depend on the
// label's own text. The DC must already carry the label's font.
int Q7ExtendedLabel::glyphHeight(wxDC& dc) const
{
    return TextSizeCache::getInstance()
        ->getTextExtent(dc, dc.GetFont(), resolutionScaleOf(dc), dc.GetContentScaleFactor(), "Gg")
        .y;
}

// Returns the text size plus horizontal padding and the height rules below. Only the width of
// `size` is read, so callers may pass -1 as height.
wxSize Q7ExtendedLabel::renderLabel(wxDC& dc, bool measureOnly, const wxSize& size)
{
    const Styles* styles = getStyles();
    if (const wxFont* font = Fonts::getFont(styles->getFont())) {
        dc.SetFont(*font);
    }
    const int paddingLeft = styles->getScaledPaddingLeft();
    const int paddingRight = styles->getScaledPaddingRight();
    const int glyphs = glyphHeight(dc);
    const int box = styles->getScaledStandardHeight() > 0 ? styles->getScaledStandardHeight()
                                                          : styles->getScaledHeight();
    // Centres one line in the box: a box of 30 and glyphs of 16 give (30 - 16) / 2 = 7. A box
    // lower than the glyphs gives 0, never a negative offset.
    const int offset = box > 0 ? std::max(box - glyphs, 0) / 2 : 0;

    const wxColour text = getTextColour();
    dc.SetTextForeground(text);
    const int available = std::max(size.x - (paddingLeft + paddingRight), 0);
    const wxColour& emphasis = m_emphasisStyles->getForegroundColor();
    // An emphasis colour that is invalid or equal to the text colour is passed on as the null
    // colour.
    const wxColour emphasisColour =
        emphasis.IsOk() && emphasis != text ? emphasis : wxColour(wxNullColour);

    const TokenInfo layout = tokenizeText(&dc, *m_label, available, lineLimit());
    const wxSize drawn =
        drawText(&dc, layout, measureOnly, wxPoint(paddingLeft + m_alignmentFix, offset),
                 static_cast<wxAlignment>(styles->getContentAlignment()), emphasisColour);

    int height = drawn.y;
    if (m_minLines > 0) {
        height = std::max(height, glyphs * m_minLines);
    }
    if (box > 0) {
        // With an offset of 7, three wrapped lines of 16 give 48 + 14 = 62, keeping the gap above
        // and below. A single line of 16 in a box of 30 gives 30.
        height = m_multiline ? height + 2 * offset : std::max(height, box);
    }
    return wxSize(drawn.x + paddingLeft + paddingRight, height);
}

// Disabled wins over hovered, hovered over focused. A state without a valid colour falls through
// to the next, except that a disabled label goes straight to the plain colour.
wxColour Q7ExtendedLabel::getTextColour() const
{
    const Styles* styles = getStyles();
    if (!IsEnabled()) {
        return styles->getForegroundColorDisabled().IsOk() ? styles->getForegroundColorDisabled()
                                                           : styles->getForegroundColor();
    }
    if (m_hovered && styles->getForegroundColorHovered().IsOk()) {
        return styles->getForegroundColorHovered();
    }
    if (HasFocus() && styles->getForegroundColorFocused().IsOk()) {
        return styles->getForegroundColorFocused();
    }
    return styles->getForegroundColor();
}

wxColour Q7ExtendedLabel::getBackgroundFill() const
{
    const Styles* styles = getStyles();
    if (m_hovered && styles->getBackgroundColorHovered().IsOk()) {
        return styles->getBackgroundColorHovered();
    }
    if (styles->getBackgroundColor().IsOk()) {
        return styles->getBackgroundColor();
    }
    return GetBackgroundColour();
}

void Q7ExtendedLabel::draw()
{
    wxDC* dc = getDc();
    if (dc == nullptr) {
        return;
    }
    const wxSize size = GetClientSize();
    if (!m_transparent) {
        wxColour fill = getBackgroundFill();
        // Last resort when neither the styles nor the window itself have a valid colour; if the
        // parent has none either, nothing is filled.
        if (!fill.IsOk() && GetParent() != nullptr && GetParent()->GetBackgroundColour().IsOk()) {
            fill = GetParent()->GetBackgroundColour();
        }
        if (fill.IsOk()) {
            drawRectangle(wxRect(GetClientAreaOrigin(), size), fill);
        }
    }
    renderLabel(*dc, false, size);
}

wxSize Q7ExtendedLabel::DoGetBestSize() const
{
    if (m_definedBestSize.x != -1 && m_definedBestSize.y != -1) {
        return m_definedBestSize;
    }
    wxDC* dc = getSilentDc();
    if (dc == nullptr) {
        return wxWindow::DoGetBestSize();
    }
    // Measuring changes nothing but the silent DC's font and colour.
    auto* self = const_cast<Q7ExtendedLabel*>(this);
    // The sizer will decide the width, so the label asks for little: the text is measured at 20
    // pixels less the padding, which lets the sizer shrink it that far.
    if (m_expandedBySizer) {
        return self->renderLabel(*dc, true, wxSize(MIN_LAYOUT_WIDTH, MIN_LAYOUT_WIDTH));
    }
    wxSize best = self->renderLabel(*dc, true, wxSize(UNLIMITED_WIDTH, -1));
    best.y = std::max(best.y, getStyles()->getHeight());
    return best;
}

void Q7ExtendedLabel::onSize(wxSizeEvent& event)
{
    const wxSize size = event.GetSize();
    if (m_multiline) {
        // Widths this small give no useful wrapping. Returning before the width is stored leaves
        // the next real width to be measured.
        if (size.x <= MIN_LAYOUT_WIDTH) {
            event.Skip();
            return;
        }
        // Also ends the recursion: SetSize() below raises another size event, which stops here if
        // the width stayed the same.
        if (size.x == m_lastWidth) {
            event.Skip();
            Refresh();
            return;
        }
        m_lastWidth = size.x;
        wxDC* dc = getSilentDc();
        if (dc == nullptr) {
            event.Skip();
            return;
        }
        const int height = renderLabel(*dc, true, size).y;
        const bool bestDefined = m_definedBestSize.x != -1 && m_definedBestSize.y != -1;
        // The height found becomes the minimum, so that the parent's sizer reserves room for all
        // wrapped lines. A defined best size keeps its own minimum.
        if (!bestDefined && GetMinSize().y != height) {
            SetMinSize(wxSize(GetMinSize().x, height));
            InvalidateBestSize();
        }
        if (GetSize().y == height) {
            event.Skip();
            Refresh();
            return;
        }
        // A minimum width of -1 means none is set, so the current width stays and only the height
        // changes.
        const int width = GetMinSize().x == -1 ? GetSize().x : GetMinSize().x;
        SetSize(wxSize(width, height));
        // The parent's layout may resize this label again; the flag keeps that nested event from
        // starting another parent layout.
        if (!m_inParentLayout && GetParent() != nullptr) {
            m_inParentLayout = true;
            GetParent()->Layout();
            m_inParentLayout = false;
        }
        Refresh();
        return;
    }
    const bool bestDefined = m_definedBestSize.x != -1 && m_definedBestSize.y != -1;
    // Here the size is dictated from outside, by the sizer or the defined best size, so the label
    // accepts it and only repaints.
    if (m_expandedBySizer || bestDefined) {
        event.Skip();
        Refresh();
        return;
    }
    // Otherwise a single-line label insists on its best size. The size event caused by SetSize()
    // finds both equal and ends there.
    const wxSize best = GetBestSize();
    if (GetSize() == best) {
        event.Skip();
    } else {
        SetSize(best);
        SetMinSize(best);
    }
    Refresh();
}

void Q7ExtendedLabel::onEnter(wxMouseEvent& event)
{
    m_hovered = true;
    auto* panel = dynamic_cast<wxPanel*>(GetParent());
    const wxString tip = GetToolTipText();
    if (!tip.empty() && panel != nullptr) {
        const wxString parentTip = panel->GetToolTipText();
        // An empty parent tooltip is not saved, which tells onLeave() to remove the borrowed one
        // rather than restore anything.
        if (!parentTip.empty()) {
            m_savedParentToolTip = parentTip;
        }
        panel->SetToolTip(tip);
    }
    Refresh();
    event.Skip();
}

void Q7ExtendedLabel::onLeave(wxMouseEvent& event)
{
    m_hovered = false;
    auto* panel = dynamic_cast<wxPanel*>(GetParent());
    // Mirrors the condition in onEnter(): a label without a tooltip never replaced the panel's, so
    // it must not touch it here.
    if (!GetToolTipText().empty() && panel != nullptr) {
        if (!m_savedParentToolTip.empty()) {
            panel->SetToolTip(m_savedParentToolTip);
        } else {
            panel->UnsetToolTip();
        }
        m_savedParentToolTip.clear();
    }
    Refresh();
    event.Skip();
}

void Q7ExtendedLabel::onFocusChange(wxFocusEvent& event)
{
    Refresh();
    event.Skip();
}
