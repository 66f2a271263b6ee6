/*
 * Renders coded passages as plain UTF-8 text. `extractTextContent` collects the replacements for
 * speaker marks and timestamps by their index in the passage, applies them, and only then converts
 * the text and its paragraph separators. `combinePassages` joins such results, and
 * `combineCodings` passes its list on to it.
 */
#include "export/ExportUtils.h"

#include "data/Coding.h"
#include "data/Document.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Text.h"
#include "utils/Converter.h"

#include <map>

namespace {

constexpr wchar_t SPEAKER_MARK = 62582;

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    // Text of blanks only has to leave here, since the length below is computed from a real first
    // position.
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::string ExportUtils::extractTextContent(const std::shared_ptr<Passage>& passage)
{
    const std::shared_ptr<Document>& document = passage->getDocument();
    if (!document) {
        return {};
    }
    const Range range = passage->getRange();
    std::wstring content = document->getSubcontent(range);
    std::map<int, std::wstring> replacements;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] != SPEAKER_MARK) {
            continue;
        }
        // The lookup wants a position in the document, while `i` counts from the start of the
        // passage. A mark for which no person is found gets no replacement.
        if (const auto person =
                PersonRegistry::getPerson(document, range.getStart() + static_cast<int>(i))) {
            replacements[static_cast<int>(i)] = (*person)->getName() + L": ";
        }
    }
    if (const auto text = std::dynamic_pointer_cast<Text>(document)) {
        for (const auto& [position, timestamp] : text->getVisibleTimestampsInRange(range)) {
            const int index = position - range.getStart();
            if (index >= 0 && index < static_cast<int>(content.size())) {
                // Entered after the speakers, so at the same index the timestamp wins.
                replacements[index] = text->toDisplayTimestamp(timestamp).getQ7String();
            }
        }
    }
    // Applied from the back, because a replacement longer than one character shifts all that
    // follows: with entries at 2 and 9, replacing 9 first leaves index 2 valid.
    for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
        content.replace(static_cast<std::size_t>(it->first), 1, it->second);
    }
    std::string utf8 = Converter::wstr2str(content);
    const std::string separator = "\xE2\x80\xA9";
    // These three bytes are U+2029, the paragraph separator, in UTF-8. The search resumes two
    // bytes on, just behind the inserted line feeds.
    for (std::size_t at = utf8.find(separator); at != std::string::npos;
         at = utf8.find(separator, at + 2)) {
        utf8.replace(at, separator.size(), "\n\n");
    }
    return utf8 + "\n(" + Converter::wstr2str(document->getReferenceString(range)) + ")\n";
}

std::string ExportUtils::combinePassages(const std::list<std::shared_ptr<Passage>>& passages)
{
    std::string out;
    bool first = true;
    for (const std::shared_ptr<Passage>& passage : passages) {
        if (!passage) {
            continue;
        }
        if (!first) {
            out += "\n\n";
        }
        first = false;
        out += extractTextContent(passage);
    }
    // Trimming also takes off the line feed that ends the last reference.
    return trimmed(out);
}

std::string ExportUtils::combineCodings(const std::list<std::shared_ptr<Coding>>& codings)
{
    // The new list converts each pointer to its base type; the passages themselves are shared, not
    // copied.
    return combinePassages(std::list<std::shared_ptr<Passage>>(codings.begin(), codings.end()));
}
