#pragma once

#include "utils/Range.h"

#include <memory>
#include <string>
#include <vector>

class Document;

/// Turns the Markdown of a finished answer into document styles, from a start position to the
/// end of the content: asterisk emphasis becomes italic or bold, heading lines bold, and escaped
/// asterisks lose their backslash; the markers are deleted. Everything else of Markdown stays
/// plain text. The rules follow CommonMark's emphasis algorithm for the asterisk, except that
/// emphasis never spans a line break, there is no rule of three, and runs between a matched pair
/// stay available. Changes are commands in fire mode (no undo step). Main thread.
class MarkdownStyleProcessor {
public:
    struct DelimiterRun {
        int position = 0;
        int length = 0;
        bool canOpen = false;
        bool canClose = false;
        bool active = true;
    };

    struct MarkdownDelimiter {
        int position = 0;
        int length = 0;
    };

    /// Emphasis, then headings, then escapes, as one batch for the views: inside one
    /// `REPLACE_ALL_CONTEXT` of the document's project, or inside the context already running;
    /// always true.
    bool process(const std::shared_ptr<Document>& document, int start);
    /// The same over the lines from `start` to `end` only (`end` a line break's position or the
    /// end of the content; as Markdown never reaches over a line break, the lines come out as a
    /// pass over the whole text styles them). Lines without a marker character make no command
    /// and no context. The number of characters deleted (the markers).
    int process(const std::shared_ptr<Document>& document, int start, int end);

    void processEmphasis(const std::shared_ptr<Document>& document, int start);
    void processHeadings(const std::shared_ptr<Document>& document, int start);
    void processEscapes(const std::shared_ptr<Document>& document, int start);
    /// The passes over [start, end) only.
    void processEmphasis(const std::shared_ptr<Document>& document, int start, int end);
    void processHeadings(const std::shared_ptr<Document>& document, int start, int end);
    void processEscapes(const std::shared_ptr<Document>& document, int start, int end);
    /// Whether `text` holds a character any of the passes acts on.
    static bool mayHoldMarkdown(const std::wstring& text);

    /// The runs of unescaped asterisks of `text`, at document positions from `start`.
    static std::vector<DelimiterRun> findDelimiterRuns(const std::wstring& text, int start);
    static void classifyFlanking(std::vector<DelimiterRun>& runs, const Document& document);
    void matchDelimiters(const std::shared_ptr<Document>& document,
                         std::vector<DelimiterRun>& runs);
    /// The same for runs that all lie in [from, to).
    void matchDelimiters(const std::shared_ptr<Document>& document, std::vector<DelimiterRun>& runs,
                         int from, int to);
    /// Type 1 italic, 2 bold, above 2 both.
    static void applyEmphasisStyle(const std::shared_ptr<Document>& document, const Range& range,
                                   int type);
    /// Deletes the ranges from the highest position down.
    static void deleteDelimitersBackwards(const std::shared_ptr<Document>& document,
                                          std::vector<MarkdownDelimiter> delimiters);

    /// An odd number of backslashes stands directly before `index`.
    static bool isEscaped(const std::wstring& text, std::size_t index);
    static bool isLeftFlanking(const Document& document, int position, int length);
    static bool isRightFlanking(const Document& document, int position, int length);

private:
    std::vector<MarkdownDelimiter> m_delimiters;
};
