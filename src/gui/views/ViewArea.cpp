/*
 * Base panel for views whose content can be built late. makeContent runs the subclass's
 * buildContent once, brings the new parts up to the current element style and then calls the
 * handler. A handler set after that is called at once, so it does not matter which comes first.
 */
#include "gui/views/ViewArea.h"

#include "gui/scaling/ElementStyleAwareness.h"
#include "gui/scaling/ElementStyleAwarenessController.h"
#include "gui/scaling/ElementStyleEvent.h"

#include <unordered_set>
#include <vector>

#include <utility>

ViewArea::ViewArea(wxWindow* parent, int viewId)
    : wxPanel(parent, viewId, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS)
{
}

ViewArea::~ViewArea() = default;

void ViewArea::doSetActive(bool)
{
}

void ViewArea::makeContent()
{
    if (m_contentMade) {
        return;
    }
    // Set before building, so that a nested call during buildContent returns at once.
    m_contentMade = true;
    ElementStyleAwarenessController* styles = ElementStyleAwarenessController::getInstance();
    std::unordered_set<ElementStyleAwareness*> before;
    // Snapshot for telling old from new: with 40 components before and 55 after, only the 15 added
    // ones are updated.
    styles->process([&before](ElementStyleAwareness* component) { before.insert(component); });
    buildContent();
    // The parts built now missed the element-style changes since the window started: they are
    // walked through the style in force as the older parts were through each change.
    std::vector<ElementStyleAwareness*> added;
    styles->process([&](ElementStyleAwareness* component) {
        if (!before.contains(component)) {
            added.push_back(component);
        }
    });
    const ElementStyleEvent event(styles->getElementStyle(), BREAKPOINT);
    for (ElementStyleAwareness* component : added) {
        component->updateElementStyle(event);
    }
    // Each phase finishes for all new parts before the next one starts.
    for (ElementStyleAwareness* component : added) {
        component->beforeElementStyleChange(event);
    }
    for (ElementStyleAwareness* component : added) {
        component->notifyElementStyleChange(event);
    }
    for (ElementStyleAwareness* component : added) {
        component->afterElementStyleChange(event);
    }
    if (m_contentMadeHandler) {
        m_contentMadeHandler(*this);
    }
}

void ViewArea::setContentMadeHandler(std::function<void(ViewArea&)> handler)
{
    m_contentMadeHandler = std::move(handler);
    if (m_contentMade && m_contentMadeHandler) {
        m_contentMadeHandler(*this);
    }
}
