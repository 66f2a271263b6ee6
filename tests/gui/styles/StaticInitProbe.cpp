/*
 * Copies shared size and colour constants into one namespace-scope object during static
 * initialisation and hands it out by reference for later inspection.
 */
#include "gui/styles/StaticInitProbe.h"

#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"

namespace {
const StaticInitProbe probe = {
    HEIGHT_BASE.get(ELEMENT_STYLE_EXTRA_SMALL),
    TABLE_BASE_HEIGHT.get(ELEMENT_STYLE_EXTRA_SMALL),
    GROUPMANAGER_DEFAULT_HEIGHTBASE.getStandard(),
    HORIZONTAL_BREAKPOINTS.size(),
    CODE_DEFAULT_CLR,
    MANAGER_BG_CLR,
};
}  // namespace

const StaticInitProbe& staticInitProbe()
{
    return probe;
}
