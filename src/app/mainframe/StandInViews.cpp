#include "app/mainframe/StandInViews.h"

#include "app/mainframe/StandInManagers.h"
#include "data/Text.h"
#include "gui/editorwindow/Editor.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/theming/Theme.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

wxString text(const wxString& key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key);
}

}  // namespace

ViewArea::ViewArea(wxWindow* parent, int viewId)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_viewId(viewId)
{
    SetBackgroundColour(WINDOW_BG_CLR);
}

TextViewArea::TextViewArea(wxWindow* parent) : ViewArea(parent, VIEW_ID)
{
    m_editor = new Editor(this, wxID_ANY, THEME_VIEW_EDITOR);
    m_editor->setEditorStyle(EDITOR_STYLE);
    m_mediaBar = new MediaBar(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_editor, 1, wxEXPAND);
    sizer->Add(m_mediaBar, 0, wxEXPAND);
    SetSizer(sizer);
}

void TextViewArea::showText(const std::shared_ptr<Text>& text)
{
    m_shown = text;
    m_editor->clear();
    if (text != nullptr) {
        m_editor->addText(text, 0, -1, false, nullptr);
        m_editor->renderAll(false, wxString());
    }
    m_editor->Refresh();
}

wxWindow* TextViewArea::getFirstToFocus() const
{
    return m_editor;
}

ViewPanelArea* ViewPanelArea::create(wxWindow* parent)
{
    return new ViewPanelArea(parent);
}

ViewPanelArea::ViewPanelArea(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "viewPanelArea")
{
    SetBackgroundColour(WINDOW_BG_CLR);
    auto* textView = new TextViewArea(this);
    m_views[textView->getViewId()] = textView;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(textView, 1, wxEXPAND);
    SetSizer(sizer);
}

ViewArea* ViewPanelArea::getView(int viewId) const
{
    const auto found = m_views.find(viewId);
    return found != m_views.end() ? found->second : nullptr;
}

void ViewPanelArea::reset()
{
    for (const auto& [id, view] : m_views) {
        view->reset();
    }
}

ViewSelectorData& ViewSelectorData::addLeftView(ViewArea* view)
{
    if (view != nullptr) {
        views[view->getViewId()] = view;
        leftViews.push_back(view->getViewId());
    }
    return *this;
}

ViewSelectorData& ViewSelectorData::addRightView(ViewArea* view)
{
    if (view != nullptr) {
        views[view->getViewId()] = view;
        rightViews.push_back(view->getViewId());
    }
    return *this;
}

ViewTab::ViewTab(wxWindow* parent, int viewId, const wxString& label)
    : wxPanel(parent, wxID_ANY), m_viewId(viewId), m_selectedBackground(Q7A_BG_CLR),
      m_selectedForeground(*wxBLACK)
{
    m_label = new wxStaticText(this, wxID_ANY, label);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT,
               MANAGER_PADDING_RIGHT_BASE.getStandard());
    SetSizer(sizer);
    applyColours();
}

void ViewTab::setSelectedColours(const wxColour& background, const wxColour& foreground)
{
    m_selectedBackground = background;
    m_selectedForeground = foreground;
    applyColours();
}

void ViewTab::setSelected(bool selected)
{
    m_selected = selected;
    applyColours();
}

void ViewTab::applyColours()
{
    SetBackgroundColour(m_selected ? m_selectedBackground : VIEW_SELECTOR_TAB_BG_CLR);
    m_label->SetForegroundColour(m_selected ? m_selectedForeground : STATUS_NORMAL_CLR);
    Refresh();
}

ViewSelector::ViewSelector(wxWindow* parent, int id, const wxPoint& position)
    : wxPanel(parent, id, position, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "viewSelector")
{
    SetBackgroundColour(VIEW_SELECTOR_BG_CLR);
    SetMinSize(wxSize(-1, HEADLINE_HEIGHT_BASE.getStandard()));
    m_sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(m_sizer);
}

void ViewSelector::setData(const ViewSelectorData& data)
{
    m_data = data;
    m_sizer->Clear(true);
    m_tabs.clear();
    const auto addTab = [this](int viewId) {
        auto* tab =
            new ViewTab(this, viewId, viewId == TextViewArea::VIEW_ID ? text("TEXT") : wxString());
        tab->setSelected(viewId == m_selectedViewId);
        m_tabs[viewId] = tab;
        m_sizer->Add(tab, 0, wxEXPAND);
    };
    for (const int viewId : m_data.leftViews) {
        addTab(viewId);
    }
    m_sizer->AddStretchSpacer(1);
    for (const int viewId : m_data.rightViews) {
        addTab(viewId);
    }
    Layout();
}

void ViewSelector::setEnabledViews(std::initializer_list<int> viewIds)
{
    m_enabled.assign(viewIds.begin(), viewIds.end());
    for (const auto& [viewId, tab] : m_tabs) {
        tab->Show(std::find(m_enabled.begin(), m_enabled.end(), viewId) != m_enabled.end());
    }
    Layout();
}

void ViewSelector::setSelectedView(int viewId)
{
    m_selectedViewId = viewId;
    for (const auto& [id, tab] : m_tabs) {
        tab->setSelected(id == viewId);
    }
}

ViewArea* ViewSelector::getSelectedView() const
{
    const auto found = m_data.views.find(m_selectedViewId);
    return found != m_data.views.end() ? found->second : nullptr;
}

ViewTab* ViewSelector::getTab(int viewId) const
{
    const auto found = m_tabs.find(viewId);
    return found != m_tabs.end() ? found->second : nullptr;
}
