#pragma once

#include "gui/component/DataTransmitter.h"

#include <wx/panel.h>
#include <wx/string.h>

#include <functional>

/// The window ids of the views; the tab bar, the container, the hotkeys and the main window
/// address the views by them.
inline constexpr int VIEW_ID_AI_DIALOG = 356;
inline constexpr int VIEW_ID_SEARCH = 358;
inline constexpr int VIEW_ID_SELECTIVE = 360;
inline constexpr int VIEW_ID_SUMMARY = 366;
inline constexpr int VIEW_ID_TABLE = 368;
inline constexpr int VIEW_ID_TEXT = 371;
/// The window id of the container of the views.
inline constexpr int VIEW_PANEL_AREA_ID = 357;

/// What a view hands the tab bar: the label of its tab.
struct ViewAreaData {
    wxString label;
};

/// The view's flags: `enabled` (kept by the tab bar; a disabled view cannot be selected) and
/// `active` (kept by the view-selection controller while the view is the shown one).
struct ViewAreaState {
    bool enabled = true;
    bool active = false;
};

/// The base of the six central views: a panel with the view id as window id, the tab label,
/// the enabled and active flags and two focus hints. The container and the view-selection
/// controller drive every view alike through `reset` and `doSetActive`. Main thread only.
class ViewArea : public wxPanel, public DataTransmitter<ViewAreaData, ViewAreaState> {
public:
    /// A panel on `parent` with `viewId` as window id, enabled, not active, without label and
    /// focus hints.
    ViewArea(wxWindow* parent, int viewId);
    ~ViewArea() override;

    int getViewId() const { return GetId(); }

    /// Builds the view's content the first time it is called (a view made with its content has
    /// nothing left to build) and then runs the handler given to `setContentMadeHandler`. A view
    /// that is never shown need not build its content at all.
    void makeContent();
    /// Whether the content is built.
    bool isContentMade() const { return m_contentMade; }
    /// Runs once the content is built: right away when it is built already.
    void setContentMadeHandler(std::function<void(ViewArea&)> handler);

    /// Empties the view after the project was replaced. Does nothing unless overridden.
    virtual void reset() {}
    /// Switches the view's own filters, editors and players on or off. Does nothing unless
    /// overridden; called by the view-selection controller only.
    virtual void doSetActive(bool active);

    /// The tab label (from the data record).
    const wxString& getLabel() const { return data.label; }
    void setLabel(const wxString& label) { data.label = label; }

    bool isViewEnabled() const { return state.enabled; }
    void setViewEnabled(bool enabled) { state.enabled = enabled; }
    bool isActive() const { return state.active; }
    void setActive(bool active) { state.active = active; }

    /// The window that gets the focus when the view is selected and nothing better is known.
    wxWindow* getFirstToFocus() const { return m_firstToFocus; }
    void setFirstToFocus(wxWindow* window) { m_firstToFocus = window; }
    /// When set, the window that always gets the focus when the view is selected.
    wxWindow* getForcedFocus() const { return m_forcedFocus; }
    void setForcedFocus(wxWindow* window) { m_forcedFocus = window; }

protected:
    /// Marks the content as still to be built by `buildContent`; for views made without it.
    void deferContent() { m_contentMade = false; }
    /// Builds what `deferContent` left out. Does nothing unless overridden.
    virtual void buildContent() {}

private:
    bool m_contentMade = true;
    std::function<void(ViewArea&)> m_contentMadeHandler;
    wxWindow* m_firstToFocus = nullptr;
    wxWindow* m_forcedFocus = nullptr;
};
