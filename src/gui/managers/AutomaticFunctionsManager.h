#pragma once

#include "gui/component/Component.h"
#include "gui/managers/Manager.h"

#include <array>

class AutomaticFunctionsInfos;
class PaintedLabel;
class PaintedSwitch;

/// The data and state records of the automatic functions panel (nothing the panel uses).
struct AutomaticFunctionsManagerData {};
struct AutomaticFunctionsManagerState {};

/// The side panel "FUNCTIONS": five rows of a label and an on/off switch, one per boolean
/// preference that switches an automation of the transcription editor or player. A click on a
/// switch or its label toggles the preference; the switches follow the preferences, so a change
/// made elsewhere shows at once. The correction-mode row stays disabled until the transcription
/// wiring enables it. The head button opens a popup explaining the five functions. Where the
/// panel is too narrow for a label beside its switch (a word would not fit its line, or the
/// label would need more than three lines), every label stands above its switch. One panel per
/// process; main thread only.
class AutomaticFunctionsManager
    : public Manager,
      public Component<AutomaticFunctionsManagerData, AutomaticFunctionsManagerState> {
public:
    /// The rows' business ids, top to bottom.
    static constexpr int ROW_PERSON_ON_ENTER = 295;
    static constexpr int ROW_TIMESTAMP_ON_ENTER = 349;
    static constexpr int ROW_CORRECTION_MODE = 154;
    static constexpr int ROW_PLAYPAUSE_MODE = 120;
    static constexpr int ROW_PERSON_DETECTION = 291;
    static constexpr int ROW_COUNT = 5;

    /// The panel in the right-hand column of `parent`.
    static AutomaticFunctionsManager* create(wxWindow* parent);
    ~AutomaticFunctionsManager() override;

    /// Enables or disables the correction-mode switch (not its label) and refreshes.
    void enableCorrectionMode(bool enable);
    void onPreferenceEvent(wxString key, PreferenceEventType type) override;

    void clear() override {}
    void updateModelAndLayout() override {}
    bool updateSelectInLayout() override { return false; }
    bool doDeselectAll() override { return false; }
    void layoutCanvas() override;

    /// The preference key of a row id; empty for any other id.
    static wxString prefKeyOfRow(int rowId);
    /// The row's switch (row index 0 to 4).
    PaintedSwitch* getSwitch(int row) const { return m_switches.at(static_cast<std::size_t>(row)); }
    PaintedLabel* getLabel(int row) const { return m_labels.at(static_cast<std::size_t>(row)); }
    AutomaticFunctionsInfos* getInfoPopup() const { return m_infoPopup; }

protected:
    void createComponents() override;
    void connectComponents() override;
    void initComponents() override;
    void useCreateMenuPopup() override;
    void defineStyles() override;

private:
    explicit AutomaticFunctionsManager(wxWindow* parent);
    SlotResult onClickOnFunction(Q7CanvasActionSlotData data);
    void updateSwitch(int row);
    /// Whether the labels need to stand above their switches at the canvas's width.
    bool needsStackedRows() const;
    /// Lays the rows out again beside or above each other, as the width needs.
    void fitRowsToWidth();

    Styles* m_switchStyles = nullptr;
    Styles* m_switchLeftStyles = nullptr;
    Styles* m_switchRightStyles = nullptr;
    Styles* m_labelStyles = nullptr;
    std::array<PaintedSwitch*, ROW_COUNT> m_switches{};
    std::array<PaintedLabel*, ROW_COUNT> m_labels{};
    AutomaticFunctionsInfos* m_infoPopup = nullptr;
    bool m_stacked = false;
    bool m_correctionModeEnabled = false;
};
