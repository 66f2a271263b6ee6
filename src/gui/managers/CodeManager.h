#pragma once

#include "commands/CommandEvent.h"
#include "data/AIDialog.h"
#include "data/CodeRegistryObserver.h"
#include "data/DocumentRegistryObserver.h"
#include "data/PassageRegistryObserver.h"
#include "gui/component/DataTransceiver.h"
#include "gui/managers/CodeManagerActionObserveable.h"
#include "gui/managers/CodeSelection.h"
#include "gui/managers/Manager.h"
#include "gui/painted/PaintedScope.h"

#include <functional>
#include <memory>
#include <set>
#include <unordered_set>
#include <vector>

class Code;
class CodeEditDlg;
class DropTarget;
struct DropTargetActionSlotData;
struct FeatureActionSlotData;
class PaintedCode;
class PaintedImage;
struct Q7ButtonActionSlotData;
class Q7TextCtrl;
class wxPGFComponent;
class wxTimer;
class wxTimerEvent;

/// The data record of the code system panel.
struct CodeManagerData {
    /// Every code below the root in tree pre-order.
    std::vector<std::shared_ptr<Code>> codes;
    /// The ids of those codes, for membership tests.
    std::unordered_set<int> codeSet;
    /// The selected codes in the order they were selected.
    std::vector<std::weak_ptr<Code>> selection;
};

/// The state record of the code system panel.
struct CodeManagerState {
    /// `CodeManagerMode` bits.
    int mode = 0;
    /// Ids of the codes whose rows are expanded.
    std::unordered_set<int> expandedCodeIds;
};

/// The code system panel: the active project's code tree, one painted row per code with colour
/// bar, count and collapse toggle, below it the memo and AI memo rows; a head with new-code,
/// expand-all and search buttons; a search row; a hover tool bar per row; drag and drop to move
/// and merge codes. Clicks become announcements (`CodeManagerAction`) according to the mode;
/// the panel never calls an editor, a filter or a view. Counts follow every change of codings,
/// comments and memos and are refreshed once per undo step, from the passage registry's
/// per-code index. Every data change is one undo step. One panel per process, made by `create`;
/// main thread only.
class CodeManager : public Manager,
                    public CommandObserver,
                    public CodeManagerActionObserveable,
                    public DataTransceiver<CodeManagerData, CodeManagerState>,
                    public CodeRegistryObserver,
                    public DocumentRegistryObserver,
                    public PassageRegistryObserver,
                    private CodeSelectionView {
public:
    static constexpr int WINDOW_ID = 144;
    /// The search filters this long after the last keystroke.
    static constexpr int SEARCH_DELAY_MS = 300;
    /// Popup menu ids.
    static constexpr int MENU_CLEAR_CODE = 134;
    static constexpr int MENU_DELETE_CODE = 136;
    static constexpr int MENU_EDIT_CODE = 137;
    static constexpr int MENU_NEW_SUBCODE = 145;
    static constexpr int MENU_COMMENT = 146;
    static constexpr int MENU_SEPARATOR = 259;

    /// The panel in the right-hand column of `parent`, edit dialogs opening to its left.
    static CodeManager* create(wxWindow* parent);
    ~CodeManager() override;

    // Filling.
    void initManager() override;
    /// `initManager` with `betweenSteps` called between the model with the memo rows and the
    /// rows of the codes (after a load: the window paints there).
    void initManager(const std::function<void()>& betweenSteps);
    void updateModelAndLayout() override;
    void layoutCanvas() override;
    void clear() override;
    void beforeClearRegistries(Project* project) override;
    void afterClearRegistries(Project* project) override;

    // Expansion and counts.
    void expand(const std::shared_ptr<Code>& code, bool expanded);
    bool doExpand(const std::shared_ptr<Code>& code, bool expanded);
    bool isCodeExpanded(int id) const;
    /// Every ancestor below the root is expanded (an ancestor outside the panel does not hide).
    bool isVisible(const std::shared_ptr<Code>& code) const;
    bool updateExpandInLayout();
    void setAllCodesExpanded(bool expanded);
    void updateExpandAllToggle();
    /// Refreshes the count of the code's row or memo row; nothing without a row.
    void updateItemCount(const std::shared_ptr<Code>& code);

    // Mode, selection, announcements.
    int getMode() const { return m_selection.getMode(); }
    /// Takes the mode; in coding mode, where a double click means nothing, the rows report a
    /// click at its release instead of waiting whether a second one follows.
    void setMode(int mode);
    bool isInMode(int bits) const { return m_selection.isInMode(bits); }
    std::vector<std::weak_ptr<Code>> getSelection() const { return m_selection.getSelection(); }
    bool isSelected(const std::shared_ptr<Code>& code) const;
    bool doSelect(const std::shared_ptr<Code>& code, bool selected);
    bool deselect(const std::shared_ptr<Code>& code) { return doSelect(code, false); }
    bool doDeselectAll() override;
    void select(const std::shared_ptr<Code>& code);
    CodeManagerData getData() override;
    void setData(CodeManagerData newData) override;
    /// Null when no code has the last clicked id any more.
    std::shared_ptr<Code> getLastClickedCode() const;
    void notifyCodeClick(const std::shared_ptr<Code>& code);
    void notifyCodeSelection() { notifyCodeManagerAction(CodeManagerAction::SELECT_CODE); }
    void notifyOpenCode() { notifyCodeManagerAction(CodeManagerAction::OPEN_CODE); }
    /// A left click with `clicks` (1 or 2) on the code's row body, as the canvas reports it.
    void handleClickOnEntity(const std::shared_ptr<Code>& code, int clicks);
    bool updateSelectInLayout() override;
    bool updateSelectInLayout(bool selected) override;
    bool updateSelectInLayout(int businessId, bool selected) override;

    // Search.
    void setCodeSearchShown(bool shown);
    bool isCodeSearchShown() const;
    void clearCodeSearchFilter();
    void applyCodeFilter();
    bool isCodeFilterActive() const;
    bool matchesCodeFilter(const std::shared_ptr<Code>& code) const;
    const std::wstring& getSearchText() const { return m_searchText; }

    // Operations.
    /// Creates a code under `parent` and opens its edit dialog, centred on `point` (any
    /// coordinate -1: the default place); with `codeSelection` the code is reported clicked.
    void newCode(const std::shared_ptr<Code>& parent, const wxString& name, const wxPoint& point,
                 bool codeSelection);
    void newCode(const std::shared_ptr<Code>& parent, const wxString& name, bool codeSelection);
    std::shared_ptr<Code> createCode(const std::shared_ptr<Code>& parent, const wxString& name);
    void newSubcode(const std::shared_ptr<Code>& code);
    void editCode(const std::shared_ptr<Code>& code);
    void showCodeEditDlg(const std::shared_ptr<Code>& code, const wxPoint& point);
    CodeEditDlg* getCodeEditDlg();
    void deleteCode(const std::shared_ptr<Code>& code);
    void deleteCodings(const std::shared_ptr<Code>& code);
    void chooseAndSetColor(const std::shared_ptr<Code>& code);
    /// Asks "SET_COLOUR_TO_CHILDS" only when differently coloured subcodes could follow.
    void setCodeColor(const std::shared_ptr<Code>& code, const wxColour& colour);
    void addAsPin(const std::shared_ptr<Code>& code);
    /// Opens the popup menu for the code at the screen rectangle of the pressed button.
    void openMenu(const std::shared_ptr<Code>& code, const wxRect& buttonRect);
    /// Whether a subcode of `code` would stay within the project's depth.
    bool canHaveSubcode(const std::shared_ptr<Code>& code) const;

    // Drag and drop.
    void moveCode(const std::shared_ptr<Code>& parent, const std::shared_ptr<Code>& code,
                  int index);
    void fusionCodes(const std::shared_ptr<Code>& target, const std::shared_ptr<Code>& dragged);
    /// Puts the fusion button on the code row at the virtual point when `dragged` may merge
    /// into it; whether it was placed.
    bool showFusionToolBarAt(const wxPoint& virtualPos, const std::shared_ptr<Code>& dragged);

    /// The text the new-subcode entry names its code after (the editor selection's text); an
    /// empty provider gives an empty name. Returns the previous provider.
    std::function<wxString()> setInvivoNameProvider(std::function<wxString()> provider);
    /// The asker of "SET_COLOUR_TO_CHILDS"; replaced by tests. Returns the previous one.
    std::function<bool()> setSubcodeColourQuestion(std::function<bool()> ask);

    // Parts, for the wiring and for tests.
    PaintedCode* findRow(int codeId) const;
    PaintedCode* getMemoRow() const { return m_memoRow; }
    PaintedCode* getAIMemoRow() const { return m_aiMemoRow; }
    wxPGFComponent* getMemoCanvas() const { return m_memoCanvas; }
    wxPGFComponent* getAIMemoCanvas() const { return m_aiMemoCanvas; }
    PaintedToolBar* getFusionToolBar() const { return m_fusionToolBar; }
    PaintedToolBar* getMemoRowToolBar() const { return m_memoRowToolBar; }
    PaintedImage* getNewSubcodeButton() const { return m_newSubcodeButton; }
    Q7Button* getExpandAllToggle() const { return m_expandAllToggle; }
    Q7Button* getSearchToggle() const { return m_searchToggle; }
    Q7TextCtrl* getSearchCtrl() const { return m_searchCtrl; }
    wxTimer* getSearchTimer() const { return m_searchTimer.get(); }
    DropTarget* getDropTarget() const { return m_dropTarget; }
    const PaintedScope& getLastClickScope() const { return m_lastClickScope; }
    /// How often pending count refreshes were applied (one per finished undo step).
    int getUpdateEvaluations() const { return m_updateEvaluations; }
    bool isInCommandContext() const { return m_inCommandContext; }

    // Registry and command hooks.
    void onCommandEvent(CommandEvent* event) override;
    void afterCreateCode(Code* code) override;
    void afterUpdateCode(Code* code, Code::Property property) override;
    void beforeDeleteCode(Code* code) override;
    void afterInsertPassage(Passage* passage) override;
    void beforeUpdatePassage(PassageEvent event) override;
    void afterUpdatePassage(PassageEvent event) override;
    void beforeDeletePassage(Passage* passage) override;
    void afterDeletePassage(void* passage) override;
    void afterCreateDocument(Document* document) override;
    void beforeDeleteDocument(Document* document) override;
    void afterDeleteDocument(Document* document) override;
    void updateSizes() override;

protected:
    void initControllers() override {}
    void createComponents() override;
    void connectComponents() override;
    void initComponents() override;
    void useCreateToolBars() override;
    bool useDisableToolBars() override;
    void useCreateEditDlg() override;
    void useCreateMenuPopup() override;
    void useCreateDropTarget() override;
    void useAddHeadButtons(wxBoxSizer* headSizer) override;
    void useAddContentAboveCanvas(wxBoxSizer* content) override;
    void defineStyles() override;
    bool useOnPaintedEntered(const PaintedScope& scope) override;

private:
    explicit CodeManager(wxWindow* parent);

    // CodeSelectionView.
    void announce(CodeManagerAction action) override { notifyCodeManagerAction(action); }
    void codeClicked(const std::shared_ptr<Code>& code) override { notifyCodeClick(code); }
    void markRow(const std::shared_ptr<Code>& code, bool selected) override;
    void unmarkAllRows() override;
    bool isMemoCode(const std::shared_ptr<Code>& code) const override;

    void fillModel();
    void refreshMemoRows();
    PaintedCode* makeMemoRow(bool ai);
    PaintedToolBar* makePinToolBar(wxPGFComponent* canvas);
    bool expandInLayout(int id, bool expanded);
    void setRowSelected(Painted* row, bool selected, bool& changed);
    std::shared_ptr<Code> codeOf(int id) const;
    void relayoutKeepingScroll();

    // Updates.
    void cacheUpdateInformation(Passage* passage);
    void cacheUpdateInformation(Document* document);
    void delayedUpdateEvaluation();
    void delayedCanvasRelayout();
    void delayedUpdateModelAndLayout();

    // Events.
    SlotResult onClickOnNormalCode(Q7CanvasActionSlotData data);
    /// A dialog that goes or comes back takes its comments' memos along.
    SlotResult onAIDialogListChanged(AIDialogActionData data);
    SlotResult onClickOnMemoCode(Q7CanvasActionSlotData data);
    SlotResult onMemoPaintedEntered(Q7CanvasActionSlotData data);
    SlotResult onMemoPaintedLeft(Q7CanvasActionSlotData data);
    SlotResult onHeadButton(Q7ButtonActionSlotData data);
    SlotResult onExpandAllToggle(Q7ButtonActionSlotData data);
    SlotResult onSearchToggle(Q7ButtonActionSlotData data);
    SlotResult onFeature(FeatureActionSlotData data);
    SlotResult onDataAccepted(DropTargetActionSlotData data);
    SlotResult onDropFinished(DropTargetActionSlotData data);
    void onMenu(wxCommandEvent& event);
    void onSearchText(wxCommandEvent& event);
    void onSearchTimer(wxTimerEvent& event);
    void showToolBars();
    void updateAIMemoCanvasShown();

    CodeSelection m_selection;
    PaintedCode* m_memoRow = nullptr;
    PaintedCode* m_aiMemoRow = nullptr;
    wxPGFComponent* m_memoCanvas = nullptr;
    wxPGFComponent* m_aiMemoCanvas = nullptr;
    wxSizerItem* m_aiMemoItem = nullptr;
    int* m_memoRowHeight = nullptr;
    Styles* m_memoStyles = nullptr;
    Styles* m_aiMemoStyles = nullptr;
    PaintedToolBar* m_memoRowToolBar = nullptr;
    PaintedToolBar* m_aiMemoRowToolBar = nullptr;
    PaintedToolBar* m_fusionToolBar = nullptr;
    /// The hover tool bar's new-subcode button, whose tool tip says when no subcode is possible.
    PaintedImage* m_newSubcodeButton = nullptr;
    Q7Button* m_expandAllToggle = nullptr;
    Q7Button* m_searchToggle = nullptr;
    wxPanel* m_searchPanel = nullptr;
    Q7TextCtrl* m_searchCtrl = nullptr;
    Q7Button* m_searchIcon = nullptr;
    wxSizerItem* m_searchRow = nullptr;
    std::wstring m_searchText;
    bool m_searchWasActive = false;
    wxPoint m_savedScrollPos{0, 0};
    std::unique_ptr<wxTimer> m_searchTimer;
    DropTarget* m_dropTarget = nullptr;
    int m_lastClickedCodeId = -1;
    PaintedScope m_lastClickScope;
    /// Codes whose counts wait for a refresh, ordered by owner.
    std::set<std::shared_ptr<Code>, std::owner_less<std::shared_ptr<Code>>> m_updateInformation;
    bool m_inCommandContext = false;
    bool m_modelUpdatePending = false;
    /// The code created last, whose row the next rebuild scrolls into sight; -1: none.
    int m_codeToReveal = -1;
    bool m_relayoutPending = false;
    int m_updateEvaluations = 0;
    std::function<wxString()> m_invivoName;
    std::function<bool()> m_askSubcodeColour;
    bool m_registered = false;
};
