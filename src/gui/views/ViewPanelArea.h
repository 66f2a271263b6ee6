#pragma once

#include "gui/component/Component.h"

#include <wx/panel.h>

#include <functional>
#include <map>

class ViewArea;

struct ViewPanelData {};

struct ViewPanelState {
    /// The view shown now; null until the first selection.
    ViewArea* shownView = nullptr;
};

/// The container in the centre of the main window: owns the six views (as child windows), keeps
/// them by view id and shows exactly the one the tab bar selected. A view the container makes
/// (all but the text view) builds its content the first time it is shown or asked for with
/// `getView`, so a window that never shows it does not pay for it. Main thread only.
class ViewPanelArea : public wxPanel, public Component<ViewPanelData, ViewPanelState> {
public:
    /// Builds a view; the views live above this library.
    using TextViewFactory = std::function<ViewArea*(wxWindow* parent)>;
    using ViewFactories = std::map<int, TextViewFactory>;

    /// A container with all six views, hidden; `makeTextView` builds the text view and
    /// `makeViews` the other views by id (without one, a plain view with the view's id and label
    /// stands in).
    static ViewPanelArea* create(wxWindow* parent, TextViewFactory makeTextView = {},
                                 ViewFactories makeViews = {});
    ~ViewPanelArea() override;

    void createComponents() override;

    /// Hides the shown view and shows the registered view of `viewId`; nothing for an unknown
    /// id.
    void setShownView(int viewId);
    /// The same for the registered view with `view`'s id; nothing for null.
    void setShownView(ViewArea* view);
    /// The view shown now; null before the first.
    ViewArea* getShownView() const { return state.shownView; }
    /// The view of `viewId` with its content built, or null.
    ViewArea* getView(int viewId) const;
    /// The view of `viewId` as it stands (its content perhaps not built yet), or null: for its
    /// id, label and enabled flag.
    ViewArea* findView(int viewId) const;
    /// Resets every view whose content is built, in ascending id order (the others have
    /// nothing to lose).
    void reset();
    /// Forgets what each view was to run once built (see `ViewArea::setContentMadeHandler`).
    void dropContentMadeHandlers();

private:
    ViewPanelArea(wxWindow* parent, TextViewFactory makeTextView, ViewFactories makeViews);
    ViewArea* makeView(int viewId, const char* labelKey);

    TextViewFactory m_makeTextView;
    ViewFactories m_makeViews;
    std::map<int, ViewArea*> m_views;
};
