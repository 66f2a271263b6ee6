/*
 * Works on paragraph separators and line breaks in text, and derives plain text and style changes
 * from a document. The separator and line feed queries share positionsOf and differ in character
 * and shift. Both conversions first rewrite the caller's string and then compute paragraph starts
 * from the result, so the positions returned fit the new text and not the old one.
 * extractPlainText relies on DocumentTokenizer for the order and wording of the pieces.
 */
#include "data/DocumentUtils.h"
#include "utils/Definitions.h"

#include "data/Document.h"
#include "data/DocumentToken.h"
#include "data/DocumentTokenizer.h"
#include "utils/Converter.h"
#include "utils/Range.h"

#include <algorithm>

namespace {

constexpr wchar_t LF = 10;
constexpr wchar_t CR = 13;

// Searching on from p + 1 keeps the positions ascending and free of duplicates.
std::vector<int> positionsOf(const std::wstring& text, wchar_t c, int shift)
{
    std::vector<int> out;
    for (std::size_t p = text.find(c); p != std::wstring::npos; p = text.find(c, p + 1)) {
        out.push_back(static_cast<int>(p) + shift);
    }
    return out;
}

}  // namespace

bool PositionStyleEvent::compare_pos_start_style(PositionStyleEvent a, PositionStyleEvent b)
{
    if (a.position != b.position) {
        return a.position < b.position;
    }
    if (a.isStart != b.isStart) {
        return !a.isStart;
    }
    return static_cast<int>(a.style) < static_cast<int>(b.style);
}

std::vector<int> DocumentUtils::getParagraphSeparators(const std::shared_ptr<Document>& doc)
{
    return doc ? getParagraphSeparators(doc->getContent()) : std::vector<int>{};
}

std::vector<int> DocumentUtils::getParagraphSeparators(const std::wstring& text)
{
    return positionsOf(text, PAR_CHAR, 0);
}

std::vector<int> DocumentUtils::getShiftedParagraphSeparators(const std::wstring& text, int shift)
{
    return positionsOf(text, PAR_CHAR, shift);
}

std::vector<int> DocumentUtils::getParaStartsFromParaSeps(const std::wstring& text)
{
    // A start is the character after its separator: a separator at 2 gives 3. One at the very end
    // gives a start equal to the text's length.
    return positionsOf(text, PAR_CHAR, 1);
}

std::vector<int> DocumentUtils::getNewlines(const std::shared_ptr<Document>& doc)
{
    return doc ? positionsOf(doc->getContent(), LF, 0) : std::vector<int>{};
}

bool DocumentUtils::validateParagraphs(const std::shared_ptr<Document>& doc)
{
    if (!doc) {
        return false;
    }
    const std::vector<int> separators = getParagraphSeparators(doc);
    const std::vector<int>& starts = doc->getParaStartsRef();
    // Entry 0 has no separator before it, so the lists are compared one place apart: separators 2
    // and 5 need starts 3 and 6 at places 1 and 2.
    if (starts.size() != separators.size() + 1) {
        return false;
    }
    for (std::size_t i = 0; i < separators.size(); ++i) {
        if (starts[i + 1] != separators[i] + 1) {
            return false;
        }
    }
    return true;
}

std::vector<int> DocumentUtils::convertNewlineToParaStart(std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == CR) {
            // Skipping the LF keeps CR LF from counting twice: a, CR, LF, b, CR, c becomes five
            // characters with starts 2 and 4.
            if (i + 1 < text.size() && text[i + 1] == LF) {
                ++i;
            }
            out += PAR_CHAR;
        } else if (c == LF) {
            out += PAR_CHAR;
        } else {
            out += c;
        }
    }
    text = std::move(out);
    return getParaStartsFromParaSeps(text);
}

std::vector<int> DocumentUtils::convertDoubleNewlineToParaStart(std::wstring& text)
{
    std::wstring lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Line ends are unified in a pass of their own, so that the pair test below also
        // recognises CR LF CR LF or a mixed pair.
        if (text[i] == CR) {
            if (i + 1 < text.size() && text[i + 1] == LF) {
                ++i;
            }
            lines += LF;
        } else {
            lines += text[i];
        }
    }
    std::wstring out;
    out.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Three LFs in a row become one separator and one remaining LF, as the second of a pair is
        // consumed with the first.
        if (lines[i] == LF && i + 1 < lines.size() && lines[i + 1] == LF) {
            out += PAR_CHAR;
            ++i;
        } else {
            out += lines[i];
        }
    }
    text = std::move(out);
    return getParaStartsFromParaSeps(text);
}

std::string DocumentUtils::extractPlainText(const std::shared_ptr<Document>& doc, bool displayTime)
{
    std::string out;
    if (!doc) {
        return out;
    }
    DocumentTokenizer tokenizer(doc, TIMESTAMP_FORMATTED, displayTime);
    for (const DocumentToken& token : tokenizer.getAllTokens()) {
        // Newline tokens have empty content, so their line feed is added here. The start test
        // keeps the first paragraph from opening the text with one.
        if (token.isNewline() || (token.isParaStart() && token.getStart() > 0)) {
            out += '\n';
        }
        out += Converter::q7str2str(token.getContent());
    }
    return out;
}

ContentTransformer DocumentUtils::transform(const std::wstring& text)
{
    return ContentTransformer(text);
}

std::vector<PositionStyleEvent>
DocumentUtils::buildStyleEventList(const std::shared_ptr<Document>& doc, const Range& range)
{
    std::vector<PositionStyleEvent> events;
    if (!doc) {
        return events;
    }
    const StyleList sub = doc->getStylingsInRange(range);
    for (const Style style : StyleList::styleTypes) {
        for (const Range& r : sub.getStyleRanges(style)) {
            events.emplace_back(r.getStart(), style, true);
            events.emplace_back(r.getEnd(), style, false);
        }
    }
    // Events were gathered style by style. After sorting, a style ending at 4 comes before another
    // starting at 4, so a reader closes the old one first.
    std::stable_sort(events.begin(), events.end(), &PositionStyleEvent::compare_pos_start_style);
    return events;
}
