/*
 * Deletes search hits from a document: the stored texts and patterns are each run as one document
 * search, and each hit becomes a delete command. A cleanup reads the lists without changing them,
 * so one remover can be used on several documents in turn.
 */
#include "services/ai/ContentRemover.h"

#include "commands/DocumentCommand.h"
#include "data/Document.h"

#include <algorithm>

namespace {

constexpr int LITERAL_SEARCH = 0;
constexpr int REGEX_SEARCH = 4;

void eraseAll(std::vector<std::wstring>& list, const std::wstring& entry)
{
    // std::remove moves the kept entries to the front and erase cuts off the tail; without a match
    // the tail is empty and nothing changes.
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
}

}  // namespace

ContentRemover::ContentRemover(std::vector<std::wstring> contents, bool removeAdjacentLineBreaks,
                               bool fireWithoutUndo)
    : m_contents(std::move(contents)), m_removeAdjacentLineBreaks(removeAdjacentLineBreaks),
      m_fireWithoutUndo(fireWithoutUndo)
{
}

void ContentRemover::addContents(const std::vector<std::wstring>& contents)
{
    m_contents.insert(m_contents.end(), contents.begin(), contents.end());
}

void ContentRemover::removeContent(const std::wstring& content)
{
    eraseAll(m_contents, content);
}

void ContentRemover::addPatterns(const std::vector<std::wstring>& patterns)
{
    m_patterns.insert(m_patterns.end(), patterns.begin(), patterns.end());
}

void ContentRemover::removePattern(const std::wstring& pattern)
{
    eraseAll(m_patterns, pattern);
}

void ContentRemover::cleanup(const std::shared_ptr<Document>& document) const
{
    if (!document) {
        return;
    }
    for (const std::wstring& content : m_contents) {
        removeHits(document, content, LITERAL_SEARCH);
    }
    for (const std::wstring& pattern : m_patterns) {
        removeHits(document, pattern, REGEX_SEARCH);
    }
}

void ContentRemover::removeHits(const std::shared_ptr<Document>& document,
                                const std::wstring& needle, int mode) const
{
    const std::list<Range> hits = document->find(needle, mode);
    // Going backwards keeps the remaining positions valid: with hits at 5 and 20, deleting the one
    // at 20 leaves 5 where it was. This relies on the search returning hits in ascending order.
    for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
        Range range = *hit;
        if (m_removeAdjacentLineBreaks) {
            // For a hit at 10 of length 4, a sign at 9 gives Range(9, 5); failing that, a sign at
            // 14 gives Range(10, 5). One sign at most goes, so the paragraphs around the hit stay
            // apart.
            if (range.getStart() > 0 && document->isParSign(range.getStart() - 1)) {
                range = Range(range.getStart() - 1, range.getLength() + 1);
            } else if (document->isParSign(range.getEnd())) {
                range = Range(range.getStart(), range.getLength() + 1);
            }
        }
        const auto command = DocumentCommand::createDeleteContentCommand(document, range);
        if (m_fireWithoutUndo) {
            command->fireAndForget();
        } else {
            command->execute();
        }
    }
}
