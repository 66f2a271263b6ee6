#pragma once

#include "utils/Range.h"

#include <cstddef>
#include <vector>

class Document;

/// `Document::getRangeByWords` for many ranges of one document, with the word starts and ends it
/// steps to kept: the hits of a search lie close together and step over the same words, which
/// made widening them most of a whole-project search. Gives exactly what the document's own
/// queries give. The document must not change while this lives. One thread.
class DocumentWordSteps {
public:
    explicit DocumentWordSteps(const Document& document);

    /// Steps through another document from now on; the kept steps' memory is reused.
    void setDocument(const Document& document);

    /// As `Document::getRangeByWords(range, words)`.
    Range getRangeByWords(const Range& range, int words);

private:
    /// The steps known at one position: valid while `generation` is the current one and
    /// `position` the one asked for, so that a new document needs no clearing of what the last
    /// one left. Positions share slots modulo `SLOTS`: the steps of a hit reach a few words
    /// around it and the hits come in position order, so a slot taken over by a far position
    /// is seldom asked again, and then only found anew.
    struct Slot {
        unsigned generation = 0;
        int position = -1;
        int alnumStartOnLeft = 0;
        int nextAlnumEnd = 0;
        bool hasAlnumStartOnLeft = false;
        bool hasNextAlnumEnd = false;
    };

    /// `Document::getWordRange`'s start and end.
    int wordStart(int pos);
    int wordEnd(int pos);
    int wordStartBefore(int pos);
    int wordStartOnLeft(int pos);
    /// The end of `Document::getWordAfter`.
    int wordAfterEnd(int pos);
    /// The same two steps where the text around is plain ASCII prose, read straight from the
    /// characters; -1 where it is not.
    int plainWordStartOnLeft(int pos) const;
    /// The start and end of the word at `pos` where it is a plain ASCII word; -1 where not.
    int plainWordStart(int pos) const;
    int plainWordEnd(int pos) const;
    int plainNextWordEnd(int pos) const;
    /// `Document::getAlnumWordstartOnLeft` and `Document::getNextAlnumWordEnd`.
    int alnumWordstartOnLeft(int pos);
    int nextAlnumWordEnd(int pos);
    /// The slot of a position, made current; null outside the content.
    Slot* slot(int pos);

    /// A power of two: a table per document position cost the whole-document search for a
    /// rare word more than the steps themselves.
    static constexpr std::size_t SLOTS = 1U << 16;

    const Document* m_document = nullptr;
    /// The character classes of the first plane.
    const unsigned char* m_plane = nullptr;
    const wchar_t* m_content = nullptr;
    int m_length = 0;
    unsigned m_generation = 0;
    std::vector<Slot> m_slots;
    /// The last word start asked for: the steps ask for the same one again and again.
    int m_lastStartPos = -1;
    int m_lastStart = 0;
};
