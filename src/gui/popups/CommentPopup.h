#pragma once

#include "gui/dialogs/Q7PopupWindow.h"

#include <functional>
#include <utility>

class Q7Button;
class Q7OptionCanvas;
class ScrollBar;
class wxCommandEvent;

/// The list that drops down from the comment selector: a popup bound to the selector's trigger
/// button (a press opens it at the button, a second press closes it) holding a painted option
/// list with its own vertical scroll bar, shown only when more than 10 entries (15 in the
/// extra-small element style) are listed. The popup is only the frame: the selector fills the
/// canvas, listens to its clicks and keeps the scroll position. It also closes when a splitter
/// is dragged, besides the popup rules. Main thread only.
class CommentPopup : public Q7PopupWindow {
public:
    CommentPopup(wxTopLevelWindow* parent, Q7Button* trigger);
    ~CommentPopup() override;

    Q7OptionCanvas* getCanvas() const { return m_canvas; }
    ScrollBar* getScrollBar() const { return m_scrollBar; }
    /// Empties the canvas.
    void clear();
    /// Lays the canvas out for the popup's width, then fits the popup without moving it.
    void relayout() override;
    /// Called before each opening, ahead of the layout: the selector fills a long list only
    /// when it is about to show.
    void setBeforeOpenFiller(std::function<void()> fill) { m_fill = std::move(fill); }

protected:
    void beforeOpen() override;

private:
    void onVScrollEvent(wxCommandEvent& event);

    Q7OptionCanvas* m_canvas;
    ScrollBar* m_scrollBar;
    std::function<void()> m_fill;
};
