/*
 * Hosts one painted switch in a canvas and turns left clicks into selection changes and
 * notifications. The constructor connects the canvas's left click to onClick, which looks at the
 * scope that was hit, updates the element and then notifies. Texts, tool tips, styles and the
 * surrounding colour are passed on to the element, which holds them.
 */
#include "gui/controls/Switch.h"

#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedSwitch.h"

Switch::Switch(wxWindow* parent, int id)
    : Q7Canvas(parent, id, wxTAB_TRAVERSAL, wxEmptyString, true),
      m_paintedSwitch(new PaintedSwitch())
{
    setVirtualToClientSize(true);
    setInnerLayoutWins(true);
    PaintedBoxSizer* sizer = PaintedBoxSizer::create(1, wxHORIZONTAL);
    sizer->addPainted(m_paintedSwitch);
    setSizer(sizer);
    connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &Switch::onClick, this);
}

// Nothing is deleted here: m_paintedSwitch is a plain pointer to the element handed to the sizer
// in the constructor.
Switch::~Switch() = default;

void Switch::setLeft(const wxString& text, const wxString& toolTip)
{
    m_paintedSwitch->setLeftText(text);
    m_paintedSwitch->setLeftToolTip(toolTip);
}

void Switch::setRight(const wxString& text, const wxString& toolTip)
{
    m_paintedSwitch->setRightText(text);
    m_paintedSwitch->setRightToolTip(toolTip);
}

Styles* Switch::getStyles() const
{
    return m_paintedSwitch->getStyles();
}

Styles* Switch::getLeftStyles() const
{
    return m_paintedSwitch->getLeftStyles();
}

Styles* Switch::getRightStyles() const
{
    return m_paintedSwitch->getRightStyles();
}

bool Switch::SetBackgroundColour(const wxColour& colour)
{
    const bool result = Q7Canvas::SetBackgroundColour(colour);
    m_paintedSwitch->setParentColour(colour);
    return result;
}

SlotResult Switch::onClick(Q7CanvasActionSlotData)
{
    const PaintedScope& scope = getLeftClickScope();
    if (scope.isEmpty() || !scope.hasPainted()) {
        return SlotResult::NEXT_SLOT;
    }
    // The selection is set and the repaint requested before the notification, so a slot that asks
    // the element already finds the new side.
    switch (scope.getId()) {
    case SCOPE_FULL:
        Refresh();
        notifySwitchAction(SwitchAction::MIDDLE);
        break;
    case PaintedSwitch::SCOPE_RIGHT:
        m_paintedSwitch->setSelection(PaintedSwitch::RIGHT);
        Refresh();
        notifySwitchAction(SwitchAction::RIGHT);
        break;
    case PaintedSwitch::SCOPE_LEFT:
        m_paintedSwitch->setSelection(PaintedSwitch::LEFT);
        Refresh();
        notifySwitchAction(SwitchAction::LEFT);
        break;
    default:
        break;
    }
    return SlotResult::NEXT_SLOT;
}
