#pragma once

#include "commands/CommandStackEvent.h"
#include "data/ProjectRegistryObserver.h"
#include "gui/component/Component.h"
#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BreakpointAwareness.h"
#include "gui/scaling/MainFrameLink.h"
#include "gui/toolbar/ToolBarActionObserveable.h"
#include "settings/PreferenceObserver.h"

#include <wx/panel.h>

#include <vector>

class Q7Button;
class Q7LastFilesMenuPopup;
class Q7MenuPopup;
class wxCommandEvent;
class wxSizerItem;

/// What the tool bar shows enabled, as last set.
struct ToolBarData {
    bool saveEnabled = false;
    bool saveProject = false;
    bool exportEnabled = false;
    bool exportCodesAndQuotes = false;
    bool exportTextCommentsAndMemos = false;
    bool exportGroupComments = false;
    bool exportAllTexts = false;
    bool exportAIDocumentation = false;
    bool exportDistribution = false;
    bool exportView = false;
    bool exportXHTML = false;
};

/// The toggles and the computed icon widths of the tool bar.
struct ToolBarState {
    bool searchSelected = false;
    bool memoSelected = true;
    bool pinSelected = false;
    int selectedViewId = -1;
    /// Last computed widths, in unscaled units; 0 until the first `reLayout`.
    double squareIconWidth = 0;
    double rectIconWidth = 0;
};

/// The dark strip of nine image buttons at the top of the main window's left panel: main menu,
/// open, save, export (each with a popup whose entries post their command ids as `wxEVT_BUTTON`
/// to the parents), undo, redo, and the toggles for memos, search and the pinboard.
///
/// The tool bar performs undo and redo itself; the toggles announce their new state through
/// `ToolBarAction` (a press notifies once; the setters never notify). It follows the command
/// stack (undo, redo), the active project's dirty and empty flags (save and export entries) and
/// its hotkeys (tool tips), and sizes its icons from the breakpoint's ratio base. Main thread
/// only.
class ToolBar : public wxPanel,
                public Component<ToolBarData, ToolBarState>,
                public ToolBarActionObserveable,
                public PreferenceObserver,
                public CommandStackObserver,
                public ProjectRegistryObserver,
                public PPISupport,
                public BreakpointAwareness,
                public ToolBarLink {
public:
    /// With `init` the component lifecycle runs at once; a derived bar passes false and runs it
    /// itself so that its own overrides take part.
    ToolBar(wxWindow* parent, int id, bool init);
    ~ToolBar() override;

    void onPreferenceEvent(wxString key, PreferenceEventType type) override;
    void onCommandStackEvent(CommandStackEvent* event) override;
    void afterUpdateProject(std::shared_ptr<ProjectEvent> event) override;
    void updateSizes() override;
    void onBreakpointChange(const BreakpointEvent& event) override;
    /// Sizes the buttons for icon widths in unscaled units.
    virtual void updateButtons(const double& squareWidth, const double& rectWidth);
    void createComponents() override;
    void connectComponents() override;
    /// Builds the sizer with the buttons and spacers.
    virtual void layoutComponents();

    /// Recomputes icon and spacer sizes from the ratio base and the height; notifies
    /// `ICON_WIDTH_CHANGED`.
    void reLayout() override;

    double getSquareIconWidth() const { return state.squareIconWidth; }
    double getRectIconWidth() const { return state.rectIconWidth; }

    /// Applies the flags to the buttons and popups.
    void updateToolBar();

    // Setters: store the flag and apply it; they never notify.
    void setSaveEnabled(bool enabled);
    void setSaveProject(bool dirty);
    void setExportEnabled(bool enabled);
    void setExportCodesAndQuotes(bool enabled);
    void setExportTextCommentsAndMemos(bool enabled);
    void setExportGroupComments(bool enabled);
    void setExportAllTexts(bool enabled);
    void setExportAIDocumentation(bool enabled);
    void setExportDistribution(bool enabled);
    void setExportView(bool enabled);
    void setExportXHTML(bool enabled);
    void setSearchButSelected(bool selected);
    void setMemoButSelected(bool selected);
    void setPinButSelected(bool selected);

    bool isSearchButSelected() const;
    bool isMemoButSelected() const;
    bool isPinButSelected() const;
    void setSearchButEnabled(bool enabled);
    void setMemoButEnabled(bool enabled);
    void setSelectedViewId(int viewId);
    int getSelectedViewId() const { return state.selectedViewId; }

    const ToolBarData& getData() const { return data; }
    const ToolBarState& getState() const { return state; }

    // The parts, for the layout and controllers.
    Q7Button* getMainButton() const { return m_mainBut; }
    Q7Button* getLoadButton() const { return m_loadBut; }
    Q7Button* getSaveButton() const { return m_saveBut; }
    Q7Button* getExportButton() const { return m_exportBut; }
    Q7Button* getUndoButton() const { return m_undoBut; }
    Q7Button* getRedoButton() const { return m_redoBut; }
    Q7Button* getSearchButton() const { return m_searchBut; }
    Q7Button* getMemoButton() const { return m_memoBut; }
    Q7Button* getPinButton() const { return m_pinBut; }
    Q7MenuPopup* getMainMenu() const { return m_mainMenu; }
    Q7LastFilesMenuPopup* getLoadMenu() const { return m_loadMenu; }
    Q7MenuPopup* getSaveMenu() const { return m_saveMenu; }
    Q7MenuPopup* getExportMenu() const { return m_exportMenu; }
    const std::vector<wxSizerItem*>& getEdgeSpacers() const { return m_edgeSpacers; }
    const std::vector<wxSizerItem*>& getGapSpacers() const { return m_gapSpacers; }
    const std::vector<wxSizerItem*>& getFlexSpacers() const { return m_flexSpacers; }

protected:
    /// Marks the lifecycle done and rescales.
    void finishInitialization();
    void createButtons();
    void createMainMenu();
    void createLoadMenu();
    void createSaveMenu();
    void createExportMenu();
    void createTooltips();
    void registerAsPreferenceObserver();
    /// Sizes one button: width and height in pixels (scale 1 units) and the image height.
    static void sizeButton(Q7Button* button, int width, int height, int imageHeight);

    void onButton(wxCommandEvent& event);
    void onMenuItem(wxCommandEvent& event);

    Q7Button* m_mainBut = nullptr;
    Q7Button* m_loadBut = nullptr;
    Q7Button* m_saveBut = nullptr;
    Q7Button* m_exportBut = nullptr;
    Q7Button* m_undoBut = nullptr;
    Q7Button* m_redoBut = nullptr;
    Q7Button* m_searchBut = nullptr;
    Q7Button* m_memoBut = nullptr;
    Q7Button* m_pinBut = nullptr;
    /// Main, load, save, export, memo, search, pin.
    std::vector<Q7Button*> m_squareButtons;
    /// Undo, redo.
    std::vector<Q7Button*> m_rectButtons;
    wxSize* m_headlineSize = nullptr;
    std::vector<wxSizerItem*> m_edgeSpacers;
    std::vector<wxSizerItem*> m_gapSpacers;
    std::vector<wxSizerItem*> m_flexSpacers;
    Q7MenuPopup* m_mainMenu = nullptr;
    Q7LastFilesMenuPopup* m_loadMenu = nullptr;
    Q7MenuPopup* m_saveMenu = nullptr;
    Q7MenuPopup* m_exportMenu = nullptr;

private:
    SlotResult onOwnIconWidthChanged(ToolBarActionSlotData data);
    void flip(bool& flag, ToolBarAction action);
};
