/*
 * Lays words greedily into lines from the start of the range and stops at the line that holds the
 * asked position, keeping no layout between calls. One shared pointer, never null, holds the
 * wrapping in use: get dereferences it and set swaps it. A reference from get can dangle once set
 * has replaced its object.
 */
#include "data/FixedWidthLines.h"

#include "data/Document.h"

#include <cwctype>
#include <utility>

namespace {

std::shared_ptr<const FixedWidthLines>& installedFixedWidthLines()
{
    static auto* lines =
        new std::shared_ptr<const FixedWidthLines>(std::make_shared<FixedWidthLines>());
    return *lines;
}

bool isBlank(wchar_t c)
{
    // The paragraph separator counts as visible, so it takes up width and does not end a word.
    return c != 0x2029 && std::iswspace(static_cast<wint_t>(c)) != 0;
}

}  // namespace

int FixedWidthLines::getInnerLineStartForInnerPos(const Document& document, const Range& range,
                                                  int& innerPos, int lineWidth) const
{
    if (lineWidth <= 0) {
        return 0;
    }
    const std::wstring text = document.getSubcontent(range);
    const int length = static_cast<int>(text.size());
    int lineStart = 0;
    int lineLength = 0;
    int wordStart = 0;
    while (wordStart < length) {
        int visibleEnd = wordStart;
        while (visibleEnd < length && !isBlank(text[visibleEnd])) {
            ++visibleEnd;
        }
        int wordEnd = visibleEnd;
        while (wordEnd < length && isBlank(text[wordEnd])) {
            ++wordEnd;
        }
        int visible = visibleEnd - wordStart;
        // Blanks before this word already count in lineLength: at width 10, "hello world" gives 6
        // + 5 = 11, so a line starts at 6.
        if (lineLength > 0 && lineLength + visible > lineWidth) {
            lineStart = wordStart;
            lineLength = 0;
        }
        // A word this long starts its own line, so lineStart equals wordStart here. At width 4,
        // ten letters give lines at 0, 4 and 8.
        while (visible > lineWidth) {
            if (innerPos < lineStart + lineWidth) {
                return lineStart;
            }
            lineStart += lineWidth;
            wordStart += lineWidth;
            visible -= lineWidth;
        }
        lineLength += wordEnd - wordStart;
        if (innerPos < wordEnd) {
            return lineStart;
        }
        wordStart = wordEnd;
    }
    return lineStart;
}

const FixedWidthLines& FixedWidthLines::get()
{
    return *installedFixedWidthLines();
}

std::shared_ptr<const FixedWidthLines>
FixedWidthLines::set(std::shared_ptr<const FixedWidthLines> lines)
{
    return std::exchange(installedFixedWidthLines(),
                         lines ? std::move(lines) : std::make_shared<FixedWidthLines>());
}
