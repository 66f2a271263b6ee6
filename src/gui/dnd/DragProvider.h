#pragma once

#include "gui/dialogs/Q7DialogBase.h"

#include <wx/frame.h>

#include <memory>

class LayoutSupport;
class Q7Canvas;

/// The drag image: a borderless frame floating over the main window that shows one painted
/// element (a prototype of the dragged row) next to the pointer. It owns the element it shows
/// and frees it when the next one replaces it or when it stops showing it. Its top-left corner
/// stays `POINTER_OFFSET` right of and below the pointer, so that it never lies under the
/// pointer, where the platform would take it as the window of the drop. It opens without taking
/// the focus from the window the drag started in. Main thread only.
class DragProvider : public wxFrame, public Q7DialogBase {
public:
    /// Right of and below the pointer.
    static constexpr int POINTER_OFFSET = 5;
    /// The opacity where the platform can make the frame transparent (out of 255).
    static constexpr unsigned char ALPHA = 150;

    /// A hidden frame, child of the main window (id 100) when there is one; transparent where
    /// the platform allows it.
    static DragProvider* create();

    /// Takes ownership of `element` and lays it out alone; the previous element is freed.
    void setDragElement(LayoutSupport* element);
    LayoutSupport* getDragElement() const { return m_element.get(); }
    /// Sizes the frame to the element and shows it at the pointer; false without an element.
    bool start();
    /// Moves the frame with the pointer.
    void update();
    /// Hides the frame and frees the element.
    void stop();

    Q7Canvas* getCanvas() const { return m_canvas; }
    /// Where the frame's top-left corner goes for the pointer at `pointer` (screen).
    static wxPoint positionFor(const wxPoint& pointer);

private:
    explicit DragProvider(wxWindow* parent);

    void clearElement();

    Q7Canvas* m_canvas = nullptr;
    std::unique_ptr<LayoutSupport> m_element;
};
