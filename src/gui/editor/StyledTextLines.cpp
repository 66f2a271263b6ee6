#include "gui/editor/StyledTextLines.h"

#include "data/Document.h"
#include "gui/editor/StyledText.h"

int StyledTextLines::getInnerLineStartForInnerPos(const Document& document, const Range& range,
                                                  int& innerPos, int lineWidth) const
{
    // Building reads the document only; no font is needed to count display characters.
    StyledText text(const_cast<Document*>(&document), range, nullptr, true, 1.0);
    return text.getInnerLineStartForInnerPos(innerPos, lineWidth);
}
