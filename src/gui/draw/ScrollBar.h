#pragma once

#include "gui/draw/CursorAwareness.h"
#include "gui/draw/wxDrawingSupport.h"
#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BaseSize.h"
#include "gui/theming/Themeable.h"
#include "utils/GlobalEventCatcher.h"

#include <wx/mousestate.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>
#include <map>
#include <vector>

class Scrollable;
class wxIdleEvent;
class wxMouseCaptureLostEvent;
class wxMouseEvent;
class wxSizeEvent;
class wxTimerEvent;

/// The program's own scroll bar: a narrow panel placed beside its content that paints a flat
/// track and a flat picker. It never moves the content itself: it keeps a position in pixels and
/// announces each change as a `wxEVT_SCROLLBAR` event (the bar's id, the bar as object), on
/// which the content scrolls. Beyond dragging the picker it centres the view on a track click,
/// autoscrolls while a selection or a drag and drop runs past the content's edge, and takes the
/// mouse wheel application-wide through the global event manager: the static registry of scroll
/// elements decides which single bar is responsible for a wheel event.
///
/// A bar without a scroll object is inert: it paints nothing and ignores the mouse. Main thread
/// only; the statics are used without locks.
class ScrollBar : public wxPanel,
                  public GlobalEventCatcher,
                  public PPISupport,
                  public wxDrawingSupport,
                  public CursorAwareness,
                  public Themeable {
public:
    /// Flags of `setScrollPosition`.
    static constexpr int SCROLL_PLAIN = 1;
    /// Centre the position in the view.
    static constexpr int SCROLL_CENTER = 2;
    /// Put the position at the end of the view.
    static constexpr int SCROLL_TO_END = 4;
    /// Do nothing when the position is already in the view.
    static constexpr int SCROLL_IF_OUTSIDE = 8;

    /// Timer ids (the bar owns both timers).
    static constexpr int AUTOSCROLL_TIMER_ID = 1;
    static constexpr int VISIBILITY_TIMER_ID = 2;
    /// The auto-hide delay of the picker and the autoscroll start delay, in milliseconds.
    static constexpr int VISIBILITY_DELAY_MS = 2000;
    static constexpr int AUTOSCROLL_DELAY_MS = 200;
    /// The picker is never shorter than this many device pixels.
    static constexpr int MIN_PICKER_LENGTH = 32;

    /// The pointer as the bar sees it: screen position, buttons and the Ctrl and Alt keys.
    using PointerState = std::function<wxMouseState()>;
    /// Replaces how the bar reads the pointer (tests drive autoscroll with it); an empty
    /// function restores the real pointer. Returns the reader it replaced.
    static PointerState setPointerState(PointerState reader);

    /// A vertical, always visible bar without content; inert until `setScrollObject`.
    ScrollBar(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
    /// Deregisters its global catchers and removes its content's registry entries (its own
    /// entries from `addAsScrollElement` are the owner's to remove).
    ~ScrollBar() override;
    ScrollBar(const ScrollBar&) = delete;
    ScrollBar& operator=(const ScrollBar&) = delete;

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusRecursively() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    // Wiring.
    /// Connects the content (not owned, not null) with the orientation: enters the content's
    /// window into the registry, makes it the autoscroll reference and starts catching the wheel
    /// and left presses. Ignored entirely when that window is already registered for the
    /// orientation.
    void setScrollObject(Scrollable* object, bool vertical);
    /// The content; null without one or once the content window is gone.
    Scrollable* getScrollable() const { return content(); }
    /// Enters or removes the bar itself as a scroll element, so the wheel over it works.
    void addAsScrollElement();
    void removeAsScrollElement();
    /// Windows floating over scrollable areas shield them from the wheel while registered.
    static void addIgnorable(wxWindow* window);
    static void removeIgnorable(wxWindow* window);
    /// The registry of one orientation, in order; null for entries that are no (live) window.
    static std::vector<wxWindow*> getScrollElements(bool vertical);

    // Position.
    /// The one way to scroll: clamps to [0, scroll - view], stores the target and sends the
    /// scroll event (queued unless synchronous). Nothing without a scroll object or when the
    /// clamped target equals the current position. `flags`: see the SCROLL_ constants.
    void setScrollPosition(int position, int flags);
    void addScrollPosition(int delta) { setScrollPosition(m_scrollPosition + delta, SCROLL_PLAIN); }
    void reset() { setScrollPosition(0, SCROLL_PLAIN); }
    int getScrollPosition() const { return m_scrollPosition; }
    /// Records a position the content reached by itself: no clamp, no event.
    void setCurScrollPos(int position);
    /// The same, the bar repainted with the next paint of the window instead of at once: an
    /// immediate paint under GTK 3 paints every pending area of the top-level window first.
    void setCurScrollPosLater(int position);
    /// Keeps the relative position when the content length changed.
    void refreshWithAutoscroll();
    /// Reads the content length along the orientation (0 without a scroll object).
    int getScrollLength();
    /// The position that the bar-local point `point` stands for (0 without a scroll object).
    int calcScrollPos(const wxPoint& point);
    /// Something to scroll: the view is shorter than the content. Needs a scroll object.
    bool isActive();

    // Look and size.
    void setWidth(const BaseSize<int>& barWidth, const BaseSize<int>& pickerWidth);
    void setWidth(int barWidth, int pickerWidth);
    BaseSize<int> getBarWidth() const;
    void setVerticalPadding(const BaseSize<int>& padding);
    void setVerticalPadding(int padding) { setVerticalPadding(BaseSize<int>(padding)); }
    void setVerticalPaddingTop(const BaseSize<int>& padding);
    void setVerticalPaddingTop(int padding) { setVerticalPaddingTop(BaseSize<int>(padding)); }
    void setVerticalPaddingBottom(const BaseSize<int>& padding);
    void setVerticalPaddingBottom(int padding) { setVerticalPaddingBottom(BaseSize<int>(padding)); }
    void setHorizontalPadding(const BaseSize<int>& padding);
    void setHorizontalPaddingLeft(const BaseSize<int>& padding);
    void setHorizontalPaddingRight(const BaseSize<int>& padding);
    void setAlignment(int alignment) { m_alignment = alignment; }
    void setLineHeight(int lineHeight) { m_lineHeight = lineHeight; }
    /// `wxNullColour` picks the colour from the background.
    void setPickerClr(const wxColour& colour) { m_pickerClr = colour; }
    void setReserveSpace(bool reserve) { m_reserveSpace = reserve; }
    bool isReserveSpace() const { return m_reserveSpace; }
    void setMillisToWait(long millis) { m_millisToWait = millis; }
    void setMoveWheelScrollingToIdle(bool toIdle) { m_moveWheelScrollingToIdle = toIdle; }
    void setUseSynchronousScrollEvents(bool synchronous)
    {
        m_synchronousScrollEvents = synchronous;
    }
    void setAutoScrollReference(wxWindow* reference) { m_autoScrollReference = reference; }
    void setAutoScrollMaxDistanceTop(const BaseSize<int>& distance);
    void setAutoScrollMaxDistanceBottom(const BaseSize<int>& distance);
    void setAlwaysVisible(bool alwaysVisible);
    void setAlwaysHide(bool alwaysHide);
    /// Whether the picker is currently shown (the auto-hide state).
    bool isVisible() const { return m_visible; }
    bool isVertical() const { return m_vertical; }
    /// Shows the picker and hides it again after the delay, unless it is always visible.
    void showAWhile();
    /// Shows the bar only while there is something to scroll, unless it reserves its space.
    void autoShowHide();
    wxColour determineBackgroundColor() const;

    /// Where the picker was last painted, and the track length the last geometry left after a
    /// picker enlarged to its minimum.
    wxRect getPickerRect() const { return m_pickerRect; }
    wxRect getTrackRect() const { return m_trackRect; }
    double getEffectiveTrackLength() const { return m_effectiveTrackLength; }
    const wxTimer& getAutoScrollTimer() const { return m_autoScrollTimer; }
    const wxTimer& getVisibilityTimer() const { return m_visibilityTimer; }

    // Autoscroll of a drag and drop over the content.
    void enableAutoScrollForDragging();
    void disableAutoScrollForDragging();

    // Wheel routing.
    /// The registered elements of this orientation that lie under `screenPos`, in registry
    /// order; only shown windows inside a shown `ScrollBarSupport` window count.
    std::vector<wxWindow*> getScrollElementsOnPos(const wxPoint& screenPos) const;
    /// Whether this bar takes the wheel at `screenPos`.
    bool isResponsibleOnPos(const wxPoint& screenPos) const;
    /// 0 when the bar handled the wheel event, 1 when it is not responsible.
    int onWheel(wxMouseEvent& event);
    void onGlobalMotion(wxMouseEvent& event);

    void draw() override;
    void updateSizes() override;
    bool handleEvent(wxEvent& event) override;
    virtual void onIdle(wxIdleEvent& event);
    void useApplyTheme(Theme theme) override;

private:
    /// View and scroll length along the orientation; stores the scroll length.
    void readLengths(int& view, int& scroll);
    /// Whether the bar has content longer than its view (reads the lengths).
    bool hasSomethingToScroll();
    /// Picker length and effective track length for the current lengths and track.
    void updatePickerGeometry(int view, int scroll, int& pickerLength);
    int trackLength() const;
    /// The position for a coordinate along the orientation, measured from the bar's origin.
    int positionFromCoordinate(int coordinate);
    Scrollable* content() const;
    /// The content as a window; null when it is none or gone.
    wxWindow* contentWindow() const;
    wxPoint pointerPosition() const;
    /// `handleEvent` once the pointer of a routed mouse event is in place.
    bool handleRoutedEvent(wxEvent& event);
    void stopGesture();

    void onSize(wxSizeEvent& event);
    void onClickStart(wxMouseEvent& event);
    void onClick(wxMouseEvent& event);
    void onMove(wxMouseEvent& event);
    void onMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void onTimer(wxTimerEvent& event);
    void onAutoScrollTick();

    int m_scrollPosition = 0;
    wxRect m_trackRect;
    double m_effectiveTrackLength = 0.0;
    long m_lastMotionTime = 0;
    long m_millisToWait = 0;
    bool m_moveWheelScrollingToIdle = false;
    int m_pendingWheelDelta = 0;
    bool m_wheelPending = false;
    Scrollable* m_scrollObject = nullptr;
    wxWeakRef<wxWindow> m_contentWindow;
    bool m_contentIsWindow = false;
    wxWeakRef<wxWindow> m_autoScrollReference;
    bool m_vertical = true;
    bool m_alwaysVisible = true;
    bool m_alwaysHide = false;
    bool m_visible = true;
    wxTimer m_visibilityTimer;
    int m_scrollLength = 0;
    /// The content length when the position was last set; `refreshWithAutoscroll` keeps the
    /// position relative to it.
    int m_positionLength = 0;
    wxRect m_pickerRect;
    int m_grabOffset = 0;
    bool m_pickerDragging = false;
    bool m_clickAutoScroll = false;
    wxPoint m_autoScrollStart = wxDefaultPosition;
    wxTimer m_autoScrollTimer;
    double m_autoScrollSpeed = 1.0;
    bool m_dragAutoScroll = false;
    bool m_synchronousScrollEvents = false;
    wxColour m_pickerClr = wxNullColour;
    int* m_paddingTop = nullptr;
    int* m_paddingBottom = nullptr;
    int* m_paddingLeft = nullptr;
    int* m_paddingRight = nullptr;
    int* m_autoScrollSideTolerance = nullptr;
    int* m_autoScrollMaxDistanceTop = nullptr;
    int* m_autoScrollMaxDistanceBottom = nullptr;
    int m_alignment = wxALIGN_CENTER;
    int m_lineHeight = 10;
    /// Wheel rotation not yet scrolled, in pixels times the wheel delta.
    int m_wheelRemainder = 0;
    int* m_barWidth = nullptr;
    int* m_pickerWidth = nullptr;
    bool m_reserveSpace = true;

    /// Scroll elements per orientation (true: vertical); entries are not owned and read as null
    /// once their window is gone.
    static std::map<bool, std::vector<wxWeakRef<wxWindow>>> s_scrollElements;
    static wxWeakRef<wxTrackable> s_lastEventObject;
    static wxWeakRef<ScrollBar> s_lastResponsibleScrollBar;
};
