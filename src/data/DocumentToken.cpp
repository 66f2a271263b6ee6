/*
 * Fills a token's fields and answers questions about them. The two constructors differ in where
 * the paragraph indexes come from: the first asks the document for them by the range's start, the
 * second takes them from the tokenizer. After that they are stored values, which relocate and
 * copying carry along unchanged.
 */
#include "data/DocumentToken.h"

#include "data/Document.h"

DocumentToken::DocumentToken(const DocRange& docRange, std::wstring content,
                             std::list<std::shared_ptr<Code>> codes,
                             std::shared_ptr<Comment> comment, int stylings, Timestamp timestamp,
                             const std::shared_ptr<Person>& person, bool paraStart, bool newline)
    : DocRange(docRange), m_content(std::move(content)), m_codes(std::move(codes)),
      m_comment(std::move(comment)), m_stylings(stylings), m_timestamp(std::move(timestamp)),
      m_person(person), m_paraStart(paraStart), m_newline(newline)
{
    // Without a document both indexes keep their default of -1, the same value getParagraph
    // returns for an unknown kind.
    if (const auto& document = getDocument()) {
        m_paragraphIndex = document->getParagraphIndexByCharIndex(getStart());
        m_nonemptyParagraphIndex = document->getNonemptyParagraphByPosition(getStart());
    }
}

DocumentToken::DocumentToken(const DocRange& docRange, std::wstring content,
                             std::list<std::shared_ptr<Code>> codes,
                             std::shared_ptr<Comment> comment, int stylings, Timestamp timestamp,
                             const std::shared_ptr<Person>& person, bool paraStart, bool newline,
                             int paragraphIndex, int nonemptyParagraphIndex)
    : DocRange(docRange), m_content(std::move(content)), m_codes(std::move(codes)),
      m_comment(std::move(comment)), m_stylings(stylings), m_paragraphIndex(paragraphIndex),
      m_nonemptyParagraphIndex(nonemptyParagraphIndex), m_timestamp(std::move(timestamp)),
      m_person(person), m_paraStart(paraStart), m_newline(newline)
{
}

DocumentToken DocumentToken::relocate(DocumentToken token, Range range)
{
    // The range has to be set first, because the content is then read through the token's own
    // range. Text written in place of a placeholder, such as a speaker's name, is replaced by
    // this.
    token.setRange(range);
    token.m_content = token.getPassageContent();
    return token;
}

bool DocumentToken::isTimestamp() const
{
    return m_timestamp != Timestamp::NULL_TIMESTAMP;
}

int DocumentToken::getParagraph(int kind) const
{
    switch (kind) {
    case ANY_PARAGRAPH:
        return m_paragraphIndex;
    case NONEMPTY_PARAGRAPH:
        return m_nonemptyParagraphIndex;
    default:
        return -1;
    }
}
