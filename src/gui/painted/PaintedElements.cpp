// The spacer and character elements.
#include "gui/painted/Geometry.h"
#include "gui/painted/PaintedChar.h"
#include "gui/painted/PaintedSpacer.h"
#include "gui/pgf/utils/EditorFontContext.h"
#include "gui/styles/Styles.h"
#include "gui/utils/GuiUtils.h"

#include <wx/dc.h>

PaintedSpacer::PaintedSpacer()
{
    setTag(pgfTypeBit(PGF_BIT_SPACER), PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_SPACER));
}

PaintedSpacer::PaintedSpacer(const PaintedSpacer& other) : TypedObjectBase(other), Painted(other)
{
    setTag(pgfTypeBit(PGF_BIT_SPACER), PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_SPACER));
}

// One base size serves as both width and height, so the spacer is square. It is allocated here and
// handed to the caller as a raw pointer.
PaintedSpacer* PaintedSpacer::create(const BaseSize<int>& size)
{
    auto* spacer = new PaintedSpacer();
    spacer->setScaledWidth(size);
    spacer->setScaledHeight(size);
    return spacer;
}

PaintedSpacer* PaintedSpacer::create(const BaseSize<wxSize>& size)
{
    auto* spacer = new PaintedSpacer();
    spacer->setScaledSize(size);
    return spacer;
}

// Sets no size of its own; only the proportion is written, into the spacer's styles.
PaintedSpacer* PaintedSpacer::createStretchSpacer(int proportion)
{
    auto* spacer = new PaintedSpacer();
    spacer->getStyles()->setProportion(proportion);
    return spacer;
}

PaintedSpacer* PaintedSpacer::clone() const
{
    return new PaintedSpacer(*this);
}

void PaintedSpacer::useDefineInnerScopes()
{
}

// The slot is masked to four bits, so 0x13 becomes slot 3, and the type is derived from the
// character at once.
PaintedChar::PaintedChar(EditorFontContext* fontContext, wchar_t character, unsigned char styleSlot)
    : m_fontContext(fontContext), m_character(character),
      m_styleSlot(static_cast<unsigned char>(styleSlot & 0x0F)),
      m_charType(determineType(character))
{
    tag();
}

PaintedChar::PaintedChar(Styles* styles, EditorFontContext* fontContext, wchar_t character,
                         unsigned char styleSlot)
    : Painted(styles), m_fontContext(fontContext), m_character(character),
      m_styleSlot(static_cast<unsigned char>(styleSlot & 0x0F)),
      m_charType(determineType(character))
{
    tag();
}

// TypedObjectBase is a virtual base, so the most derived class has to pass `other` on to it, or it
// would be default-constructed. The font context pointer is shared, while the display text is
// duplicated because each element owns its own string.
PaintedChar::PaintedChar(const PaintedChar& other)
    : TypedObjectBase(other), Painted(other), m_fontContext(other.m_fontContext),
      m_character(other.m_character),
      m_displayText(other.m_displayText ? std::make_unique<wxString>(*other.m_displayText)
                                        : nullptr),
      m_styleSlot(other.m_styleSlot), m_charType(other.m_charType)
{
    tag();
}

void PaintedChar::tag()
{
    setTag(pgfTypeBit(PGF_BIT_CHAR), PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_CHAR));
}

PaintedChar* PaintedChar::clone() const
{
    return new PaintedChar(*this);
}

// Both line-end characters force a break on their own. Other white space, such as a no-break
// space, falls through to Regular and is therefore drawn and not breakable.
PaintedCharType PaintedChar::determineType(wchar_t character)
{
    switch (character) {
    case L'\t':
        return PaintedCharType::Tab;
    case L'\n':
    case L'\r':
        return PaintedCharType::ForceBreak;
    case L' ':
        return PaintedCharType::Space;
    default:
        return PaintedCharType::Regular;
    }
}

void PaintedChar::setCharacter(wchar_t character)
{
    // Setting the same character again keeps a type chosen through setCharType; only a real change
    // derives the type anew.
    if (character == m_character) {
        return;
    }
    m_character = character;
    m_charType = determineType(character);
    markDirty();
}

const wxString& PaintedChar::getDisplayText() const
{
    // The static string outlives the call, so a reference can be returned even when no display
    // text is set.
    static const wxString empty;
    return m_displayText ? *m_displayText : empty;
}

void PaintedChar::setDisplayText(const wxString& text)
{
    if (text == getDisplayText()) {
        return;
    }
    // The pointer never holds an empty string, so measure and useDraw only need to test it for
    // null.
    m_displayText = text.empty() ? nullptr : std::make_unique<wxString>(text);
    markDirty();
}

void PaintedChar::setStyleSlot(unsigned char slot)
{
    const auto masked = static_cast<unsigned char>(slot & 0x0F);
    if (masked == m_styleSlot) {
        return;
    }
    m_styleSlot = masked;
    markDirty();
}

void PaintedChar::setCharType(PaintedCharType type)
{
    if (type == m_charType) {
        return;
    }
    m_charType = type;
    markDirty();
}

wxSize PaintedChar::measure(wxDC* dc) const
{
    // Without a font context or device there is nothing to measure with.
    if (m_fontContext == nullptr) {
        return wxSize(0, 0);
    }
    // The type decides before the display text does, so a display text never changes the size of a
    // tab or a forced break. With a space of 5 by 12, a tab measures 20 by 12 and a break 2 by 12.
    switch (m_charType) {
    case PaintedCharType::Tab: {
        const wxSize space = m_fontContext->getCharExtent(dc, m_styleSlot, L' ');
        return wxSize(4 * space.x, space.y);
    }
    case PaintedCharType::ForceBreak:
        return wxSize(2, m_fontContext->getCharExtent(dc, m_styleSlot, L' ').y);
    default:
        break;
    }
    if (m_displayText) {
        if (dc == nullptr) {
            return wxSize(0, 0);
        }
        // The extent depends on the font selected into the device, so it is set first; it stays
        // selected afterwards.
        dc->SetFont(m_fontContext->getFont(m_styleSlot));
        return dc->GetTextExtent(*m_displayText);
    }
    return m_fontContext->getCharExtent(dc, m_styleSlot, m_character);
}

LayoutResult PaintedChar::useLayout(double, ElementStyle, wxDC* dc, Boundaries& outer,
                                    Boundaries& inner, LayoutMode)
{
    return LayoutResult(geometry::calcBoundaries(outer, inner, measure(dc)));
}

void PaintedChar::useDraw(const InnerScope& scope)
{
    // The base class draws first and for every type, so spaces, tabs and breaks still get whatever
    // Painted draws; only the glyph is left out for them.
    Painted::useDraw(scope);
    wxDC* dc = getDc();
    if (m_fontContext == nullptr || dc == nullptr || m_charType != PaintedCharType::Regular) {
        return;
    }
    dc->SetFont(m_fontContext->getFont(m_styleSlot));
    dc->SetTextForeground(determineForegroundColor(scope.getId()));
    const wxString text = m_displayText ? *m_displayText : wxString(m_character);
    GuiUtils::drawText(*dc, text, scope.getRect().GetTopLeft());
}
