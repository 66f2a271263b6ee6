#pragma once

#include "gui/scaling/ElementStyle.h"
#include "gui/scaling/ElementStyleEvent.h"

/// Mixin of everything that follows the program's element style (windows through their
/// resolution support, the named fonts). Once registered with `enableElementStyleAutoUpdate`,
/// the `ElementStyleAwarenessController` walks the object through each change: update of the
/// style fields, then `beforeElementStyleChange`, `onElementStyleChange` and
/// `afterElementStyleChange`, each step for all components before the next begins. Destruction
/// unregisters, also in the middle of a change. Main thread only.
class ElementStyleAwareness {
public:
    /// Not registered; the element style is the controller's current one.
    ElementStyleAwareness();
    ElementStyleAwareness(const ElementStyleAwareness&) = delete;
    ElementStyleAwareness& operator=(const ElementStyleAwareness&) = delete;
    virtual ~ElementStyleAwareness();

    /// First step after the style fields were updated: windows rescale what they registered.
    virtual void beforeElementStyleChange(const ElementStyleEvent& event);
    /// Second step: windows recompute derived sizes.
    virtual void onElementStyleChange(const ElementStyleEvent& event) = 0;
    /// Third step: windows lay themselves out again.
    virtual void afterElementStyleChange(const ElementStyleEvent& event);

    /// Registers with the controller unless already registered: as a priority component (told
    /// before every normal one; for objects that live until the program ends) or as a normal
    /// one (placed before the components registered earlier).
    void enableElementStyleAutoUpdate(bool priority);
    /// Unregisters when registered.
    void disableElementStyleAutoUpdate();

    /// The previous style becomes the current one's, the current one the event's.
    void updateElementStyle(const ElementStyleEvent& event);
    /// Calls `onElementStyleChange`.
    void notifyElementStyleChange(const ElementStyleEvent& event);

    bool isAutoUpdateEnabled() const { return m_autoUpdateEnabled; }
    void setStyleChangeInProgress(bool inProgress) { m_styleChangeInProgress = inProgress; }
    bool isStyleChangeInProgress() const { return m_styleChangeInProgress; }

    ElementStyle getElementStyle() const { return m_elementStyle; }
    ElementStyle getPreviousElementStyle() const { return m_previousElementStyle; }

protected:
    /// The style before the last change (the current one until a change arrives).
    ElementStyle m_previousElementStyle;
    ElementStyle m_elementStyle;

private:
    bool m_autoUpdateEnabled = false;
    bool m_styleChangeInProgress = false;
};
