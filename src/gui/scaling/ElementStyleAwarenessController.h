#pragma once

#include "gui/scaling/BreakpointAwareness.h"
#include "gui/scaling/ElementStyle.h"
#include "gui/scaling/ElementStyleEvent.h"

#include "settings/PreferenceObserver.h"

#include <functional>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

class ElementStyleAwareness;
class MainFrameLink;
class PreferenceManager;
class ToolBarLink;

/// Derives the program's element style from the main window's horizontal breakpoint, its display
/// scale and the space-saving preference, and walks the registered components through every
/// change (see `evaluateAndNotify`). Priority components are told first, oldest first; then the
/// normal components, newest first.
///
/// Components may be registered or removed while a change is being carried out: a removed one is
/// not called again, one added joins from the next change on. Main thread only.
class ElementStyleAwarenessController : public BreakpointAwareness, public PreferenceObserver {
public:
    /// The process-wide controller, created on first use and never destroyed.
    static ElementStyleAwarenessController* getInstance();

    /// Places a normal component in front of the others.
    void addElementStyleAwarenessComponent(ElementStyleAwareness* component);
    /// Appends a priority component.
    void addPriorityComponent(ElementStyleAwareness* component);
    /// Removes every registration of the component (normal and priority).
    void removeElementStyleAwarenessComponent(ElementStyleAwareness* component);

    /// The style in force; during a change still the old one.
    ElementStyle getElementStyle() const { return m_elementStyle; }
    /// The style of a horizontal breakpoint at the main window's scale s: extra small up to
    /// int(1200 s), small up to int(1500 s), normal above; the preference plays no part.
    ElementStyle determineElementStyle(int breakpoint) const;

    /// Recomputes the style (extra small while the space-saving preference is on, else the
    /// breakpoint rule) and tells the observers of the preference whether it may be changed now
    /// (only above the extra-small limit). When the style changed or `forced` is set, every
    /// component is walked through the steps: in-progress flag set, style fields updated,
    /// before, on, after; then the style is stored and the flags are cleared.
    void evaluateAndNotify(ElementStyleSource source, bool forced);

    /// Applies `function` to every priority component, then to every normal component.
    void process(const std::function<void(ElementStyleAwareness*)>& function);
    /// Sets the in-progress flag of every component.
    void setStyleChangeInProgress(bool inProgress);

    /// Replace the main window and tool bar links (null: none) and hand back the ones replaced.
    MainFrameLink* setMainFrame(MainFrameLink* mainFrame)
    {
        return std::exchange(m_mainFrame, mainFrame);
    }
    ToolBarLink* setToolBar(ToolBarLink* toolBar) { return std::exchange(m_toolBar, toolBar); }

    /// Follows changes of the horizontal breakpoint only.
    void onBreakpointChange(const BreakpointEvent& event) override;
    /// On a change of the space-saving preference: re-evaluates, then refreshes the main panel
    /// and lays out the tool bar again inside a freeze of the main window.
    void onPreferenceEvent(wxString key, PreferenceEventType type) override;

protected:
    /// Registers as observer of the space-saving preference with `preferences` (the main
    /// preferences for the process-wide controller; none when null).
    explicit ElementStyleAwarenessController(PreferenceManager* preferences);
    ~ElementStyleAwarenessController() override;

private:
    using Walk = std::vector<ElementStyleAwareness*>;

    /// Components in walk order; a main window registers thousands and removes each on its
    /// destruction, so a removal finds its entries without a search through the others.
    class Registrations {
    public:
        void pushFront(ElementStyleAwareness* component);
        void pushBack(ElementStyleAwareness* component);
        /// Removes every entry of `component`.
        void remove(ElementStyleAwareness* component);
        void appendTo(Walk& walk) const { walk.insert(walk.end(), m_order.begin(), m_order.end()); }

    private:
        using Order = std::list<ElementStyleAwareness*>;
        Order m_order;
        std::unordered_map<ElementStyleAwareness*, std::vector<Order::iterator>> m_entries;
    };

    /// The preferences read and written: for the process-wide controller the main preferences
    /// as they are now (they may be replaced, as tests do between tests, and the ones it saw
    /// first deleted), otherwise the ones given.
    PreferenceManager* preferences() const;
    double mainFrameScale() const;
    Walk snapshot() const;
    void walk(Walk& components, const std::function<void(ElementStyleAwareness*)>& function);

    PreferenceManager* m_preferences;
    bool m_followsMainPrefs = false;
    Registrations m_components;
    Registrations m_priorityComponents;
    ElementStyle m_elementStyle = ELEMENT_STYLE_NORMAL;
    MainFrameLink* m_mainFrame = nullptr;
    ToolBarLink* m_toolBar = nullptr;
    /// -1 until the first breakpoint event: the preference is not evaluated before.
    int m_horizontalBreakpoint = -1;
    /// The component lists of the walks in progress; removals clear their entries.
    std::vector<Walk*> m_activeWalks;
};
