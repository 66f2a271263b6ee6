/*
 * Maps a document character and its style to a new painted character. createChar reduces the style
 * to a slot, takes that slot's shared styles and then applies the type and display text that the
 * caller put in the look.
 */
#include "gui/pgf/preview/EditorPaintedCharAdapter.h"

#include "data/StyleList.h"

unsigned char EditorPaintedCharAdapter::styleSlotFromDocumentStyle(Style style)
{
    // Bold with emphasis is 17, and 17 & 15 gives 1, the slot of bold alone.
    return static_cast<unsigned char>(static_cast<int>(style) & 15);
}

PaintedCharType EditorPaintedCharAdapter::charTypeFromSourceChar(wchar_t character)
{
    switch (character) {
    case L' ':
        return PaintedCharType::Space;
    case L'\t':
        return PaintedCharType::Tab;
    case L'\n':
    case L'\r':
        return PaintedCharType::ForceBreak;
    default:
        return PaintedCharType::Regular;
    }
}

PaintedChar* EditorPaintedCharAdapter::createChar(const CharLook& look,
                                                  EditorFontContext* fontContext,
                                                  const StyleSet& styles)
{
    const unsigned char slot = styleSlotFromDocumentStyle(look.style);
    auto* painted = new PaintedChar(styles.get(slot), fontContext, look.character, slot);
    painted->setCharType(look.type);
    painted->setDisplayText(look.displayText);
    return painted;
}
