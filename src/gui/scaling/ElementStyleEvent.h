#pragma once

#include "gui/scaling/ElementStyle.h"

#include <cstdint>

/// What caused an element-style change.
enum ElementStyleSource : std::int32_t {
    /// The horizontal breakpoint of the main window changed.
    BREAKPOINT = 0,
    /// The space-saving preference changed.
    PREFERENCE = 1,
};

/// The announcement of a new element style.
class ElementStyleEvent {
public:
    ElementStyleEvent(ElementStyle elementStyle, ElementStyleSource source)
        : m_elementStyle(elementStyle), m_source(source)
    {
    }

    ElementStyle getElementStyle() const { return m_elementStyle; }
    ElementStyleSource getSource() const { return m_source; }

private:
    ElementStyle m_elementStyle;
    ElementStyleSource m_source;
};
