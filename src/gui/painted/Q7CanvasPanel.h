#pragma once

#include "gui/painted/LayoutResult.h"
#include "gui/painted/Q7CanvasActionObserveable.h"

#include <wx/panel.h>

class Q7Canvas;
class ScrollBar;
class wxCommandEvent;
class wxSizeEvent;

/// A painted canvas with the own overlay scroll bars right of it and below it: the bars scroll
/// the canvas, a re-layout shows or hides them as the content needs, and after a re-layout the
/// panel scrolls to the position the canvas recommends, so that the row at the top of the view
/// stays in place. The parts are child windows. Main thread only.
class Q7CanvasPanel : public wxPanel {
public:
    static constexpr int CANVAS_ID = 127;
    static constexpr int HSCROLLBAR_ID = 128;
    static constexpr int VSCROLLBAR_ID = 129;

    Q7CanvasPanel(wxWindow* parent, int id);

    Q7Canvas* getCanvas() const { return m_canvas; }
    ScrollBar* getHScrollBar() const { return m_hScrollBar; }
    ScrollBar* getVScrollBar() const { return m_vScrollBar; }

    /// The canvas's notifying Force layout.
    LayoutResult layout();
    /// The canvas's Force re-layout.
    void reLayout();
    /// Through the bars, limited to their range; the canvas follows their scroll events.
    void hscroll(int x);
    void vscroll(int y);
    void scroll(const wxPoint& position);
    const wxPoint& getScrollPos() const;
    void setPickerClr(const wxColour& colour);

private:
    void createComponents();
    void layoutComponents();
    void connectComponents();
    void onSize(wxSizeEvent& event);
    void onHScrollEvent(wxCommandEvent& event);
    void onVScrollEvent(wxCommandEvent& event);
    SlotResult onCanvasReLayouted(Q7CanvasActionSlotData data);
    SlotResult onScrollingRecommended(Q7CanvasActionSlotData data);
    void autoShowHideScrollBars();

    Q7Canvas* m_canvas = nullptr;
    ScrollBar* m_hScrollBar = nullptr;
    ScrollBar* m_vScrollBar = nullptr;
};
