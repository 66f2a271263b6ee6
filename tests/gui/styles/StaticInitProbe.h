#pragma once

#include <wx/colour.h>

#include <cstddef>

/// Values that a static of another file copied from the shared constants during static
/// initialisation, before main() and before the GUI library's application object existed.
struct StaticInitProbe {
    int heightExtraSmall;
    int tableHeightExtraSmall;
    int groupManagerHeight;
    std::size_t breakpointCount;
    wxColour codeDefaultColour;
    wxColour managerBackground;
};

const StaticInitProbe& staticInitProbe();
