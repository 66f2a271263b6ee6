#pragma once

#include "commands/CommandEvent.h"
#include "data/CodeRegistryObserver.h"
#include "data/DocumentRegistryObserver.h"
#include "data/GroupRegistryObserver.h"
#include "data/TableCellTypes.h"
#include "gui/draw/Scrollable.h"
#include "gui/filters/TableFilter.h"
#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BaseSize.h"
#include "gui/table/TableActionObserveable.h"

#include <wx/panel.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

class AIDialog;
class Code;
class DropDownCtrl;
class DropDownOption;
class DropTarget;
class Group;
class LayoutSupport;
class PaintedCellGrid;
class PaintedSizer;
class PaintedStrip;
class Q7Button;
class Q7Canvas;
class Q7CanvasActionObserveable;
class Q7ExtendedLabel;
class Q7VerticalLabel;
class ScrollBar;
class Styles;
class TableCellLabelProvider;
class TableCellToolTipProvider;
class TableData;
class Text;
class VisibilitySwitcher;
class wxBoxSizer;
class wxSizerItem;
class wxCommandEvent;
struct AIDialogActionData;
struct DropTargetActionSlotData;
struct FeatureActionSlotData;
struct Q7CanvasActionSlotData;
struct RelationalDataActionSlotData;

/// The analysis table: one calculation of its own criteria (it is the `TableFilter` the side
/// panels write into) as a grid of painted cells with frozen panes. The corner with the
/// calculation and aggregation choices never scrolls; the top header and the column totals
/// scroll horizontally with the values, the left header and the row totals vertically; the
/// grand total stays put. Kind `TEXTS_BY_CODES` shows the left items (texts, groups, AI dialogs)
/// against the codes with calculations 1 to 4, kind `CODES_BY_CODES` the codes against the codes
/// with the intersections.
///
/// The table owns one calculation object per offered calculation and shows one; every cell
/// reads its label and tool tip through the two shared provider pointers, so a switch touches
/// no cell. Changes of the project arrive through the registries: deletions leave through the
/// criteria, renames repaint a header, counts change in the shown calculation itself. While the
/// table is hidden or an undo step runs, the work is collected and done once at the end.
///
/// Created by the table view: constructor, `SetName`, `createComponents`, `layoutComponents`,
/// `connectComponents`, `initComponents`. Main thread only.
class Table : public wxPanel,
              public DocumentRegistryObserver,
              public TableFilter,
              public PPISupport,
              public Scrollable,
              public TableActionObserveable,
              public CodeRegistryObserver,
              public CommandObserver,
              public GroupRegistryObserver {
public:
    enum Type : int { TEXTS_BY_CODES = 0, CODES_BY_CODES = 1 };

    /// Window ids of the controls, as `onButton` tells them apart.
    static constexpr int AGGREGATION_DROP_DOWN_ID = 104;
    static constexpr int ALL_CODES_BUTTON_ID = 115;
    static constexpr int ALL_TEXTS_BUTTON_ID = 116;
    static constexpr int CALCULATION_DROP_DOWN_ID = 126;
    static constexpr int H_SCROLL_BAR_ID = 128;
    static constexpr int V_SCROLL_BAR_ID = 129;
    static constexpr int RESET_FILTER_BUTTON_ID = 211;
    /// The scope id of a header entity's close box.
    static constexpr int CLOSE_SCOPE_ID = 5001;

    Table(wxWindow* parent, const Type& type);
    ~Table() override;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    Type getType() const { return type; }

    // Building.
    void createComponents() override;
    void layoutComponents();
    void connectComponents() override;
    void initComponents() override;
    void updateSizes() override;
    /// Widens the value columns, their header and the column of the row totals where the cells'
    /// widest label (a full percentage) would not fit the standard width.
    void fitCellWidth();
    /// Widens the column of the row headers and the calculation's choices where an option's
    /// title would not fit the standard width, and lets the corner hold its controls whole.
    void fitLeftColumn();

    bool Show(bool show = true) override;

    // Criteria, calculations and the deferred work.
    void applyFilter() override;
    void updateVisibilities();
    void setActive(bool active) override;
    /// Carries out what the hooks collected, when the table is active and no undo step runs.
    void update();
    void markForUpdate(Q7Canvas* canvas);
    void switchCalculation(Calculation calculation);
    /// To the calculation of the drop-down's selected option.
    void switchCalculation();
    void updateAggregation();
    /// The shown calculation object.
    TableData* getTableData() const;
    Calculation getCurrentCalculation() const { return currentCalculation; }
    /// The calculations computed for the current criteria.
    const std::set<Calculation>& getCalculatedCalculations() const
    {
        return calculatedCalculations;
    }
    /// How many times the table was rebuilt from its criteria.
    int getApplyCount() const { return m_applyCount; }
    /// How many times a calculation object computed all its cells for the table.
    int getCalculateCount() const { return m_calculateCount; }

    void enrichWithTexts(TableFilterData& filter, bool withGroups) const;
    void enrichWithDialogs(TableFilterData& filter) const;
    void enrichLeftItems(TableFilterData& filter) const;

    // Canvas content, scrolling, hover and reordering.
    void layoutDesign();
    void layoutCanvas();
    void clearCanvas();
    void refreshValueAndAggCanvas();
    void updateScrollPosition();
    wxPoint getScrollPos() const;
    void scroll(const wxPoint& position);
    void scroll(int y) override;
    void hscroll(const int& x);
    wxSize getScrollViewSize() override;
    wxSize getScrollSize() override;
    void syncHovers();
    void syncHovers(const Q7CanvasActionObserveable* source);
    bool moveCodeVisualItems(unsigned from, unsigned to);
    bool moveLeftItemVisualItems(unsigned from, unsigned to);
    void reLayoutVisualOrderChange(bool rowsChanged, bool columnsChanged);
    bool handleDropData(const DropTarget* target);

    // Registry hooks.
    void onCommandEvent(CommandEvent* event) override;
    void afterUpdateCode(Code* code, Code::Property property) override;
    void afterUpdateDocument(DocumentChangeEvent event) override;
    void afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property) override;
    void beforeDeleteCode(Code* code) override;
    void beforeDeleteDocument(Document* document) override;
    void beforeDeleteGroup(std::weak_ptr<Group> group) override;
    void afterCreateDocument(Document* document) override;
    SlotResult beforeAIDialogDelete(AIDialogActionData data);
    SlotResult afterAIDialogModified(AIDialogActionData data);
    SlotResult afterAIDialogCreated(AIDialogActionData data);
    SlotResult onFeature(FeatureActionSlotData data);
    SlotResult onDataChange(RelationalDataActionSlotData data);

    // Parts, for the view and the tests.
    Q7Canvas* getRowCanvas() const { return rowCanvas; }
    Q7Canvas* getColCanvas() const { return colCanvas; }
    Q7Canvas* getValueCanvas() const { return valueCanvas; }
    /// The value cells of the shown table; null while it has none.
    PaintedCellGrid* getValueGrid() const { return m_valueGrid; }
    /// The header entities above the columns and left of the rows, and the totals under the
    /// columns and right of the rows, each made where they are painted or asked for; null while
    /// the table has none.
    PaintedStrip* getTopHeader() const { return m_topHeader; }
    PaintedStrip* getLeftHeader() const { return m_leftHeader; }
    PaintedStrip* getColumnTotals() const { return m_columnTotals; }
    PaintedStrip* getRowTotals() const { return m_rowTotals; }
    Q7Canvas* getAggregationRowCanvas() const { return aggregationRowCanvas; }
    Q7Canvas* getAggregationColCanvas() const { return aggregationColCanvas; }
    Q7Canvas* getGlobalAggregationCanvas() const { return globalAggregationCanvas; }
    ScrollBar* getHScrollBar() const { return hScrollBar; }
    ScrollBar* getVScrollBar() const { return vScrollBar; }
    DropDownCtrl* getCalculationDropDown() const { return calculationDropDown; }
    DropDownCtrl* getAggregationDropDown() const { return aggregationDropDown; }
    Q7Button* getResetFilterButton() const { return resetFilterButton; }
    Q7Button* getAllCodesButton() const { return allCodesButton; }
    Q7Button* getAllTextsButton() const { return allTextsButton; }
    Q7ExtendedLabel* getCodesHintLabel() const { return codesHintLabel; }
    Q7ExtendedLabel* getTextsHintLabel() const { return textsHintLabel; }
    wxPanel* getTextsHintPanel() const { return textsHintPanel; }
    Q7ExtendedLabel* getAggregationRowLabel() const { return aggregationRowLabel; }
    Q7VerticalLabel* getAggregationColLabel() const { return aggregationColLabel; }
    wxPanel* getAggregationColLabelPanel() const { return aggregationColLabelPanel; }
    wxPanel* getCalculationPanel() const { return calculationPanel; }
    DropTarget* getRowDropTarget() const { return m_rowDropTarget; }
    DropTarget* getColDropTarget() const { return m_colDropTarget; }
    const std::map<Calculation, BaseSize<wxString>>& getAggregationRowLabels() const
    {
        return aggregationRowLabels;
    }
    const std::map<Calculation, BaseSize<wxString>>& getAggregationColLabels() const
    {
        return aggregationColLabels;
    }

private:
    /// The bars' position calls: clamped to the range, the canvases scrolled at once.
    static constexpr int SCROLL_FLAGS = 1;

    void defineStyles();
    wxPanel* addScalableWhitePanel(wxBoxSizer* sizer, const BaseSize<wxSize>& size);
    void createI18NLabelKeys();
    void calculateCells();
    /// After a computation in the criteria's present order: when the painted cells stand in an
    /// older order, builds them anew, and forgets the calculations numbered in the older one.
    void rebuildIfReordered();
    void repaintAll();
    /// Takes the elements of the canvases' previous content and frees them once the new content
    /// is painted: with thousands of header entities their deletion would delay the first paint.
    void retireGarbage();
    void deleteRetired();

    void onButton(wxCommandEvent& event);
    void onHScrollEvent(wxCommandEvent& event);
    void onVScrollEvent(wxCommandEvent& event);
    SlotResult onFilterItem(Q7CanvasActionSlotData data);
    SlotResult onCell(Q7CanvasActionSlotData data);
    SlotResult onMouseMoved(Q7CanvasActionSlotData data);
    SlotResult onCanvasLeft(Q7CanvasActionSlotData data);
    SlotResult onInternalDropFinishedOnRowCanvas(DropTargetActionSlotData data);
    SlotResult onInternalDropFinishedOnColCanvas(DropTargetActionSlotData data);

    bool aggregationByCodes = false;
    Type type;
    std::map<Calculation, std::unique_ptr<TableData>> calculations;
    std::map<Calculation, BaseSize<wxString>> aggregationRowLabels;
    std::map<Calculation, BaseSize<wxString>> aggregationColLabels;
    std::set<Calculation> calculatedCalculations;
    Calculation currentCalculation = Calculation::ABSOLUTE_FREQUENCY;
    TableCellLabelProvider* labelProvider = nullptr;
    TableCellToolTipProvider* toolTipProvider = nullptr;
    TableCellLabelProvider** labelProviderRef = nullptr;
    TableCellToolTipProvider** toolTipProviderRef = nullptr;
    Q7ExtendedLabel* codesHintLabel = nullptr;
    wxBoxSizer* codesHintSizer = nullptr;
    Q7Button* allCodesButton = nullptr;
    int codesHintGroup = 0;
    int rowCanvasGroup = 0;
    std::unique_ptr<VisibilitySwitcher> rowSwitcher;
    Q7ExtendedLabel* textsHintLabel = nullptr;
    wxPanel* textsHintPanel = nullptr;
    Q7Button* allTextsButton = nullptr;
    int textsHintGroup = 0;
    int colCanvasGroup = 0;
    std::unique_ptr<VisibilitySwitcher> colSwitcher;
    wxPanel* calculationPanel = nullptr;
    wxPanel* resetPanel = nullptr;
    Q7VerticalLabel* aggregationColLabel = nullptr;
    wxPanel* aggregationColLabelPanel = nullptr;
    Q7ExtendedLabel* aggregationRowLabel = nullptr;
    wxPanel* aggregationRowLabelPanel = nullptr;
    Q7Canvas* rowCanvas = nullptr;
    Q7Canvas* colCanvas = nullptr;
    Q7Canvas* valueCanvas = nullptr;
    PaintedCellGrid* m_valueGrid = nullptr;
    PaintedStrip* m_topHeader = nullptr;
    PaintedStrip* m_leftHeader = nullptr;
    PaintedStrip* m_columnTotals = nullptr;
    PaintedStrip* m_rowTotals = nullptr;
    Q7Canvas* aggregationRowCanvas = nullptr;
    Q7Canvas* aggregationColCanvas = nullptr;
    Q7Canvas* globalAggregationCanvas = nullptr;
    ScrollBar* hScrollBar = nullptr;
    ScrollBar* vScrollBar = nullptr;
    DropDownCtrl* calculationDropDown = nullptr;
    DropDownCtrl* aggregationDropDown = nullptr;
    Q7Button* resetFilterButton = nullptr;
    std::set<Q7Canvas*> canvasesToUpdate;
    std::set<std::weak_ptr<Code>, std::owner_less<std::weak_ptr<Code>>> removedCodes;
    std::set<std::weak_ptr<Text>, std::owner_less<std::weak_ptr<Text>>> removedTexts;
    std::set<std::weak_ptr<Group>, std::owner_less<std::weak_ptr<Group>>> removedGroups;
    std::set<std::weak_ptr<AIDialog>, std::owner_less<std::weak_ptr<AIDialog>>> removedDialogs;
    bool inCommandContext = false;
    Styles* aggregationHoverStyles = nullptr;
    Styles* cellStyles = nullptr;
    Styles* rowStripeStyles = nullptr;
    Styles* colStripeStyles = nullptr;
    Styles* entityStyles = nullptr;
    Styles* groupStyles = nullptr;
    Styles* rotatedEntityStyles = nullptr;
    Styles* headerSizerStyles = nullptr;
    Styles* m_stripeBoxStyles = nullptr;
    Styles* m_aiMemoStyles = nullptr;
    Styles* m_rotatedAIMemoStyles = nullptr;
    /// The white spacers under the column of the row totals, which follow its width.
    std::vector<wxWindow*> m_totalsColumnSpacers;
    /// The spacers and white panels under the column of the row headers.
    std::vector<wxSizerItem*> m_leftColumnSpacers;
    std::vector<wxWindow*> m_leftColumnWindows;

    /// The width of the value columns in base units: the standard item height, or more where a
    /// full percentage needs more room in the cells' font.
    int m_cellWidthBase = -1;

    std::vector<std::unique_ptr<DropDownOption>> m_calculationOptions;
    std::vector<std::unique_ptr<DropDownOption>> m_aggregationOptions;
    DropTarget* m_rowDropTarget = nullptr;
    DropTarget* m_colDropTarget = nullptr;
    /// The painted cells stand in an order of the criteria that a later computation no longer
    /// uses (a reorder by drag moved them in place).
    bool m_reordered = false;
    /// A codes-by-codes table without left items counts over the whole project: a new text or
    /// AI dialog needs a new computation at the next update.
    bool m_projectSourcesChanged = false;
    /// The elements of earlier content, freed after the next paint.
    std::vector<LayoutSupport*> m_retired;
    bool m_retireScheduled = false;
    bool m_connected = false;
    int m_applyCount = 0;
    int m_calculateCount = 0;
};
