/*
 * A code row that swaps the code's name for a fixed language text; colour, level, tool tip and
 * count still come from the code through PaintedCode.
 */
#include "gui/painted/rows/PaintedAIMemoCode.h"

#include "data/Code.h"
#include "data/LanguageText.h"

PaintedAIMemoCode::PaintedAIMemoCode(Styles* styles, std::weak_ptr<Code> code, bool withClose)
    : PaintedCode(styles, std::move(code), withClose)
{
}

PaintedAIMemoCode::~PaintedAIMemoCode() = default;

wxString PaintedAIMemoCode::getLabel() const
{
    return wxString(languageText("AI_IMPULSES_EMPHASIZED"));
}
