#pragma once

#include "data/DocumentChangeEvent.h"

#include <cstddef>

class Document;
class Passage;

/// Every stored passage of `document` that started at `from` or later moved by `distance`,
/// keeping its length: the passages behind an edit of the text. Observers get this one event
/// instead of an update per passage; the moved passages now start at `from + distance` or later.
struct PassageShift {
    Document* document;
    int from;
    int distance;
    /// How many passages moved.
    std::size_t count;
};

/// A change of a stored passage as the passage registry's observers receive it. Does not own the
/// passage: the pointer is valid only during the notification.
class PassageEvent {
public:
    /// What changed; bit values.
    enum class Property : int {
        RANGE = 1,
        CODE = 4,
        MEMOS = 8,
    };

    PassageEvent(Passage* passage, EditMode mode, Property property)
        : m_passage(passage), m_mode(mode), m_property(property)
    {
    }

    Passage* getPassage() const { return m_passage; }
    EditMode getMode() const { return m_mode; }
    Property getProperty() const { return m_property; }

private:
    Passage* m_passage;
    EditMode m_mode;
    Property m_property;
};
