#pragma once

#include "gui/component/DataTransceiver.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/ppi/PPISupport.h"
#include "gui/styles/Styles.h"
#include "gui/utils/GuiUtils.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <vector>

/// One choice of a `Selector`: its id (also the window id of its button) and its title.
class SelectorElement {
public:
    SelectorElement(int id, wxString title) : m_id(id), m_title(std::move(title)) {}
    virtual ~SelectorElement() = default;

    virtual int getId() const { return m_id; }
    virtual wxString getTitle() const { return m_title; }

private:
    int m_id;
    wxString m_title;
};

/// The choices of a selector, not owned: the creator keeps them as long as the selector. Two
/// records are equal when they hold the same element objects in the same order.
template <typename Element> struct SelectorData {
    virtual ~SelectorData() = default;
    virtual bool operator==(const SelectorData& other) const { return elements == other.elements; }

    std::vector<Element*> elements;
};

template <typename Element> struct SelectorState {
    /// The selected element; null until the first selection.
    Element* selection = nullptr;
};

class SelectorActionObserveable;

/// The argument of a selector's slots: the selector's signal part.
struct SelectorActionSlotData {
    SelectorActionObserveable* source = nullptr;
};

/// The notifications of a selector, one signal per `SelectorAction`.
class SelectorActionObserveable
    : public RegistryActionObserveable<SelectorAction, SelectorActionSlotData> {
public:
    SelectorActionObserveable()
        : RegistryActionObserveable<SelectorAction, SelectorActionSlotData>(1)
    {
    }

    void notifySelectorAction(SelectorAction action)
    {
        notify(action, SelectorActionSlotData{this});
    }

    template <typename T>
    boost::signals2::connection connectSelectorAction(SelectorAction action,
                                                      SlotResult (T::*slot)(SelectorActionSlotData),
                                                      T* object)
    {
        return connect(action, slot, object);
    }
};

/// A row of grouped label buttons of which exactly one is selected once there are any; every
/// change of selection is announced with `SELECTED`. Main thread only.
template <typename Button, typename Element>
class Selector : public wxPanel,
                 public DataTransceiver<SelectorData<Element>, SelectorState<Element>>,
                 public SelectorActionObserveable,
                 public PPISupport {
public:
    /// Space between two buttons.
    static constexpr int BUTTON_SPACE = 16;

    Selector(wxWindow* parent, int id, const wxPoint& position)
        : wxPanel(parent, id, position, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
          PPISupport(wxWeakRef<wxWindow>(this), new Styles())
    {
        this->runCreationSteps();
    }

    /// Takes over the elements and builds one button each, then selects the first; nothing for
    /// an equal record.
    void setData(SelectorData<Element> newData) override
    {
        if (newData == this->data) {
            return;
        }
        this->data.elements = newData.elements;
        for (Element* element : newData.elements) {
            Button* button = Button::createLabelButton(this, element->getId(), element->getTitle());
            m_buttons.push_back(button);
            button->setButtonGroup(
                std::vector<Q7GroupedButton*>(m_buttons.begin(), m_buttons.end()));
            Bind(wxEVT_BUTTON, &Selector::onTabSelect, this, element->getId());
            if (m_buttons.size() > 1) {
                addScalableSpacer(m_buttonSizer, BaseSize<int>(BUTTON_SPACE));
            }
            m_buttonSizer->Add(button, 0, wxALIGN_BOTTOM, 0);
        }
        updatePPI();
        if (!m_buttons.empty() && !this->data.elements.empty()) {
            setSelection(this->data.elements.front());
            GuiUtils::ReLayoutParent(m_buttons.front(), 2);
        }
    }

    /// Selects `element` (one of the record's), marks its button and notifies `SELECTED`;
    /// nothing without buttons or for the selected element.
    virtual void setSelection(Element* element)
    {
        if (m_buttons.empty() || element == this->state.selection) {
            return;
        }
        this->state.selection = element;
        for (std::size_t i = 0; i < this->data.elements.size() && i < m_buttons.size(); ++i) {
            m_buttons[i]->Update();
            m_buttons[i]->setSelected(this->data.elements[i] == element);
            m_buttons[i]->Refresh();
        }
        m_buttonSizer->Layout();
        notifySelectorAction(SelectorAction::SELECTED);
    }
    /// Selects the first element with `id`; nothing for an unknown id.
    virtual void setSelection(int id)
    {
        for (Element* element : this->data.elements) {
            if (element->getId() == id) {
                setSelection(element);
                return;
            }
        }
    }
    /// The ids of the elements, in order.
    virtual std::vector<int> getIds() const
    {
        std::vector<int> ids;
        for (const Element* element : this->data.elements) {
            ids.push_back(element->getId());
        }
        return ids;
    }
    /// The selected element; null before the first `setData` with elements.
    virtual Element* getSelection() const { return this->state.selection; }

    const std::vector<Button*>& getButtons() const { return m_buttons; }

    void createComponents() override
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_buttonSizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(m_buttonSizer, 1, wxEXPAND, 0);
        SetSizer(sizer);
        m_buttonSizer->Layout();
    }

private:
    void onTabSelect(wxCommandEvent& event)
    {
        setSelection(event.GetId());
        Layout();
    }

    std::vector<Button*> m_buttons;
    wxBoxSizer* m_buttonSizer = nullptr;
};
