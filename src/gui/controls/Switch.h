#pragma once

#include "gui/controls/SwitchActionObserveable.h"
#include "gui/painted/Q7Canvas.h"

class PaintedSwitch;
class Styles;

/// A two-sided switch as a window of its own: a canvas holding one `PaintedSwitch` with a text
/// and a tool tip on each side. A click on a side selects it and notifies `LEFT` or `RIGHT` (also
/// when that side was already selected); a click on the element outside both sides notifies
/// `MIDDLE` and keeps the selection; a click beside the element notifies nothing. Selection set
/// from code (through `getPaintedSwitch()`) notifies nothing. Main thread only.
class Switch : public Q7Canvas, public SwitchActionObserveable {
public:
    Switch(wxWindow* parent, int id);
    ~Switch() override;

    void setLeft(const wxString& text, const wxString& toolTip);
    void setRight(const wxString& text, const wxString& toolTip);

    /// The element's style record and those of its two sides.
    Styles* getStyles() const;
    Styles* getLeftStyles() const;
    Styles* getRightStyles() const;
    /// The element; it lives as long as the switch.
    PaintedSwitch* getPaintedSwitch() const { return m_paintedSwitch; }

    /// Also gives the colour to the element as the colour around its track.
    bool SetBackgroundColour(const wxColour& colour) override;

private:
    SlotResult onClick(Q7CanvasActionSlotData data);

    PaintedSwitch* m_paintedSwitch;
};
