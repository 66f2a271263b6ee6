#pragma once

#include "data/FixedWidthLines.h"

/// The fixed-width wrapping of the document model measured as the editor shows the text:
/// timestamps count as their rendered text and speaker marks as the name with ": ", and lines
/// break between the editor's words.
class StyledTextLines : public FixedWidthLines {
public:
    int getInnerLineStartForInnerPos(const Document& document, const Range& range, int& innerPos,
                                     int lineWidth) const override;
};
