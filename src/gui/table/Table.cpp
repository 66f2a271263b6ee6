// The analysis table's construction: its calculations, child windows, styles, the frozen-pane
// grid and the wiring of its signals.
#include "gui/table/Table.h"

#include "calculation/TableData.h"
#include "calculation/TableDataFactory.h"
#include "commands/CommandRegistry.h"
#include "data/AIDialog.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/GroupRegistry.h"
#include "data/Subscription.h"
#include "features/FeatureController.h"
#include "gui/controls/NoKeyPanel.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dnd/DropSourceFactory.h"
#include "gui/dnd/DropTarget.h"
#include "gui/dnd/LineDropIndicators.h"
#include "gui/draw/Q7VerticalLabel.h"
#include "gui/draw/ScrollBar.h"
#include "gui/fonts/Fonts.h"
#include "gui/frame/VisibilitySwitcher.h"
#include "gui/painted/DropDownOption.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedExpandableSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/pgf/painted/theming/EntityStyles.h"
#include "gui/pgf/painted/theming/GroupStyles.h"
#include "gui/popups/DropDownCtrl.h"
#include "gui/scaling/ElementStyleAwarenessController.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "settings/PreferenceManager.h"

#include <wx/arrstr.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Builds the table in stages that depend on each other. The constructor creates the calculations,
// createComponents makes the child windows, layoutComponents creates the shared styles and places
// the windows in a grid of nine rows, connectComponents attaches the handlers, and initComponents
// fills the labels and starts scaling. Afterwards fitCellWidth and fitLeftColumn recompute the two
// columns whose width depends on text, on size events and from updateSizes. Both write the same
// minimum width to the windows and spacers of a column in the different rows, which is what keeps
// the separate row sizers aligned.
constexpr int ROW_DRAG_SOURCE_ID = 5;
constexpr int COL_DRAG_SOURCE_ID = 6;
constexpr int ENTITY_DRAG_HANDLE = 3;
constexpr int POSITION_OVERLAY = 1;

wxString text(const char* key)
{
    return languageStringOrKey(key);
}

// Pairs a width and a height that both vary by element style, so that a panel can be registered
// for scaling with one value. The layout code passes `none` for a dimension that the sizer or a
// neighbour decides.
BaseSize<wxSize> sizeOf(const BaseSize<int>& width, const BaseSize<int>& height)
{
    return toWxBaseSize(width, height);
}

}  // namespace

// The base class receives a weak reference to this window and a new style record. No child window
// exists yet when the constructor ends, so code that can run before createComponents has to allow
// for null pointers, as updateSizes does.
Table::Table(wxWindow* parent, const Type& type)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel"),
      PPISupport(wxWeakRef<wxWindow>(this), new Styles()), type(type)
{
    // The four group ids tell the visibility switchers which windows belong together. A header and
    // the hint that takes its place have different ids, so one can be shown while the other is
    // hidden.
    codesHintGroup = VisibilitySwitcher::createId();
    rowCanvasGroup = VisibilitySwitcher::createId();
    textsHintGroup = VisibilitySwitcher::createId();
    colCanvasGroup = VisibilitySwitcher::createId();
    // A table of codes by codes offers the intersection alone; other types offer four
    // calculations. The first entry becomes the current calculation, and the drop-down in
    // createComponents preselects its own first option, so both lists must begin with the same
    // calculation or the table would open showing one and computing another.
    const std::vector<Calculation> offered =
        type == CODES_BY_CODES ? std::vector<Calculation>{Calculation::INTERSECTION}
                               : std::vector<Calculation>{Calculation::ABSOLUTE_FREQUENCY,
                                                          Calculation::PERCENTAGES_PER_TEXT,
                                                          Calculation::PERCENTAGES_PER_CODE,
                                                          Calculation::OCCURRENCE_PER_TEXT};
    for (const Calculation calculation : offered) {
        // The map owns the calculation objects. All of them get the current aggregation flag here,
        // not just the selected one, so they start in the state that the aggregation drop-down
        // preselects from the same flag.
        calculations[calculation].reset(TableDataFactory::create(calculation));
        calculations[calculation]->setAggregationByCodes(aggregationByCodes);
    }
    currentCalculation = offered.front();
    TableData* current = calculations[currentCalculation].get();
    labelProvider = current;
    toolTipProvider = current;
    // These point at the member variables and not at the provider itself. Whoever reads through
    // them sees the provider that is set at that moment, so a change of calculation needs no new
    // pointer.
    labelProviderRef = &labelProvider;
    toolTipProviderRef = &toolTipProvider;
    createI18NLabelKeys();
    // Only the current calculation is connected to onDataChange at this point; the other offered
    // calculations stay silent.
    current->connectRelationalDataAction(RelationalDataAction::CHANGED, &Table::onDataChange, this);
}

Table::~Table()
{
    // The flag is set at the end of connectComponents. A table destroyed before that stage has
    // registered nowhere, and this block is skipped. A registration added to connectComponents
    // needs its counterpart here.
    if (m_connected) {
        FeatureController* features = FeatureController::getInstance();
        features->disconnectFeatureAction(FeatureAction::FEATURE_ENABLED, &Table::onFeature, this);
        features->disconnectFeatureAction(FeatureAction::FEATURE_DISABLED, &Table::onFeature, this);
        // A notification reaching a destroyed table would crash: the table leaves every
        // registry before its members go.
        CommandRegistry::deregisterObserver(static_cast<CommandObserver&>(*this));
        DocumentRegistry::deregisterObserver(static_cast<DocumentRegistryObserver&>(*this));
        CodeRegistry::deregisterObserver(static_cast<CodeRegistryObserver&>(*this));
        GroupRegistry::deregisterObserver(static_cast<GroupRegistryObserver&>(*this));
        AIDialogRegistry::actions.disconnect(AIDialogAction::BEFORE_DELETE,
                                             &Table::beforeAIDialogDelete, this);
        AIDialogRegistry::actions.disconnect(AIDialogAction::MODIFIED,
                                             &Table::afterAIDialogModified, this);
        AIDialogRegistry::actions.disconnect(AIDialogAction::CREATED, &Table::afterAIDialogCreated,
                                             this);
    }
    // Goes through the whole map because the current calculation may have changed since
    // construction. The calculation objects are members and therefore still alive in the
    // destructor body.
    for (auto& [calculation, data] : calculations) {
        data->disconnect(RelationalDataAction::CHANGED, &Table::onDataChange, this);
    }
    deleteRetired();
}

// Fills the titles of the totals row and the totals column, one entry per calculation. The texts
// are looked up now and stored, so they keep the language that is active during construction.
// initComponents reads both maps with at(), which throws for an absent key, so a newly offered
// calculation needs an entry in each map.
void Table::createI18NLabelKeys()
{
    // Uses one text for all element styles and replaces the extra small one if a second key is
    // given. For example, the absolute frequency column has a short title in the extra small
    // style, while its row title passes null and keeps the full text there.
    const auto both = [](const char* key, const char* xsmall) {
        BaseSize<wxString> label(text(key));
        if (xsmall != nullptr) {
            label.xsmall(text(xsmall));
        }
        return label;
    };
    aggregationRowLabels = {
        {Calculation::ABSOLUTE_FREQUENCY,
         both("CALCULATION_FREQUENCY_ABSOLUTE_AGGREGATION_ROW", nullptr)},
        {Calculation::PERCENTAGES_PER_TEXT,
         both("CALCULATION_PERCENTAGES_PER_TEXT_AGGREGATION_ROW", nullptr)},
        {Calculation::PERCENTAGES_PER_CODE,
         both("CALCULATION_PERCENTAGES_PER_CODE_AGGREGATION_ROW", nullptr)},
        {Calculation::OCCURRENCE_PER_TEXT, both("CALCULATION_OCCURENCE_AGG_ROW", nullptr)},
        {Calculation::INTERSECTION, both("CALCULATION_INTERSECTION_AGG", nullptr)},
    };
    aggregationColLabels = {
        {Calculation::ABSOLUTE_FREQUENCY,
         both("CALCULATION_FREQUENCY_ABSOLUTE_AGGREGATION_COL",
              "CALCULATION_FREQUENCY_ABSOLUTE_AGGREGATION_COL_SHORT")},
        {Calculation::PERCENTAGES_PER_TEXT,
         both("CALCULATION_PERCENTAGES_PER_TEXT_AGGREGATION_COL", nullptr)},
        {Calculation::PERCENTAGES_PER_CODE,
         both("CALCULATION_PERCENTAGES_PER_CODE_AGGREGATION_COL",
              "CALCULATION_PERCENTAGES_PER_CODE_AGGREGATION_COL_SHORT")},
        {Calculation::OCCURRENCE_PER_TEXT, both("CALCULATION_OCCURENCE_AGG_COL", nullptr)},
        {Calculation::INTERSECTION,
         both("CALCULATION_INTERSECTION_AGG", "CALCULATION_INTERSECTION_AGG_SHORT")},
    };
}

// Creates the child windows without placing them. Windows created with a parent are destroyed by
// that parent under wxWidgets, so the raw pointers kept here do not own them. The drop-down
// options are different: the table owns them in its own vectors.
void Table::createComponents()
{
    // Must come before the panels are created, because several of them copy this colour through
    // GetBackgroundColour().
    SetBackgroundColour(EDITOR_FILTER_BG);
    calculationPanel = new wxPanel(this, wxID_ANY);
    resetPanel = new wxPanel(calculationPanel, wxID_ANY);
    resetPanel->SetBackgroundColour(GetBackgroundColour());

    codesHintLabel = new Q7ExtendedLabel(this, text("FILTER_CODES_OR"));
    allCodesButton = Q7Button::createLabelButton(
        this, ALL_CODES_BUTTON_ID, text("FILTER_ALL_CODES"), THEME_LIGHT_LABEL_BUTTON);
    textsHintPanel = new wxPanel(this, wxID_ANY);
    textsHintPanel->SetBackgroundColour(GetBackgroundColour());
    // The feature state at creation time selects the wording of the hint. Later changes of a
    // feature arrive at onFeature, which connectComponents attaches.
    const bool withAI =
        FeatureController::getInstance()->isFeatureEnabled(FeatureId::AI_DIALOG_READ);
    textsHintLabel =
        new Q7ExtendedLabel(textsHintPanel, text(withAI ? "FILTER_TEXTS_AND_GROUPS_OR_WITH_AI"
                                                        : "FILTER_TEXTS_AND_GROUPS_OR"));
    textsHintLabel->setMultiline(true);
    textsHintLabel->getStyles()->setForegroundColor(AI_WORD_CLR);
    textsHintLabel->getEmphasisStyles()->setForegroundColor(AI_WORD_CLR);
    allTextsButton = Q7Button::createLabelButton(
        textsHintPanel, ALL_TEXTS_BUTTON_ID, text("FILTER_ALL_TEXTS"), THEME_LIGHT_LABEL_BUTTON);

    if (type == CODES_BY_CODES) {
        m_calculationOptions.emplace_back(new TypedDropDownOption<Calculation>(
            text("CALCULATION_INTERSECTION"), Calculation::INTERSECTION,
            text("CALCULATION_INTERSECTION_INFO")));
    } else {
        const std::pair<const char*, Calculation> options[] = {
            {"CALCULATION_FREQUENCY_ABSOLUTE", Calculation::ABSOLUTE_FREQUENCY},
            {"CALCULATION_PERCENTAGES_PER_TEXT", Calculation::PERCENTAGES_PER_TEXT},
            {"CALCULATION_PERCENTAGES_PER_CODE", Calculation::PERCENTAGES_PER_CODE},
            {"CALCULATION_OCCURENCE_PER_TEXT", Calculation::OCCURRENCE_PER_TEXT}};
        // The key of the explanation is the title's key with "_INFO" appended:
        // CALCULATION_PERCENTAGES_PER_TEXT gives CALCULATION_PERCENTAGES_PER_TEXT_INFO. An option
        // added to the array therefore needs both texts.
        for (const auto& [key, calculation] : options) {
            m_calculationOptions.emplace_back(new TypedDropDownOption<Calculation>(
                text(key), calculation, text((std::string(key) + "_INFO").c_str())));
        }
    }
    // The drop-down works with plain pointers, while m_calculationOptions keeps ownership. The
    // options must not be removed from that vector while the drop-down can still refer to them.
    std::vector<DropDownOption*> calculationChoices;
    for (const auto& option : m_calculationOptions) {
        calculationChoices.push_back(option.get());
    }
    calculationDropDown =
        new DropDownCtrl(calculationPanel, CALCULATION_DROP_DOWN_ID, calculationChoices,
                         calculationChoices.front(), ITEM_HEIGHT_BASE);
    // A title wider than the corner wraps in its field.
    calculationDropDown->setWrapsTitle(true);
    calculationDropDown->createComponents();
    calculationDropDown->connectComponents();
    calculationDropDown->initComponents();
    calculationDropDown->setFont(FONT_10);

    m_aggregationOptions.emplace_back(new TypedDropDownOption<bool>(
        text("CALCULATION_AGGREGATION_OFF"), false, text("CALCULATION_AGGREGATION_OFF_DETAILS")));
    m_aggregationOptions.emplace_back(new TypedDropDownOption<bool>(
        text("CALCULATION_AGGREGATION_ON"), true, text("CALCULATION_AGGREGATION_ON_DETAILS")));
    // The position in this vector carries meaning: index 0 is aggregation off and index 1 is on.
    // The preselection below computes the index from aggregationByCodes, so the two options cannot
    // be swapped on their own.
    std::vector<DropDownOption*> aggregationChoices{m_aggregationOptions[0].get(),
                                                    m_aggregationOptions[1].get()};
    aggregationDropDown =
        new DropDownCtrl(calculationPanel, AGGREGATION_DROP_DOWN_ID, aggregationChoices,
                         aggregationChoices[aggregationByCodes ? 1 : 0], ITEM_HEIGHT_BASE);
    aggregationDropDown->setWrapsTitle(true);
    aggregationDropDown->createComponents();
    aggregationDropDown->connectComponents();
    aggregationDropDown->initComponents();

    resetFilterButton = Q7Button::createLabelButton(resetPanel, RESET_FILTER_BUTTON_ID,
                                                    text("RESET_FILTER"), THEME_LIGHT_LABEL_BUTTON);

    aggregationColLabelPanel = new wxPanel(this, wxID_ANY);
    aggregationColLabelPanel->SetBackgroundColour(GetBackgroundColour());
    // The titles of the totals stay empty here. initComponents sets them from the current
    // calculation once the layout exists.
    aggregationColLabel = new Q7VerticalLabel(aggregationColLabelPanel, wxString());
    aggregationRowLabelPanel = new wxPanel(this, wxID_ANY);
    aggregationRowLabelPanel->SetBackgroundColour(GetBackgroundColour());
    aggregationRowLabel = new Q7ExtendedLabel(aggregationRowLabelPanel, wxString());

    const wxString name = GetName();
    const auto canvas = [this, &name](const char* suffix) {
        return new Q7Canvas(this, wxID_ANY, 0, name + suffix, true);
    };
    rowCanvas = canvas(" - Horizontal canvas with vertical entities");
    colCanvas = canvas(" - Vertical canvas with horizontal entities");
    valueCanvas = canvas(" - Cell canvas with values");
    aggregationRowCanvas = canvas(" - Horizontal aggregation row");
    aggregationColCanvas = canvas(" - Vertical aggregation col");
    globalAggregationCanvas = canvas(" - Global aggregation cell");

    // Prepares a header canvas as both the source and the target of a drag. The target is given
    // just the id with which its own canvas starts drags, and the row and column ids differ, so an
    // entry of one header is not among the allowed sources of the other. SetDropTarget hands the
    // target to the window; the returned pointer is kept only to connect the drop handler later.
    const auto reorderable = [](Q7Canvas* header, int dragSource) {
        header->setDropSourceFactory(new EntityDropSourceFactory(DropSourceId(dragSource)));
        auto* target = new DropTarget(header);
        target->addAllowedDropSource(DropSourceId(dragSource));
        target->addAllowedInternalDropData<std::weak_ptr<Memoable>>();
        target->setDropIndicator(new LineDropIndicator(header));
        header->SetDropTarget(target);
        header->setAcceptFocus(true);
        header->addOneClickScope(CLOSE_SCOPE_ID);
        return target;
    };
    m_rowDropTarget = reorderable(rowCanvas, ROW_DRAG_SOURCE_ID);
    m_colDropTarget = reorderable(colCanvas, COL_DRAG_SOURCE_ID);
    for (Q7Canvas* painted : {valueCanvas, aggregationRowCanvas, aggregationColCanvas}) {
        painted->setSkipRefresh(true);
    }

    hScrollBar = new ScrollBar(this, H_SCROLL_BAR_ID);
    vScrollBar = new ScrollBar(this, V_SCROLL_BAR_ID);
    // Both bars drive this table as their scroll object; the flag is false for the horizontal bar
    // and true for the vertical one. Each refers to the header canvas that runs in its own
    // direction: the row canvas for horizontal scrolling, the column canvas for vertical
    // scrolling.
    hScrollBar->setScrollObject(static_cast<Scrollable*>(this), false);
    hScrollBar->setAutoScrollReference(rowCanvas);
    hScrollBar->setUseSynchronousScrollEvents(true);
    vScrollBar->setScrollObject(static_cast<Scrollable*>(this), true);
    vScrollBar->setAutoScrollReference(colCanvas);
    vScrollBar->setUseSynchronousScrollEvents(true);

    for (Q7ExtendedLabel* hint : {codesHintLabel, textsHintLabel}) {
        hint->SetBackgroundColour(EDITOR_FILTER_BG);
        hint->setFont(FONT_13);
    }
    for (wxWindow* grey :
         std::initializer_list<wxWindow*>{calculationPanel, rowCanvas, colCanvas}) {
        grey->SetBackgroundColour(EDITOR_FILTER_BG);
    }
    for (wxWindow* white : std::initializer_list<wxWindow*>{valueCanvas, aggregationColCanvas,
                                                            vScrollBar, aggregationRowCanvas,
                                                            globalAggregationCanvas, hScrollBar}) {
        white->SetBackgroundColour(*wxWHITE);
    }
}

// Creates the style records that the painted items share. Sharing lets fitCellWidth widen a whole
// set of cells by changing one record. It has to run before the painted sizers are created and
// before the first fit, since both use these pointers.
void Table::defineStyles()
{
    aggregationHoverStyles = createStyles();
    aggregationHoverStyles->setScaledHeight(ITEM_HEIGHT_BASE);
    aggregationHoverStyles->setScaledWidth(ITEM_HEIGHT_BASE);
    aggregationHoverStyles->setPosition(POSITION_OVERLAY);
    aggregationHoverStyles->setZIndex(-1);
    cellStyles = createStyles();
    cellStyles->setScaledHeight(ITEM_HEIGHT_BASE);
    cellStyles->setScaledWidth(ITEM_HEIGHT_BASE);
    rowStripeStyles = createStyles();
    rowStripeStyles->setScaledHeight(ITEM_HEIGHT_BASE);
    rowStripeStyles->setExpand(true);
    rowStripeStyles->setZIndex(-1);
    rowStripeStyles->setPosition(POSITION_OVERLAY);
    // Column stripes have a fixed width and expand in height, the reverse of the row stripes.
    // Their z-index of -2 is one lower than that of the row stripes and of the hover mark.
    colStripeStyles = createStyles();
    colStripeStyles->setScaledWidth(ITEM_HEIGHT_BASE);
    colStripeStyles->setExpand(true);
    colStripeStyles->setZIndex(-2);

    // Registers a header style with the table and gives it the settings common to codes, texts and
    // groups. Registration is part of the helper because these records are made with `new` and not
    // by createStyles.
    const auto entity = [this](Styles* styles) {
        addStyles(styles);
        styles->setExpand(true);
        styles->setScaledStandardHeight(ITEM_HEIGHT_BASE);
        styles->setDragHandleType(ENTITY_DRAG_HANDLE);
        return styles;
    };
    entityStyles = entity(new EntityStyles(THEME_DARK_ENTITY));
    groupStyles = entity(new GroupStyles(THEME_DARK_ENTITY));
    // Rotation belongs to the style record, so the upright and the rotated headers need separate
    // ones. At -90 degrees the standard height of an entry lies across the screen and becomes the
    // column's visible width, which fitCellWidth relies on.
    rotatedEntityStyles = entity(new EntityStyles(THEME_DARK_ENTITY));
    rotatedEntityStyles->setRotate(-90.0);
    // The AI memo pseudo-code's label is drawn in the AI colour.
    m_aiMemoStyles = entity(new EntityStyles(THEME_DARK_ENTITY));
    m_aiMemoStyles->setForegroundColor(AI_WORD_CLR_ON_DARK_BG);
    m_rotatedAIMemoStyles = entity(new EntityStyles(THEME_DARK_ENTITY));
    m_rotatedAIMemoStyles->setRotate(-90.0);
    m_rotatedAIMemoStyles->setForegroundColor(AI_WORD_CLR_ON_DARK_BG);

    // The header canvases and the totals canvases all use this record for their sizers, which
    // gives headers and totals the same gap between neighbours.
    headerSizerStyles = createStyles();
    headerSizerStyles->setScaledSpace(FILTER_ITEM_SPACE_BASE);
    headerSizerStyles->setDropMoveAllowed(true);
    m_stripeBoxStyles = createStyles();
    m_stripeBoxStyles->setExpand(true);
    m_stripeBoxStyles->setZIndex(-2);
    m_stripeBoxStyles->setPosition(POSITION_OVERLAY);
    // Same spacing as the header sizers, so that stripes placed in such a box are spaced like the
    // header entries they belong to.
    m_stripeBoxStyles->setScaledSpace(FILTER_ITEM_SPACE_BASE);
}

// Adds a white filler that keeps its width and takes the height of its row. The panel is
// registered for scaling, so its minimum size follows the scale factor. It is returned because
// some callers change its proportion or remember it for fitting.
wxPanel* Table::addScalableWhitePanel(wxBoxSizer* sizer, const BaseSize<wxSize>& size)
{
    auto* panel = new NoKeyPanel(this, wxID_ANY);
    panel->SetBackgroundColour(*wxWHITE);
    addScalablePanel(panel, size);
    sizer->Add(panel, 0, wxEXPAND);
    return panel;
}

// Builds nine horizontal rows and stacks them. The columns are not known to any common grid: they
// line up only because the fixed widths add up to the same total in the rows that share them,
// leaving the stretching part equally wide. A width changed in one row must be changed in the
// others too.
void Table::layoutComponents()
{
    // With automatic layout off, the canvases are laid out on request; updateSizes does so with a
    // forced reLayout after the sizes have changed.
    for (Q7Canvas* canvas : {rowCanvas, colCanvas, valueCanvas, aggregationRowCanvas,
                             aggregationColCanvas, globalAggregationCanvas}) {
        canvas->setAutoLayout(false);
    }
    // Comes first because the painted sizers at the end of this method take headerSizerStyles.
    defineStyles();
    colCanvas->setVirtualToClientWidth(true);
    rowCanvas->setVirtualToClientHeight(true);
    rowSwitcher = std::make_unique<VisibilitySwitcher>();
    colSwitcher = std::make_unique<VisibilitySwitcher>();

    const BaseSize<int> none = DEFAULT_INT_BASE_SIZE;
    // The vertical bar stands inside the right margin, so the filler beside it gets what remains.
    // With a margin of 30 and a bar of 12, the filler is 18 and both together are 30 again, the
    // width that the header and totals rows use for their margin. The bottom margin is reduced for
    // the horizontal bar in the same way.
    const BaseSize<int> rightMarginBar = VIEW_AREA_PADDING_RIGHT_BASE - SCROLLBAR_DEFAULT_WIDTH;
    const BaseSize<int> bottomMarginBar = VIEW_AREA_PADDING_BOTTOM_BASE - SCROLLBAR_DEFAULT_WIDTH;
    std::vector<wxBoxSizer*> rows;
    for (int i = 0; i < 9; ++i) {
        rows.push_back(new wxBoxSizer(wxHORIZONTAL));
    }

    // 1: top margin.
    rows[0]->AddStretchSpacer(1);
    addScalableWhitePanel(rows[0],
                          sizeOf(VIEW_AREA_PADDING_RIGHT_BASE, VIEW_AREA_PADDING_TOP_BASE));

    // 2: the header row: corner, top header (or its hint), title of the row totals.
    wxBoxSizer* header = rows[1];
    addScalableSpacer(header, FILTER_PADDING_LEFT_RIGHT_BASE);
    header->Add(calculationPanel, 0, wxEXPAND);
    addScalablePanel(calculationPanel, sizeOf(TABLE_BASE_WITH, TABLE_BASE_HEIGHT));
    addScalableSpacer(header, FILTER_AREA_SPACE_BASE);
    // The top header, the gap after it and the title of the totals column form one visibility
    // group; the hint's sizer forms the other. The canvas and the hint sizer both have proportion
    // 1, so whichever is shown fills the space between the fixed parts.
    rowSwitcher->addWindow(rowCanvasGroup, rowCanvas);
    header->Add(rowCanvas, 1);
    addScalablePanel(rowCanvas, sizeOf(none, TABLE_BASE_HEIGHT));
    rowSwitcher->addSizerItem(rowCanvasGroup, addScalableSpacer(header, FILTER_ITEM_SPACE_BASE));
    header->Add(aggregationColLabelPanel, 0, wxEXPAND);
    addScalablePanel(aggregationColLabelPanel, sizeOf(ITEM_HEIGHT_BASE, none));
    rowSwitcher->addWindow(rowCanvasGroup, aggregationColLabelPanel);
    codesHintSizer = new wxBoxSizer(wxVERTICAL);
    header->Add(codesHintSizer, 1);
    rowSwitcher->addSizer(codesHintGroup, codesHintSizer);
    addScalableSpacer(header, FILTER_PADDING_LEFT_RIGHT_BASE);
    addScalableWhitePanel(header, sizeOf(VIEW_AREA_PADDING_RIGHT_BASE, none));

    // 3: gap.
    rows[2]->AddStretchSpacer(1);
    addScalableWhitePanel(rows[2], sizeOf(VIEW_AREA_PADDING_RIGHT_BASE, FILTER_AREA_SPACE_BASE));

    // 4: the body: left header (or its hint), values, row totals, vertical bar.
    wxBoxSizer* body = rows[3];
    addScalableSpacer(body, FILTER_PADDING_LEFT_RIGHT_BASE);
    // The left header and the texts' hint occupy the same column and start with the same width.
    // Each has its own group in the column switcher, so that one can replace the other without
    // moving the values.
    body->Add(colCanvas, 0, wxEXPAND);
    addScalablePanel(colCanvas, sizeOf(TABLE_BASE_WITH, none));
    colSwitcher->addWindow(colCanvasGroup, colCanvas);
    body->Add(textsHintPanel, 0, wxEXPAND);
    addScalablePanel(textsHintPanel, sizeOf(TABLE_BASE_WITH, none));
    colSwitcher->addWindow(textsHintGroup, textsHintPanel);
    addScalableSpacer(body, FILTER_AREA_SPACE_BASE);
    body->Add(valueCanvas, 1, wxEXPAND);
    addScalableWhitePanel(body, sizeOf(FILTER_ITEM_SPACE_BASE, none));
    body->Add(aggregationColCanvas, 0, wxEXPAND);
    addScalablePanel(aggregationColCanvas, sizeOf(ITEM_HEIGHT_BASE, none));
    addScalableWhitePanel(body, sizeOf(FILTER_PADDING_LEFT_RIGHT_BASE, none));
    body->Add(vScrollBar, 0, wxEXPAND);
    addScalableWhitePanel(body, sizeOf(rightMarginBar, none));

    // 5: gap between values and column totals.
    wxBoxSizer* gap = rows[4];
    addScalableSpacer(gap, FILTER_PADDING_LEFT_RIGHT_BASE);
    // Stands in the left column, whose width is computed later. The spacer is remembered so that
    // fitLeftColumn can widen it; otherwise this row would keep the standard width and its white
    // part would start too far left.
    m_leftColumnSpacers.push_back(addScalableSpacer(gap, TABLE_BASE_WITH));
    addScalableSpacer(gap, FILTER_AREA_SPACE_BASE);
    wxPanel* gapPanel = addScalableWhitePanel(gap, sizeOf(none, FILTER_ITEM_SPACE_BASE));
    // The helper adds panels with proportion 0 and wxEXPAND. Here the panel has to stretch
    // sideways instead and keep its own height, so both settings are replaced.
    gap->GetItem(gapPanel)->SetProportion(1);
    gap->GetItem(gapPanel)->SetFlag(0);

    // 6: the column totals with their title and the grand total.
    wxBoxSizer* totals = rows[5];
    addScalableSpacer(totals, FILTER_PADDING_LEFT_RIGHT_BASE);
    totals->Add(aggregationRowLabelPanel, 0, wxEXPAND);
    addScalablePanel(aggregationRowLabelPanel, sizeOf(TABLE_BASE_WITH, ITEM_HEIGHT_BASE));
    addScalableSpacer(totals, FILTER_AREA_SPACE_BASE);
    totals->Add(aggregationRowCanvas, 1, wxEXPAND);
    addScalablePanel(aggregationRowCanvas, sizeOf(none, ITEM_HEIGHT_BASE));
    addScalableWhitePanel(totals, sizeOf(FILTER_ITEM_SPACE_BASE, none));
    totals->Add(globalAggregationCanvas, 0, wxEXPAND);
    addScalablePanel(globalAggregationCanvas, sizeOf(ITEM_HEIGHT_BASE, ITEM_HEIGHT_BASE));
    addScalableWhitePanel(totals, sizeOf(FILTER_PADDING_LEFT_RIGHT_BASE, ITEM_HEIGHT_BASE));
    addScalableWhitePanel(totals, sizeOf(VIEW_AREA_PADDING_RIGHT_BASE, none));

    // 7: gap above the horizontal bar.
    wxBoxSizer* aboveBar = rows[6];
    addScalableSpacer(aboveBar, FILTER_PADDING_LEFT_RIGHT_BASE);
    m_leftColumnSpacers.push_back(addScalableSpacer(aboveBar, TABLE_BASE_WITH));
    addScalableSpacer(aboveBar, FILTER_AREA_SPACE_BASE);
    wxPanel* stretch = addScalableWhitePanel(aboveBar, sizeOf(none, none));
    // Stretches across the width of the values; wxEXPAND stays set, since the panel has no height
    // of its own and takes that of the row.
    aboveBar->GetItem(stretch)->SetProportion(1);
    addScalableWhitePanel(aboveBar, sizeOf(FILTER_ITEM_SPACE_BASE, none));
    // Lies under the totals column and is remembered for fitCellWidth, which gives it the same
    // width as the totals above.
    m_totalsColumnSpacers.push_back(
        addScalableWhitePanel(aboveBar, sizeOf(HEIGHT_BASE, FILTER_PADDING_TOP_BOTTOM_BASE)));
    addScalableWhitePanel(aboveBar,
                          sizeOf(FILTER_PADDING_LEFT_RIGHT_BASE, FILTER_PADDING_TOP_BOTTOM_BASE));
    addScalableWhitePanel(aboveBar, sizeOf(VIEW_AREA_PADDING_RIGHT_BASE, none));

    // 8: the horizontal bar.
    wxBoxSizer* bar = rows[7];
    addScalableWhitePanel(bar, sizeOf(FILTER_PADDING_LEFT_RIGHT_BASE, none));
    // The left column is a white panel in this row and not a spacer, so it goes into a separate
    // list: windows are resized through SetMinSize, spacers through AssignSpacer.
    m_leftColumnWindows.push_back(addScalableWhitePanel(bar, sizeOf(TABLE_BASE_WITH, none)));
    addScalableWhitePanel(bar, sizeOf(FILTER_AREA_SPACE_BASE, none));
    bar->Add(hScrollBar, 1, wxEXPAND);
    addScalableWhitePanel(bar, sizeOf(FILTER_ITEM_SPACE_BASE, none));
    m_totalsColumnSpacers.push_back(addScalableWhitePanel(bar, sizeOf(ITEM_HEIGHT_BASE, none)));
    for (const BaseSize<int>& width :
         {FILTER_PADDING_LEFT_RIGHT_BASE, VIEW_AREA_PADDING_RIGHT_BASE}) {
        addScalableWhitePanel(bar, sizeOf(width, none));
    }

    // 9: bottom margin.
    wxPanel* bottom = addScalableWhitePanel(rows[8], sizeOf(none, bottomMarginBar));
    rows[8]->GetItem(bottom)->SetProportion(1);
    rows[8]->GetItem(bottom)->SetFlag(0);

    auto* grid = new wxBoxSizer(wxVERTICAL);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Only the body row, index 3, has a proportion. Extra height therefore goes to the values,
        // and the other rows keep their minimum height.
        grid->Add(rows[i], i == 3 ? 1 : 0, wxEXPAND);
    }
    SetSizer(grid);

    auto* corner = new wxBoxSizer(wxVERTICAL);
    corner->Add(calculationDropDown, 0, wxEXPAND);
    addScalableSpacer(corner, BUTTON_SPACE_BASE);
    corner->Add(aggregationDropDown, 0, wxEXPAND);
    addScalableSpacer(corner, BUTTON_SPACE_BASE);
    corner->Add(resetPanel, 0, wxEXPAND);
    addScalableSpacer(corner, FILTER_AREA_SPACE_BASE);
    corner->AddStretchSpacer(1);
    calculationPanel->SetSizer(corner);
    auto* reset = new wxBoxSizer(wxHORIZONTAL);
    reset->AddStretchSpacer(1);
    // The reset button keeps its space while hidden, so the corner does not change height and the
    // table does not jump when the button appears.
    reset->Add(resetFilterButton, 0, wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    resetFilterButton->getStyles()->setScaledHeight(ITEM_HEIGHT_BASE);
    resetPanel->SetSizer(reset);

    auto* colTitle = new wxBoxSizer(wxHORIZONTAL);
    colTitle->Add(aggregationColLabel, 1, wxEXPAND);
    aggregationColLabel->setFont(FONT_10);
    aggregationColLabelPanel->SetSizer(colTitle);

    // The hint wraps, centred, where the header is narrow.
    codesHintSizer->Add(codesHintLabel, 0, wxEXPAND);
    codesHintLabel->setMultiline(true);
    // The label takes its width from the sizer and wraps inside it, so a long hint need not widen
    // the header row.
    codesHintLabel->setExpandedBySizer(true);
    codesHintLabel->getStyles()->setContentAlignment(wxALIGN_CENTER_HORIZONTAL);
    codesHintLabel->setHeightBase(ITEM_HEIGHT_BASE);
    addScalableSpacer(codesHintSizer, BUTTON_SPACE_BASE);
    codesHintSizer->Add(allCodesButton, 0, wxALIGN_CENTER_HORIZONTAL);
    allCodesButton->getStyles()->setScaledHeight(ITEM_HEIGHT_BASE);

    auto* textsHint = new wxBoxSizer(wxVERTICAL);
    textsHint->Add(textsHintLabel, 0, wxEXPAND);
    textsHintLabel->setHeightBase(ITEM_HEIGHT_BASE);
    textsHintLabel->getStyles()->setContentAlignment(wxALIGN_CENTER_HORIZONTAL);
    addScalableSpacer(textsHint, BUTTON_SPACE_BASE);
    textsHint->Add(allTextsButton, 0, wxALIGN_CENTER_HORIZONTAL);
    allTextsButton->getStyles()->setScaledHeight(ITEM_HEIGHT_BASE);
    textsHintPanel->SetSizer(textsHint);

    auto* rowTitle = new wxBoxSizer(wxVERTICAL);
    rowTitle->Add(aggregationRowLabel, 0, wxEXPAND);
    aggregationRowLabel->setHeightBase(ITEM_HEIGHT_BASE);
    aggregationRowLabel->setFont(FONT_10);
    aggregationRowLabelPanel->SetSizer(rowTitle);

    // The sizers of the two headers and of the totals run in matching directions: row header and
    // totals row horizontally, column header and totals column vertically.
    rowCanvas->setSizer(PaintedBoxSizer::create(headerSizerStyles, 0, wxHORIZONTAL, true));
    colCanvas->setSizer(PaintedBoxSizer::create(headerSizerStyles, 0, wxVERTICAL, true));
    valueCanvas->setSizer(PaintedExpandableSizer::create(2));
    aggregationColCanvas->setSizer(new PaintedBoxSizer(headerSizerStyles, 0, wxVERTICAL));
    aggregationRowCanvas->setSizer(new PaintedBoxSizer(headerSizerStyles, 0, wxHORIZONTAL));
    globalAggregationCanvas->setSizer(new PaintedBoxSizer(headerSizerStyles, 1, wxHORIZONTAL));
}

// Attaches the handlers to windows and drop targets that createComponents has made. It should run
// once, after layoutComponents, because a size event handled here writes to the style records.
void Table::connectComponents()
{
    // The scaled panel sizes are the standard ones after each scaling: the columns are fitted
    // to their texts again before every layout.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // The cell width comes first, as fitLeftColumn reads m_cellWidthBase. Skip() then passes
        // the event on, so that the panel's own handling can lay out the sizers with the new
        // minimum sizes; without it the fitted widths would not be applied on resizing.
        fitCellWidth();
        fitLeftColumn();
        event.Skip();
    });
    hScrollBar->Bind(wxEVT_SCROLLBAR, &Table::onHScrollEvent, this);
    vScrollBar->Bind(wxEVT_SCROLLBAR, &Table::onVScrollEvent, this);
    rowCanvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &Table::onFilterItem, this);
    aggregationRowCanvas->connectQ7CanvasAction(Q7CanvasAction::MOUSE_MOVED_ON_CANVAS,
                                                &Table::onMouseMoved, this);
    aggregationRowCanvas->connectQ7CanvasAction(Q7CanvasAction::MOUSE_LEFT_CANVAS,
                                                &Table::onCanvasLeft, this);
    colCanvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &Table::onFilterItem, this);
    aggregationColCanvas->connectQ7CanvasAction(Q7CanvasAction::MOUSE_MOVED_ON_CANVAS,
                                                &Table::onMouseMoved, this);
    aggregationColCanvas->connectQ7CanvasAction(Q7CanvasAction::MOUSE_LEFT_CANVAS,
                                                &Table::onCanvasLeft, this);
    valueCanvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &Table::onCell, this);
    valueCanvas->connectQ7CanvasAction(Q7CanvasAction::MOUSE_MOVED_ON_CANVAS, &Table::onMouseMoved,
                                       this);
    valueCanvas->connectQ7CanvasAction(Q7CanvasAction::MOUSE_LEFT_CANVAS, &Table::onCanvasLeft,
                                       this);
    m_rowDropTarget->connectDropTargetAction(DropTargetAction::INTERNAL_DROP_FINISHED,
                                             &Table::onInternalDropFinishedOnRowCanvas, this);
    m_colDropTarget->connectDropTargetAction(DropTargetAction::INTERNAL_DROP_FINISHED,
                                             &Table::onInternalDropFinishedOnColCanvas, this);
    // Button events are command events and travel up from the children, so one binding on the
    // table receives those of the buttons in the nested panels as well.
    Bind(wxEVT_BUTTON, &Table::onButton, this);
    Bind(wxEVT_TEXT, &Table::onButton, this);
    CommandRegistry::enregisterObserver(static_cast<CommandObserver&>(*this), true);
    DocumentRegistry::enregisterObserver(static_cast<DocumentRegistryObserver&>(*this), true);
    CodeRegistry::enregisterObserver(static_cast<CodeRegistryObserver&>(*this), true);
    GroupRegistry::enregisterObserver(static_cast<GroupRegistryObserver&>(*this), true);
    const Subscription active = Subscription::forActive(true);
    AIDialogRegistry::actions.connect(AIDialogAction::BEFORE_DELETE, &Table::beforeAIDialogDelete,
                                      this, active);
    AIDialogRegistry::actions.connect(AIDialogAction::MODIFIED, &Table::afterAIDialogModified, this,
                                      active);
    AIDialogRegistry::actions.connect(AIDialogAction::CREATED, &Table::afterAIDialogCreated, this,
                                      active);
    FeatureController* features = FeatureController::getInstance();
    features->connectFeatureAction(FeatureAction::FEATURE_ENABLED, &Table::onFeature, this);
    features->connectFeatureAction(FeatureAction::FEATURE_DISABLED, &Table::onFeature, this);
    // Set last, after all registrations that the destructor undoes.
    m_connected = true;
}

// Both labels need their text before the columns are fitted, because fitLeftColumn measures the
// row label. The table then joins the components that are told about the element style, and
// updatePPI applies the current resolution.
void Table::initComponents()
{
    updateVisibilities();
    aggregationColLabel->setLabel(aggregationColLabels.at(currentCalculation));
    aggregationRowLabel->setLabel(aggregationRowLabels.at(currentCalculation));
    ElementStyleAwarenessController::getInstance()->addElementStyleAwarenessComponent(this);
    updatePPI();
}

// Makes the cells wide enough for "100%" in the cell font, with the standard width as the lower
// limit. The result is kept twice: in pixels for the windows of the totals column, and as an
// unscaled base for the styles, which do their own scaling.
void Table::fitCellWidth()
{
    // A factor below 1 is treated as 1, so the division further down cannot shrink the basis or
    // divide by zero.
    const double scale = std::max(1.0, determineScale());
    const int standard = ITEM_HEIGHT_BASE.get(getElementStyle());
    int base = standard;
    // If the font is not available, the standard width stays in force.
    if (const wxFont* font = Fonts::getFont(FONT_28)) {
        wxClientDC dc(this);
        dc.SetFont(*font);
        // A few pixels either side, so that the labels of neighbouring cells stay apart.
        const int needed = dc.GetTextExtent("100%").x + ::scale(8, scale);
        // The measured width is in screen pixels and is divided by the factor to get the base.
        // Rounding up keeps the text from being cut: at factor 2, a text of 85 pixels plus 16 for
        // the margins needs 101, which gives 50.5 and so 51, or 102 pixels after scaling.
        base = std::max(standard, static_cast<int>(std::ceil(needed / scale)));
    }
    const int width = ::scale(base, scale);
    // Only the width is replaced; the minimum height set elsewhere is kept.
    for (wxWindow* column : std::initializer_list<wxWindow*>{
             aggregationColLabelPanel, aggregationColCanvas, globalAggregationCanvas}) {
        column->SetMinSize(wxSize(width, column->GetMinSize().y));
    }
    for (wxWindow* spacer : m_totalsColumnSpacers) {
        spacer->SetMinSize(wxSize(width, spacer->GetMinSize().y));
    }
    // The styles are left alone if the base is unchanged. This check has to stay below the loops
    // above: scaling resets the panels to their standard size even when the base is the same, so
    // their widths must be written again each time.
    if (base == m_cellWidthBase) {
        return;
    }
    m_cellWidthBase = base;
    const BaseSize<int> cell(base);
    // The row stripes are not in this list, since they have no fixed width and expand over the
    // row.
    for (Styles* styles : {cellStyles, colStripeStyles, aggregationHoverStyles}) {
        styles->setScaledWidth(cell);
    }
    // The rotated code headers stand as wide as the columns under them.
    for (Styles* styles : {rotatedEntityStyles, m_rotatedAIMemoStyles}) {
        styles->setScaledStandardHeight(cell);
    }
}

namespace {

/// The width of `text` in the font of `label`.
int labelTextWidth(const Q7ExtendedLabel* label, const wxString& text)
{
    // The device context needs a non-const window, hence the cast; the label is only measured.
    // Without a font from the label's style, the context measures in the font it already has.
    wxClientDC dc(const_cast<Q7ExtendedLabel*>(label));
    if (const wxFont* font = Fonts::getFont(label->getStyles()->getFont())) {
        dc.SetFont(*font);
    }
    return dc.GetTextExtent(text).x;
}

}  // namespace

void Table::fitLeftColumn()
{
    // As wide as the chosen calculations' titles need on one line where the room beside keeps
    // the codes' hint and button on one line; else as wide as the titles need on two lines of
    // their fields. The totals row's label stands on one line in either. At least the standard
    // width; the lists open as wide as their longest choice.
    const double scale = std::max(1.0, determineScale());
    const int standard = ::scale(TABLE_BASE_WITH.get(getElementStyle()), scale);
    // The added 12, scaled, leaves some room beside the text of the totals row's label.
    const int totalsLabel =
        labelTextWidth(aggregationRowLabel, aggregationRowLabel->getLabelText()) +
        ::scale(12, scale);
    // Two candidate widths grow from the same lower limit. Say the limit is 200 and the longer
    // title needs 320 on one line or 210 on two: the candidates become 320 and 210.
    int oneLine = std::max(standard, totalsLabel);
    int twoLines = oneLine;
    for (const DropDownCtrl* dropDown : {calculationDropDown, aggregationDropDown}) {
        // A drop-down without a selection has no title to fit and leaves both candidates as they
        // are.
        if (const DropDownOption* option = dropDown->getSelectedOption()) {
            oneLine = std::max(oneLine, dropDown->getWidthToFitLabel(option->getTitle()));
            twoLines =
                std::max(twoLines, dropDown->getWidthToFitLabelInLines(option->getTitle(), 2));
        }
    }
    // The space that the right-hand part of the header must keep: the widest of the button, one
    // cell and the hint on a single line.
    const int beside = std::max({allCodesButton->GetBestSize().x, ::scale(m_cellWidthBase, scale),
                                 labelTextWidth(codesHintLabel, codesHintLabel->getLabelText())});
    // The header row's other fixed parts: its margins, spaces and the totals' column, also
    // while the hint stands in their place, so that the column keeps its width.
    int fixed = 0;
    if (wxSizer* header = calculationPanel->GetContainingSizer()) {
        for (wxSizerItem* item : header->GetChildren()) {
            // Items with a proportion are the header canvas and the hint, which share the
            // remaining space and so do not count. The calculation panel is left out because its
            // width is the one being determined.
            if (item->GetProportion() == 0 && item->GetWindow() != calculationPanel) {
                fixed += item->GetMinSize().x;
            }
        }
    }
    // Continuing the example with a client width of 700, fixed parts of 120 and 300 beside: the
    // room is 280, less than 320, so the column becomes 210 wide. At a client width of 800 the
    // room is 380 and the column gets 320. Before the window has a size, the client width is 0 and
    // the one-line width is used, as the negative room says nothing yet.
    const int room = GetClientSize().x - fixed - beside;
    const int width = GetClientSize().x > 0 && oneLine > room ? twoLines : oneLine;
    // Both drop-downs get the same width, and their titles are fitted before the corner's height
    // is calculated below, so that a wrapped title can count in it.
    for (DropDownCtrl* dropDown : {calculationDropDown, aggregationDropDown}) {
        dropDown->fitTitleToWidth(width);
    }
    // These windows and the two remembered lists together make up the left column in the rows. A
    // new window or spacer in that column has to join one of them to stay aligned.
    for (wxWindow* window : std::initializer_list<wxWindow*>{
             calculationPanel, colCanvas, textsHintPanel, aggregationRowLabelPanel}) {
        window->SetMinSize(wxSize(width, window->GetMinSize().y));
    }
    for (wxWindow* window : m_leftColumnWindows) {
        window->SetMinSize(wxSize(width, window->GetMinSize().y));
    }
    for (wxSizerItem* spacer : m_leftColumnSpacers) {
        // Gives the existing sizer item a new spacer size. The item itself stays in its sizer, so
        // the stored pointers remain valid.
        spacer->AssignSpacer(wxSize(width, spacer->GetMinSize().y));
    }
    // The corner holds both choices and the reset button whole.
    if (wxSizer* corner = calculationPanel->GetSizer()) {
        // The present minimum height is the lower limit: with 150 set and 170 needed, the corner
        // becomes 170. The header canvas is added to its row without wxEXPAND and would not follow
        // by itself, so it is given the same height.
        const int height = std::max(calculationPanel->GetMinSize().y, corner->CalcMin().y);
        calculationPanel->SetMinSize(wxSize(width, height));
        rowCanvas->SetMinSize(wxSize(rowCanvas->GetMinSize().x, height));
    }
}

void Table::updateSizes()
{
    // The sizes can be updated before createComponents has run; there is nothing to fit then.
    if (aggregationColLabel == nullptr) {
        return;
    }
    // Same order as in the size handler: the left column depends on the fitted cell width.
    fitCellWidth();
    fitLeftColumn();
    aggregationColLabel->SetMaxSize(
        wxSize(-1, TABLE_BASE_HEIGHT.get(getElementStyle()) *
                       static_cast<int>(std::max(1.0, determineScale()))));
    // The changed style widths take effect on the painted items only through a new layout, which
    // is forced here. The scroll position follows last, because it has to match the content's new
    // extent.
    for (Q7Canvas* canvas : {colCanvas, rowCanvas, valueCanvas, aggregationColCanvas,
                             aggregationRowCanvas, globalAggregationCanvas}) {
        canvas->reLayout(LayoutMode::Force);
    }
    updateScrollPosition();
}

bool Table::Show(bool show)
{
    return wxPanel::Show(show);
}
