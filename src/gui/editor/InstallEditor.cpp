/*
 * Hands `FixedWidthLines` a shared `StyledTextLines` instance when called.
 */
#include "gui/editor/InstallEditor.h"

#include "gui/editor/StyledTextLines.h"

#include <memory>

void installEditor()
{
    FixedWidthLines::set(std::make_shared<StyledTextLines>());
}
