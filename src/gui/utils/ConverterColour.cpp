// The one converter of a window-library type, kept with the window library: the colour's
// accessors are virtual, and the undefined-behaviour sanitizer's check of the dynamic type
// refers to the colour's type information, which only the wx core library defines.
#include "utils/Converter.h"

#include <wx/colour.h>

#include <cstdio>

std::string Converter::wxClrToHex(const wxColour& colour)
{
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<unsigned>(colour.Red()),
                  static_cast<unsigned>(colour.Green()), static_cast<unsigned>(colour.Blue()));
    return text;
}
