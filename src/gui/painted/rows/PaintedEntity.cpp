/*
 * Lays out and paints a row made, from left to right, of level indent, collapse arrow, colour bar,
 * label and icons. Construction registers the scalable sizes and the icon entries;
 * useDefineInnerScopes later makes the scopes that belong to them. useLayout then measures the
 * label and stores rectangles, the line count and the icons' image centres, which useDraw and
 * drawLabel read, so painting depends on a finished layout. Subclasses supply count, level, bar
 * colour and tool tips through the useProvide hooks. Which entity lies under the hover tool bar is
 * static state shared by all rows.
 */
#include "gui/painted/rows/PaintedEntity.h"

#include "data/LanguageText.h"
#include "gui/fonts/Fonts.h"
#include "gui/images/ImageResources.h"
#include "gui/pgf/painted/theming/EntityStyles.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Contrast.h"
#include "gui/styles/Styles.h"
#include "gui/utils/GuiUtils.h"
#include "gui/utils/InterchangeableDigits.h"
#include "gui/utils/TextFitProbe.h"
#include "gui/utils/TextSizeCache.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <algorithm>

namespace {

/// The scaled rectangle (0, 0, width, height) of two base sizes.
BaseSize<wxRect> baseRect(const BaseSize<int>& width, const BaseSize<int>& height)
{
    return toWxBaseRect(ZERO_INT_BASE_SIZE, ZERO_INT_BASE_SIZE, width, height);
}

/// The rectangle of an icon's scope, built once: a table makes thousands of entity rows.
const BaseSize<wxRect>& iconBaseRect()
{
    // The width is a starting value: layoutIcons replaces it and keeps the height.
    static const BaseSize<wxRect> rect = baseRect(ITEM_HEIGHT_BASE, ITEM_HEIGHT_BASE);
    return rect;
}

/// The rectangle of the colour bar's scope, built once.
const BaseSize<wxRect>& colorBarBaseRect()
{
    static const BaseSize<wxRect> rect = baseRect(COLOR_BAR_WIDTH_BASE, ITEM_HEIGHT_BASE);
    return rect;
}

double ppiScale(wxDC& dc)
{
    return resolutionScaleOf(dc);
}

}  // namespace

PaintedEntity::PaintedEntity(bool withClose, Theme theme)
    : IntScaledPainted(new EntityStyles(theme)), m_emphasisStyles(std::make_unique<Styles>())
{
    // Set for the entity's own styles alone; the constructor that is handed styles leaves their
    // standard height as it is.
    getStyles()->setScaledStandardHeight(ITEM_HEIGHT_BASE);
    registerSizes(nullptr);
    init(withClose);
    setTheme(theme);
}

// The styles are dereferenced for their theme, so they must not be null.
PaintedEntity::PaintedEntity(Styles* styles, bool withClose)
    : IntScaledPainted(styles), m_emphasisStyles(std::make_unique<Styles>())
{
    registerSizes(nullptr);
    init(withClose);
    setTheme(styles->getTheme());
}

// Copies configuration, not the whole state: the emphasis styles start fresh, and members such as
// m_level, m_tag and m_collapsed are not taken from the source here.
PaintedEntity::PaintedEntity(const PaintedEntity& other)
    : TypedObjectBase(other), ScalingSupport(other), IntScaledPainted(other),
      m_emphasisStyles(std::make_unique<Styles>()), m_withColorBar(other.m_withColorBar),
      m_exposeColorBarScope(other.m_exposeColorBarScope), m_icons(other.m_icons),
      m_maxLines(other.m_maxLines), m_withCount(other.m_withCount)
{
    TypedObject<PGFItemType>::setTag(pgfTypeBit(PGF_BIT_ENTITY), PGF_SET_ENTITY);
    // The size pointers lead to cells of one object, so the copy registers cells of its own and
    // takes just the base values from the source.
    registerSizes(&other);
    // Scope pointers are looked up again by id. The copied icon entries still point to the
    // source's scopes until the loop below has replaced them.
    m_mainScope = findScope(ENTITY_SCOPE_MAIN);
    m_labelScope = findScope(ENTITY_SCOPE_LABEL);
    m_indentScope = findScope(ENTITY_SCOPE_INDENT);
    m_collapseScope = findScope(ENTITY_SCOPE_COLLAPSE);
    for (EntityIcon& icon : m_icons) {
        icon.scope = findExposedScope(icon.id);
    }
    // The lookup has to match the way the bar was registered in useDefineInnerScopes, exposed or
    // not.
    m_colorBarScope = m_exposeColorBarScope ? findExposedScope(ENTITY_SCOPE_COLOR_BAR)
                                            : findScope(ENTITY_SCOPE_COLOR_BAR);
    updateMaxExposedScopeCount();
}

// The entity under the hover tool bar, or null. It is not owned.
PaintedEntity* PaintedEntity::s_covered = nullptr;
int PaintedEntity::s_coveredWidth = 0;

PaintedEntity::~PaintedEntity()
{
    // Otherwise the static pointer would dangle, and a later entity made at the same address would
    // pass for the covered one.
    if (s_covered == this) {
        s_covered = nullptr;
    }
}

void PaintedEntity::setCoveredByToolBar(PaintedEntity* entity, int width)
{
    s_covered = entity;
    // A null entity ends the cover and a negative width counts as 0. No repaint is asked for here.
    s_coveredWidth = entity != nullptr ? std::max(width, 0) : 0;
}

void PaintedEntity::init(bool withClose)
{
    TypedObject<PGFItemType>::setTag(pgfTypeBit(PGF_BIT_ENTITY), PGF_SET_ENTITY);
    setWithClose(withClose);
    // Needed without a close icon too, as setWithClose then returns at once and the limit would
    // not be set.
    updateMaxExposedScopeCount();
}

void PaintedEntity::registerSizes(const PaintedEntity* source)
{
    // With a source the fallback is ignored, and the cell has to be one that the source
    // registered.
    auto base = [source](int* cell, const BaseSize<int>& fallback) -> BaseSize<int> {
        return source != nullptr ? source->getBase(cell) : fallback;
    };
    // The 4 stands for the sizes added below; keep it in step with them.
    ScalingSizes<int>::reserve(countScalableSizes() + 4);
    m_collapsibleWidth = addScalableSize(
        base(source ? source->m_collapsibleWidth : nullptr, ENTITY_COLLAPSIBLE_WITH_BASE));
    m_itemHeight = addScalableSize(base(source ? source->m_itemHeight : nullptr, ITEM_HEIGHT_BASE));
    m_iconWidth =
        addScalableSize(base(source ? source->m_iconWidth : nullptr, FILTER_ITEM_IMAGE_WITH_BASE));
    m_iconSpace = addScalableSize(base(source ? source->m_iconSpace : nullptr, ICON_SPACE_BASE));
}

// Icons.

PaintedEntity::EntityIcon* PaintedEntity::findIcon(ScopeId id)
{
    // The result points into m_icons, so it is good only until an icon is added or removed.
    auto it = std::find_if(m_icons.begin(), m_icons.end(),
                           [id](const EntityIcon& icon) { return icon.id == id; });
    return it == m_icons.end() ? nullptr : &*it;
}

const PaintedEntity::EntityIcon* PaintedEntity::findIcon(ScopeId id) const
{
    return const_cast<PaintedEntity*>(this)->findIcon(id);
}

void PaintedEntity::addIconScope(EntityIcon& icon)
{
    // Registered as exposed, which the copy constructor counts on when it searches with
    // findExposedScope.
    icon.scope = addScalableInnerScope(icon.id, iconBaseRect(), true);
}

void PaintedEntity::addIcon(ScopeId id, Q7ImageResource* imageDark, Q7ImageResource* imageLight,
                            const wxString& toolTipKey)
{
    // An id occurs once. A second call changes nothing; use setIconImages and setIconToolTipKey to
    // alter an existing icon.
    if (hasIcon(id)) {
        return;
    }
    EntityIcon icon;
    icon.id = id;
    icon.imageDark = imageDark;
    icon.imageLight = imageLight;
    icon.toolTipKey = toolTipKey;
    auto at = m_icons.end();
    // The close icon stays last: adding B to A and close gives A, B, close.
    if (id != ENTITY_SCOPE_CLOSE && isWithClose()) {
        at = m_icons.end() - 1;
    }
    EntityIcon& added = *m_icons.insert(at, icon);
    // Before the scopes are defined the entry alone is enough, because useDefineInnerScopes goes
    // through the whole list.
    if (isScopesDefined()) {
        addIconScope(added);
    }
    updateMaxExposedScopeCount();
    // A theme applied earlier did not see this icon, so its current image would not have been
    // chosen.
    if (isThemeApplied()) {
        applyTheme();
    }
    markDirty();
}

void PaintedEntity::removeIcon(ScopeId id)
{
    EntityIcon* icon = findIcon(id);
    if (icon == nullptr) {
        return;
    }
    // The scope goes first, while the entry that refers to it still exists. An icon added before
    // the scopes were defined may have none.
    if (icon->scope != nullptr) {
        removeInnerScope(id);
    }
    m_icons.erase(m_icons.begin() + (icon - m_icons.data()));
    updateMaxExposedScopeCount();
    markDirty();
}

void PaintedEntity::chooseIconImage(EntityIcon& icon) const
{
    // The light and the pin theme share an image. Under a theme other than these three the icon
    // keeps the image it has.
    const Theme theme = getTheme();
    if (theme == THEME_LIGHT_ENTITY || theme == THEME_PIN_ENTITY) {
        icon.current = icon.imageLight;
    } else if (theme == THEME_DARK_ENTITY) {
        icon.current = icon.imageDark;
    }
}

void PaintedEntity::setIconImages(ScopeId id, Q7ImageResource* imageDark,
                                  Q7ImageResource* imageLight)
{
    EntityIcon* icon = findIcon(id);
    if (icon == nullptr) {
        return;
    }
    icon->imageDark = imageDark;
    icon->imageLight = imageLight;
    // Chosen at once, since the current image would otherwise stay the old one until the theme is
    // next applied.
    chooseIconImage(*icon);
    markDirty();
}

void PaintedEntity::setIconToolTipKey(ScopeId id, const wxString& key)
{
    // The tip is neither measured nor painted, so the row is not marked dirty.
    if (EntityIcon* icon = findIcon(id)) {
        icon->toolTipKey = key;
    }
}

void PaintedEntity::setWithClose(bool withClose)
{
    if (isWithClose() == withClose) {
        return;
    }
    if (withClose) {
        // The dark theme's image comes first: the white cross is for dark rows, the dark cross for
        // light ones.
        addIcon(ENTITY_SCOPE_CLOSE, ImageResources::CLOSE_WHITE, ImageResources::CLOSE_DARK,
                wxS("REMOVE_FROM_FILTER"));
    } else {
        removeIcon(ENTITY_SCOPE_CLOSE);
    }
}

int PaintedEntity::iconLeadingPad() const
{
    // Centres the icon in a square of the row's height; an icon wider than that gets no padding.
    return std::max(0, (*m_itemHeight - *m_iconWidth) / 2);
}

int PaintedEntity::iconTrailingPad() const
{
    // Takes whatever the leading pad leaves, so that an odd pixel is not lost: height 20 and icon
    // 15 give 2 in front and 3 behind.
    return std::max(0, *m_itemHeight - (*m_iconWidth + iconLeadingPad()));
}

int PaintedEntity::iconsWidth() const
{
    if (m_icons.empty()) {
        return 0;
    }
    const int n = static_cast<int>(m_icons.size());
    // Must equal the sum of the widths that layoutIcons hands out, as useLayout reserves this room
    // beforehand. Height 20, icon 16 and space 4 make 2 * 16 + 4 + 2 + 2 = 40 for two icons.
    return n * *m_iconWidth + (n - 1) * *m_iconSpace + iconLeadingPad() + iconTrailingPad();
}

void PaintedEntity::layoutIcons(int x, int y)
{
    const int lead = iconLeadingPad();
    const int trail = iconTrailingPad();
    const int width = *m_iconWidth;
    const int space = *m_iconSpace;
    bool first = true;
    for (std::size_t i = 0; i < m_icons.size(); ++i) {
        EntityIcon& icon = m_icons[i];
        // Such an icon takes no room and leaves the leading pad to the next one.
        if (icon.scope == nullptr) {
            continue;
        }
        const bool last = i + 1 == m_icons.size();
        // The space between two icons is split between their scopes, so that no gap lies between
        // them. A space of 5 gives 3 to the left icon and 2 to the right one.
        const int rightMargin = last ? trail : space - space / 2;
        const int before = first ? lead : space / 2;
        const int scopeWidth = before + width + rightMargin;
        icon.scope->setRect(wxRect(x, y, scopeWidth, icon.scope->getRect().height));
        // Uneven margins put the image off the middle of its scope; useDraw shifts it by this
        // value.
        icon.imageCentre = before + width / 2;
        x += scopeWidth;
        first = false;
    }
}

void PaintedEntity::updateMaxExposedScopeCount()
{
    // Besides the icons the entity exposes at most main, collapse and colour bar, so 4 leaves one
    // spare. Call this after each change to m_icons.
    setMaxExposedScopeCount(m_icons.size() + 4);
}

// Count, collapse.

void PaintedEntity::updateItemCount()
{
    // The hook is not even asked when no count is shown, which spares the counting behind it.
    if (!m_withCount) {
        return;
    }
    const unsigned count = useProvideItemCount();
    const wxString text = wxString::Format("%i", static_cast<int>(count));
    // Number and text change together. Measuring and painting read the stored text, so this has to
    // run before them to show a new count.
    if (count != m_itemCount || text != m_countText) {
        m_itemCount = count;
        m_countText = text;
    }
}

wxSize PaintedEntity::countExtent(wxDC& dc) const
{
    // Measured by the number of characters alone, so 17 and 99 are given the same width.
    return TextSizeCache::getInstance()->getTextExtent(dc, labelFont(), ppiScale(dc),
                                                       dc.GetContentScaleFactor(),
                                                       static_cast<unsigned>(m_countText.length()));
}

bool PaintedEntity::setCollapsed(bool collapsed)
{
    // True is returned for a real change only, so a caller can tell whether there is anything to
    // do.
    if (m_collapsed == collapsed) {
        return false;
    }
    m_collapsed = collapsed;
    markDirty();
    return true;
}

// Hooks.

wxColour PaintedEntity::useProvideColorBarColor()
{
    return *wxRED;
}

unsigned PaintedEntity::useProvideItemCount()
{
    return 0;
}

unsigned PaintedEntity::useProvideLevel()
{
    return 0;
}

bool PaintedEntity::shouldDrawTag() const
{
    return true;
}

const wxFont& PaintedEntity::labelFont() const
{
    const wxFont* font = Fonts::getFont(getStyles()->getFont());
    return font != nullptr ? *font : *wxNORMAL_FONT;
}

void PaintedEntity::useDefineInnerScopes()
{
    // A table makes thousands of rows: each row's lists take their room at once.
    const std::size_t icons = m_icons.size();
    // The reserved numbers mirror the add calls below and should change with them. Two icons, an
    // arrow and a bar need 4 inner, 3 scalable and 5 exposed places. A bar that is not exposed is
    // counted as well, which merely reserves one place more.
    const std::size_t collapse = m_withCollapsible ? 1 : 0;
    const std::size_t bar = m_withColorBar ? 1 : 0;
    ScopeStorage& storage = scopeStorage();
    storage.innerScopes.reserve(storage.innerScopes.size() + 3 + collapse);
    storage.scalableScopes.reserve(storage.scalableScopes.size() + icons + bar);
    storage.exposedScopes.reserve(storage.exposedScopes.size() + 1 + icons + collapse + bar);
    m_mainScope = addInnerScope(ENTITY_SCOPE_MAIN, true);
    m_mainScope->setDragHandleType(ENTITY_DRAG_HANDLE);
    for (EntityIcon& icon : m_icons) {
        addIconScope(icon);
    }
    if (m_withCollapsible) {
        m_collapseScope = addInnerScope(ENTITY_SCOPE_COLLAPSE, true);
    }
    if (m_withColorBar) {
        m_colorBarScope = addScalableInnerScope(ENTITY_SCOPE_COLOR_BAR, colorBarBaseRect(),
                                                m_exposeColorBarScope);
        if (m_exposeColorBarScope) {
            m_colorBarScope->setDragHandleType(ENTITY_DRAG_HANDLE);
        }
    }
    // Label and indent are not exposed: useDraw paints the label as part of the main scope.
    m_labelScope = addInnerScope(ENTITY_SCOPE_LABEL, false);
    m_indentScope = addInnerScope(ENTITY_SCOPE_INDENT, false);
}

void PaintedEntity::useApplyTheme(Theme theme)
{
    IntScaledPainted::useApplyTheme(theme);
    for (EntityIcon& icon : m_icons) {
        chooseIconImage(icon);
    }
}

int PaintedEntity::levelIndent(unsigned level, int step, int room)
{
    // Six whole steps show the first levels apart as they always were; deeper levels still
    // step, by a third, and at most two fifths of the row go to the indent: the rest is the
    // name's.
    constexpr unsigned WHOLE_STEPS = 6;
    // With a step of 12, level 3 gives 36, and level 9 gives 72 for six whole steps plus 12 for
    // three thirds, so 84.
    const long whole = static_cast<long>(std::min(level, WHOLE_STEPS)) * step;
    const long deeper =
        level > WHOLE_STEPS ? static_cast<long>(level - WHOLE_STEPS) * step / 3 : 0;
    long indent = whole + deeper;
    // A negative room means no limit. In a room of 150 the indent of 84 is cut to 60.
    if (room >= 0) {
        indent = std::min<long>(indent, static_cast<long>(room) * 2 / 5);
    }
    return static_cast<int>(std::max<long>(indent, 0));
}

// Works in two modes. An outer width of -1 means free width: one line at its natural width.
// Otherwise the label wraps within what the parts to its left and the icons leave over. The
// position moves right past each left part while the room shrinks by the same amount.
LayoutResult PaintedEntity::useLayout(double, ElementStyle, wxDC* dc, Boundaries& outer,
                                      Boundaries& inner, LayoutMode)
{
    const Styles* styles = getStyles();
    const int standardHeight = styles->getScaledStandardHeight();
    int paddingLeft = styles->getScaledPaddingLeft();
    const int paddingRight = styles->getScaledPaddingRight();

    // Starts from the maximum each time, so that the result of an earlier layout does not limit
    // this one.
    m_effectiveLines = m_maxLines;
    int x = std::max(outer.x, inner.x);
    int room = outer.width;
    auto take = [&x, &room](int width) {
        x += width;
        // The value -1 marks unlimited room and must survive the subtractions, because the
        // branches below test for it.
        if (room != -1) {
            room -= width;
        }
    };

    int indentWidth = 0;
    if (m_withLevelIndent && styles->getScaledIndent() > 0 && m_level != 0) {
        m_indent = levelIndent(m_level, styles->getScaledIndent(), room);
        indentWidth = m_indent;
        take(indentWidth);
    }
    int collapseWidth = 0;
    wxRect collapseRect;
    if (m_withCollapsible) {
        collapseWidth = *m_collapsibleWidth;
        collapseRect = wxRect(x, 0, collapseWidth, 0);
        take(collapseWidth);
    }
    int barWidth = 0;
    wxRect barRect;
    if (m_withColorBar && m_colorBarScope != nullptr) {
        barRect = m_colorBarScope->getRect();
        barRect.x = x;
        // An exposed bar takes over the left padding except for one pixel, which widens the area
        // that reacts to the mouse without moving the label. Bar 4 and padding 6 become 9 and 1.
        if (m_exposeColorBarScope) {
            barRect.width += std::max(paddingLeft - 1, 0);
            paddingLeft = paddingLeft > 0 ? 1 : 0;
        }
        barWidth = barRect.width;
        take(barWidth);
    }

    // The label's one-line extent.
    int textWidth = 0;
    int textHeight = 0;
    int fontLineHeight = 0;
    const wxString label = getLabel();
    if (dc != nullptr) {
        // The token layout below measures in the context's font. A graphics context makes a
        // new font at each setting: the entities of a list mostly share theirs.
        if (!dc->GetFont().IsSameAs(labelFont())) {
            dc->SetFont(labelFont());
        }
        TextSizeCache* sizes = TextSizeCache::getInstance();
        const double scale = ppiScale(*dc);
        const double contentScale = dc->GetContentScaleFactor();
        // Emphasis marks are not part of the text shown, so the parsed text is measured.
        const wxSize extent = sizes->getTextExtent(*dc, labelFont(), scale, contentScale,
                                                   DrawingSupport::parseEmphasis(label).text);
        textWidth = extent.x;
        textHeight = extent.y;
        fontLineHeight = sizes->getLineHeight(*dc, labelFont(), scale, contentScale);
    }
    // An empty label still needs the height of a line. Without a context both heights stay 0.
    if (textHeight == 0) {
        textHeight = fontLineHeight;
    }
    textWidth += 2;
    // Derived from a single line, so the first line sits equally high however many follow.
    // Standard height 20 and text 14 give padding 6 and top 3; two lines then make a row of 34.
    const int verticalPadding = std::max(standardHeight - textHeight, 0);
    const int top = verticalPadding / 2;

    int mainWidth = 0;
    int rowHeight = 0;
    if (room == -1) {
        m_effectiveLines = 1;
        const int trail = paddingRight + paddingLeft + iconsWidth();
        // A short label grows until the row fills the inner width: with inner 200 and trail 50, a
        // text of 100 becomes 150.
        if (inner.width != -1 && textWidth + trail < inner.width) {
            textWidth = inner.width - trail;
        }
        m_labelScope->setRect(wxRect(x + paddingLeft, top, textWidth, textHeight));
        layoutIcons(x + paddingLeft + textWidth + paddingRight - 1, outer.y);
        mainWidth = textWidth + trail;
        rowHeight = standardHeight;
    } else {
        // The first tests keep a negative difference out of the unsigned cast, the last one a
        // division by zero. Height 50, top 3 and text 14 allow 44 / 14 = 3 lines. The clamp needs
        // m_maxLines to be at least 1.
        if (outer.height != -1 && outer.height >= 2 * top && textHeight > 0) {
            // At least one line, also when the room holds less than a line.
            m_effectiveLines = std::clamp(
                static_cast<unsigned>((outer.height - 2 * top) / textHeight), 1U, m_maxLines);
        }
        // The icons bring their own padding, so the right padding counts only when there are none.
        int trail = m_icons.empty() ? paddingRight : iconsWidth();
        const int available = room - (trail + paddingLeft);
        int measuredWidth = 0;
        int measuredHeight = 0;
        if (dc != nullptr) {
            // The context's font is the label's (set above): the wrapping depends on the label,
            // the font, the room and the lines alone.
            const int lines = static_cast<int>(m_effectiveLines);
            const double scale = resolutionScaleOf(*dc);
            const double contentScale = dc->GetContentScaleFactor();
            // Labels that differ only in their numbers wrap alike where the font's digits
            // measure alike; an emphasis may set digits in another font, so those are kept
            // apart.
            const auto sharedForm = [this, dc, &label, scale, contentScale] {
                if (DrawingSupport::parseEmphasis(label).text != label) {
                    return label;
                }
                return InterchangeableDigits::get().measuredForm(
                    *dc, labelFont(),
                    TextSizeCache::makeKey(labelFont(), scale, contentScale, wxString()), label);
            };
            const TextSizeCache::WrappedExtent wrapped =
                TextSizeCache::getInstance()->getWrappedExtent(
                    labelFont(), scale, contentScale, label, available, lines, sharedForm,
                    [this, dc, &label, available, lines] {
                        // This pass only measures. drawLabel breaks the text with the same
                        // tokenizer, so measured and painted lines agree for the same width.
                        const TokenInfo tokens = tokenizeText(dc, label, available, lines);
                        return TextSizeCache::WrappedExtent{
                            drawText(dc, tokens, true, wxPoint(0, 0), wxALIGN_LEFT, wxNullColour),
                            tokens.lineCount};
                    });
            measuredWidth = wrapped.size.x;
            measuredHeight = wrapped.size.y;
            // The label may need fewer lines than allowed; painting uses this number, which is
            // never 0.
            m_effectiveLines = static_cast<unsigned>(std::max(wrapped.lineCount, 1));
        }
        if (measuredHeight == 0) {
            measuredHeight = fontLineHeight;
        }
        int labelWidth = 0;
        // Without an inner width the label is as wide as its text. With one it takes that width,
        // or all the room once the text fills it: available 200 and inner 150 give 150 for a text
        // of 120 and 200 for one of 230.
        if (inner.width == -1) {
            labelWidth = std::min(measuredWidth, available);
        } else {
            labelWidth = available <= measuredWidth ? available : std::min(inner.width, available);
        }
        // Too little room leaves an empty label area, never a negative one.
        labelWidth = std::max(labelWidth, 0);
        m_labelScope->setRect(wxRect(x + paddingLeft, top, labelWidth, measuredHeight));
        if (!m_icons.empty()) {
            layoutIcons(x + paddingLeft + labelWidth, outer.y);
            trail = iconsWidth();
        }
        mainWidth = labelWidth + paddingLeft + trail;
        rowHeight = verticalPadding + measuredHeight;
    }

    // The parts on the left get their height only now, since it depends on how the label wrapped.
    if (m_collapseScope != nullptr) {
        collapseRect.height = rowHeight;
        m_collapseScope->setRect(collapseRect);
    }
    m_indentScope->setRect(wxRect(0, 0, indentWidth, rowHeight));
    m_mainScope->setRect(wxRect(x, 0, mainWidth, rowHeight));
    if (m_withColorBar && m_colorBarScope != nullptr) {
        barRect.height = rowHeight;
        m_colorBarScope->setRect(barRect);
    }
    // The main scope starts right of the other parts, so their widths are added here; absent parts
    // count 0. Main 150, indent 24, arrow 16 and bar 9 make 199.
    return LayoutResult(
        Boundaries(0, 0, mainWidth + indentWidth + collapseWidth + barWidth, rowHeight));
}

void PaintedEntity::useDraw(const InnerScope& scope)
{
    const ScopeId id = scope.getId();
    if (id == ENTITY_SCOPE_MAIN) {
        drawBackground(scope.getRect(), ENTITY_SCOPE_MAIN, 0);
        if (m_mainScope == nullptr) {
            return;
        }
        drawLabel(toScopePos(*m_labelScope, *m_mainScope));
        // A bar that is not exposed gets no drawing call of its own, so the main scope paints it
        // along with the label.
        if (m_withColorBar && !m_exposeColorBarScope && m_colorBarScope != nullptr) {
            drawRectangle(toScopePos(*m_colorBarScope, *m_mainScope).getRect(),
                          useProvideColorBarColor());
        }
    } else if (id == ENTITY_SCOPE_COLLAPSE) {
        // The arrow's room depends on m_withCollapsible, the arrow itself on m_collapsible, so
        // rows with and without an arrow stay aligned.
        if (m_collapsible) {
            drawImage(scope,
                      m_collapsed ? ImageResources::ARROW_RIGHT_WHITE
                                  : ImageResources::ARROW_DOWN_WHITE,
                      ENTITY_COLLAPSIBLE_IMAGE_SIZE_BASE);
        }
    } else if (id == ENTITY_SCOPE_COLOR_BAR) {
        // Uses the main scope's id, so that the strip behind the bar gets the same background as
        // the row.
        drawBackground(scope.getRect(), ENTITY_SCOPE_MAIN, 0);
        wxRect bar = scope.getRect();
        // Takes off the padding that layout added to the scope: a scope of 9 with padding 6 shows
        // a stripe of 3, or 5 while hovered.
        bar.width = (isHovered(ENTITY_SCOPE_COLOR_BAR) ? bar.width + 2 : bar.width) -
                    getStyles()->getScaledPaddingLeft();
        if (bar.width > 0) {
            drawRectangle(bar, useProvideColorBarColor());
        }
    } else if (const EntityIcon* icon = findIcon(id)) {
        // A copy is shifted, so the stored scope keeps its place. With the image centre at 10 in a
        // scope 19 wide, the shift is 10 - 9 = 1 to the right.
        InnerScope shifted = scope;
        shifted.addOffset(wxPoint(icon->imageCentre - scope.getRect().width / 2, 0));
        drawImage(shifted, icon->current, FILTER_ITEM_IMAGE_SIZE_BASE);
    }
}

void PaintedEntity::drawLabel(const InnerScope& labelScope)
{
    wxDC* dc = getDc();
    if (dc == nullptr) {
        return;
    }
    const wxRect& rect = labelScope.getRect();
    const Styles* styles = getStyles();
    const wxFont& font = labelFont();
    const double scale = ppiScale(*dc);
    const double contentScale = dc->GetContentScaleFactor();
    const int lines = static_cast<int>(m_effectiveLines);
    int available = rect.width;
    int right = rect.width;
    if (isCoveredByToolBar() && m_mainScope != nullptr && m_labelScope != nullptr) {
        // The label ends where the hover tool bar begins.
        const wxRect main = m_mainScope->getRect();
        // The main scope's right end less the tool bar, measured from the label's left edge. Main
        // from 20 to 220, tool bar 60, label at 30 and padding 4 leave 220 - 60 - 30 - 2 = 128.
        // The clamp covers a tool bar wider than the row.
        const int free = main.x + main.width - s_coveredWidth - m_labelScope->getRect().x -
                         styles->getScaledPaddingLeft() / 2;
        right = std::clamp(free, 0, rect.width);
        available = std::min(available, right);
    }

    if (m_withCount) {
        dc->SetFont(font);
        const wxSize countSize = countExtent(*dc);
        // The label gives up the count's width and one padding: 200 less 4 and 16 leaves 180.
        available = rect.width - (styles->getScaledPaddingRight() + countSize.x);
        // Entity rows stand on light and on dark backgrounds.
        dc->SetTextForeground(Contrast::moreReadable(QUOTE_SRC_CLR, ENTITY_COUNT_ON_DARK_BG_CLR,
                                                     determineBackgroundColor(ENTITY_SCOPE_MAIN)));
        drawText(dc, false, m_countText,
                 wxPoint(rect.x + rect.width - countSize.x - 1,
                         rect.y + (rect.height - countSize.y) / 2),
                 -1, 1);
    }

    const wxColour foreground = determineForegroundColor(SCOPE_FULL);
    if (!m_tag.empty() && shouldDrawTag()) {
        const wxFont* tagFontPtr = Fonts::getFont(m_tagFont);
        const wxFont& tagFont = tagFontPtr != nullptr ? *tagFontPtr : font;
        const wxSize tagSize =
            TextSizeCache::getInstance()->getTextExtent(*dc, tagFont, scale, contentScale, m_tag);
        const int half = styles->getScaledPaddingLeft() / 2;
        dc->SetFont(font);
        dc->SetTextForeground(foreground);
        // Drawn before the tag, because a tag that is not right-aligned is placed by the width the
        // label really took.
        const wxSize drawn =
            drawLabelText(dc, getLabel(), rect.GetPosition(), available - half - tagSize.x, lines);
        const wxSize gSize =
            TextSizeCache::getInstance()->getTextExtent(*dc, font, scale, contentScale, "G");
        dc->SetFont(tagFont);
        dc->SetTextForeground(tagColour(foreground, determineBackgroundColor(ENTITY_SCOPE_MAIN)));
        // Lines up the lower edges of two fonts: a tag 10 high beside a label font 14 high starts
        // 4 lower.
        const int y = rect.y + gSize.y - tagSize.y;
        // A right-aligned tag ends at the tool bar when that covers the row, otherwise at the
        // label's right edge.
        const int x = (m_tagAlignment & wxALIGN_RIGHT) != 0 ? rect.x + right - tagSize.x - 1
                                                            : rect.x + half + drawn.x;
        drawText(dc, false, m_tag, wxPoint(x, y), -1, -1);
        return;
    }

    dc->SetFont(font);
    dc->SetTextForeground(foreground);
    const wxColour emphasis = determineForegroundColor(m_emphasisStyles.get(), ENTITY_SCOPE_LABEL,
                                                       true, true, true, true);
    // An emphasis colour equal to the foreground would show no difference, so it is passed as no
    // colour.
    const wxColour emphasisColour =
        emphasis.IsOk() && emphasis != foreground ? emphasis : wxNullColour;
    const wxString label = getLabel();
    // The cut in the middle handles one line of plain text; a label with emphasis has to go
    // through the tokens below to keep it.
    if (m_cutInMiddle && lines == 1 && DrawingSupport::parseEmphasis(label).text == label) {
        drawLabelText(dc, label, rect.GetPosition(), available, lines);
        return;
    }
    const TokenInfo tokens = tokenizeText(dc, label, available, lines);
    drawText(dc, tokens, false, rect.GetPosition(), wxALIGN_LEFT, emphasisColour);
}

wxSize PaintedEntity::drawLabelText(wxDC* dc, const wxString& label, const wxPoint& at,
                                    int maxWidth, int lines)
{
    // Whatever the middle cut cannot handle, including a width below 1, takes the ordinary way.
    // Both ways return the size drawn, from which drawLabel places the tag.
    if (!m_cutInMiddle || lines != 1 || maxWidth < 1 ||
        DrawingSupport::parseEmphasis(label).text != label) {
        return drawText(dc, false, label, at, maxWidth, lines);
    }
    wxSize size;
    const wxString shown =
        GuiUtils::cutStringInMiddle(*dc, label, maxWidth, size, m_distinctPlaces);
    // Reported only when something was really cut off.
    if (shown != label) {
        TextFitProbe::cut(*dc, shown);
    }
    GuiUtils::drawText(*dc, shown, at);
    return size;
}

wxColour PaintedEntity::tagColour(const wxColour& foreground, const wxColour& background) const
{
    // Where the row lets its ground show through, it is not known here: only the colour the
    // label itself reads in is sure to read.
    const wxColour& disabled = getStyles()->getForegroundColorDisabled();
    // All the conditions must hold for the paler colour; a missing colour or too little contrast
    // falls back to the label's own.
    if (disabled.IsOk() && background.IsOk() && background.Alpha() == wxALPHA_OPAQUE &&
        Contrast::ratio(disabled, background) >= Contrast::MINIMUM_RATIO) {
        return disabled;
    }
    return foreground;
}

std::optional<wxString> PaintedEntity::useProvideToolTip(ScopeId id)
{
    // Gives the whole label, also where the row shows it cut.
    if (id == ENTITY_SCOPE_MAIN) {
        return getLabel();
    }
    // An icon with an empty key gets no tip, just like an unknown scope.
    if (const EntityIcon* icon = findIcon(id); icon != nullptr && !icon->toolTipKey.empty()) {
        return wxString(languageText(icon->toolTipKey));
    }
    return std::nullopt;
}
