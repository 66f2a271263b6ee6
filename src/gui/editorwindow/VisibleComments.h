#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

/// The comment markers in an editor's margin. For now it keeps its settings and marks nothing.
class VisibleComments {
public:
    void setSize(int size) { m_size = size; }
    int getSize() const { return m_size; }
    void setScale(double scale) { m_scale = scale; }
    double getScale() const { return m_scale; }
    void setBackgroundColour(const wxColour& colour) { m_background = colour; }
    const wxColour& getBackgroundColour() const { return m_background; }
    void setMousePos(const wxPoint& point) { m_mouse = point; }

private:
    int m_size = 0;
    double m_scale = 4.0;
    wxColour m_background;
    wxPoint m_mouse{-1, -1};
};
