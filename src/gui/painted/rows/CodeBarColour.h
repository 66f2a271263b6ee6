#pragma once

#include "data/Code.h"

#include <wx/colour.h>

#include <memory>

/// The colour of a code's colour bar: the code's colour, red for no code or an unset colour.
inline wxColour codeBarColour(const std::shared_ptr<Code>& code)
{
    if (!code || !code->getColour().isOk()) {
        return *wxRED;
    }
    const CodeColour colour = code->getColour();
    return wxColour(colour.red(), colour.green(), colour.blue(), colour.alpha());
}
