/*
 * Derives the coordinate, element id and style class names of a code from its position and colour
 * number.
 */
#include "export/xhtml/CodeStyle.h"

#include <algorithm>

CodeStyle::CodeStyle(int colourNumber, const std::list<int>& indexes)
{
    // Must run first, as the id is built from the coordinate. Colour 3 and indexes 2, 1, 4 give
    // "2-1-4", "c_2_1_4", "indent-level2" and "bc3".
    buildCoordinate(indexes);
    codeId = "c_" + coordinate;
    std::replace(codeId.begin(), codeId.end(), '-', '_');
    indentStyle = "indent-level" + std::to_string(static_cast<int>(indexes.size()) - 1);
    const std::string number = std::to_string(colourNumber);
    borderStyle = "bc" + number;
    backgroundStyle = "bgc" + number;
    textStyle = "tc" + number;
}

void CodeStyle::buildCoordinate(const std::list<int>& indexes)
{
    coordinate.clear();
    for (const int index : indexes) {
        if (!coordinate.empty()) {
            coordinate += '-';
        }
        coordinate += std::to_string(index);
    }
}
