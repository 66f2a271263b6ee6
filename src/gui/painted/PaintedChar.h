#pragma once

#include "gui/painted/Painted.h"

#include <cstdint>
#include <memory>

class EditorFontContext;

/// The kind of a painted character.
enum class PaintedCharType : std::uint8_t {
    /// Drawn as a glyph.
    Regular = 0,
    /// Space: breakable, nothing drawn.
    Space = 1,
    /// Tab: breakable, nothing drawn, four spaces wide.
    Tab = 2,
    /// Line feed or carriage return: forces a line break, nothing drawn, 2 wide.
    ForceBreak = 3,
};

/// One character of a text in one of the sixteen style slots of a shared font context (not
/// owned), flowed by a wrap sizer. A display text, when set, is measured and drawn instead.
class PaintedChar : public Painted {
public:
    PaintedChar(EditorFontContext* fontContext, wchar_t character, unsigned char styleSlot);
    /// With a shared `Styles` record.
    PaintedChar(Styles* styles, EditorFontContext* fontContext, wchar_t character,
                unsigned char styleSlot);
    PaintedChar(const PaintedChar& other);

    PaintedChar* clone() const override;

    static PaintedCharType determineType(wchar_t character);

    wchar_t getCharacter() const { return m_character; }
    /// A change also sets the type from the new character and marks the element dirty.
    void setCharacter(wchar_t character);
    const wxString& getDisplayText() const;
    /// A change marks the element dirty; an empty text removes the display text.
    void setDisplayText(const wxString& text);
    unsigned char getStyleSlot() const { return m_styleSlot; }
    /// Keeps the low four bits; a change marks the element dirty.
    void setStyleSlot(unsigned char slot);
    PaintedCharType getCharType() const { return m_charType; }
    void setCharType(PaintedCharType type);
    bool isBreakable() const
    {
        return m_charType == PaintedCharType::Space || m_charType == PaintedCharType::Tab;
    }
    bool isForceBreak() const { return m_charType == PaintedCharType::ForceBreak; }
    EditorFontContext* getFontContext() const { return m_fontContext; }

    /// The natural size: see `PaintedCharType`; a display text is measured on `dc`.
    wxSize measure(wxDC* dc) const;

protected:
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
    void useDraw(const InnerScope& scope) override;

private:
    void tag();

    EditorFontContext* m_fontContext;
    wchar_t m_character;
    std::unique_ptr<wxString> m_displayText;
    unsigned char m_styleSlot;
    PaintedCharType m_charType;
};
