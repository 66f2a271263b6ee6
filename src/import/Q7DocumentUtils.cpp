/*
 * Builds one wide text with paragraph starts and stylings from the elements of an imported
 * document, then moves all of it into a project document. `convert` works on its argument and
 * local data alone, and `install` is the step that touches the target. Positions refer to the text
 * after its breaks were collapsed, so all three parts must come from the same run.
 */
#include "import/Q7DocumentUtils.h"

#include "data/Document.h"
#include "data/StyleList.h"
#include "rtf/Q7Document.h"
#include "utils/Converter.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr wchar_t PARA = 0x2029;

/// Every run of line feeds and paragraph separators as one paragraph separator.
std::wstring collapseBreaks(const std::wstring& text)
{
    std::wstring result;
    result.reserve(text.size());
    bool inRun = false;
    for (const wchar_t c : text) {
        // The flag is carried from character to character, so "a", two line feeds and "b" give
        // "a", one separator and "b".
        const bool isBreak = c == L'\n' || c == PARA;
        if (isBreak) {
            if (!inRun) {
                result += PARA;
            }
        } else {
            result += c;
        }
        inRun = isBreak;
    }
    return result;
}

Style styleOf(CommandEnum command)
{
    switch (command) {
    case BOLD:
        return Style::BOLD;
    case ITALIC:
        return Style::ITALIC;
    case UNDERLINE:
        return Style::UNDERLINE;
    case STRIKETHROUGH:
        return Style::STRIKETHROUGH;
    default:
        return Style::NONE;
    }
}

}  // namespace

void Q7DocumentUtils::q7docToDoc(const Q7Document& q7doc, const std::shared_ptr<Document>& document)
{
    if (document) {
        install(convert(q7doc), document);
    }
}

Q7DocumentUtils::Converted Q7DocumentUtils::convert(const Q7Document& q7doc)
{
    const std::wstring loneSeparator(1, PARA);
    Converted converted;
    std::wstring& text = converted.text;
    struct Styling {
        Range range;
        Style style;
    };
    std::vector<Styling> stylings;
    bool previousLoneSeparator = false;
    for (auto it = q7doc.getElementsBegin(); it != q7doc.getElementsEnd(); ++it) {
        const TextElement& element = **it;
        const std::wstring decoded = Converter::str2wstr(element.getTextRef());
        // Skips an element that is just a separator when the element before it was one too, so a
        // row of them adds a single break.
        if (previousLoneSeparator && decoded == loneSeparator) {
            continue;
        }
        previousLoneSeparator = decoded == loneSeparator;
        const std::wstring piece = collapseBreaks(decoded);
        // Measured on the collapsed piece: "ab", two line feeds and "cd" count 5, not 6, and the
        // next element starts there.
        const int position = static_cast<int>(text.size());
        const int length = static_cast<int>(piece.size());
        text += piece;
        for (auto c = element.getActiveCommandsBegin(); c != element.getActiveCommandsEnd(); ++c) {
            const Style style = styleOf((*c)->getCommandEnum());
            if (style != Style::NONE && length > 0) {
                stylings.push_back({Range(position, length), style});
            }
        }
    }

    std::vector<int>& starts = converted.starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == PARA) {
            // A paragraph starts behind its separator: in "ab", separator, "cd" the separator is
            // at 2 and the start is 3. The first paragraph's start, 0, is not listed.
            starts.push_back(static_cast<int>(i) + 1);
        }
    }
    // A start equal to the text size belongs to an empty last paragraph; start and separator go
    // together so that the two stay in step.
    if (!starts.empty() && starts.back() == static_cast<int>(text.size())) {
        starts.pop_back();
        text.pop_back();
    }

    // A styling of the last element may reach over the separator just cut: cut it back so the
    // document never holds a styling beyond its content.
    const int contentLength = static_cast<int>(text.size());
    for (Styling& styling : stylings) {
        // With the content cut from 3 to 2 characters, a styling over 0 to 3 becomes 0 to 2, and
        // one over the separator alone is dropped.
        const int end = std::min(styling.range.getEnd(), contentLength);
        if (end > styling.range.getStart()) {
            converted.styles.addStyle(
                Range(styling.range.getStart(), end - styling.range.getStart()), styling.style);
        }
    }
    return converted;
}

void Q7DocumentUtils::install(Converted converted, const std::shared_ptr<Document>& document)
{
    if (!document) {
        return;
    }
    document->takeTextWithParStarts(std::move(converted.text), std::move(converted.starts));
    document->overrideStylings(std::move(converted.styles));
}
