#pragma once

#include "gui/painted/LayoutSupport.h"
#include "gui/pgf/painted/theming/ScopeId.h"

class PaintedUserData;

/// The second base of the painted elements that act as buttons: the id of the inner scope that
/// stands for the whole button, so that code holding a plain `Painted*` can find a button by the
/// id the canvas reports for a click on it.
class EventScopeProvider {
public:
    explicit EventScopeProvider(ScopeId eventScopeId) : m_eventScopeId(eventScopeId) {}

    /// SCOPE_NONE when the element has no event scope.
    ScopeId getEventScopeId() const { return m_eventScopeId; }

    /// Remembers a user-data record that the element shows but does not own (a tool bar lends
    /// its own record to its buttons); the element lets go of it instead of deleting it.
    void setBorrowedUserData(PaintedUserData* userData) { m_borrowedUserData = userData; }
    PaintedUserData* getBorrowedUserData() const { return m_borrowedUserData; }

protected:
    /// Called by the element's destructor: takes a borrowed record back from `item` so that the
    /// item does not delete it.
    void releaseBorrowedUserData(LayoutSupport& item) const
    {
        if (m_borrowedUserData != nullptr && item.getUserData() == m_borrowedUserData) {
            item.setUserData(nullptr);
        }
    }

private:
    PaintedUserData* m_borrowedUserData = nullptr;
    ScopeId m_eventScopeId;
};
