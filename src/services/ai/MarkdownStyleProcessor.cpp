/*
 * Turns Markdown asterisks and heading marks in a stretch of a document into bold and italic
 * styling and removes the marks. Three passes run in a fixed order: emphasis, headings, then
 * escaped asterisks. Each reads the text afresh, notes marker positions while the text is still
 * unchanged, and deletes them from back to front at the end. Escapes come last because the
 * emphasis pass needs the backslashes to tell literal asterisks from markers. `m_delimiters` is
 * scratch space of the emphasis pass, so one instance can handle only one document at a time.
 */
#include "services/ai/MarkdownStyleProcessor.h"

#include "commands/CommandRegistry.h"
#include "commands/ContextCommand.h"
#include "commands/DocumentCommand.h"
#include "commands/StylingCommand.h"
#include "data/Document.h"

#include <algorithm>

namespace {

// Unicode's paragraph separator; it ends a line here just as a newline does.
constexpr wchar_t PARAGRAPH_SIGN = 0x2029;

bool isLineBreak(wchar_t c)
{
    return c == L'\n' || c == PARAGRAPH_SIGN;
}

}  // namespace

// True whatever was found; the overload with an end returns how many characters were removed.
bool MarkdownStyleProcessor::process(const std::shared_ptr<Document>& document, int start)
{
    process(document, start, document->getContentLength());
    return true;
}

// Cheap test that spares plain text the context and the passes. It has to name each character a
// pass starts from, so a new kind of marker must be added here too.
bool MarkdownStyleProcessor::mayHoldMarkdown(const std::wstring& text)
{
    return text.find_first_of(L"*#\\") != std::wstring::npos;
}

int MarkdownStyleProcessor::process(const std::shared_ptr<Document>& document, int start, int end)
{
    m_delimiters.clear();
    const int lengthBefore = document->getContentLength();
    end = std::min(end, lengthBefore);
    // The bounds are tested before `getSubcontent` is called, so a negative or empty range returns
    // 0 without reading the document.
    if (start < 0 || start >= end ||
        !mayHoldMarkdown(document->getSubcontent(start, end - start))) {
        return 0;
    }
    // A long answer has thousands of markers, each a command of its own: inside one context the
    // views follow them as one batch, laid out once at its end, and the caret stays where the
    // user left it. (Inside a context already running the views batch as it says.)
    const std::shared_ptr<Project> project = document->getProject();
    // A context is opened only when none is running, and only the one opened here is ended here; a
    // surrounding one is left to its owner.
    const bool ownContext = project && CommandRegistry::getContext(project) == -1;
    if (ownContext) {
        ContextCommand::createStartCommand(REPLACE_ALL_CONTEXT, project)->fireAndForget();
    }
    const auto endContext = [&] {
        if (ownContext) {
            ContextCommand::createEndCommand(REPLACE_ALL_CONTEXT, project)->fireAndForget();
        }
    };
    // Each pass deletes markers inside the range only: the range's end moves back by them.
    const auto passEnd = [&] { return end - (lengthBefore - document->getContentLength()); };
    try {
        processEmphasis(document, start, passEnd());
        processHeadings(document, start, passEnd());
        processEscapes(document, start, passEnd());
    } catch (...) {
        // The context must be ended on this path too, or it would stay open after the exception
        // has left.
        endContext();
        throw;
    }
    endContext();
    return lengthBefore - document->getContentLength();
}

// An odd number of backslashes directly before the index escapes the character. In `\*` there is
// one, so the asterisk is literal; in `\\*` the two belong together and the asterisk counts as a
// marker.
bool MarkdownStyleProcessor::isEscaped(const std::wstring& text, std::size_t index)
{
    std::size_t backslashes = 0;
    while (backslashes < index && text[index - backslashes - 1] == L'\\') {
        ++backslashes;
    }
    return backslashes % 2 == 1;
}

// Positions are those of the document, not of `text`: with start 10, "a**b*" gives a run of 2 at
// 11 and a run of 1 at 14. An escaped asterisk is stepped over singly, so in `\**` the second one
// forms a run of its own.
std::vector<MarkdownStyleProcessor::DelimiterRun>
MarkdownStyleProcessor::findDelimiterRuns(const std::wstring& text, int start)
{
    std::vector<DelimiterRun> runs;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != L'*' || isEscaped(text, i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] == L'*') {
            ++end;
        }
        DelimiterRun run;
        run.position = start + static_cast<int>(i);
        run.length = static_cast<int>(end - i);
        runs.push_back(run);
        i = end;
    }
    return runs;
}

// Decides whether a run can open emphasis: text must follow it directly. If that text starts with
// punctuation, the run must also follow whitespace, punctuation or the start of the document. The
// neighbours are read from the document, so a run at the edge of the processed range is judged by
// what really stands beside it.
bool MarkdownStyleProcessor::isLeftFlanking(const Document& document, int position, int length)
{
    const int after = position + length;
    if (after >= document.getContentLength() || document.isUnicodeWhitespace(after)) {
        return false;
    }
    if (!document.isUnicodePunctuation(after)) {
        return true;
    }
    return position == 0 || document.isUnicodeWhitespace(position - 1) ||
           document.isUnicodePunctuation(position - 1);
}

// The mirror image, for closing. In a document holding just `**bold**` the run at 0 can only open
// and the run at 6 can only close.
bool MarkdownStyleProcessor::isRightFlanking(const Document& document, int position, int length)
{
    if (position == 0 || document.isUnicodeWhitespace(position - 1)) {
        return false;
    }
    if (!document.isUnicodePunctuation(position - 1)) {
        return true;
    }
    const int after = position + length;
    return after >= document.getContentLength() || document.isUnicodeWhitespace(after) ||
           document.isUnicodePunctuation(after);
}

// Has to run while positions and lengths are still those of the full runs. Both flags can be true,
// as for an asterisk between two letters.
void MarkdownStyleProcessor::classifyFlanking(std::vector<DelimiterRun>& runs,
                                              const Document& document)
{
    for (DelimiterRun& run : runs) {
        run.canOpen = isLeftFlanking(document, run.position, run.length);
        run.canClose = isRightFlanking(document, run.position, run.length);
    }
}

void MarkdownStyleProcessor::matchDelimiters(const std::shared_ptr<Document>& document,
                                             std::vector<DelimiterRun>& runs)
{
    matchDelimiters(document, runs, 0, document->getContentLength());
}

// Goes through the runs from left to right and pairs each possible closer with the nearest usable
// opener before it. Text is only styled here; the used asterisks are noted in `m_delimiters` and
// deleted later, so all positions hold throughout. The runs must lie between `from` and `to`,
// because the line break table covers nothing else.
void MarkdownStyleProcessor::matchDelimiters(const std::shared_ptr<Document>& document,
                                             std::vector<DelimiterRun>& runs, int from, int to)
{
    // Line breaks counted up to each position of the range, so that a span is tested in
    // constant time.
    const std::wstring& content = document->getContent();
    from = std::max(from, 0);
    to = std::clamp(to, from, static_cast<int>(content.size()));
    // One entry more than there are characters, so that `to` itself can be looked up. For "a",
    // newline, "b" the table is 0, 0, 1, 1: the entries at 0 and 3 differ, so that span holds a
    // break.
    std::vector<int> breaksBefore(static_cast<std::size_t>(to - from) + 1, 0);
    for (int k = from; k < to; ++k) {
        const auto at = static_cast<std::size_t>(k - from);
        breaksBefore[at + 1] =
            breaksBefore[at] + (isLineBreak(content[static_cast<std::size_t>(k)]) ? 1 : 0);
    }
    const auto spansLineBreak = [&breaksBefore, from](int spanFrom, int spanTo) {
        return spanTo > spanFrom && breaksBefore[static_cast<std::size_t>(spanTo - from)] !=
                                        breaksBefore[static_cast<std::size_t>(spanFrom - from)];
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        DelimiterRun& closer = runs[i];
        // Repeats because a long closer can be used up in several steps. For `***x***` the first
        // step takes two from each side and makes `Range(3, 1)` bold; the second takes the
        // remaining ones and makes `Range(1, 5)` italic, leftover inner markers included.
        while (closer.active && closer.length > 0 && closer.canClose) {
            DelimiterRun* opener = nullptr;
            // Starts at the run just before the closer, so a run is never paired with itself.
            for (std::size_t j = i; j-- > 0;) {
                DelimiterRun& candidate = runs[j];
                if (!candidate.canOpen || !candidate.active || candidate.length <= 0) {
                    continue;
                }
                if (spansLineBreak(candidate.position + candidate.length, closer.position)) {
                    break;  // every run further back spans the same line break
                }
                opener = &candidate;
                break;
            }
            if (opener == nullptr) {
                break;
            }
            const int used = opener->length >= 2 && closer.length >= 2 ? 2 : 1;
            const int openerEnd = opener->position + opener->length;
            applyEmphasisStyle(document, Range(openerEnd, closer.position - openerEnd), used);
            // The opener is used up from its right end and the closer from its left, innermost
            // first. That is why only the closer's position moves below.
            m_delimiters.push_back({openerEnd - used, used});
            m_delimiters.push_back({closer.position, used});
            opener->length -= used;
            if (opener->length == 0) {
                opener->active = false;
            }
            closer.length -= used;
            closer.position += used;
            if (closer.length == 0) {
                closer.active = false;
            }
        }
    }
}

// One asterisk means italic, two mean bold, and a larger number both. `matchDelimiters` passes 1
// or 2 and gets both styles by calling twice.
void MarkdownStyleProcessor::applyEmphasisStyle(const std::shared_ptr<Document>& document,
                                                const Range& range, int type)
{
    if (range.getLength() <= 0) {
        return;
    }
    if (type == 1 || type > 2) {
        StylingCommand::createAddCommand(document, range, Style::ITALIC)->fireAndForget();
    }
    if (type >= 2) {
        StylingCommand::createAddCommand(document, range, Style::BOLD)->fireAndForget();
    }
}

void MarkdownStyleProcessor::deleteDelimitersBackwards(const std::shared_ptr<Document>& document,
                                                       std::vector<MarkdownDelimiter> delimiters)
{
    // Deleting from the back leaves all earlier positions valid. Sorting is needed because pairs
    // are noted from the inside out: `***x***` yields 1, 4, 0, 6, which are deleted as 6, 4, 1, 0.
    std::sort(delimiters.begin(), delimiters.end(),
              [](const MarkdownDelimiter& a, const MarkdownDelimiter& b) {
                  return a.position > b.position;
              });
    for (const MarkdownDelimiter& delimiter : delimiters) {
        DocumentCommand::createDeleteContentCommand(document,
                                                    Range(delimiter.position, delimiter.length))
            ->fireAndForget();
    }
}

void MarkdownStyleProcessor::processEmphasis(const std::shared_ptr<Document>& document, int start)
{
    processEmphasis(document, start, document->getContentLength());
}

void MarkdownStyleProcessor::processHeadings(const std::shared_ptr<Document>& document, int start)
{
    processHeadings(document, start, document->getContentLength());
}

void MarkdownStyleProcessor::processEscapes(const std::shared_ptr<Document>& document, int start)
{
    processEscapes(document, start, document->getContentLength());
}

void MarkdownStyleProcessor::processEmphasis(const std::shared_ptr<Document>& document, int start,
                                             int end)
{
    end = std::min(end, document->getContentLength());
    if (start >= end) {
        return;
    }
    // `matchDelimiters` only appends, so leftovers would be deleted as if they were markers of
    // this text.
    m_delimiters.clear();
    std::vector<DelimiterRun> runs =
        findDelimiterRuns(document->getSubcontent(start, end - start), start);
    if (runs.empty()) {
        return;
    }
    classifyFlanking(runs, *document);
    matchDelimiters(document, runs, start, end);
    deleteDelimitersBackwards(document, std::move(m_delimiters));
    // A vector that was moved from has no guaranteed content, hence the explicit clear.
    m_delimiters.clear();
}

// Every heading level gets the same bold style. For "## Title" at 0 the marker is 3 long with its
// blank, `Range(3, 5)` becomes bold and {0, 3} is noted for deletion.
void MarkdownStyleProcessor::processHeadings(const std::shared_ptr<Document>& document, int start,
                                             int end)
{
    end = std::min(end, document->getContentLength());
    if (start >= end) {
        return;
    }
    const std::wstring text = document->getSubcontent(start, end - start);
    // Looks at the character before the range, so a range that begins in the middle of a line does
    // not take a `#` there for a heading.
    bool lineStart = start == 0 || isLineBreak(document->getContent()[start - 1]);
    std::vector<MarkdownDelimiter> markers;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lineStart && text[i] == L'#') {
            std::size_t markerEnd = i;
            // At most six marks are taken; a seventh stays as part of the heading's text.
            while (markerEnd < text.size() && markerEnd - i < 6 && text[markerEnd] == L'#') {
                ++markerEnd;
            }
            if (markerEnd < text.size() && text[markerEnd] == L' ') {
                ++markerEnd;
            }
            std::size_t headingEnd = markerEnd;
            while (headingEnd < text.size() && !isLineBreak(text[headingEnd])) {
                ++headingEnd;
            }
            // Marks with nothing after them on the line are left as they are.
            if (headingEnd > markerEnd) {
                StylingCommand::createAddCommand(document,
                                                 Range(start + static_cast<int>(markerEnd),
                                                       static_cast<int>(headingEnd - markerEnd)),
                                                 Style::BOLD)
                    ->fireAndForget();
                markers.push_back({start + static_cast<int>(i), static_cast<int>(markerEnd - i)});
            }
            // Moves on to the line break, which the code below then sees and so allows a heading
            // on the next line. At the end of the text there is no character left to read.
            i = headingEnd;
            if (i >= text.size()) {
                break;
            }
        }
        const wchar_t c = text[i];
        if (isLineBreak(c)) {
            lineStart = true;
        } else if (c != L' ' && c != L'\t') {
            lineStart = false;
        }
    }
    deleteDelimitersBackwards(document, std::move(markers));
}

// Removes only a backslash standing directly before an asterisk: `2 \* 3` loses the character at 2
// and becomes `2 * 3`. Before the emphasis pass this would turn literal asterisks into markers.
void MarkdownStyleProcessor::processEscapes(const std::shared_ptr<Document>& document, int start,
                                            int end)
{
    end = std::min(end, document->getContentLength());
    if (start >= end) {
        return;
    }
    const std::wstring text = document->getSubcontent(start, end - start);
    std::vector<MarkdownDelimiter> backslashes;
    // The bound leaves room for the character after the backslash, so one at the very end of the
    // range is kept.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == L'\\' && text[i + 1] == L'*') {
            backslashes.push_back({start + static_cast<int>(i), 1});
        }
    }
    deleteDelimitersBackwards(document, std::move(backslashes));
}
