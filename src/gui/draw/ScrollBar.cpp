/*
 * Presses and drags on the bar, the wheel and the autoscroll timer end in `setScrollPosition`,
 * which limits the target, stores it and sends a `wxEVT_SCROLLBAR` event; a listener then moves
 * the content. Lengths are read from the content when they are needed, so painting and coordinate
 * conversion follow its present size. Mouse events from elsewhere arrive through `handleEvent`,
 * registered with `GlobalEventManager`, and the static element lists decide which bar answers
 * them. `setScrollObject` has to come first, since a bar without content neither draws nor
 * scrolls.
 */
#include "gui/draw/ScrollBar.h"

#include "gui/draw/CursorManager.h"
#include "gui/draw/ScrollBarSupport.h"
#include "gui/draw/Scrollable.h"
#include "gui/draw/WindowGeometry.h"
#include "gui/pgf/painted/theming/ScrollBarStyles.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "utils/GlobalEventManager.h"

#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cmath>
#include <optional>

// One list per orientation (`true` is vertical), holding contents, bars and ignorable windows. The
// weak references turn null when a window is destroyed, so readers have to expect null entries.
std::map<bool, std::vector<wxWeakRef<wxWindow>>> ScrollBar::s_scrollElements;
// These two belong together: the object that sent the last handled wheel event and the bar that
// took it. `onWheel` uses them to keep a run of wheel events with one bar.
wxWeakRef<wxTrackable> ScrollBar::s_lastEventObject;
wxWeakRef<ScrollBar> ScrollBar::s_lastResponsibleScrollBar;

namespace {

/// The pointer as the mouse event being routed to the bars saw it, while one is: its position
/// on the screen and its buttons and keys (which the display server reports with each event, keys
/// pressed before the pointer entered a window included). Asking the server instead costs each
/// bar three round trips per event.
const wxMouseState* routedPointer = nullptr;

/// Puts the pointer of a routed mouse event in place for the time of one bar's handling.
class RoutedPointer {
public:
    explicit RoutedPointer(const wxMouseEvent& event)
    {
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        // An event without a window cannot be converted to screen coordinates, and a pointer
        // already in place belongs to an outer routing. Both cases leave this object inactive, so
        // its destructor does not clear what it did not set.
        if (window == nullptr || routedPointer != nullptr) {
            return;
        }
        // Copies buttons and keys along with the position; the position is relative to the window
        // that got the event and is therefore replaced by the screen point.
        m_state = event;
        m_state.SetPosition(WindowGeometry::clientToScreen(window, event.GetPosition()));
        routedPointer = &m_state;
        m_active = true;
    }
    ~RoutedPointer()
    {
        if (m_active) {
            routedPointer = nullptr;
        }
    }
    RoutedPointer(const RoutedPointer&) = delete;
    RoutedPointer& operator=(const RoutedPointer&) = delete;

private:
    wxMouseState m_state;
    bool m_active = false;
};

wxMouseState realPointerState()
{
    if (routedPointer != nullptr) {
        return *routedPointer;
    }
    wxMouseState state = wxGetMouseState();
    // The toolkit's own key state also knows keys pressed before the pointer entered a window.
    state.SetControlDown(state.ControlDown() || wxGetKeyState(WXK_CONTROL));
    state.SetAltDown(state.AltDown() || wxGetKeyState(WXK_ALT));
    return state;
}

/// The window under a screen point; every bar asks it for the point of the same event, so the
/// answer of the last question stands while the event and the point are the same.
wxWindow* windowAtPoint(const wxPoint& point, const wxEvent* event)
{
    struct Memo {
        const wxEvent* event = nullptr;
        wxEventType type = wxEVT_NULL;
        long timestamp = 0;
        wxPoint point;
        wxWeakRef<wxWindow> window;
        bool valid = false;
    };
    static Memo memo;
    // The address alone does not identify an event, as a later one can sit at the same place;
    // type, timestamp and point have to match as well. Without an event the window is looked up
    // afresh.
    const bool same = event != nullptr && memo.valid && memo.event == event &&
                      memo.type == event->GetEventType() &&
                      memo.timestamp == event->GetTimestamp() && memo.point == point;
    if (same) {
        return memo.window.get();
    }
    wxWindow* found = WindowGeometry::findWindowAtPoint(point);
    if (event != nullptr) {
        memo = Memo{event, event->GetEventType(), event->GetTimestamp(), point, found, true};
    }
    return found;
}

/// The event being routed to the bars, for `windowAtPoint`; null outside the routing.
const wxEvent* routedEvent = nullptr;

ScrollBar::PointerState& pointerStateReader()
{
    // A local static is set up at the first call, whatever the order in which the program's other
    // static objects are initialised.
    static ScrollBar::PointerState reader = realPointerState;
    return reader;
}

wxMouseState readPointer()
{
    return pointerStateReader()();
}

/// The first window among `window` and its ancestors that is a `ScrollBarSupport`.
wxWindow* scrollBarSupportOf(wxWindow* window)
{
    for (; window != nullptr; window = window->GetParent()) {
        if (dynamic_cast<ScrollBarSupport*>(window) != nullptr) {
            return window;
        }
    }
    return nullptr;
}

/// Removes the window's entries, and with them the entries whose window is gone or was none.
void removeAll(std::vector<wxWeakRef<wxWindow>>& list, const wxWindow* window)
{
    std::erase_if(list, [window](const wxWeakRef<wxWindow>& entry) {
        return entry.get() == nullptr || entry == window;
    });
}

}  // namespace

ScrollBar::PointerState ScrollBar::setPointerState(PointerState reader)
{
    PointerState previous = pointerStateReader();
    // An empty reader brings back the real pointer; the returned one lets the caller restore what
    // was in place.
    pointerStateReader() = reader ? std::move(reader) : PointerState(realPointerState);
    return previous;
}

ScrollBar::ScrollBar(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      PPISupport(wxWeakRef<wxWindow>(this), new ScrollBarStyles(THEME_NONE)),
      wxDrawingSupport(this), CursorAwareness(this), m_visibilityTimer(this, VISIBILITY_TIMER_ID),
      m_pickerRect(NULL_RECT), m_autoScrollTimer(this, AUTOSCROLL_TIMER_ID)
{
    m_paddingTop = addScalableSize(ZERO_BASE);
    m_paddingBottom = addScalableSize(ZERO_BASE);
    m_paddingLeft = addScalableSize(ZERO_BASE);
    m_paddingRight = addScalableSize(ZERO_BASE);
    // How far the pointer may stray sideways from the reference before autoscrolling pauses; the
    // two distances below limit how far past the ends it may go.
    m_autoScrollSideTolerance = addScalableSize(BaseSize<int>(50));
    m_autoScrollMaxDistanceTop = addScalableSize(BaseSize<int>(10000));
    m_autoScrollMaxDistanceBottom = addScalableSize(BaseSize<int>(10000));
    m_barWidth = addScalableSize(SCROLLBAR_DEFAULT_WIDTH);
    m_pickerWidth = addScalableSize(SCROLLBAR_DEFAULT_PICKER_WIDTH);

    // The paint draws all of the bar: no erase event, whose fresh device context would ask the
    // theme for the window's default font and colours at every paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_SIZE, &ScrollBar::onSize, this);
    Bind(wxEVT_LEFT_DOWN, &ScrollBar::onClickStart, this);
    // GTK reports the second press of a double click only as a double click.
    Bind(wxEVT_LEFT_DCLICK, &ScrollBar::onClickStart, this);
    Bind(wxEVT_LEFT_UP, &ScrollBar::onClick, this);
    Bind(wxEVT_MOTION, &ScrollBar::onMove, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &ScrollBar::onMouseCaptureLost, this);
    Bind(wxEVT_TIMER, &ScrollBar::onTimer, this, AUTOSCROLL_TIMER_ID);
    Bind(wxEVT_TIMER, &ScrollBar::onTimer, this, VISIBILITY_TIMER_ID);
    Bind(wxEVT_IDLE, &ScrollBar::onIdle, this);
    // The program sends idle events only to the windows that ask for them.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);

    updatePPI();
}

ScrollBar::~ScrollBar()
{
    // A destroyed bar must get no more routed events or timer ticks. Only the content's entry is
    // removed here; one made by `addAsScrollElement` goes with `removeAsScrollElement`, or else
    // turns null with the bar.
    GlobalEventManager::deregisterCatcher(this);
    m_autoScrollTimer.Stop();
    m_visibilityTimer.Stop();
    if (m_contentIsWindow) {
        removeAll(s_scrollElements[m_vertical], m_contentWindow.get());
    }
}

// Wiring -----------------------------------------------------------------------------------------

wxWindow* ScrollBar::contentWindow() const
{
    return m_contentWindow.get();
}

// Content that is no window is held by a plain pointer and not watched, so it has to stay alive as
// long as the bar can use it.
Scrollable* ScrollBar::content() const
{
    // Content that is a window and is gone no longer counts.
    return m_contentIsWindow && m_contentWindow.get() == nullptr ? nullptr : m_scrollObject;
}

void ScrollBar::setScrollObject(Scrollable* object, bool vertical)
{
    // Null does not detach anything; the present content stays.
    if (object == nullptr) {
        return;
    }
    wxWindow* window = dynamic_cast<wxWindow*>(object);
    auto& list = s_scrollElements[vertical];
    // Only a window can be registered twice; content that is no window never blocks another.
    if (window != nullptr && std::find(list.begin(), list.end(), window) != list.end()) {
        // The call then has no effect at all: this bar gets neither the content nor the catchers
        // below.
        return;
    }
    list.emplace_back(window);
    m_scrollObject = object;
    m_contentWindow = window;
    m_contentIsWindow = window != nullptr;
    if (window != nullptr) {
        m_autoScrollReference = window;
    }
    if (m_vertical != vertical) {
        m_vertical = vertical;
        updatePPI();
    }
    GlobalEventManager::registerCatcher(this, wxEVT_MOUSEWHEEL, false);
    GlobalEventManager::registerCatcher(this, wxEVT_LEFT_DOWN, false);
    // GTK reports the second press of a double click only as a double click.
    GlobalEventManager::registerCatcher(this, wxEVT_LEFT_DCLICK, false);
}

void ScrollBar::addAsScrollElement()
{
    // Lets the bar's own area count as an element, so that the wheel can work over the bar as well
    // as over the content.
    s_scrollElements[m_vertical].emplace_back(this);
}

void ScrollBar::removeAsScrollElement()
{
    removeAll(s_scrollElements[m_vertical], this);
}

// The window joins both lists as an element of its own. Where it is the only element under the
// pointer, a bar that does not own it declines; where it overlaps a content, the nearest
// `ScrollBarSupport` decides in `isResponsibleOnPos`.
void ScrollBar::addIgnorable(wxWindow* window)
{
    s_scrollElements[true].emplace_back(window);
    s_scrollElements[false].emplace_back(window);
}

void ScrollBar::removeIgnorable(wxWindow* window)
{
    removeAll(s_scrollElements[true], window);
    removeAll(s_scrollElements[false], window);
}

std::vector<wxWindow*> ScrollBar::getScrollElements(bool vertical)
{
    // Entries without a living window are passed on, so the result can hold null pointers.
    std::vector<wxWindow*> windows;
    for (const auto& entry : s_scrollElements[vertical]) {
        windows.push_back(entry.get());
    }
    return windows;
}

// Position ---------------------------------------------------------------------------------------

void ScrollBar::readLengths(int& view, int& scroll)
{
    // Callers check `content()` first, as it is dereferenced here. The content length is also
    // stored in the bar, because `positionFromCoordinate` reads it afterwards.
    const wxSize viewSize = content()->getScrollViewSize();
    const wxSize scrollSize = content()->getScrollSize();
    view = m_vertical ? viewSize.GetHeight() : viewSize.GetWidth();
    scroll = m_vertical ? scrollSize.GetHeight() : scrollSize.GetWidth();
    m_scrollLength = scroll;
}

bool ScrollBar::hasSomethingToScroll()
{
    if (content() == nullptr) {
        return false;
    }
    int view = 0;
    int scroll = 0;
    readLengths(view, scroll);
    return view < scroll;
}

void ScrollBar::setScrollPosition(int position, int flags)
{
    if (content() == nullptr) {
        return;
    }
    int view = 0;
    int scroll = 0;
    readLengths(view, scroll);
    // Both ends count as inside: at position 300 with a view of 200, targets from 300 to 500 bring
    // no movement.
    if ((flags & SCROLL_IF_OUTSIDE) != 0 && m_scrollPosition <= position &&
        position <= m_scrollPosition + view) {
        return;
    }
    int target = position;
    // With a view of 200 and a content of 1000, position 500 becomes 400 when centred and 300 when
    // scrolled to the end; a plain 950 is cut to 800 below.
    if ((flags & SCROLL_CENTER) != 0) {
        target = position - view / 2;
    } else if ((flags & SCROLL_TO_END) != 0) {
        target = position - view;
    }
    if (target + view > scroll) {
        target = scroll - view;
    }
    // Content shorter than the view makes the target negative; the position is then 0.
    target = std::max(target, 0);
    // An unchanged target sends no event, so a position can be set repeatedly without waking the
    // listener.
    if (target == m_scrollPosition || target > scroll) {
        return;
    }
    if (!m_alwaysVisible) {
        m_visible = true;
        m_visibilityTimer.StartOnce(VISIBILITY_DELAY_MS);
        Refresh();
    }
    // No Update() here: under GTK 3 it paints every pending area of the top-level window, so the
    // scrolled content would first be painted at its old position, a whole paint wasted per
    // scroll. The bar repaints with the content in the same paint.
    Refresh();

    wxScrollEvent event(wxEVT_SCROLLBAR, GetId(), target, 0);
    event.SetEventObject(this);
    // Position and length are stored before the event goes out, so a listener run inside
    // `ProcessEvent` already reads the new values.
    m_scrollPosition = target;
    m_positionLength = scroll;
    if (m_synchronousScrollEvents) {
        GetEventHandler()->ProcessEvent(event);
    } else {
        // A pending event is delivered later by the event loop, so in this mode the content has
        // not moved yet when the method returns.
        GetEventHandler()->AddPendingEvent(event);
    }
}

void ScrollBar::setCurScrollPos(int position)
{
    setCurScrollPosLater(position);
    // Paints at once, whereas `setCurScrollPosLater` alone leaves it to the next regular paint.
    Update();
}

// Meant for a position the content has already reached: nothing is limited and no event is sent,
// so the listener is not told to scroll again. The caller has to pass a position in range.
void ScrollBar::setCurScrollPosLater(int position)
{
    m_scrollPosition = position;
    m_positionLength = getScrollLength();
    showAWhile();
    Refresh();
}

void ScrollBar::refreshWithAutoscroll()
{
    if (content() == nullptr) {
        return;
    }
    // Compared with the length the position was set for: a paint or resize in between reads
    // the new length too, which must not hide the change.
    const int oldLength = m_positionLength;
    const int oldPosition = m_scrollPosition;
    const int newLength = getScrollLength();
    if (newLength == oldLength) {
        return;
    }
    // Stored here as well because `setScrollPosition` returns early when the position stays the
    // same, and the next call would then compare with the outdated length.
    m_positionLength = newLength;
    // Keeps the relative place: 250 of 1000 becomes 500 of 2000. Position 0 or an old length of 0
    // gives the ratio 0 and so the top.
    const double ratio = oldPosition > 0 && oldLength > 0
                             ? static_cast<double>(oldPosition) / static_cast<double>(oldLength)
                             : 0.0;
    setScrollPosition(static_cast<int>(newLength * ratio), SCROLL_PLAIN);
}

int ScrollBar::getScrollLength()
{
    if (content() == nullptr) {
        return 0;
    }
    const wxSize size = content()->getScrollSize();
    m_scrollLength = m_vertical ? size.GetHeight() : size.GetWidth();
    return m_scrollLength;
}

int ScrollBar::trackLength() const
{
    return m_vertical ? m_trackRect.GetHeight() : m_trackRect.GetWidth();
}

void ScrollBar::updatePickerGeometry(int view, int scroll, int& pickerLength)
{
    const int track = trackLength();
    const int proportional =
        scroll > 0
            ? static_cast<int>(static_cast<double>(view) / static_cast<double>(scroll) * track)
            : track;
    // When the minimum takes over, the track length used for conversion loses the pixels added to
    // the picker: a proportional length of 20 on a track of 400 would, with a minimum of 30, leave
    // 390.
    if (proportional >= MIN_PICKER_LENGTH) {
        pickerLength = proportional;
        m_effectiveTrackLength = track;
    } else {
        pickerLength = MIN_PICKER_LENGTH;
        m_effectiveTrackLength = track - (MIN_PICKER_LENGTH - proportional);
    }
}

int ScrollBar::positionFromCoordinate(int coordinate)
{
    if (content() == nullptr) {
        return 0;
    }
    int view = 0;
    int scroll = 0;
    readLengths(view, scroll);
    // The geometry of the current lengths, as the next paint draws it; a click before the first
    // paint must not divide by a length never computed.
    int pickerLength = 0;
    updatePickerGeometry(view, scroll, pickerLength);
    // An empty track, as before the first size event, leaves no positive length to divide by.
    if (m_effectiveTrackLength <= 0.0) {
        return 0;
    }
    const double track = trackLength();
    // Maps a point on the track to the content place it stands for: 2000 pixels over an effective
    // track of 400 are 5 per pixel, so coordinate 100 gives 500. The result is not limited; the
    // mouse handlers pass it on with `SCROLL_CENTER`, which makes it the middle of the view and
    // limits it.
    return static_cast<int>(m_scrollLength / m_effectiveTrackLength *
                            (coordinate - (track - m_effectiveTrackLength) / 2.0));
}

int ScrollBar::calcScrollPos(const wxPoint& point)
{
    return positionFromCoordinate(m_vertical ? point.y : point.x);
}

bool ScrollBar::isActive()
{
    return hasSomethingToScroll();
}

// Look and size ----------------------------------------------------------------------------------

void ScrollBar::setWidth(const BaseSize<int>& barWidth, const BaseSize<int>& pickerWidth)
{
    updateScalableSize(m_barWidth, barWidth);
    updateScalableSize(m_pickerWidth, pickerWidth);
    // Gives the window its new thickness now; the track rectangle takes the widths over in
    // `onSize`.
    updateSizes();
}

void ScrollBar::setWidth(int barWidth, int pickerWidth)
{
    setWidth(BaseSize<int>(barWidth), BaseSize<int>(pickerWidth));
}

BaseSize<int> ScrollBar::getBarWidth() const
{
    return getScalableBaseSize(m_barWidth);
}

void ScrollBar::setVerticalPadding(const BaseSize<int>& padding)
{
    // The paddings act through the track rectangle, which `onSize` computes from them.
    updateScalableSize(m_paddingTop, padding);
    updateScalableSize(m_paddingBottom, padding);
}

void ScrollBar::setVerticalPaddingTop(const BaseSize<int>& padding)
{
    updateScalableSize(m_paddingTop, padding);
}

void ScrollBar::setVerticalPaddingBottom(const BaseSize<int>& padding)
{
    updateScalableSize(m_paddingBottom, padding);
}

void ScrollBar::setHorizontalPadding(const BaseSize<int>& padding)
{
    updateScalableSize(m_paddingLeft, padding);
    updateScalableSize(m_paddingRight, padding);
}

void ScrollBar::setHorizontalPaddingLeft(const BaseSize<int>& padding)
{
    updateScalableSize(m_paddingLeft, padding);
}

void ScrollBar::setHorizontalPaddingRight(const BaseSize<int>& padding)
{
    updateScalableSize(m_paddingRight, padding);
}

void ScrollBar::setAutoScrollMaxDistanceTop(const BaseSize<int>& distance)
{
    updateScalableSize(m_autoScrollMaxDistanceTop, distance);
}

void ScrollBar::setAutoScrollMaxDistanceBottom(const BaseSize<int>& distance)
{
    updateScalableSize(m_autoScrollMaxDistanceBottom, distance);
}

void ScrollBar::setAlwaysVisible(bool alwaysVisible)
{
    m_alwaysVisible = alwaysVisible;
    // Turning this off hides the picker until a scroll or a pointer move shows it again for a
    // while.
    m_visible = alwaysVisible;
}

void ScrollBar::setAlwaysHide(bool alwaysHide)
{
    m_alwaysHide = alwaysHide;
    if (!alwaysHide) {
        m_visible = false;
    }
}

void ScrollBar::showAWhile()
{
    if (m_alwaysVisible) {
        return;
    }
    m_visible = true;
    m_visibilityTimer.StartOnce(VISIBILITY_DELAY_MS);
    Refresh();
}

void ScrollBar::autoShowHide()
{
    if (content() == nullptr || m_reserveSpace) {
        return;
    }
    const bool needed = hasSomethingToScroll();
    // The sizer is laid out only on a change. That layout can resize the bar and lead back here
    // through `onSize`; the states are equal by then, which ends the round.
    if (IsShown() != needed) {
        Show(needed);
        if (wxSizer* sizer = GetContainingSizer()) {
            sizer->Layout();
        }
    }
}

wxColour ScrollBar::determineBackgroundColor() const
{
    const wxColour& styled = getStyles()->getBackgroundColor();
    return styled.IsOk() ? styled : GetBackgroundColour();
}

void ScrollBar::useApplyTheme(Theme theme)
{
    getStyles()->applyTheme(theme);
}

void ScrollBar::updateSizes()
{
    // Only the thickness is fixed; the length stays as it is. The minimum size makes a sizer
    // respect the thickness, with -1 leaving the length open.
    if (m_vertical) {
        SetSize(*m_barWidth, GetSize().GetHeight());
        SetMinSize(wxSize(*m_barWidth, -1));
    } else {
        SetSize(GetSize().GetWidth(), *m_barWidth);
        SetMinSize(wxSize(-1, *m_barWidth));
    }
}

void ScrollBar::onSize(wxSizeEvent& event)
{
    Layout();
    autoShowHide();
    const wxSize size = GetSize();
    if (m_vertical) {
        int x = 0;
        // Right alignment puts the picker at the far edge, 0 at the near one, and other values
        // centre it: a bar of 12 and a picker of 6 without padding give x = 3.
        if (m_alignment == wxALIGN_RIGHT) {
            x = *m_barWidth - *m_pickerWidth;
        } else if (m_alignment != 0) {
            x = (*m_barWidth - (*m_paddingLeft + *m_pickerWidth + *m_paddingRight)) / 2;
        }
        m_trackRect = wxRect(x, *m_paddingTop, *m_pickerWidth,
                             size.GetHeight() - *m_paddingTop - *m_paddingBottom);
        // Puts the thickness back to the bar width where a layout has stretched the window.
        SetSize(*m_barWidth, size.GetHeight());
    } else {
        int y = 0;
        if (m_alignment == wxALIGN_BOTTOM) {
            y = *m_barWidth - *m_pickerWidth;
        } else if (m_alignment != 0) {
            y = (*m_barWidth - *m_pickerWidth) / 2;
        }
        m_trackRect = wxRect(*m_paddingLeft, y, size.GetWidth() - *m_paddingLeft - *m_paddingRight,
                             *m_pickerWidth);
        SetSize(size.GetWidth(), *m_barWidth);
    }
    Refresh();
    event.Skip();
    // The view may have changed with the window, so the old position is limited anew: 800 of 1000
    // becomes 700 when the view grows from 200 to 300.
    setScrollPosition(m_scrollPosition, SCROLL_PLAIN);
}

void ScrollBar::draw()
{
    if (content() == nullptr) {
        return;
    }
    drawRectangle(wxRect(GetSize()), determineBackgroundColor());
    int view = 0;
    int scroll = 0;
    readLengths(view, scroll);
    // Besides having nothing to show, equal lengths would make the divisor below zero.
    if (scroll - view <= 0) {
        return;
    }
    int picker = 0;
    updatePickerGeometry(view, scroll, picker);
    const int track = trackLength();
    // The picker's free way is the track less its own length. With a track of 400, a picker of 40,
    // a view of 200 and a content of 2000, position 900 gives 900 * 360 / 1800 = 180.
    const int offset = static_cast<int>(static_cast<double>(m_scrollPosition) * (track - picker) /
                                        static_cast<double>(scroll - view));
    if (m_vertical) {
        // `GetBottom` is the last row inside the track, hence the + 1. The limit keeps a position
        // beyond the end from pushing the picker out of the track.
        const int end = std::min(m_trackRect.y + picker + offset, m_trackRect.GetBottom() + 1);
        m_pickerRect = wxRect(m_trackRect.x, end - picker, m_trackRect.width, picker);
    } else {
        m_pickerRect = wxRect(m_trackRect.x + offset, m_trackRect.y, picker, m_trackRect.height);
    }
    // The rectangle is set even when the picker is not painted, since `onClickStart` tests it.
    // Always visible wins over always hidden, which wins over the timed display.
    if (m_alwaysVisible || (!m_alwaysHide && m_visible)) {
        wxColour colour = m_pickerClr;
        if (!colour.IsOk()) {
            colour = GetBackgroundColour() == wxColour(255, 255, 255)
                         ? SCROLLBAR_PICKER_ALTERNATIVE_IF_WHITE_BG_CLR
                         : SCROLLBAR_PICKER_CLR;
        }
        drawRectangle(m_pickerRect, colour);
    }
}

// Mouse on the bar -------------------------------------------------------------------------------

void ScrollBar::onClickStart(wxMouseEvent& event)
{
    if (!hasSomethingToScroll()) {
        return;
    }
    // Motion is watched globally so that a drag goes on when the pointer leaves the narrow bar.
    GlobalEventManager::registerCatcher(this, wxEVT_MOTION, false);
    // The thinning of motion events in `handleRoutedEvent` counts from the press.
    m_lastMotionTime = event.GetTimestamp();
    m_pickerDragging = true;
    const wxPoint click = event.GetPosition();
    if (m_pickerRect.Contains(click)) {
        // The distance of the grab from the picker's middle: a picker at 100 with length 40,
        // grabbed at 130, gives 10. Subtracting it during the drag keeps the picker from jumping
        // to centre itself under the pointer.
        m_grabOffset = m_vertical ? click.y - m_pickerRect.y - m_pickerRect.height / 2
                                  : click.x - m_pickerRect.x - m_pickerRect.width / 2;
    } else {
        setScrollPosition(positionFromCoordinate(m_vertical ? click.y : click.x), SCROLL_CENTER);
    }
    Refresh();
}

void ScrollBar::onMove(wxMouseEvent& event)
{
    if (!hasSomethingToScroll()) {
        return;
    }
    CursorManager::getInstance()->arrow(this, nullptr);
    if (event.GetEventType() == wxEVT_MOTION && event.ButtonIsDown(wxMOUSE_BTN_ANY) &&
        m_pickerDragging) {
        const wxPoint local = event.GetPosition();
        // The same motion can also arrive through `onGlobalMotion`. Both work out the position in
        // the same way, and a repeated target ends early in `setScrollPosition`.
        setScrollPosition(positionFromCoordinate((m_vertical ? local.y : local.x) - m_grabOffset),
                          SCROLL_CENTER);
    } else {
        showAWhile();
    }
}

void ScrollBar::stopGesture()
{
    // Reached by a release on the bar and, since a release elsewhere does not come to the bar's
    // own handler, by the first global motion with the left button up.
    GlobalEventManager::deregisterCatcher(this, wxEVT_MOTION);
    m_pickerDragging = false;
    m_clickAutoScroll = false;
    m_autoScrollTimer.Stop();
}

void ScrollBar::onClick(wxMouseEvent& /*event*/)
{
    if (!hasSomethingToScroll()) {
        return;
    }
    stopGesture();
    m_grabOffset = 0;
    Refresh();
}

// Having a handler is what counts: wxWidgets asserts when a window loses the mouse capture and
// does not handle this event.
void ScrollBar::onMouseCaptureLost(wxMouseCaptureLostEvent& /*event*/)
{
}

// Global events ----------------------------------------------------------------------------------

wxPoint ScrollBar::pointerPosition() const
{
    return readPointer().GetPosition();
}

bool ScrollBar::handleEvent(wxEvent& event)
{
    // The result `true` means that the bar has not used up the event; `false` comes back only for
    // a wheel event it has taken.
    if (!hasSomethingToScroll()) {
        return true;
    }
    const wxEventType type = event.GetEventType();
    std::optional<RoutedPointer> routed;
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK || type == wxEVT_MOUSEWHEEL) {
        // The cast holds because these three types are mouse events. The pointer stays in place
        // until this method returns. Motion is left out, as `onGlobalMotion` takes its point from
        // the event itself.
        routed.emplace(static_cast<const wxMouseEvent&>(event));
    }
    // Saved and restored, because a listener run during the handling can set off another routed
    // event.
    const wxEvent* outerEvent = routedEvent;
    routedEvent = &event;
    const bool result = handleRoutedEvent(event);
    routedEvent = outerEvent;
    return result;
}

bool ScrollBar::handleRoutedEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
        const wxPoint pointer = pointerPosition();
        // A press on the content only arms the autoscroll: the ticks scroll once the pointer is
        // near or past an edge with the button still held. Motion is watched in order to notice
        // the release.
        if (m_autoScrollReference.get() != nullptr && isResponsibleOnPos(pointer) &&
            WindowGeometry::screenRect(m_autoScrollReference.get()).Contains(pointer)) {
            m_clickAutoScroll = true;
            m_autoScrollSpeed = 1.0;
            m_autoScrollTimer.StartOnce(AUTOSCROLL_DELAY_MS);
            GlobalEventManager::registerCatcher(this, wxEVT_MOTION, false);
        }
        return true;
    }
    if (type == wxEVT_MOUSEWHEEL) {
        auto& wheel = static_cast<wxMouseEvent&>(event);
        // Ctrl (Command) and Alt (Option) with the wheel belong to zooming and other handlers.
        const wxMouseState pointer = readPointer();
        if (pointer.ControlDown() || pointer.AltDown() || wheel.ControlDown() || wheel.AltDown()) {
            return true;
        }
        const bool verticalAxis = wheel.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL;
        // Movement along the other axis is left to bars of that orientation.
        if (verticalAxis != m_vertical) {
            return true;
        }
        wxMouseEvent copy(wheel);
        return onWheel(copy) != 0;
    }
    if (type == wxEVT_MOTION) {
        auto& motion = static_cast<wxMouseEvent&>(event);
        // Only motion with the left button held is thinned out. Motion without it passes at once,
        // because it ends the gesture.
        if (motion.LeftIsDown()) {
            if (motion.GetTimestamp() - m_lastMotionTime <= m_millisToWait) {
                return true;
            }
            m_lastMotionTime = motion.GetTimestamp();
        }
        onGlobalMotion(motion);
        return true;
    }
    return true;
}

void ScrollBar::onGlobalMotion(wxMouseEvent& event)
{
    if (!event.LeftIsDown()) {
        stopGesture();
        // Lets the next autoscroll gesture record a starting point of its own.
        m_autoScrollStart = wxDefaultPosition;
        return;
    }
    // Without a grabbed picker the motion serves only to notice the button going up.
    if (!m_pickerDragging) {
        return;
    }
    // Where the motion happened, in screen coordinates.
    wxPoint pointer = event.GetPosition();
    if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject())) {
        pointer = WindowGeometry::clientToScreen(window, pointer);
    } else {
        pointer = pointerPosition();
    }
    const wxPoint bar = WindowGeometry::screenRect(this).GetPosition();
    // Back to the bar's own coordinates, less the grab offset: a pointer at 350 on the screen, a
    // bar starting at 200 and an offset of 10 give 140.
    const int coordinate =
        m_vertical ? pointer.y - (bar.y + m_grabOffset) : pointer.x - (bar.x + m_grabOffset);
    setScrollPosition(positionFromCoordinate(coordinate), SCROLL_CENTER);
}

// Wheel routing ----------------------------------------------------------------------------------

std::vector<wxWindow*> ScrollBar::getScrollElementsOnPos(const wxPoint& screenPos) const
{
    std::vector<wxWindow*> found;
    for (const auto& entry : s_scrollElements[m_vertical]) {
        wxWindow* element = entry.get();
        if (element == nullptr) {
            continue;
        }
        wxWindow* support = nullptr;
        for (wxWindow* window = element; window != nullptr; window = window->GetParent()) {
            // A hidden window on the way up to the support, or a hidden support, drops the
            // element. Windows above the support are not asked.
            if (!window->IsShown()) {
                break;
            }
            if (dynamic_cast<ScrollBarSupport*>(window) != nullptr) {
                support = window;
                break;
            }
        }
        if (support != nullptr && WindowGeometry::screenRect(element).Contains(screenPos)) {
            found.push_back(element);
        }
    }
    return found;
}

bool ScrollBar::isResponsibleOnPos(const wxPoint& screenPos) const
{
    const std::vector<wxWindow*> elements = getScrollElementsOnPos(screenPos);
    wxWindow* content = contentWindow();
    const auto isMine = [this, content](const wxWindow* element) {
        return element == this || (content != nullptr && element == content);
    };
    if (elements.empty()) {
        return false;
    }
    if (elements.size() == 1) {
        return isMine(elements.front());
    }
    // Several elements can overlap here, for example when a dialog covers a list. The bar answers
    // only if one of its own elements has the same nearest `ScrollBarSupport` as the window found
    // at the point.
    wxWindow* support = scrollBarSupportOf(windowAtPoint(screenPos, routedEvent));
    return std::any_of(elements.begin(), elements.end(), [&](wxWindow* element) {
        return isMine(element) && scrollBarSupportOf(element) == support;
    });
}

int ScrollBar::onWheel(wxMouseEvent& event)
{
    auto* object = dynamic_cast<wxTrackable*>(event.GetEventObject());
    // Events of the window that fed the last handled one stay with its bar, also when the
    // content moved under the pointer meanwhile.
    if (object != nullptr && object == s_lastEventObject.get()) {
        if (this != s_lastResponsibleScrollBar.get()) {
            return 1;
        }
    } else if (!isResponsibleOnPos(pointerPosition())) {
        return 1;
    }
    s_lastEventObject = object;
    s_lastResponsibleScrollBar = this;

    const int delta = event.GetWheelDelta();
    // Protects the division and the remainder below from a zero divisor; the event still counts as
    // taken.
    if (delta == 0) {
        return 0;
    }
    // A notch of a wheel (one wheel delta) scrolls its lines; a touchpad's smooth scrolling comes
    // in fractions of a notch, and each fraction moves by its share of those pixels at once
    // (GTK's convention), what is left of a pixel kept for the next.
    m_wheelRemainder += event.GetWheelRotation() * event.GetLinesPerAction() * m_lineHeight;
    // With 3 lines of 16 pixels and a delta of 120, a rotation of -120 gives -5760 and thus 48
    // pixels down. A rotation of -1 gives -48 and no movement yet; the third of them reaches -144,
    // moves 1 pixel and leaves -24.
    const int amount = -(m_wheelRemainder / delta);
    m_wheelRemainder %= delta;
    if (m_moveWheelScrollingToIdle) {
        // Only noted here; `onIdle` does the scrolling.
        m_pendingWheelDelta = amount;
        m_wheelPending = true;
    } else {
        setScrollPosition(m_scrollPosition + amount, SCROLL_PLAIN);
        Refresh();
    }
    return 0;
}

void ScrollBar::onIdle(wxIdleEvent& event)
{
    event.Skip();
    if (m_moveWheelScrollingToIdle && m_wheelPending) {
        m_wheelPending = false;
        setScrollPosition(m_scrollPosition + m_pendingWheelDelta, SCROLL_PLAIN);
        Refresh();
    }
}

// Autoscroll -------------------------------------------------------------------------------------

void ScrollBar::enableAutoScrollForDragging()
{
    m_dragAutoScroll = true;
    // A timer that already runs keeps its pace and the speed reached so far.
    if (!m_autoScrollTimer.IsRunning()) {
        m_autoScrollSpeed = 1.0;
        m_autoScrollTimer.StartOnce(AUTOSCROLL_DELAY_MS);
    }
}

void ScrollBar::disableAutoScrollForDragging()
{
    m_dragAutoScroll = false;
    // The click gesture shares the timer, so it is stopped only when that gesture is not active.
    if (!m_clickAutoScroll && m_autoScrollTimer.IsRunning()) {
        m_autoScrollTimer.Stop();
    }
}

void ScrollBar::onTimer(wxTimerEvent& event)
{
    if (event.GetId() == VISIBILITY_TIMER_ID) {
        m_visible = false;
        Refresh();
    } else if (event.GetId() == AUTOSCROLL_TIMER_ID) {
        onAutoScrollTick();
    }
}

void ScrollBar::onAutoScrollTick()
{
    const wxMouseState pointer = readPointer();
    // The timer is started for one tick at a time, so returning without a restart ends the
    // autoscroll.
    if (!pointer.LeftIsDown() || (!m_clickAutoScroll && !m_dragAutoScroll) ||
        m_autoScrollReference.get() == nullptr) {
        return;
    }
    const wxRect ref = WindowGeometry::screenRect(m_autoScrollReference.get());
    const int mx = pointer.GetX();
    const int my = pointer.GetY();
    const int tolerance = *m_autoScrollSideTolerance;
    // Across the orientation the pointer stays near the reference; along it, not too far out.
    const int across = m_vertical ? mx : my;
    const int acrossStart = m_vertical ? ref.x : ref.y;
    const int acrossEnd = m_vertical ? ref.GetRight() : ref.GetBottom();
    const int along = m_vertical ? my : mx;
    const int alongStart = m_vertical ? ref.y : ref.x;
    const int alongEnd = m_vertical ? ref.GetBottom() : ref.GetRight();
    const bool inZone =
        across >= acrossStart - tolerance && across <= acrossEnd + tolerance &&
        (along >= alongStart || alongStart - along <= *m_autoScrollMaxDistanceTop) &&
        (along <= alongEnd || along - alongEnd <= *m_autoScrollMaxDistanceBottom);
    if (!inZone) {
        // Too far off to scroll, but the polling goes on in case the pointer comes back while the
        // button is held.
        m_autoScrollTimer.StartOnce(AUTOSCROLL_DELAY_MS);
        return;
    }
    if (m_autoScrollStart == wxDefaultPosition) {
        m_autoScrollStart = pointer.GetPosition();
    }
    // Inside the reference the speed starts over at 1; outside, it grows by 0.08 with each tick in
    // the zone, so holding the pointer there scrolls faster and faster.
    if (ref.Contains(pointer.GetPosition())) {
        m_autoScrollSpeed = 1.0;
    }
    m_autoScrollSpeed += 0.08;

    int interval = AUTOSCROLL_DELAY_MS;
    const auto scrollBy = [this, &interval](int distance, int direction) {
        // The distance raises both step and pace. Distance 50 gives a step of 25 pixels; at a
        // speed of 1.08 the factor is about 2.25 * 1.73 = 3.9, so the next tick comes after
        // roughly a quarter of the base delay. The factor is capped at 8.
        const int step = distance / 5 + 15;
        const double factor =
            (1.0 + std::log(1.0 + distance / 20.0)) * (1.0 + std::log(1.0 + m_autoScrollSpeed));
        interval = static_cast<int>(AUTOSCROLL_DELAY_MS / std::min(8.0, factor));
        setScrollPosition(m_scrollPosition + direction * step, SCROLL_PLAIN);
    };
    // The horizontal bar scrolls only away from where the gesture's first tick saw the pointer.
    const int startAlong = m_autoScrollStart.x;
    // Scrolling back begins just inside the edge: with the start at 100, a pointer at 103 gives
    // distance 1 and a step of 15.
    if (along < alongStart + 4 && (m_vertical || along < startAlong)) {
        scrollBy(alongStart + 4 - along, -1);
    }
    // The last five pixels of the reference already count; their distances run from -3 to 1, and
    // the integer division makes the step 15 for all of them.
    if (along > alongEnd - 5 && (m_vertical || along > startAlong)) {
        scrollBy(along - alongEnd + 1, +1);
    }
    // `std::clamp` requires its lower bound not to exceed the upper one, so `AUTOSCROLL_DELAY_MS`
    // has to stay at 20 or more.
    m_autoScrollTimer.StartOnce(std::clamp(interval, 20, AUTOSCROLL_DELAY_MS));
}
