#pragma once

#include "gui/component/DataReceiver.h"
#include "gui/dialogs/Q7PopupWindow.h"
#include "gui/painted/Q7CanvasActionObserveable.h"
#include "gui/popups/DropDownPopupActionObserveable.h"
#include "gui/scaling/BaseSize.h"

#include <vector>

class DropDownCtrl;
class DropDownOption;
class PaintedOption;
class Q7OptionPanel;

/// The rows a drop-down popup shows, in display order (not owned).
struct DropDownPopupData {
    std::vector<DropDownOption*> options;
};

/// The option a drop-down popup has selected, or none.
struct DropDownPopupState {
    DropDownOption* selectedOption = nullptr;
};

/// The list that opens under a `DropDownCtrl`: a popup holding an option panel with one painted
/// row per option. It keeps the selected option, moves it on request and tells its observers
/// whether a selection is soft (`SOFT_SELECT`: keyboard navigation, type-ahead; only shown) or
/// hard (`HARD_SELECT`: a click; to be committed). Options are compared by id. Without an owning
/// control it is sized by a preferred row width. Built with `runCreationSteps`. Main thread only.
class DropDownPopup : public Q7PopupWindow,
                      public DataReceiver<DropDownPopupData, DropDownPopupState>,
                      public DropDownPopupActionObserveable {
public:
    /// A popup over the top-level window of `owner`; sized by `owner` when it is a
    /// `DropDownCtrl`.
    explicit DropDownPopup(wxWindow* owner);
    ~DropDownPopup() override;

    void initControllers() override {}
    void createComponents() override;
    void connectComponents() override;

    /// Replaces the rows; the selection becomes none. An open list is laid out again and
    /// selects its owner's committed option quietly.
    void setData(DropDownPopupData data) override;
    const std::vector<DropDownOption*>& getOptions() const { return data.options; }

    /// Selects the first row with the option's id that is not selected yet and scrolls it into
    /// view; with `notify` sends HARD_SELECT (`hard`) or SOFT_SELECT. Nothing for null or a row
    /// already selected. The second argument has no effect.
    void setSelectedOption(DropDownOption* option, bool unused, bool hard, bool notify);
    /// Moves the selection to the next (`down`) or previous row, wrapping around, and sends
    /// SOFT_SELECT.
    void selectNext(bool down);
    DropDownOption* getSelectedOption() const { return state.selectedOption; }
    /// Forgets the selected option; nothing else changes.
    void reset() { state.selectedOption = nullptr; }

    void setPreferedItemWith(const BaseSize<int>& width);
    void setOptionHeightBase(const BaseSize<int>& height);
    void setOptionPaddingLeftRightBase(const BaseSize<int>& padding);

    Q7OptionPanel* getOptionPanel() const { return m_optionPanel; }
    /// The painted row of `option` (by id), or null.
    PaintedOption* findRow(const DropDownOption* option) const;

protected:
    /// With an owner: its number of shown rows, its width, and its committed option selected
    /// quietly. Without one: the preferred row width.
    void beforeOpen() override;

private:
    void layoutComponents();
    void styleRow(PaintedOption& row) const;
    void restyleRows();
    void layoutForWidth(int width);
    SlotResult onOption(Q7CanvasActionSlotData data);
    void onShowChanged(wxShowEvent& event);

    Q7OptionPanel* m_optionPanel = nullptr;
    DropDownCtrl* m_owner = nullptr;
    int* m_preferredItemWidth = nullptr;
    BaseSize<int> m_padding{1};
    BaseSize<int> m_optionHeightBase;
    bool m_optionHeightSet = false;
    BaseSize<int> m_optionPaddingLeftRightBase{8};
};
