/*
 * Lays out and draws one drop-down row: an optional image, a one-line title and wrapped details
 * below it. useLayout reads the texts from the option, which this element only points to, and
 * stores the rectangles in inner scopes. useDraw then paints all parts during the full scope's
 * draw, reading those rectangles back, so a layout has to come first. Layout also records whether
 * the title was cut, which later decides the tooltip.
 */
#include "gui/painted/PaintedOption.h"

#include "gui/fonts/Fonts.h"
#include "gui/painted/DropDownOption.h"
#include "gui/painted/Geometry.h"
#include "gui/pgf/painted/theming/OptionStyles.h"
#include "gui/styles/Styles.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int PGF_BIT_OPTION = 7;

// Removes the emphasis marks, so that measuring and the tooltip see only the visible characters.
wxString plainText(const wxString& text)
{
    return DrawingSupport::parseEmphasis(text).text;
}

}  // namespace

PaintedOption::PaintedOption(DropDownOption* option, Theme theme)
    : WxSizeScaledPainted(new OptionStyles(theme)), m_emphasisStyles(std::make_shared<Styles>()),
      m_option(option)
{
    getStyles()->setZIndex(1);
    setTheme(getStyles()->getTheme());
    tag();
}

PaintedOption::PaintedOption(const PaintedOption& other)
    : TypedObjectBase(other), ScalingSupport(other), WxSizeScaledPainted(other),
      m_emphasisStyles(other.m_emphasisStyles), m_image(other.m_image),
      m_detailsFont(other.m_detailsFont), m_option(other.m_option)
{
    // The scaled size is registered with the object that created it, so the copy registers its own
    // from the base size and does not take over the pointer.
    if (other.m_imageSize != nullptr) {
        m_imageSize = addScalableSize(other.getBase(other.m_imageSize));
    }
    tag();
    // The scope pointers are looked up by id in this object; copied ones would point to the scopes
    // of `other`.
    findScopes();
}

PaintedOption::~PaintedOption() = default;

PaintedOption* PaintedOption::clone() const
{
    return new PaintedOption(*this);
}

void PaintedOption::tag()
{
    setTag(pgfTypeBit(PGF_BIT_OPTION), PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_OPTION));
}

void PaintedOption::findScopes()
{
    m_imageScope = findScope(SCOPE_IMAGE);
    m_titleScope = findScope(SCOPE_TITLE);
    m_detailsScope = findScope(SCOPE_DETAILS);
}

void PaintedOption::setImage(Q7ImageResource* image, const BaseSize<wxSize>& size)
{
    m_image = image;
    // The first call registers the size and later calls update it in place. The image's scope is
    // added only when scopes are defined, so an image set after that is neither placed nor drawn
    // until they are defined again.
    if (m_imageSize == nullptr) {
        m_imageSize = addScalableSize(size);
    } else {
        updateScalableSize(m_imageSize, size);
    }
}

// May yield null; callers then keep the font already selected in the device.
wxFont* PaintedOption::determineDetailsFont() const
{
    return Fonts::getFont(m_detailsFont);
}

void PaintedOption::useDefineInnerScopes()
{
    m_titleScope = addInnerScope(SCOPE_TITLE, false);
    m_detailsScope = addInnerScope(SCOPE_DETAILS, false);
    if (m_image != nullptr) {
        m_imageScope = addInnerScope(SCOPE_IMAGE, false);
    }
}

LayoutResult PaintedOption::useLayout(double scale, ElementStyle, wxDC* dc, Boundaries& outer,
                                      Boundaries& inner, LayoutMode)
{
    const Styles& styles = *getStyles();
    const wxString title = m_option != nullptr ? plainText(m_option->getTitle()) : wxString();
    const wxString details = m_option != nullptr ? m_option->getDetails() : wxString();

    wxSize titleExtent(0, 0);
    if (dc != nullptr) {
        if (const wxFont* font = Fonts::getFont(styles.getFont())) {
            dc->SetFont(*font);
        }
        // An empty title is measured with sample letters to get a line height, and its width is
        // then set back to zero.
        titleExtent = dc->GetTextExtent(title.empty() ? wxString("Gg") : title);
        if (title.empty()) {
            titleExtent.x = 0;
        }
    }
    const int tw = titleExtent.x;
    const int th = titleExtent.y;

    const int x0 = std::max(outer.x, inner.x);
    const int y0 = std::max(outer.y, inner.y);
    const int standardHeight = styles.getScaledStandardHeight();
    // The title is centred in the standard height, and that gap is also the least side padding.
    // With height 30 and text 16, v is 7, so a left padding of 4 becomes 7 while 10 stays 10.
    const int v = (standardHeight - th) / 2;
    const int pl = std::max(v, styles.getScaledPaddingLeft());
    const int pr = std::max(v, styles.getScaledPaddingRight());
    const bool limited = outer.isWidthLimited();

    int x = x0 + pl;
    int room = limited ? outer.width - pl : -1;
    if (m_image != nullptr && m_imageScope != nullptr && m_imageSize != nullptr) {
        const wxSize image = *m_imageSize;
        m_imageScope->setRect(wxRect(x, y0 + (standardHeight - image.y) / 2, image.x, image.y));
        x += image.x + styles.getScaledSpace();
        if (limited) {
            room -= image.x + styles.getScaledSpace();
        }
    }

    int right = x;
    if (!title.empty()) {
        // Leaves spare pixels beside the title: one at scale 1, two at scale 1.25.
        int w = tw + std::max(1, static_cast<int>(std::ceil(scale)));
        if (limited) {
            w = std::min(w, room - pr);
        }
        if (inner.isWidthLimited()) {
            w = std::max(w, inner.width);
        }
        // Compared with the bare text width, so losing only the spare pixels is no cut. With an
        // outer width of 100, both paddings 7 and no image, the title gets at most 86, so a text
        // of 120 is cut.
        m_titleCut = w < tw;
        m_titleScope->setRect(wxRect(x, y0 + v, w, th));
        right = x + w + pr;
    } else {
        m_titleCut = false;
        m_titleScope->setRect(wxRect(x, y0 + v, 0, 0));
    }

    int bottom = title.empty() ? y0 + 2 * v : y0 + standardHeight;
    if (details.empty()) {
        m_detailsScope->setRect(wxRect(x0 + pl + styles.getScaledIndent(), bottom, 0, 0));
    } else {
        // Half the gap separates title and details: with y0 0, v 7 and th 16 the sum 26.5 is
        // truncated to 26.
        const int dy = title.empty() ? y0 + v : static_cast<int>(y0 + v + th + v * 0.5);
        const int indent = styles.getScaledIndent();
        const int a = limited ? outer.width - pl - indent : -1;
        int base = !title.empty() ? m_titleScope->getRect().width : a - pr;
        bool notWidened = true;
        // Details wrap at the title's width unless the styles ask for more. For outer width 200,
        // paddings 7 and indent 10, the limit is 176; a title of 80 and a styles width of 150 give
        // a wrap width of 143.
        if (styles.getScaledWidth() != -1) {
            const int c = styles.getScaledWidth() - pr;
            notWidened = c <= base;
            base = std::max(base, c);
        }
        const int limit = a - pr;
        const bool fits = base <= limit;
        const int wrapWidth = std::min(base, limit);

        wxSize detailsExtent(0, 0);
        const wxPoint at(x0 + pl + indent, dy);
        if (dc != nullptr) {
            if (const wxFont* font = determineDetailsFont()) {
                dc->SetFont(*font);
            }
            detailsExtent = drawText(dc, true, details, at, wrapWidth, DETAILS_MAX_LINES);
        }
        m_detailsScope->setRect(wxRect(at, detailsExtent));
        // A row is never narrower than its title, even when the details are shorter.
        int detailsRight = at.x + detailsExtent.x;
        // Details that were widened by the styles or held back by the limit get a right padding of
        // their own.
        if (!(fits && notWidened)) {
            detailsRight += pr;
        }
        right = std::max(right, detailsRight);
        bottom = dy + v + detailsExtent.y;
    }

    return LayoutResult(geometry::calcBoundaries(outer, inner, wxSize(right - x0, bottom - y0)));
}

void PaintedOption::useDraw(const InnerScope& scope)
{
    wxDC* dc = getDc();
    // Title, details and image are all painted here, so draws of the inner scopes do nothing.
    if (scope.getId() != SCOPE_FULL || dc == nullptr || getFullScope() == nullptr) {
        return;
    }
    const Styles& styles = *getStyles();
    if (const wxFont* font = Fonts::getFont(styles.getFont())) {
        dc->SetFont(*font);
    }
    drawBackground(scope.getRect(), SCOPE_FULL, 0);

    const wxColour colour = determineForegroundColor(SCOPE_FULL);
    wxColour emphasis =
        determineForegroundColor(m_emphasisStyles.get(), SCOPE_FULL, true, true, true, true);
    if (!emphasis.IsOk() || emphasis == colour) {
        emphasis = wxNullColour;
    }
    dc->SetTextForeground(colour);

    // The inner scopes lie in the element's box; the drawn scope starts at the origin.
    const wxPoint offset = getFullScope()->getRect().GetPosition();
    const wxString title = m_option != nullptr ? m_option->getTitle() : wxString();
    if (!title.empty() && m_titleScope != nullptr) {
        const wxRect& rect = m_titleScope->getRect();
        // The title keeps its marks this time, because the emphasised runs are coloured from them;
        // it is fitted again to one line of the width set by the layout.
        const TokenInfo layout = tokenizeText(dc, title, rect.width, 1);
        drawText(dc, layout, false, rect.GetPosition() - offset, wxALIGN_LEFT, emphasis);
    }
    const wxString details = m_option != nullptr ? m_option->getDetails() : wxString();
    if (!details.empty() && m_detailsScope != nullptr) {
        if (const wxFont* font = determineDetailsFont()) {
            dc->SetFont(*font);
        }
        const wxRect& rect = m_detailsScope->getRect();
        const TokenInfo layout = tokenizeText(dc, details, rect.width, DETAILS_MAX_LINES);
        drawText(dc, layout, false, rect.GetPosition() - offset, wxALIGN_LEFT, emphasis);
    }
    if (m_image != nullptr && m_imageScope != nullptr) {
        const wxRect& rect = m_imageScope->getRect();
        drawBitmap(m_image, rect.GetSize(), determineOpacity(SCOPE_FULL),
                   rect.GetPosition() - offset);
    }
}

std::optional<wxString> PaintedOption::useProvideToolTip(ScopeId id)
{
    // The full title is offered only when the layout cut it; otherwise the base class decides.
    if (id == SCOPE_FULL && m_titleCut && m_option != nullptr && !m_option->getTitle().empty()) {
        return plainText(m_option->getTitle());
    }
    return Painted::useProvideToolTip(id);
}

void PaintedOption::useSetHover(ScopeId id)
{
    Painted::useSetHover(id);
    if (m_image != nullptr && m_imageScope != nullptr) {
        // The image joins the hover whichever scope was hit.
        addHover(SCOPE_IMAGE);
    }
}
