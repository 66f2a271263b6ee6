#pragma once

#include "data/StyleList.h"
#include "utils/timestamp/Timestamp.h"

#include <memory>

class Code;
class Comment;
class Person;

/// What a text event marks; one value per event class.
enum class TextEventType : int {
    CODING = 1,
    COMMENT = 2,
    NEWLINE = 3,
    PARAGRAPH = 4,
    SEPARATOR = 5,
    STYLE = 6,
    TIMESTAMP = 7,
    PERSON = 8,
};

/// What happens at a text event's position. The values give the order of events at one
/// position: a marked character that ends is switched off before one that starts, and a property
/// that ends is closed before one that opens.
enum class TextEventAction : int {
    CHAR_END = 1,
    CHAR_START = 2,
    PARA_START = 3,
    CLOSE = 4,
    OPEN = 5,
};

/// A position of a document's content where a property of the text changes. Immutable; held
/// through shared pointers by the document tokenizer, which sorts them with `operator<` (stably,
/// so events that compare equivalent keep their order of creation).
class TextEvent {
public:
    TextEvent(TextEventType type, int position, TextEventAction action)
        : m_eventType(type), m_position(position), m_action(action)
    {
    }
    virtual ~TextEvent() = default;

    TextEventType getEventType() const { return m_eventType; }
    int getPosition() const { return m_position; }
    TextEventAction getAction() const { return m_action; }

    /// By position, then by action; nothing else is compared.
    bool operator<(const TextEvent& other) const;

private:
    TextEventType m_eventType;
    int m_position;
    TextEventAction m_action;
};

/// The order of the pointed-to events; both must be non-null.
bool operator<(const std::shared_ptr<TextEvent>& a, const std::shared_ptr<TextEvent>& b);

/// A coding opens or closes; carries the coding's code.
class CodingEvent : public TextEvent {
public:
    CodingEvent(int position, TextEventAction action, std::shared_ptr<Code> code)
        : TextEvent(TextEventType::CODING, position, action), m_code(std::move(code))
    {
    }
    const std::shared_ptr<Code>& getCode() const { return m_code; }

private:
    std::shared_ptr<Code> m_code;
};

/// A comment opens or closes.
class CommentEvent : public TextEvent {
public:
    CommentEvent(int position, TextEventAction action, std::shared_ptr<Comment> comment)
        : TextEvent(TextEventType::COMMENT, position, action), m_comment(std::move(comment))
    {
    }
    const std::shared_ptr<Comment>& getComment() const { return m_comment; }

private:
    std::shared_ptr<Comment> m_comment;
};

/// A line break character starts (`CHAR_START`) or has ended (`CHAR_END`, one position later).
class NewlineEvent : public TextEvent {
public:
    NewlineEvent(int position, TextEventAction action)
        : TextEvent(TextEventType::NEWLINE, position, action)
    {
    }
};

/// A non-empty paragraph begins.
class ParagraphEvent : public TextEvent {
public:
    explicit ParagraphEvent(int position)
        : TextEvent(TextEventType::PARAGRAPH, position, TextEventAction::PARA_START)
    {
    }
};

/// A paragraph separator character starts or has ended.
class SeparatorEvent : public TextEvent {
public:
    SeparatorEvent(int position, TextEventAction action)
        : TextEvent(TextEventType::SEPARATOR, position, action)
    {
    }
};

/// A styling of one style bit opens or closes.
class StyleEvent : public TextEvent {
public:
    StyleEvent(int position, TextEventAction action, Style style)
        : TextEvent(TextEventType::STYLE, position, action), m_style(style)
    {
    }
    Style getStyle() const { return m_style; }

private:
    Style m_style;
};

/// A timestamp placeholder opens with its timestamp, or closes one position later with
/// `Timestamp::NULL_TIMESTAMP`.
class TimestampEvent : public TextEvent {
public:
    TimestampEvent(int position, TextEventAction action, Timestamp timestamp)
        : TextEvent(TextEventType::TIMESTAMP, position, action), m_timestamp(std::move(timestamp))
    {
    }
    const Timestamp& getTimestamp() const { return m_timestamp; }

private:
    Timestamp m_timestamp;
};

/// A speaker mark opens with its person, or closes one position later with none.
class PersonEvent : public TextEvent {
public:
    PersonEvent(int position, TextEventAction action, const std::shared_ptr<Person>& person)
        : TextEvent(TextEventType::PERSON, position, action), m_person(person)
    {
    }
    const std::shared_ptr<Person>& getPerson() const { return m_person; }

private:
    std::shared_ptr<Person> m_person;
};
