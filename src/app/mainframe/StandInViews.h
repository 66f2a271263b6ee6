#pragma once

// Stand-ins for the views until their library lands: the view container holds only the text
// view, whose editor shows the text selected in the texts panel; the view tab bar offers that
// view's tab. The classes keep the names and operations the main window calls.

#include <wx/panel.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class Editor;
class MediaBar;
class Text;
class wxBoxSizer;
class wxSizer;
class wxStaticText;

/// A view of the central container, named by its view id (text 371, selective 360, AI dialog
/// 356, summary 366, table 368, search 358).
class ViewArea : public wxPanel {
public:
    ViewArea(wxWindow* parent, int viewId);
    int getViewId() const { return m_viewId; }
    /// Forgets what the view shows.
    virtual void reset() {}

private:
    int m_viewId;
};

/// The text view: the editor showing one text, above the media bar.
class TextViewArea : public ViewArea {
public:
    static constexpr int VIEW_ID = 371;
    /// The style bits the text view gives its editor.
    static constexpr int EDITOR_STYLE = 1792;

    explicit TextViewArea(wxWindow* parent);

    /// Shows `text` in the editor; null shows nothing.
    void showText(const std::shared_ptr<Text>& text);
    /// The text shown; null when none (or when it is gone).
    std::shared_ptr<Text> getShownText() const { return m_shown.lock(); }
    void reset() override { showText(nullptr); }

    MediaBar* getMediaBar() const { return m_mediaBar; }
    /// The window that takes the focus first.
    wxWindow* getFirstToFocus() const;
    Editor* getEditor() const { return m_editor; }

private:
    Editor* m_editor;
    MediaBar* m_mediaBar;
    std::weak_ptr<Text> m_shown;
};

/// The container of the central views.
class ViewPanelArea : public wxPanel {
public:
    static ViewPanelArea* create(wxWindow* parent);
    /// The view of `viewId`, or null.
    ViewArea* getView(int viewId) const;
    /// Resets every view.
    void reset();

private:
    explicit ViewPanelArea(wxWindow* parent);
    std::map<int, ViewArea*> m_views;
};

/// The views the tab bar offers and the order of their tabs.
struct ViewSelectorData {
    std::map<int, ViewArea*> views;
    std::vector<int> leftViews;
    std::vector<int> rightViews;

    /// Stores the view under its id and appends the id to the left tabs; nothing for null.
    ViewSelectorData& addLeftView(ViewArea* view);
    /// Likewise for the right tabs.
    ViewSelectorData& addRightView(ViewArea* view);
};

/// One tab of the view tab bar.
class ViewTab : public wxPanel {
public:
    ViewTab(wxWindow* parent, int viewId, const wxString& label);
    int getViewId() const { return m_viewId; }
    /// The colours of the tab while it is selected.
    void setSelectedColours(const wxColour& background, const wxColour& foreground);
    const wxColour& getSelectedBackground() const { return m_selectedBackground; }
    const wxColour& getSelectedForeground() const { return m_selectedForeground; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

private:
    void applyColours();

    int m_viewId;
    wxStaticText* m_label;
    wxColour m_selectedBackground;
    wxColour m_selectedForeground;
    bool m_selected = false;
};

/// The tab bar of the views; a tab exists for each offered view.
class ViewSelector : public wxPanel {
public:
    ViewSelector(wxWindow* parent, int id, const wxPoint& position);

    /// Takes the offered views and the order of their tabs; rebuilds the tabs.
    void setData(const ViewSelectorData& data);
    const ViewSelectorData& getData() const { return m_data; }
    /// Shows the tabs of the listed views and hides the others.
    void setEnabledViews(std::initializer_list<int> viewIds);
    /// The ids whose tabs are enabled, in the order given.
    const std::vector<int>& getEnabledViews() const { return m_enabled; }
    void setSelectedView(int viewId);
    int getSelectedViewId() const { return m_selectedViewId; }
    /// The selected view, or null.
    ViewArea* getSelectedView() const;
    /// The tab of a view, or null.
    ViewTab* getTab(int viewId) const;
    /// The sizer of the tabs.
    wxSizer* getSizer() const { return m_sizer; }

private:
    ViewSelectorData m_data;
    std::map<int, ViewTab*> m_tabs;
    std::vector<int> m_enabled;
    int m_selectedViewId = -1;
    wxBoxSizer* m_sizer;
};
