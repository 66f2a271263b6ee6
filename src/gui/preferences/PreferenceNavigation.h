#pragma once

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/images/Q7ImageResource.h"
#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BaseSize.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <functional>
#include <map>

/// The navigation column of the preference dialog: section labels and entry rows, top to
/// bottom. A page entry is a toggle button mapped to a `Page` of the owner's book, an action
/// entry a button that runs a function; at most one page entry is active, shown selected with
/// the marker at its left edge. The owner fills the page and action maps and sets the
/// page-selected callback after creating the entries. Main thread only.
template <typename Page> class PreferenceNavigation : public wxPanel, public PPISupport {
public:
    /// The theme of the entry buttons.
    static constexpr Theme ENTRY_THEME = 15;

    explicit PreferenceNavigation(wxWindow* parent)
        : wxPanel(parent, wxID_ANY), PPISupport(this, new Styles())
    {
        SetBackgroundColour(NAV_BG_CLR);
        m_sizer = new wxBoxSizer(wxVERTICAL);
        SetSizer(m_sizer);
        m_height = addScalableSize(BaseSize<int>(0));
        Bind(wxEVT_BUTTON, &PreferenceNavigation::onButton, this);
        updatePPI();
    }

    /// A new entry row at the end: marker and button (an image label button when `image` is
    /// set; indent 1 moves the label right). Counted and recorded, but neither made a toggle
    /// nor mapped.
    Q7Button* createEntryRow(int id, const wxString& label, int indent, Q7ImageResource* image,
                             const BaseSize<wxSize>& imageSize)
    {
        auto* row = new wxPanel(this, wxID_ANY);
        row->SetBackgroundColour(NAV_ENTRY_BG_CLR);
        auto* rowSizer = new wxBoxSizer(wxHORIZONTAL);
        auto* marker = new wxPanel(row, wxID_ANY);
        marker->SetBackgroundColour(NAV_ENTRY_BG_CLR);
        addScalablePanel(marker, NAV_SELECTION_MARKER_SIZE_BASE);
        rowSizer->Add(marker, 0, wxEXPAND);
        Q7Button* button = nullptr;
        if (image != nullptr) {
            button =
                Q7Button::createImageLabelButton(row, id, label, ENTRY_THEME, image, imageSize);
            button->getStyles()->setScaledSpace(BUTTON_SPACE_BASE);
        } else {
            button = Q7Button::createLabelButton(row, id, label, ENTRY_THEME);
        }
        if (indent == 1) {
            button->getStyles()->setScaledPaddingLeft(BaseSize<int>(32));
        }
        button->updatePPI();
        rowSizer->Add(button, 1, wxEXPAND);
        row->SetSizer(rowSizer);
        row->Bind(wxEVT_BUTTON, &PreferenceNavigation::onButton, this);
        m_sizer->Add(row, 0, wxEXPAND);
        m_rows[button] = row;
        m_markers[button] = marker;
        registerNavigationRow();
        return button;
    }

    /// A section label at the end (level 0 section, 1 sub-section), counted.
    Q7ExtendedLabel* addSectionLabel(const wxString& label, int level)
    {
        auto* sectionLabel = new Q7ExtendedLabel(this, label);
        sectionLabel->setExpandedBySizer(true);
        configureSectionLabel(sectionLabel, level);
        m_sizer->Add(sectionLabel, 0, wxEXPAND);
        registerNavigationRow();
        return sectionLabel;
    }

    /// The look of a level; other levels keep the label's default look.
    static void configureSectionLabel(Q7ExtendedLabel* label, int level)
    {
        if (level != 0 && level != 1) {
            return;
        }
        const wxColour background = level == 0 ? NAV_SECTION_BG_CLR : NAV_SUBSECTION_BG_CLR;
        label->SetBackgroundColour(background);
        label->getStyles()->setBackgroundColor(background);
        label->setTextColor(level == 0 ? NAV_SECTION_TEXT_CLR : NAV_SUBSECTION_TEXT_CLR);
        label->getStyles()->setScaledPaddingLeftRight(BaseSize<int>(16));
        label->setHeightBase(PREFERENCE_PANEL_HEIGHT_BASE);
        label->setFont(FONT_19);
        label->updatePPI();
    }

    /// Counts one more row; the height is a row height for each row and one more.
    void registerNavigationRow()
    {
        ++m_rowCount;
        updateScalableSize(m_height, PREFERENCE_PANEL_HEIGHT_BASE * BaseSize<int>(m_rowCount + 1));
    }

    /// Makes the page's entry the active one (none when the page has no entry). The callback is
    /// not called.
    void setActive(Page page)
    {
        Q7Button* found = nullptr;
        for (const auto& [button, mapped] : pageMap) {
            if (mapped == page) {
                found = button;
                break;
            }
        }
        if (found != m_activeButton) {
            if (m_activeButton != nullptr) {
                m_activeButton->setSelected(false);
                colourMarker(m_activeButton, NAV_ENTRY_BG_CLR);
            }
            m_activeButton = found;
            if (found != nullptr) {
                found->setSelected(true);
                colourMarker(found, NAV_SELECTION_MARKER_CLR);
                found->SetFocus();
            }
        } else if (found != nullptr) {
            found->setSelected(true);
            colourMarker(found, NAV_SELECTION_MARKER_CLR);
        }
    }

    /// An action entry runs its function; a page entry becomes active and reports its page
    /// (the active one is only shown selected again).
    void handleButtonClicked(Q7Button* button)
    {
        if (const auto action = actionMap.find(button); action != actionMap.end()) {
            if (action->second) {
                action->second();
            }
            return;
        }
        const auto page = pageMap.find(button);
        if (page == pageMap.end()) {
            return;
        }
        if (button != m_activeButton) {
            setActive(page->second);
            if (pageSelected) {
                pageSelected(page->second);
            }
        } else {
            // A toggle button deselects itself when pressed.
            button->setSelected(true);
            colourMarker(button, NAV_SELECTION_MARKER_CLR);
        }
    }

    void updateSizes() override {}

    int getRowCount() const { return m_rowCount; }
    /// The scaled height of all rows and one more.
    int getNavigationHeight() const { return *m_height; }
    Q7Button* getActiveButton() const { return m_activeButton; }
    wxPanel* getRow(Q7Button* button) const
    {
        const auto found = m_rows.find(button);
        return found != m_rows.end() ? found->second : nullptr;
    }
    wxPanel* getMarker(Q7Button* button) const
    {
        const auto found = m_markers.find(button);
        return found != m_markers.end() ? found->second : nullptr;
    }

    std::map<Q7Button*, Page> pageMap;
    std::map<Q7Button*, std::function<void()>> actionMap;
    std::function<void(Page)> pageSelected;

private:
    void onButton(wxCommandEvent& event)
    {
        if (auto* button = dynamic_cast<Q7Button*>(event.GetEventObject())) {
            handleButtonClicked(button);
        }
    }

    void colourMarker(Q7Button* button, const wxColour& colour)
    {
        if (wxPanel* marker = getMarker(button)) {
            marker->SetBackgroundColour(colour);
            marker->Refresh();
        }
    }

    wxBoxSizer* m_sizer = nullptr;
    int m_rowCount = 0;
    int* m_height = nullptr;
    std::map<Q7Button*, wxPanel*> m_rows;
    std::map<Q7Button*, wxPanel*> m_markers;
    Q7Button* m_activeButton = nullptr;
};
