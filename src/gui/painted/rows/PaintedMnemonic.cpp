/*
 * Lays out and draws one substitution as two text columns. The texts are copied from the
 * process-wide list by business id, so drawing and tool tips don't go back to that list. Two inner
 * scopes carry the columns: their definition fixes top and height, and each layout sets left edge
 * and width. Layout also stores the measured text sizes, which drawing needs to centre the texts
 * vertically, so a layout with a device context has to come before the first draw.
 */
#include "gui/painted/rows/PaintedMnemonic.h"

#include "data/Mnemonics.h"
#include "gui/fonts/Fonts.h"
#include "gui/painted/Geometry.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"

#include <wx/dc.h>

#include <algorithm>

PaintedMnemonic::PaintedMnemonic()
{
    init();
}

PaintedMnemonic::PaintedMnemonic(Styles* styles, int id) : Painted(styles)
{
    init();
    // The id must be set before the texts are fetched, because resetValues looks them up by it.
    setBusinessId(id);
    resetValues();
}

PaintedMnemonic::PaintedMnemonic(const PaintedMnemonic& other)
    : TypedObjectBase(other), Painted(other), m_mnemonic(other.m_mnemonic),
      m_replacement(other.m_replacement)
{
    TypedObject<PGFItemType>::setTag(pgfTypeBit(PGF_BIT_MNEMONIC),
                                     pgfRowSet(PGF_SET_PAINTED, PGF_BIT_MNEMONIC));
    // The scope pointers are looked up again in this row; pointers taken from the other row would
    // make a layout here move the other row's columns.
    m_mnemonicScope = findScope(MNEMONIC_SCOPE_ABBREVIATION);
    m_replacementScope = findScope(MNEMONIC_SCOPE_REPLACEMENT);
}

PaintedMnemonic::~PaintedMnemonic() = default;

void PaintedMnemonic::init()
{
    TypedObject<PGFItemType>::setTag(pgfTypeBit(PGF_BIT_MNEMONIC),
                                     pgfRowSet(PGF_SET_PAINTED, PGF_BIT_MNEMONIC));
    setMaxExposedScopeCount(3);
}

PaintedMnemonic* PaintedMnemonic::clone() const
{
    return new PaintedMnemonic(*this);
}

void PaintedMnemonic::resetValues()
{
    const Mnemonics& mnemonics = Mnemonics::getInstance();
    m_mnemonic = mnemonics.getMnemonic(getBusinessId());
    m_replacement = mnemonics.getText(getBusinessId());
}

void PaintedMnemonic::useDefineInnerScopes()
{
    // The widths of 100 and the left edges given here are provisional, since useLayout overwrites
    // them. The height lasts: useLayout keeps it and takes the row's height from it.
    m_mnemonicScope = addScalableInnerScope(MNEMONIC_SCOPE_ABBREVIATION,
                                            toWxBaseRect(ZERO_INT_BASE_SIZE, ZERO_INT_BASE_SIZE,
                                                         BaseSize<int>(100), MNEMONIC_BASE_HEIGHT),
                                            true);
    m_mnemonicScope->setDragHandleType(ENTITY_DRAG_HANDLE);
    m_replacementScope =
        addScalableInnerScope(MNEMONIC_SCOPE_REPLACEMENT,
                              toWxBaseRect(BaseSize<int>(100), ZERO_INT_BASE_SIZE,
                                           MNEMONIC_BASE_HEIGHT, MNEMONIC_BASE_HEIGHT),
                              true);
    m_replacementScope->setDragHandleType(ENTITY_DRAG_HANDLE);
    getFullScope()->setDragHandleType(ENTITY_DRAG_HANDLE);
}

LayoutResult PaintedMnemonic::useLayout(double, ElementStyle, wxDC* dc, Boundaries& outer,
                                        Boundaries& inner, LayoutMode)
{
    const Styles* styles = getStyles();
    const int space = styles->getScaledSpace();
    const int paddingLeft = styles->getScaledPaddingLeft();
    const int paddingRight = styles->getScaledPaddingRight();
    // Without a device context both sizes become (0, 0), and in unlimited room the columns then
    // get width 0.
    auto measure = [this, dc](const wxString& text, int width) {
        return dc != nullptr ? drawText(dc, true, text, wxPoint(0, 0), width, 1) : wxSize(0, 0);
    };
    if (dc != nullptr) {
        // Measuring must use the same font as useDraw, or the stored heights would not centre the
        // text that is drawn.
        if (const wxFont* font = Fonts::getFont(styles->getFont())) {
            dc->SetFont(*font);
        }
    }

    int mnemonicWidth = 0;
    int replacementWidth = 0;
    wxSize wanted(-1, -1);
    if (outer.isWidthLimited()) {
        // Too little room leaves the columns empty, never of negative width.
        const int available = std::max(outer.width - (space + paddingLeft + paddingRight), 0);
        // The fraction is cut off and the remainder goes to the replacement, so both widths add up
        // to the room. With an outer width of 223, space 10 and paddings of 5, 203 pixels remain:
        // 50 for the abbreviation and 153 for the replacement.
        mnemonicWidth = static_cast<int>(available * 0.25);
        replacementWidth = available - mnemonicWidth;
        m_mnemonicSize = measure(m_mnemonic, mnemonicWidth);
        m_replacementSize = measure(m_replacement, replacementWidth);
    } else {
        // Unlimited room: each column takes its text's one-line width.
        m_mnemonicSize = measure(m_mnemonic, -1);
        m_replacementSize = measure(m_replacement, -1);
        mnemonicWidth = m_mnemonicSize.x;
        replacementWidth = m_replacementSize.x;
        wanted.x = paddingLeft + mnemonicWidth + space + replacementWidth + paddingRight - 1;
    }

    wxRect left = m_mnemonicScope->getRect();
    left.x = paddingLeft;
    left.width = mnemonicWidth;
    m_mnemonicScope->setRect(left);
    wxRect right = m_replacementScope->getRect();
    // The 1 taken off here matches the one in wanted.x. With paddings of 5, space 10 and text
    // widths 40 and 60, the right column starts at 54 and ends before 114, which leaves the right
    // padding of 5 in a wanted width of 119.
    right.x = space + mnemonicWidth + paddingLeft - 1;
    right.width = replacementWidth;
    m_replacementScope->setRect(right);

    Boundaries result = outer.isWidthLimited() ? geometry::calcBoundaries(outer, inner, {})
                                               : geometry::calcBoundaries(outer, inner, {wanted});
    // The wanted height stays at -1 in both cases, so the height is set here from the column,
    // whose height the layout leaves alone.
    result.height = right.height;
    return LayoutResult(result);
}

void PaintedMnemonic::useDraw(const InnerScope& scope)
{
    Painted::useDraw(scope);
    const ScopeId id = scope.getId();
    if (id != MNEMONIC_SCOPE_ABBREVIATION && id != MNEMONIC_SCOPE_REPLACEMENT) {
        return;
    }
    wxDC* dc = getDc();
    if (dc == nullptr || scope.getRect().width <= 0) {
        return;
    }
    const Styles* styles = getStyles();
    if (const wxFont* font = Fonts::getFont(styles->getFont())) {
        dc->SetFont(*font);
    }
    dc->SetTextForeground(styles->getForegroundColor());
    const bool left = id == MNEMONIC_SCOPE_ABBREVIATION;
    const wxRect& rect = scope.getRect();
    const int textHeight = left ? m_mnemonicSize.y : m_replacementSize.y;
    // The text is centred by the height measured in the last layout: 16 pixels of text in a column
    // 30 high start at 7.
    drawText(dc, false, left ? m_mnemonic : m_replacement,
             wxPoint(rect.x, (rect.height - textHeight) / 2), rect.width, 1);
}

std::optional<wxString> PaintedMnemonic::useProvideToolTip(ScopeId id)
{
    if (id == MNEMONIC_SCOPE_ABBREVIATION) {
        return m_mnemonic;
    }
    if (id == MNEMONIC_SCOPE_REPLACEMENT) {
        return m_replacement;
    }
    return wxString();
}
