#pragma once

#include "gui/scaling/BaseSize.h"

#include <wx/weakref.h>

#include <vector>

class Q7Button;

/// Keeps the image size of icon buttons in step with the tool bar's icon width. Buttons join
/// with `Q7Button::enableIconWidthSync`; the controller holds them weakly, so a destroyed button
/// simply drops out. The tool bar reports its width through `setIconWidth`. Main thread only.
class ToolBarButtonController {
public:
    /// The process-wide controller, built on first use.
    static ToolBarButtonController* getInstance();

    /// Keeps a weak reference to `button`; a button added twice is kept once. A width already
    /// reported is applied to it at once.
    void addButton(Q7Button* button);
    /// Gives every living button a square image of `width` base pixels, when it changed.
    void setIconWidth(int width);
    /// The last width reported; -1 before the first.
    int getIconWidth() const { return m_iconWidth; }
    /// The number of buttons that still exist.
    std::size_t getButtonCount();

private:
    ToolBarButtonController() = default;
    void dropDestroyed();

    std::vector<wxWeakRef<Q7Button>> m_buttons;
    int m_iconWidth = -1;
};
