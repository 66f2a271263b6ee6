#pragma once

#include "data/DocumentChangeEvent.h"

class Passage;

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
