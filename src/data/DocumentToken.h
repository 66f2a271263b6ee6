#pragma once

#include "data/DocRange.h"
#include "utils/timestamp/Timestamp.h"

#include <list>
#include <memory>
#include <string>

class Code;
class Comment;
class Person;

/// Which paragraphs `DocumentToken::getParagraph` counts: all, or only the non-empty ones.
enum ParagraphKind : int {
    ANY_PARAGRAPH = 0,
    NONEMPTY_PARAGRAPH = 1,
};

/// A run of a document's content inside which every text property is constant, with the text to
/// write for it (not always the document's characters: a timestamp placeholder carries the time,
/// a speaker mark the speaker's name) and the properties over it. Made by `DocumentTokenizer`; a
/// plain value that shares the codes, comment and person it names.
class DocumentToken : public DocRange {
public:
    /// Computes both paragraph indexes from the range's start.
    DocumentToken(const DocRange& docRange, std::wstring content,
                  std::list<std::shared_ptr<Code>> codes, std::shared_ptr<Comment> comment,
                  int stylings, Timestamp timestamp, const std::shared_ptr<Person>& person,
                  bool paraStart, bool newline);
    DocumentToken(const DocumentToken& other) = default;
    DocumentToken(DocumentToken&& other) = default;
    DocumentToken& operator=(const DocumentToken& other) = default;
    DocumentToken& operator=(DocumentToken&& other) = default;
    ~DocumentToken() override = default;

    /// A copy over `range` whose content is the document's text of that range; every other
    /// field, the paragraph indexes included, is the token's.
    static DocumentToken relocate(DocumentToken token, Range range);

    DocumentToken* clone() const override { return new DocumentToken(*this); }

    std::wstring getContent() const { return m_content; }
    std::list<std::shared_ptr<Code>> getCodes() const { return m_codes; }
    std::shared_ptr<Comment> getComment() const { return m_comment; }
    int getStylings() const { return m_stylings; }
    Timestamp getTimestamp() const { return m_timestamp; }
    std::shared_ptr<Person> getPerson() const { return m_person; }

    /// The first token of a non-empty paragraph.
    bool isParaStart() const { return m_paraStart; }
    /// A line break character (its content is empty).
    bool isNewline() const { return m_newline; }
    bool isTimestamp() const;
    bool isPerson() const { return m_person != nullptr; }
    bool hasComment() const { return m_comment != nullptr; }
    bool hasCodings() const { return !m_codes.empty(); }
    bool isBold() const { return (m_stylings & 1) != 0; }
    bool isItalic() const { return (m_stylings & 2) != 0; }
    bool isUnderline() const { return (m_stylings & 4) != 0; }
    bool isStrikethrough() const { return (m_stylings & 8) != 0; }
    bool isEmphased() const { return (m_stylings & 16) != 0; }

    /// The paragraph index of the token's start for `ANY_PARAGRAPH`, the non-empty paragraph
    /// index for `NONEMPTY_PARAGRAPH`, -1 for any other value.
    int getParagraph(int kind) const;

private:
    friend class DocumentTokenizer;
    /// With the paragraph indexes given, for a tokenizer that counts them once per document.
    DocumentToken(const DocRange& docRange, std::wstring content,
                  std::list<std::shared_ptr<Code>> codes, std::shared_ptr<Comment> comment,
                  int stylings, Timestamp timestamp, const std::shared_ptr<Person>& person,
                  bool paraStart, bool newline, int paragraphIndex, int nonemptyParagraphIndex);

    std::wstring m_content;
    std::list<std::shared_ptr<Code>> m_codes;
    std::shared_ptr<Comment> m_comment;
    int m_stylings = 0;
    int m_paragraphIndex = -1;
    int m_nonemptyParagraphIndex = -1;
    Timestamp m_timestamp;
    std::shared_ptr<Person> m_person;
    bool m_paraStart = false;
    bool m_newline = false;
};
