// Kept apart from Converter.cpp so that only programs that draw link the wx core library.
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
