#pragma once

#include "data/ContentTransformer.h"
#include "data/StyleList.h"

#include <memory>
#include <string>
#include <vector>

class Document;
class Range;

/// A style that starts or ends at a content position.
struct PositionStyleEvent {
    PositionStyleEvent(int position, Style style, bool isStart)
        : position(position), style(style), isStart(isStart)
    {
    }

    /// The order of a style event list: by position; at one position an end before a start;
    /// then by style value.
    static bool compare_pos_start_style(PositionStyleEvent a, PositionStyleEvent b);

    int position;
    Style style;
    bool isStart;
};

/// Static helpers over document text: paragraph separators and line feeds, paragraph starts
/// derived from separators, line breaks of outside text turned into paragraphs, the plain UTF-8
/// text of a document, the start of the text preparation for AI requests and the style changes
/// of a range. None of them changes a document; the conversions rewrite the string they get.
/// Main thread for the operations on documents (they read the registries).
class DocumentUtils {
public:
    DocumentUtils() = delete;

    /// Ascending positions of the paragraph separators (U+2029); empty for a null document.
    static std::vector<int> getParagraphSeparators(const std::shared_ptr<Document>& doc);
    static std::vector<int> getParagraphSeparators(const std::wstring& text);
    /// The separator positions plus `shift`.
    static std::vector<int> getShiftedParagraphSeparators(const std::wstring& text, int shift);
    /// Separator position + 1 for every separator (0 is not included).
    static std::vector<int> getParaStartsFromParaSeps(const std::wstring& text);
    /// Ascending positions of the line feeds (10).
    static std::vector<int> getNewlines(const std::shared_ptr<Document>& doc);
    /// Whether the document has one paragraph start more than separators and every later start
    /// follows its separator; the first start is not examined. False for a null document.
    static bool validateParagraphs(const std::shared_ptr<Document>& doc);
    /// CR LF, then a lone CR, then a lone LF each become one separator; returns the paragraph
    /// starts of the result without 0.
    static std::vector<int> convertNewlineToParaStart(std::wstring& text);
    /// CR LF and lone CRs become LFs, then each pair of LFs (left to right, not overlapping) one
    /// separator; single LFs stay. Returns the paragraph starts of the result without 0.
    static std::vector<int> convertDoubleNewlineToParaStart(std::wstring& text);
    /// The document's text as UTF-8, built from its tokens: timestamps written in the configured
    /// format (display time with `displayTime`), speaker marks as "name: ", one line feed before
    /// every further paragraph and for every line break. Empty for a null document; throws
    /// std::exception ("Invalid code point") for content holding a surrogate.
    static std::string extractPlainText(const std::shared_ptr<Document>& doc, bool displayTime);
    /// The start of the text preparation for an AI request, over a copy of `text`.
    static ContentTransformer transform(const std::wstring& text);
    /// The starts and ends of the stylings in the range, sorted by `compare_pos_start_style`.
    static std::vector<PositionStyleEvent> buildStyleEventList(const std::shared_ptr<Document>& doc,
                                                               const Range& range);
};
