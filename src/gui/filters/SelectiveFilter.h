#pragma once

#include "data/CodeRegistryObserver.h"
#include "data/DocumentRegistryObserver.h"
#include "data/GroupRegistryObserver.h"
#include "gui/component/Component.h"
#include "gui/dnd/DropSourceId.h"
#include "gui/filters/FilterActionObserveable.h"
#include "gui/filters/FilterDataInterfaces.h"
#include "gui/filters/SelectiveFilterActionObserveable.h"
#include "gui/ppi/PPISupport.h"

#include <wx/panel.h>

#include <functional>
#include <utility>

class DropDownCtrl;
class DropTarget;
class Memoable;
class PaintedBoxSizer;
class Q7Button;
class Q7Canvas;
class Q7CanvasPanel;
class Q7ExtendedLabel;
class Styles;
class wxCommandEvent;
struct AIDialogActionData;
struct DropTargetActionSlotData;
struct FeatureActionSlotData;
struct Q7CanvasActionSlotData;

/// The flags of a selective filter, driven by the selective view's tabs and its content
/// controller.
struct SelectiveFilterState {
    bool active = false;
    /// Set by the view; nothing of the filter depends on it.
    bool textsAsGroup = false;
    /// "Code passages" may be offered: on while the view shows this filter's page alone.
    bool passagesAsCodings = false;
    /// The content controller found at least one passage for the current criteria.
    bool passagesInFilter = false;
};

/// One selection of the selective view: a panel holding sources (texts, groups, AI dialogs) and
/// codes with the operator that combines the codes (or, and, and not) and the subcode switch.
/// Items come from the side panels through the slice setters while the filter is active; the
/// panel shows them in two columns of rows with close boxes, reorders them by dragging and
/// offers "Clear", "+subcodes" and "Code passages". Every change of the criteria is announced:
/// the source signals (texts, groups, AI dialogs), the code signal, and FILTER_CHANGED last.
/// The filter computes nothing that the view shows. Created once per selection, lives as long
/// as the view; main thread only.
class SelectiveFilter : public wxPanel,
                        public FilterDataInterface,
                        public FilterActionObserveable,
                        public CodeRegistryObserver,
                        public TextFilterActionObserveable,
                        public TextFilterDataInterface,
                        public CodeFilterActionObserveable,
                        public CodeFilterDataInterface,
                        public GroupFilterActionObserveable,
                        public GroupFilterDataInterface,
                        public AIDialogFilterActionObserveable,
                        public AIDialogFilterDataInterface,
                        public DocumentRegistryObserver,
                        public GroupRegistryObserver,
                        public SelectiveFilterActionObserveable,
                        public PPISupport,
                        public Component<FilterData, SelectiveFilterState> {
public:
    static constexpr int PANEL_ID = 165;
    static constexpr int PASSAGES_AS_CODINGS_ID = 287;
    static constexpr int SUBCODES_ID = 382;

    /// Told after each new layout of the filter, whose height may have changed with it (a row
    /// or a button more), so that the window around makes room at once.
    void setOnLaidOut(std::function<void()> onLaidOut) { m_onLaidOut = std::move(onLaidOut); }
    static constexpr int CLEAR_ID = 211;
    static constexpr int OPERATOR_ID = 285;
    /// The scope id of a row's close box.
    static constexpr int CLOSE_SCOPE_ID = 5001;

    /// Builds the panel and runs its component steps; `sourcesDropSourceId` and
    /// `codesDropSourceId` name the drags of the two columns, which only their own column takes.
    static SelectiveFilter* create(wxWindow* parent, const wxString& name,
                                   DropSourceId sourcesDropSourceId,
                                   DropSourceId codesDropSourceId);
    ~SelectiveFilter() override;

    // Criteria.
    void setFilterData(FilterData newData) override;
    FilterData getFilterData() const override { return data; }
    /// The held record itself, for readers that must not pay for a copy (the stale test on
    /// every passage notification); valid until the next change.
    const FilterData& peekFilterData() const { return data; }
    void setTextFilterData(TextFilterData slice) override;
    TextFilterData getTextFilterData() const override { return {data.getTexts()}; }
    void setCodeFilterData(CodeFilterData slice) override;
    CodeFilterData getCodeFilterData() const override;
    void setGroupFilterData(GroupFilterData slice) override;
    GroupFilterData getGroupFilterData() const override { return {data.getGroups()}; }
    void setAIDialogFilterData(AIDialogFilterData slice) override;
    AIDialogFilterData getAIDialogFilterData() const override { return {data.getAIDialogs()}; }

    // Activation and the view's switches; each is a no-op when unchanged.
    void setActive(bool active);
    bool isActive() const { return state.active; }
    void enablePassagesAsCodings(bool enable);
    void enableTextsAsGroup(bool enable);
    void setPassagesInFilter(bool passages);
    const SelectiveFilterState& getState() const { return state; }

    /// Empties the sources (and the codes with them); with no sources, the codes; nothing for an
    /// empty filter.
    void clear();
    /// Refreshes the panel from the record; sends nothing.
    void update();

    // Registry hooks.
    void afterCreateCode(Code* code) override;
    void afterUpdateCode(Code* code, Code::Property property) override;
    void beforeDeleteCode(Code* code) override;
    void afterDeleteCode(Code* code) override;
    void beforeDeleteDocument(Document* document) override;
    /// The passages follow the project's order of texts: a moved text rebuilds what the filter
    /// selects.
    void afterMoveDocument(Document* document) override;
    void beforeDeleteGroup(std::weak_ptr<Group> group) override;
    void afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property) override;
    SlotResult beforeDeleteAIDialog(AIDialogActionData data);
    SlotResult onFeature(FeatureActionSlotData data);

    // Panel refreshes.
    void updateTextCanvas();
    void updateCodeCanvases();
    void updateTextHintLabelText();
    void updateCodeHintLabelText();
    void updateNumberOfSources();
    void updatePassagesAsCodingsButton();
    void updateSubCodeButton();
    /// The smallest height of the panel, as a base size of the current element style.
    int getMinSizeBase();

    // Parts, for the view and the tests.
    Q7ExtendedLabel* getSourcesLabel() const { return m_sourcesLabel; }
    Q7ExtendedLabel* getCodesLabel() const { return m_codesLabel; }
    Q7ExtendedLabel* getTextsHintLabel() const { return m_textsHintLabel; }
    Q7ExtendedLabel* getCodesHintLabel() const { return m_codesHintLabel; }
    Q7Canvas* getSourcesCanvas() const { return m_sourcesCanvas; }
    Q7Canvas* getCodeCanvas() const { return m_codeCanvas; }
    Q7CanvasPanel* getSourcesCanvasPanel() const { return m_sourcesCanvasPanel; }
    Q7CanvasPanel* getCodeCanvasPanel() const { return m_codeCanvasPanel; }
    Q7Button* getPassagesAsCodingsButton() const { return m_passagesAsCodingsButton; }
    Q7Button* getSubcodesButton() const { return m_subcodesButton; }
    Q7Button* getClearButton() const { return m_clearButton; }
    /// Null while the filter has fewer than two codes.
    DropDownCtrl* getOperatorDropDown() const { return m_operatorDropDown; }
    DropTarget* getSourcesDropTarget() const { return m_sourcesDropTarget; }
    DropTarget* getCodesDropTarget() const { return m_codesDropTarget; }

    void createComponents() override;
    void connectComponents() override;
    void initComponents() override { update(); }

private:
    std::function<void()> m_onLaidOut;
    SelectiveFilter(wxWindow* parent, const wxString& name, DropSourceId sourcesDropSourceId,
                    DropSourceId codesDropSourceId);

    void defineStyles();
    void layoutComponents();
    void setUpCanvas(Q7CanvasPanel* panel, PaintedBoxSizer*& rootSizer, Styles* sizerStyles,
                     DropSourceId dropSourceId);
    void updateCodeCanvas();
    void ensureOperatorSelection();
    void updateClearButton();
    void reLayout();
    /// The list's least height: its rows, up to three.
    void keepRowsInSight(Q7CanvasPanel* panel, PaintedBoxSizer* root);
    void sendSourceSignals();
    void sendCodeSignal();
    void sendChanged();

    void onButton(wxCommandEvent& event);
    SlotResult onLeftCanvasClick(Q7CanvasActionSlotData data);
    SlotResult onCodeCanvasClick(Q7CanvasActionSlotData data);
    SlotResult onLeftDropFinished(DropTargetActionSlotData data);
    SlotResult onCodeDropFinished(DropTargetActionSlotData data);
    /// The item of the row under the last left click when the click hit its close box.
    std::shared_ptr<Memoable> closedItem(Q7Canvas* canvas) const;
    /// The dragged item and its drop neighbour's item, both alive; none otherwise.
    bool dropPair(DropTarget* target, std::shared_ptr<Memoable>& dragged,
                  std::shared_ptr<Memoable>& neighbour, bool& before) const;

    wxString m_name;
    DropSourceId m_sourcesDropSourceId;
    DropSourceId m_codesDropSourceId;

    Q7ExtendedLabel* m_sourcesLabel = nullptr;
    Q7ExtendedLabel* m_codesLabel = nullptr;
    wxPanel* m_contentPanel = nullptr;
    Q7ExtendedLabel* m_textsHintLabel = nullptr;
    Q7CanvasPanel* m_sourcesCanvasPanel = nullptr;
    Q7Canvas* m_sourcesCanvas = nullptr;
    Q7ExtendedLabel* m_codesHintLabel = nullptr;
    Q7CanvasPanel* m_codeCanvasPanel = nullptr;
    Q7Canvas* m_codeCanvas = nullptr;
    Q7Button* m_passagesAsCodingsButton = nullptr;
    Q7Button* m_subcodesButton = nullptr;
    Q7Button* m_clearButton = nullptr;
    DropDownCtrl* m_operatorDropDown = nullptr;
    std::vector<class DropDownOption*> m_operatorOptions;
    PaintedBoxSizer* m_sourcesRoot = nullptr;
    PaintedBoxSizer* m_codesRoot = nullptr;
    DropTarget* m_sourcesDropTarget = nullptr;
    DropTarget* m_codesDropTarget = nullptr;

    Styles* m_entityStyles = nullptr;
    Styles* m_aiEntityStyles = nullptr;
    Styles* m_groupStyles = nullptr;
    Styles* m_sourcesSizerStyles = nullptr;
    Styles* m_codeSizerStyles = nullptr;
    bool m_connected = false;
};
