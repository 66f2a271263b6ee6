#pragma once

#include "gui/controls/Q7SliderActionObserveable.h"
#include "gui/draw/wxDrawingSupport.h"
#include "gui/ppi/PPISupport.h"
#include "utils/GlobalEventCatcher.h"

#include <wx/colour.h>
#include <wx/window.h>

#include <vector>

class wxKeyEvent;
class wxMouseEvent;
class wxSizeEvent;
class wxFocusEvent;

/// The self-drawn slider: a thin track filled from the minimum up to the value, with a round
/// knob at the value. It selects a whole number in [minimum, maximum], optionally snapping to a
/// sorted set of snap values, and is driven by the mouse (press on it, drag, release anywhere)
/// and by the left and right arrow keys.
///
/// Every change of the value notifies `POSITION_CHANGED` synchronously; changes by the mouse also
/// queue a `wxEVT_SLIDER` (the slider's id, the slider as object) on the parent. A vertical
/// slider has its minimum at the bottom, in drawing, pointer mapping and snapping alike. The
/// release is seen through the global event catchers, so the application's event filter must
/// hand events to the `GlobalEventManager`. Main thread only.
class Q7Slider : public wxWindow,
                 public GlobalEventCatcher,
                 public Q7SliderActionObserveable,
                 public PPISupport,
                 public wxDrawingSupport {
public:
    /// A slider that binds no events; `create` makes a working one.
    Q7Slider(wxWindow* parent, int id, wxOrientation orientation);
    ~Q7Slider() override;

    /// A slider with its mouse, keyboard, focus and size handlers, double buffered, in the
    /// parent's background colour.
    static Q7Slider* create(wxWindow* parent, int id, wxOrientation orientation);

    long getValue() const { return m_value; }
    long getMinValue() const { return m_minValue; }
    long getMaxValue() const { return m_maxValue; }
    bool isSliding() const { return m_sliding; }
    bool isPressed() const { return m_pressed; }
    wxOrientation getOrientation() const { return m_orientation; }

    /// Sets the value (with `snap`, to a snap value within four pixels of the track) clamped to
    /// the range; true and `POSITION_CHANGED` when it changed.
    bool setValue(long value, bool snap = false);
    /// Lowers the value to a smaller maximum; no notification.
    void setMaxValue(long max);
    /// Sets the range and moves the value into it; no notification.
    void setRange(long min, long max);
    /// Adds a snap value (0 or more), keeping them in ascending order.
    void addSnapValue(long value);
    /// From now on every value becomes its nearest snap value.
    void allowOnlySnapValues() { m_onlySnapValues = true; }
    /// The snap value nearest to `value` (the lower one on a tie); -1 without snap values.
    long getNearestSnapPosition(long value) const;
    /// One keyboard step (5 % of the maximum, at least 1) up or down.
    void increase();
    void decrease();
    /// Sets the value from a point relative to the track's origin, snapping; true when the
    /// value changed.
    virtual bool setValueToPosition(const wxPoint& position);
    /// The orientation; takes effect at the next paint.
    void setOrientation(wxOrientation orientation) { m_orientation = orientation; }
    void setSliderBGClrs(const wxColour& fill, const wxColour& border);
    void setSliderFGClrs(const wxColour& fill, const wxColour& border);

    /// The track for the current client size.
    wxRect getTrackRect() const;
    /// The centre of the knob for the current value and client size.
    wxPoint getKnobCentre() const;

    /// The global release of the left button after a press on the slider.
    bool handleEvent(wxEvent& event) override;
    void updateSizes() override;
    void draw() override;

private:
    void onClick(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onCharHook(wxKeyEvent& event);
    void onChar(wxKeyEvent& event);
    void onFocus(wxFocusEvent& event);
    void onSize(wxSizeEvent& event);
    void onEnterOrLeave(wxMouseEvent& event);
    /// Position of the pointer of `event` relative to the track's origin.
    wxPoint trackPosition(const wxMouseEvent& event) const;
    /// Length of the track along the orientation.
    int trackLength() const;
    /// Length of the filled part for the current value.
    int filledLength(const wxRect& track) const;
    /// One keyboard step; `direction` +1 up, -1 down.
    void step(int direction);
    void store(long value);
    void sendSliderEvent();
    long clamp(long value) const;
    bool isHorizontal() const { return m_orientation == wxHORIZONTAL; }

    long m_value = 0;
    long m_minValue = 0;
    long m_maxValue = 100;
    bool m_sliding = false;
    wxOrientation m_orientation;
    wxColour m_sliderBGClr;
    wxColour m_sliderFGClr;
    wxColour m_sliderBGBorderClr;
    wxColour m_sliderFGBorderClr;
    std::vector<long> m_snapValues;
    bool m_onlySnapValues = false;
    bool m_pressed = false;
    bool m_bound = false;
    int* m_thickness;
    int* m_handleSize;
};
