#pragma once

#include "gui/painted/PaintedChar.h"

#include <wx/string.h>

#include <array>

class EditorFontContext;
class Styles;
enum class Style : int;

/// Turns one character of a document, with its style, into the description of its painted
/// character and creates it. Stateless; main thread (it creates painted elements).
class EditorPaintedCharAdapter {
public:
    /// What one painted character shows.
    struct CharLook {
        wchar_t character = 0;
        /// The document style at the character (bold 1, italic 2, underline 4, strike 8,
        /// emphasis 16).
        Style style{};
        PaintedCharType type = PaintedCharType::Regular;
        /// Shown instead of the character when not empty.
        wxString displayText;
    };

    /// The shared `Styles` of the 16 style slots; not owned.
    struct StyleSet {
        std::array<Styles*, 16> slots{};
        /// The styles of slot AND 15.
        Styles* get(unsigned char slot) const { return slots[slot & 15]; }
    };

    /// Timestamp placeholders and speaker marks are painted as the texts they stand for.
    static constexpr PaintedCharType TIMESTAMP_TYPE = static_cast<PaintedCharType>(4);
    static constexpr PaintedCharType SPEAKER_TYPE = static_cast<PaintedCharType>(5);

    EditorPaintedCharAdapter() = delete;

    /// The style AND 15: bold, italic, underline and strikethrough; emphasis selects no slot.
    static unsigned char styleSlotFromDocumentStyle(Style style);
    /// Space, tab and the line breaks 10 and 13 by their types; every other character is
    /// ordinary (placeholders and the paragraph sign are typed by the block).
    static PaintedCharType charTypeFromSourceChar(wchar_t character);
    /// A new painted character showing `look` in its slot's styles; the caller owns it.
    static PaintedChar* createChar(const CharLook& look, EditorFontContext* fontContext,
                                   const StyleSet& styles);
};
