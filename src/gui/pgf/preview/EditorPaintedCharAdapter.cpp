#include "gui/pgf/preview/EditorPaintedCharAdapter.h"

#include "data/StyleList.h"

unsigned char EditorPaintedCharAdapter::styleSlotFromDocumentStyle(Style style)
{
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

PaintedChar* EditorPaintedCharAdapter::createChar(const Spec& spec, EditorFontContext* fontContext,
                                                  const StyleSet& styles)
{
    const unsigned char slot = styleSlotFromDocumentStyle(spec.style);
    auto* painted = new PaintedChar(styles.get(slot), fontContext, spec.character, slot);
    painted->setCharType(spec.type);
    painted->setDisplayText(spec.displayText);
    return painted;
}
