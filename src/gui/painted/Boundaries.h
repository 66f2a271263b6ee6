#pragma once

#include <wx/gdicmn.h>

/// A rectangle of the painted layout. A width or height of -1 means unlimited, an x or y of -1
/// unset. In a layout call the outer boundaries say where an item goes and how much room it may
/// take; the inner ones the least size it must take.
class Boundaries : public wxRect {
public:
    /// (0, 0, -1, -1): at the origin, unlimited.
    static const Boundaries NULL_BOUNDARIES;

    Boundaries() : wxRect(0, 0, -1, -1) {}
    Boundaries(const wxRect& rect) : wxRect(rect) {}
    Boundaries(const wxPoint& position, const wxSize& size) : wxRect(position, size) {}
    Boundaries(int x, int y, int width, int height) : wxRect(x, y, width, height) {}

    bool isWidthLimited() const { return width != -1; }
    bool isHeightLimited() const { return height != -1; }
    /// None of x, y, width and height is -1.
    bool IsFullySpecified() const { return x != -1 && y != -1 && width != -1 && height != -1; }
    /// x and y are set and the size is positive.
    bool hasDimension() const { return x != -1 && y != -1 && width > 0 && height > 0; }

    /// Moves the position; a limited width (height) shrinks by the same amount.
    void moveXY(int dx, int dy)
    {
        moveX(dx);
        moveY(dy);
    }
    void moveX(int dx)
    {
        x += dx;
        if (width != -1) {
            width -= dx;
        }
    }
    void moveY(int dy)
    {
        y += dy;
        if (height != -1) {
            height -= dy;
        }
    }
    void originate() { x = y = 0; }
    bool isOriginAligned() const { return x == 0 && y == 0; }
    /// Without a check for -1.
    void increaseWidth(int d) { width += d; }
    void increaseHeight(int d) { height += d; }
};
