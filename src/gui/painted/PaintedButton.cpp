/*
 * Lays out and draws a button made of an optional image followed by an optional wrapped label.
 * useDefineInnerScopes creates three scopes and keeps pointers to them; useLayout measures the
 * content and fills their rectangles, and useDraw reads those rectangles and the stored label
 * tokens. Scopes must therefore be defined before a layout, and a layout must precede drawing.
 * Only the event scope is exposed, and the whole button is painted when that scope is drawn.
 */
#include "gui/painted/PaintedButton.h"

#include "gui/fonts/Fonts.h"
#include "gui/painted/Geometry.h"
#include "gui/pgf/painted/theming/ButtonStyles.h"
#include "gui/styles/Styles.h"

#include <wx/dc.h>

#include <algorithm>

namespace {

constexpr int PGF_BIT_BUTTON = 5;
/// The width a label wraps at when the room is unlimited.
constexpr int UNLIMITED_BUTTON_TEXT_WIDTH = 5000;

}  // namespace

// `styles` must not be null, as its theme is read in the body.
PaintedButton::PaintedButton(Styles* styles, ScopeId eventScopeId, const wxString& label,
                             const wxString& toolTip)
    : Painted(styles), EventScopeProvider(eventScopeId), m_label(label)
{
    setTheme(styles->getTheme());
    setToolTip(toolTip);
    setExposeFullScope(false);
    tag();
}

PaintedButton::PaintedButton(ScopeId eventScopeId, const wxString& label, const wxString& toolTip,
                             Theme theme)
    : Painted(new ButtonStyles(theme)), EventScopeProvider(eventScopeId), m_label(label)
{
    setTheme(theme);
    setToolTip(toolTip);
    setExposeFullScope(false);
    tag();
}

// The scope pointers are not taken from `other`, since they would lead to its scopes; findScopes
// looks them up in this button. The label tokens are not copied either and are filled by the next
// useLayout.
PaintedButton::PaintedButton(const PaintedButton& other)
    : TypedObjectBase(other), Painted(other), EventScopeProvider(other.getEventScopeId()),
      m_label(other.m_label), m_maxLines(other.m_maxLines), m_image(other.m_image),
      m_imageSize(other.m_imageSize), m_straightSides(other.m_straightSides)
{
    tag();
    findScopes();
}

PaintedButton::~PaintedButton()
{
    releaseBorrowedUserData(*this);
}

void PaintedButton::tag()
{
    setTag(pgfTypeBit(PGF_BIT_BUTTON), PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_BUTTON));
}

void PaintedButton::findScopes()
{
    m_eventScope = findExposedScope(getEventScopeId());
    m_labelScope = findScope(SCOPE_LABEL);
    m_imageScope = findScope(SCOPE_IMAGE);
}

PaintedButton* PaintedButton::clone() const
{
    return new PaintedButton(*this);
}

void PaintedButton::setImage(Q7ImageResource* image, const BaseSize<wxSize>& size)
{
    m_image = image;
    m_imageSize = size;
    // Image size and gap enter the layout, so the rectangles from the last one no longer hold.
    markDirty();
}

void PaintedButton::useDefineInnerScopes()
{
    m_eventScope = addInnerScope(getEventScopeId(), true);
    m_eventScope->setDropTarget(true);
    m_labelScope = addInnerScope(SCOPE_LABEL, false);
    m_imageScope = addInnerScope(SCOPE_IMAGE, false);
}

LayoutResult PaintedButton::useLayout(double scale, ElementStyle elementStyle, wxDC* dc,
                                      Boundaries& outer, Boundaries& inner, LayoutMode)
{
    const Styles& styles = *getStyles();
    const int radius = std::max(styles.getScaledBorderRadius(), 0);
    int widthLimit = toPaddingRect(outer).width;
    if (widthLimit != -1) {
        // Keeps the content clear of the rounded corners on both sides; the same amount is added
        // back to the wanted width further down.
        widthLimit -= 2 * radius;
    }

    const wxSize imageExtent =
        m_image != nullptr ? ::scale(m_imageSize.get(elementStyle), scale) : wxSize(0, 0);
    // The gap exists only between an image and a label, not beside one alone.
    const int gap = m_image != nullptr && !m_label.empty() ? styles.getScaledSpace() : 0;
    // With a width limit of 190, an image of 16 and a gap of 4, the label wraps at 170.
    const int textWidth = (widthLimit == -1 ? UNLIMITED_BUTTON_TEXT_WIDTH
                                            : std::min(widthLimit, UNLIMITED_BUTTON_TEXT_WIDTH)) -
                          imageExtent.x - gap;

    wxSize textExtent(0, 0);
    // Cleared first, so that a layout without label, device or font leaves no tokens of an earlier
    // one behind.
    m_labelLayout = DrawingSupport::TokenInfo();
    const wxFont* font = Fonts::getFont(styles.getFont());
    if (!m_label.empty() && dc != nullptr && font != nullptr) {
        dc->SetFont(*font);
        m_labelLayout = tokenizeText(dc, m_label, textWidth, m_maxLines);
        // Called for the extent it returns; the label is painted in useDraw from the same tokens.
        textExtent = drawText(dc, m_labelLayout, true, wxPoint(0, 0), wxALIGN_LEFT, wxNullColour);
    }

    const wxSize content(imageExtent.x + gap + textExtent.x, std::max(imageExtent.y, textExtent.y));
    wxSize wanted = fromPaddingRect(wxRect(wxPoint(0, 0), content)).GetSize();
    wanted.x += 2 * radius;
    const Boundaries box = geometry::calcBoundaries(outer, inner, wanted);

    wxRect contentRect(wxPoint(0, 0), content);
    geometry::alignRect(box, contentRect, static_cast<wxAlignment>(styles.getContentAlignment()));
    // Image and label are each centred on the taller of the two: an image of 16 beside a label of
    // 20 starts 2 lower.
    m_imageScope->setRect(wxRect(contentRect.x,
                                 contentRect.y + (contentRect.height - imageExtent.y) / 2,
                                 imageExtent.x, imageExtent.y));
    m_labelScope->setRect(wxRect(contentRect.x + imageExtent.x + gap,
                                 contentRect.y + (contentRect.height - textExtent.y) / 2,
                                 textExtent.x, textExtent.y));
    // Covers the whole box, padding included, and not just the content.
    m_eventScope->setRect(box);
    return LayoutResult(box);
}

void PaintedButton::useDraw(const InnerScope& scope)
{
    if (scope.getId() != getEventScopeId() || getDc() == nullptr) {
        return;
    }
    drawBackground(scope.getRect(), scope.getId(), m_straightSides);
    // The inner scopes are placed in the element's box; the drawn scope starts at the origin.
    const wxPoint offset = m_eventScope->getRect().GetPosition();
    // With the box at (30, 10), an image placed at (38, 14) is drawn at (8, 4).
    if (m_image != nullptr) {
        const wxRect& rect = m_imageScope->getRect();
        drawBitmap(m_image, rect.GetSize(), determineOpacity(scope.getId()),
                   rect.GetPosition() - offset);
    }
    const wxFont* font = Fonts::getFont(getStyles()->getFont());
    if (!m_label.empty() && font != nullptr) {
        wxDC* dc = getDc();
        dc->SetFont(*font);
        dc->SetTextForeground(determineForegroundColor(scope.getId()));
        // Line breaks were fixed by the last useLayout; drawing does not wrap the label again.
        drawText(dc, m_labelLayout, false, m_labelScope->getRect().GetPosition() - offset,
                 wxALIGN_LEFT, wxNullColour);
    }
}
