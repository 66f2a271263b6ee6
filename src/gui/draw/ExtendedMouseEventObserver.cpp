/*
 * Owns the tracker that turns a window's mouse events into clicks and drags, and forwards calls to
 * it. The tracker lives from construction until removal or destruction, whichever comes first.
 * After removal the queries answer false or (0, 0) and the commands do nothing.
 */
#include "gui/draw/ExtendedMouseEventObserver.h"

#include "gui/draw/ExtendedMouseEvents.h"

ExtendedMouseEventObserver::ExtendedMouseEventObserver(wxWindow* window)
    : m_events(new ExtendedMouseEvents(window))
{
}

ExtendedMouseEventObserver::~ExtendedMouseEventObserver()
{
    delete m_events;
}

void ExtendedMouseEventObserver::removeExtendedMouseEvents()
{
    delete m_events;
    // The null pointer is what the other methods test, and it keeps the destructor from deleting
    // the tracker twice. Calling this again has no effect.
    m_events = nullptr;
}

bool ExtendedMouseEventObserver::isClicked() const
{
    return m_events != nullptr && m_events->isClicked();
}

bool ExtendedMouseEventObserver::isDragging() const
{
    return m_events != nullptr && m_events->isDragging();
}

wxPoint ExtendedMouseEventObserver::getInitPos() const
{
    return m_events != nullptr ? m_events->getInitPos() : wxPoint(0, 0);
}

void ExtendedMouseEventObserver::cancelDrag()
{
    if (m_events != nullptr) {
        m_events->cancelDrag();
    }
}

void ExtendedMouseEventObserver::ignoreFurtherClicks()
{
    if (m_events != nullptr) {
        m_events->ignoreFurtherClicks();
    }
}

void ExtendedMouseEventObserver::setClickInterval(int milliseconds)
{
    if (m_events != nullptr) {
        m_events->setClickInterval(milliseconds);
    }
}

void ExtendedMouseEventObserver::endClick()
{
    if (m_events != nullptr) {
        m_events->endClick();
    }
}

void ExtendedMouseEventObserver::endWaitingClick()
{
    if (m_events != nullptr) {
        m_events->endWaitingClick();
    }
}
