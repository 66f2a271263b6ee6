#pragma once

#include "utils/Range.h"

#include <vector>

class Document;

/// `Document::getRangeByWords` for many ranges of one document, with the word starts and ends it
/// steps to kept: the hits of a search lie close together and step over the same words, which
/// made widening them most of a whole-project search. Gives exactly what the document's own
/// queries give. The document must not change while this lives. One thread.
class DocumentWordSteps {
public:
    explicit DocumentWordSteps(const Document& document);

    /// As `Document::getRangeByWords(range, words)`.
    Range getRangeByWords(const Range& range, int words);

private:
    static constexpr int UNKNOWN = -2;

    /// `Document::getWordRange`, and its start alone.
    Range wordRange(int pos);
    int wordStart(int pos);
    int wordStartBefore(int pos);
    int wordStartOnLeft(int pos);
    Range wordAfter(int pos);
    /// `Document::getAlnumWordstartOnLeft` and `Document::getNextAlnumWordEnd`.
    int alnumWordstartOnLeft(int pos);
    int nextAlnumWordEnd(int pos);
    /// The slot of a position in the tables; null outside the content.
    int* slot(std::vector<int>& table, int pos);

    const Document& m_document;
    const wchar_t* m_content;
    int m_length;
    std::vector<int> m_alnumStartsOnLeft;
    std::vector<int> m_nextAlnumEnds;
};
