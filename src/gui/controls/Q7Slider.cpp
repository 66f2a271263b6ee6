/*
 * Draws a slider and turns drags, arrow keys and calls into a value between two bounds.
 * getTrackRect() serves both the painting and the mapping of mouse positions, so the two agree.
 * Changes by setValue() or the keys end in store(), which repaints and notifies, while new bounds
 * only repaint. A press registers a global catcher for the button release, motion moves the value
 * meanwhile, and the release ends the drag. Mouse actions also queue a slider event for the
 * parent; keys and calls do not.
 */
#include "gui/controls/Q7Slider.h"

#include "gui/controls/ControlInput.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "utils/GlobalEventManager.h"

#include <wx/dc.h>

#include <algorithm>
#include <cstdlib>

namespace {
/// The snap distance, in pixels of the track.
constexpr float SNAP_PIXELS = 4.0F;
}  // namespace

Q7Slider::Q7Slider(wxWindow* parent, int id, wxOrientation orientation)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, 0, "panel"),
      PPISupport(this, new Styles()), wxDrawingSupport(this), m_orientation(orientation),
      m_sliderBGClr(SLIDER_BG_CLR), m_sliderFGClr(SLIDER_FG_CLR),
      m_sliderBGBorderClr(SLIDER_BG_BORDER_CLR), m_sliderFGBorderClr(SLIDER_FG_BORDER_CLR)
{
    getStyles()
        ->setScaledPaddingLeftRight(SLIDER_PADDING_LEFT_RIGHT_BASE)
        .setScaledPaddingTopBottom(SLIDER_PADDING_TOP_BOTTOM_BASE);
    m_thickness = addScalableSize(SLIDER_THICKNESS);
    m_handleSize = addScalableSize(SLIDER_HANDLE_SIZE);
}

Q7Slider::~Q7Slider()
{
    // Comes before the early return, because a slider destroyed during a press is still registered
    // by onClick().
    GlobalEventManager::deregisterCatcher(this);
    // The handlers are bound in create(), so a slider constructed without it has none to remove.
    if (!m_bound) {
        return;
    }
    Unbind(wxEVT_LEFT_DOWN, &Q7Slider::onClick, this);
    Unbind(wxEVT_LEFT_DCLICK, &Q7Slider::onClick, this);
    Unbind(wxEVT_CHAR_HOOK, &Q7Slider::onCharHook, this);
    Unbind(wxEVT_CHAR, &Q7Slider::onChar, this);
    Unbind(wxEVT_MOTION, &Q7Slider::onMotion, this);
    Unbind(wxEVT_ENTER_WINDOW, &Q7Slider::onEnterOrLeave, this);
    Unbind(wxEVT_LEAVE_WINDOW, &Q7Slider::onEnterOrLeave, this);
    Unbind(wxEVT_SET_FOCUS, &Q7Slider::onFocus, this);
    Unbind(wxEVT_KILL_FOCUS, &Q7Slider::onFocus, this);
    Unbind(wxEVT_SIZE, &Q7Slider::onSize, this);
}

Q7Slider* Q7Slider::create(wxWindow* parent, int id, wxOrientation orientation)
{
    auto* slider = new Q7Slider(parent, id, orientation);
    slider->SetDoubleBuffered(true);
    if (parent != nullptr) {
        slider->SetBackgroundColour(parent->GetBackgroundColour());
    }
    slider->updatePPI();
    slider->m_bound = true;
    slider->Bind(wxEVT_LEFT_DOWN, &Q7Slider::onClick, slider);
    // The toolkit reports the second press of a double click as a double click.
    slider->Bind(wxEVT_LEFT_DCLICK, &Q7Slider::onClick, slider);
    slider->Bind(wxEVT_CHAR_HOOK, &Q7Slider::onCharHook, slider);
    slider->Bind(wxEVT_CHAR, &Q7Slider::onChar, slider);
    slider->Bind(wxEVT_MOTION, &Q7Slider::onMotion, slider);
    slider->Bind(wxEVT_ENTER_WINDOW, &Q7Slider::onEnterOrLeave, slider);
    slider->Bind(wxEVT_LEAVE_WINDOW, &Q7Slider::onEnterOrLeave, slider);
    slider->Bind(wxEVT_SET_FOCUS, &Q7Slider::onFocus, slider);
    slider->Bind(wxEVT_KILL_FOCUS, &Q7Slider::onFocus, slider);
    slider->Bind(wxEVT_SIZE, &Q7Slider::onSize, slider);
    return slider;
}

long Q7Slider::clamp(long value) const
{
    if (value > m_maxValue) {
        return m_maxValue;
    }
    return std::max(value, m_minValue);
}

// Expects a value that the caller has clamped and found to be different; neither is checked here.
// Update() paints before the notification, so listeners run with the new position on screen.
void Q7Slider::store(long value)
{
    m_value = value;
    Refresh();
    Update();
    notifyQ7SliderAction(Q7SliderAction::POSITION_CHANGED);
}

// Returns whether the value changed. Snapping comes before clamping, and the comparison is
// repeated after it because clamping can lead back to the current value: 120 requested at a
// maximum of 100, with the value already 100, changes nothing.
bool Q7Slider::setValue(long value, bool snap)
{
    const long nearest = getNearestSnapPosition(value);
    long target = value;
    if (m_onlySnapValues && nearest >= 0) {
        target = nearest;
    } else if (snap && nearest >= 0) {
        const int length = trackLength();
        // Converts the snap distance from pixels to value units, truncated. A range of 100 on a
        // track of 200 pixels gives 100 / 200 * 4 = 2, so with a snap value of 50, 49 snaps and 47
        // does not. A range of 40 on the same track gives 0, and only exact hits remain.
        const int threshold = length > 0
                                  ? static_cast<int>(static_cast<float>(m_maxValue - m_minValue) /
                                                     static_cast<float>(length) * SNAP_PIXELS)
                                  : 0;
        if (std::labs(nearest - value) <= threshold) {
            target = nearest;
        }
    }
    if (target == m_value) {
        return false;
    }
    target = clamp(target);
    if (target == m_value) {
        return false;
    }
    store(target);
    return true;
}

// The value can drop to the new maximum here without a notification, unlike a change through
// setValue().
void Q7Slider::setMaxValue(long max)
{
    m_maxValue = max;
    m_value = std::min(m_value, m_maxValue);
    Refresh();
}

// The value is limited from above and then from below, without a notification: for a new range of
// 20 to 50, 80 becomes 50 and 10 becomes 20.
void Q7Slider::setRange(long min, long max)
{
    m_maxValue = max;
    m_value = std::min(m_value, m_maxValue);
    m_minValue = min;
    m_value = std::max(m_value, m_minValue);
    Refresh();
}

void Q7Slider::addSnapValue(long value)
{
    m_snapValues.push_back(value);
    // The order decides ties in getNearestSnapPosition().
    std::sort(m_snapValues.begin(), m_snapValues.end());
}

// Gives -1 when there are no snap values. The strict comparison keeps the earlier of two equally
// distant values, which is the lower one in the sorted list: between 10 and 20, 15 goes to 10.
long Q7Slider::getNearestSnapPosition(long value) const
{
    long nearest = -1;
    for (const long snap : m_snapValues) {
        if (nearest < 0 || std::labs(snap - value) < std::labs(nearest - value)) {
            nearest = snap;
        }
    }
    return nearest;
}

void Q7Slider::increase()
{
    step(1);
}

void Q7Slider::decrease()
{
    step(-1);
}

void Q7Slider::step(int direction)
{
    // Five per cent of the maximum (not of the range), at least 1.
    long size = static_cast<long>(static_cast<double>(m_maxValue) * 0.05);
    // A maximum of 19 gives 0.95, truncated to 0, and the keys would then move nothing.
    if (size == 0) {
        size = 1;
    }
    long candidate = m_value + direction * size;
    if (m_onlySnapValues && !m_snapValues.empty()) {
        candidate = getNearestSnapPosition(candidate);
    }
    if (candidate == m_value) {
        return;
    }
    candidate = clamp(candidate);
    if (candidate != m_value) {
        store(candidate);
    }
}

// The track fills the padded client area lengthwise and is centred across it: 20 pixels of padded
// height and a thickness of 4 put it 8 pixels down. The client area origin is included in the
// result.
wxRect Q7Slider::getTrackRect() const
{
    const Styles* styles = getStyles();
    const wxSize client = GetClientSize();
    const wxPoint origin = GetClientAreaOrigin();
    wxRect track(origin.x + styles->getScaledPaddingLeft(),
                 origin.y + styles->getScaledPaddingTop(),
                 client.x - styles->getScaledPaddingLeft() - styles->getScaledPaddingRight(),
                 client.y - styles->getScaledPaddingTop() - styles->getScaledPaddingBottom());
    if (isHorizontal()) {
        track.y += (track.height - *m_thickness) / 2;
        track.height = *m_thickness;
    } else {
        track.x += (track.width - *m_thickness) / 2;
        track.width = *m_thickness;
    }
    return track;
}

int Q7Slider::trackLength() const
{
    const wxRect track = getTrackRect();
    return isHorizontal() ? track.width : track.height;
}

int Q7Slider::filledLength(const wxRect& track) const
{
    const int range = static_cast<int>(m_maxValue - m_minValue);
    // An empty range shows nothing filled and must not reach the division below.
    if (range <= 0) {
        return 0;
    }
    const int length = isHorizontal() ? track.width : track.height;
    // For bounds of 20 and 120, a value of 50 and a track of 200 pixels, this is 30 * (200 / 100)
    // = 60.
    return static_cast<int>(static_cast<int>(m_value - m_minValue) *
                            (length / static_cast<double>(range)));
}

wxPoint Q7Slider::getKnobCentre() const
{
    const wxRect track = getTrackRect();
    const int filled = filledLength(track);
    if (isHorizontal()) {
        const int lower = getRetinaScale() > 1.0 ? 1 : 0;
        // The centre lies on the last filled pixel: a track from x = 10 with 60 pixels filled ends
        // at 69.
        return {track.x + filled - 1, track.y + track.height / 2 + lower};
    }
    // The filled part grows from the bottom; the knob sits on its top.
    return {track.x + track.width / 2, track.y + track.height - filled - 1};
}

// Expects a position relative to the top left corner of the track, as trackPosition() returns it.
// It may lie outside the track, since setValue() clamps the result. On a vertical track of 200
// pixels with a range of 0 to 100, y = 50 gives an offset of 150 and the value 75, before
// snapping.
bool Q7Slider::setValueToPosition(const wxPoint& position)
{
    const int length = trackLength();
    if (length <= 0) {
        return false;
    }
    const double perPixel = static_cast<double>(m_maxValue - m_minValue) / length;
    // Vertically the minimum lies at the bottom of the track.
    const int offset = isHorizontal() ? position.x : length - position.y;
    return setValue(static_cast<long>(static_cast<double>(m_minValue) + offset * perPixel), true);
}

// The colours are only stored and show with the next repaint, which is not requested here.
void Q7Slider::setSliderBGClrs(const wxColour& fill, const wxColour& border)
{
    m_sliderBGClr = fill;
    m_sliderBGBorderClr = border;
}

void Q7Slider::setSliderFGClrs(const wxColour& fill, const wxColour& border)
{
    m_sliderFGClr = fill;
    m_sliderFGBorderClr = border;
}

// The size holds the paddings and one thickness in both directions, so a longer track has to come
// from the layout around the slider.
void Q7Slider::updateSizes()
{
    const Styles* styles = getStyles();
    const wxSize size(
        *m_thickness + styles->getScaledPaddingLeft() + styles->getScaledPaddingRight(),
        *m_thickness + styles->getScaledPaddingTop() + styles->getScaledPaddingBottom());
    SetSize(size);
    SetMinSize(size);
}

void Q7Slider::draw()
{
    drawRectangle(wxRect(GetClientAreaOrigin(), GetClientSize()), GetBackgroundColour());
    const wxRect track = getTrackRect();
    const int filled = filledLength(track);
    drawRectangle(track, m_sliderBGClr);
    if (isHorizontal()) {
        drawBorder(track, m_sliderBGBorderClr, wxTOP, 1);
        const wxRect part(track.x, track.y, filled, track.height);
        drawRectangle(part, m_sliderFGClr);
        drawBorder(part, m_sliderFGBorderClr, wxTOP, 1);
    } else {
        drawBorder(track, m_sliderBGBorderClr, wxLEFT, 1);
        // The top of this part is also the y of the knob centre in getKnobCentre(); the two
        // formulas must change together.
        const wxRect part(track.x, track.y + track.height - filled - 1, track.width, filled);
        drawRectangle(part, m_sliderFGClr);
        drawBorder(part, m_sliderFGBorderClr, wxLEFT, 1);
    }
    // Drawn last, so that the knob covers the end of the filled part.
    drawCircle(getKnobCentre(), *m_handleSize / 2, m_sliderFGClr);
}

// Goes through screen coordinates because a release from the global catcher may belong to another
// window. Taking off the window corner and then the track corner leaves the distance from the
// start of the track.
wxPoint Q7Slider::trackPosition(const wxMouseEvent& event) const
{
    const wxPoint screen = controlinput::screenPosition(event);
    return screen - GetScreenPosition() - getTrackRect().GetTopLeft();
}

void Q7Slider::sendSliderEvent()
{
    if (GetParent() == nullptr) {
        return;
    }
    // Queued at the parent, so its handlers run after the current mouse event, with the value as
    // it was when queued.
    wxCommandEvent event(wxEVT_SLIDER, GetId());
    event.SetEventObject(this);
    event.SetInt(static_cast<int>(m_value));
    GetParent()->GetEventHandler()->AddPendingEvent(event);
}

void Q7Slider::onClick(wxMouseEvent&)
{
    // A press alone does not move the value; the first motion or the release does.
    m_pressed = true;
    GlobalEventManager::registerCatcher(this, wxEVT_LEFT_UP, true);
    // Like a native slider, a pressed one takes the keyboard for its arrow keys.
    if (AcceptsFocus()) {
        SetFocus();
    }
}

void Q7Slider::onMotion(wxMouseEvent& event)
{
    // A drag that began on another control and enters this one has a button down but no press
    // here, and is ignored.
    if (!m_pressed || !event.ButtonIsDown(wxMOUSE_BTN_ANY)) {
        return;
    }
    m_sliding = true;
    notifyQ7SliderAction(Q7SliderAction::SLIDING_STARTED);
    if (setValueToPosition(trackPosition(event))) {
        sendSliderEvent();
    }
}

bool Q7Slider::handleEvent(wxEvent& event)
{
    // The cast to a mouse event further down relies on this check.
    if (event.GetEventType() != wxEVT_LEFT_UP) {
        return true;
    }
    // The press ends and the catcher goes even if the slider was disabled meanwhile; only the
    // value and the event depend on that.
    m_pressed = false;
    GlobalEventManager::deregisterCatcher(this);
    if (IsEnabled()) {
        setValueToPosition(trackPosition(static_cast<wxMouseEvent&>(event)));
        // Sent even if the value stayed the same, unlike during a drag, so the parent hears of
        // each release on an enabled slider.
        sendSliderEvent();
    }
    // A click without motion never set this, so it reports no end of sliding.
    if (m_sliding) {
        m_sliding = false;
        notifyQ7SliderAction(Q7SliderAction::SLIDING_FINISHED);
    }
    return true;
}

void Q7Slider::onCharHook(wxKeyEvent& event)
{
    // Arrow keys with a modifier do not move the slider.
    if (event.GetModifiers() == wxMOD_NONE) {
        switch (event.GetKeyCode()) {
        case WXK_LEFT:
        case WXK_NUMPAD_LEFT:
            decrease();
            break;
        case WXK_RIGHT:
        case WXK_NUMPAD_RIGHT:
            increase();
            break;
        default:
            break;
        }
    }
    // Keys handled above are passed on too. Without this the hook would hold back the later key
    // events, among them the Tab that onChar() handles.
    event.Skip();
}

void Q7Slider::onChar(wxKeyEvent& event)
{
    if (!controlinput::navigateOnTab(*this, event)) {
        event.Skip();
    }
}

void Q7Slider::onFocus(wxFocusEvent& event)
{
    Refresh();
    event.Skip();
}

void Q7Slider::onSize(wxSizeEvent& event)
{
    // The track length and the knob position depend on the size, so the whole window is repainted,
    // not just a newly exposed strip.
    Refresh();
    event.Skip();
}

void Q7Slider::onEnterOrLeave(wxMouseEvent& event)
{
    event.Skip();
}
