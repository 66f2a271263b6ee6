/*
 * Orders text events, the pointer overload deferring to the member one.
 */
#include "data/TextEvent.h"

bool TextEvent::operator<(const TextEvent& other) const
{
    if (m_position != other.m_position) {
        return m_position < other.m_position;
    }
    // At equal positions, CLOSE (4) sorts before OPEN (5).
    return m_action < other.m_action;
}

bool operator<(const std::shared_ptr<TextEvent>& a, const std::shared_ptr<TextEvent>& b)
{
    return *a < *b;
}
