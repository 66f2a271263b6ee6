#pragma once

#include "controllers/content/SearchFilterData.h"
#include "data/CodeRegistryObserver.h"
#include "data/DocumentRegistryObserver.h"
#include "data/GroupRegistryObserver.h"
#include "data/TableCellTypes.h"
#include "gui/component/DataTransmitter.h"
#include "gui/filters/FilterActionObserveable.h"
#include "gui/filters/FilterDataInterfaces.h"
#include "gui/filters/SearchFilterActionObserveable.h"
#include "gui/ppi/PPISupport.h"
#include "settings/PreferenceObserver.h"
#include "utils/EnumNames.h"
#include "utils/GlobalEventCatcher.h"

#include <wx/panel.h>

#include <boost/signals2/connection.hpp>

#include <memory>
#include <string>
#include <vector>

class AIDialog;
struct AIDialogActionData;
class DropTarget;
struct DropTargetActionSlotData;
struct FeatureActionSlotData;
class Memoable;
class Q7Button;
class Q7Canvas;
class Q7CanvasPanel;
struct Q7CanvasActionSlotData;
class Q7ExtendedLabel;
class Q7GroupedButton;
class Q7TextCtrl;
class ScopedMainLock;
class Styles;
class wxCommandEvent;

/// The result of the last run as the filter sees it; -1 counts mean no valid result.
struct SearchFilterState {
    bool active = false;
    bool contentShown = true;
    int resultCount = -1;
    int passageCount = -1;
    bool aborted = false;
};

/// The panel at the top of the search view: the term, the matching options, the result unit,
/// the scope (a painted list of texts, groups, AI dialogs and codes that the side panels fill)
/// and the auto-code button. It does not search: it announces START_SEARCH while it holds the
/// main window's busy lock (excepting itself) and the view's content controller searches inside
/// that notification and reports the counts back. Main thread only; created once with its view.
class WrapSizer;

class SearchFilter : public wxPanel,
                     public SearchFilterActionObserveable,
                     public CodeRegistryObserver,
                     public DocumentRegistryObserver,
                     public GroupRegistryObserver,
                     public FilterDataInterface,
                     public FilterActionObserveable,
                     public TextFilterActionObserveable,
                     public TextFilterDataInterface,
                     public CodeFilterActionObserveable,
                     public CodeFilterDataInterface,
                     public GroupFilterActionObserveable,
                     public GroupFilterDataInterface,
                     public AIDialogFilterActionObserveable,
                     public AIDialogFilterDataInterface,
                     public DataTransmitter<SearchFilterData, SearchFilterState>,
                     public PPISupport,
                     public PreferenceObserver,
                     public GlobalEventCatcher {
public:
    static constexpr int WINDOW_ID = 323;
    static constexpr int CASE_SENSITIVE_ID = 130;
    static constexpr int WHOLE_WORD_ID = 381;
    static constexpr int SUBCODES_ID = 382;
    static constexpr int WORD_ID = 331;
    static constexpr int WORD_COUNT_ID = 330;
    static constexpr int PARAGRAPH_ID = 327;
    static constexpr int FIND_ID = 332;
    static constexpr int AUTOCODE_ID = 117;
    static constexpr int CLEAR_ID = 211;
    /// The drop source id of the scope rows.
    static constexpr int DROP_SOURCE_ID = 8;

    explicit SearchFilter(wxWindow* parent);
    ~SearchFilter() override;

    // Lifecycle.
    void createComponents() override;
    void connectComponents() override;
    void initComponents() override;

    // For the search view.
    wxWindow* getInputCtrl() const;
    void setActive(bool active);
    bool isActive() const { return state.active; }
    /// Empties term, options and scope; the result unit goes back to WORD_COUNT.
    void clear();
    /// The current text of the term field.
    std::wstring getSearchTerm() const;
    BaseSize<int> getMinSizeBase() const;
    bool Show(bool show = true) override;
    void showContent(bool show);
    bool isContentShown() const { return state.contentShown; }

    // For the content controllers.
    void setResultCount(int count) { state.resultCount = count; }
    int getResultCount() const override { return state.resultCount; }
    void setPassageCount(int count) { state.passageCount = count; }
    int getPassageCount() const { return state.passageCount; }
    /// True sends ABORT_SEARCH when the flag was clear; false clears it silently.
    void setAborted(bool aborted);
    bool isAborted() const override { return state.aborted; }
    /// Invalidates the result: counts -1, not aborted, auto-code button hidden, RESET_SEARCH.
    void resetSearch();
    void refreshAutoCodeButton();
    void hideAutoCodeButton();
    /// One search run. While one is going on, it ends that run and starts a new one once the
    /// old has unwound.
    void startSearch();
    bool isSearching() const { return m_searching; }

    // Filter contract.
    void setFilterData(FilterData data) override;
    FilterData getFilterData() const override { return data.scope; }
    void setTextFilterData(TextFilterData slice) override;
    TextFilterData getTextFilterData() const override;
    void setCodeFilterData(CodeFilterData slice) override;
    CodeFilterData getCodeFilterData() const override;
    void setGroupFilterData(GroupFilterData slice) override;
    GroupFilterData getGroupFilterData() const override;
    void setAIDialogFilterData(AIDialogFilterData slice) override;
    AIDialogFilterData getAIDialogFilterData() const override;

    /// Key-down catcher while shown: Escape aborts a run.
    bool handleEvent(wxEvent& event) override;
    void onPreferenceEvent(wxString key, PreferenceEventType type) override;
    void updateSizes() override;

    // Scope maintenance.
    void afterCreateDocument(Document* document) override;
    void afterUpdateDocument(DocumentChangeEvent event) override;
    void beforeDeleteDocument(Document* document) override;
    void afterCreateCode(Code* code) override;
    void afterUpdateCode(Code* code, Code::Property property) override;
    void beforeDeleteCode(Code* code) override;
    void afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property) override;
    void beforeDeleteGroup(std::weak_ptr<Group> group) override;
    SlotResult beforeDeleteAIDialog(AIDialogActionData data);
    SlotResult afterAIDialogModified(AIDialogActionData data);

    // The panel.
    /// True when the scope's left items and codes (expired ones counting) are both empty.
    bool isEmpty() const;
    void update();
    void updateFilterCanvas();
    void updateEmptyLabels();
    void updateSubCodeButton();
    void updateWordCountButton();

    // For tests.
    Q7TextCtrl* getTermField() const { return m_termField; }
    Q7Button* getFindButton() const { return m_findButton; }
    Q7Button* getAutoCodeButton() const { return m_autoCodeButton; }
    Q7Button* getClearButton() const { return m_clearButton; }
    Q7Button* getSubcodesToggle() const { return m_subcodesToggle; }
    Q7Button* getCaseSensitiveToggle() const { return m_caseSensitiveToggle; }
    Q7Button* getWholeWordToggle() const { return m_wholeWordToggle; }
    Q7GroupedButton* getResultModeButton(SearchFilterResultMode mode) const;
    Q7ExtendedLabel* getWholeProjectLabel() const { return m_wholeProjectLabel; }
    Q7ExtendedLabel* getSelectionHintLabel() const { return m_selectionHintLabel; }
    Q7CanvasPanel* getScopeCanvasPanel() const { return m_scopeCanvasPanel; }
    Q7Canvas* getScopeCanvas() const { return m_scopeCanvas; }
    DropTarget* getDropTarget() const { return m_dropTarget; }
    /// Moves `dragged` before (`after` false) or after `neighbour` among the items of its kind,
    /// as a drop of one row next to another does.
    void moveScopeItem(const std::shared_ptr<Memoable>& dragged,
                       const std::shared_ptr<Memoable>& neighbour, bool after);

private:
    /// The text key of the selection hint, by whether the AI dialog read feature is on.
    static wxString selectionHintKey();
    void layoutComponents();
    void defineStyles();
    void createScopeCanvas();
    void connectScopeCanvas();
    void onButton(wxCommandEvent& event);
    void onTermText(wxCommandEvent& event);
    void onTermEnter(wxCommandEvent& event);
    SlotResult onCanvasClick(Q7CanvasActionSlotData data);
    SlotResult onDropFinished(DropTargetActionSlotData data);
    SlotResult onFeature(FeatureActionSlotData data);
    void sendLeftItemSignals();
    void sendCodeSignals();
    void sendAllSelectionSignals();
    void relayout();
    /// Aborts the current run once, when there is one.
    void cancelRun();
    bool isLiveText(const Document* document) const;
    bool isLiveCode(const Code* code) const;
    bool isLiveGroup(const Group* group) const;

    Q7TextCtrl* m_termField = nullptr;
    Q7ExtendedLabel* m_termLabel = nullptr;
    Q7Button* m_findButton = nullptr;
    wxPanel* m_scopePanel = nullptr;
    wxPanel* m_optionsPanel = nullptr;
    Q7ExtendedLabel* m_wholeProjectLabel = nullptr;
    Q7ExtendedLabel* m_selectionHintLabel = nullptr;
    Q7CanvasPanel* m_scopeCanvasPanel = nullptr;
    Q7Canvas* m_scopeCanvas = nullptr;
    DropTarget* m_dropTarget = nullptr;
    Q7Button* m_subcodesToggle = nullptr;
    Q7Button* m_clearButton = nullptr;
    Q7ExtendedLabel* m_optionsLabel = nullptr;
    Q7ExtendedLabel* m_noteLabel = nullptr;
    Q7Button* m_caseSensitiveToggle = nullptr;
    Q7Button* m_wholeWordToggle = nullptr;
    Q7ExtendedLabel* m_showLabel = nullptr;
    Q7GroupedButton* m_wordButton = nullptr;
    Q7GroupedButton* m_wordCountButton = nullptr;
    Q7GroupedButton* m_paragraphButton = nullptr;
    /// The toggles and the result units flow into further rows where the panel is narrow.
    WrapSizer* m_toggleRows = nullptr;
    WrapSizer* m_unitRows = nullptr;
    const int* m_buttonSpace = nullptr;
    std::vector<Q7GroupedButton*> m_resultModeButtons;
    Q7Button* m_autoCodeButton = nullptr;
    Q7ExtendedLabel* m_scopeTitleLabel = nullptr;
    Styles* m_entityRowStyles = nullptr;
    Styles* m_groupRowStyles = nullptr;
    Styles* m_canvasSizerStyles = nullptr;
    /// Re-entry guard of `startSearch`: a run lets pending events through, and a start that
    /// arrives then must return at once (a plain flag: a second lock of a standard mutex on the
    /// owning thread would be undefined).
    bool m_searching = false;
    /// A reset has ended the current run already.
    bool m_runCancelled = false;
    /// A search was asked for while a run was going on.
    bool m_restartWanted = false;
    /// Registered for key-down events by `Show(true)`.
    bool m_keysCaught = false;
    std::vector<boost::signals2::scoped_connection> m_connections;
};
