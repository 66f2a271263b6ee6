// The visible side of the selective filter: the two columns of rows with their headings and
// hints, the operator drop-down between the first two codes, the button row, close boxes and
// reordering by drag.
#include "gui/filters/SelectiveFilter.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Project.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dnd/DropSourceFactory.h"
#include "gui/dnd/DropTarget.h"
#include "gui/dnd/LineDropIndicators.h"
#include "gui/dnd/SearchFilterDropPositionFinder.h"
#include "gui/dnd/SelectiveFilterCodeDropPositionFinder.h"
#include "gui/draw/ScrollBar.h"
#include "gui/painted/DropDownOption.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedAIMemoCode.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/pgf/painted/theming/GroupStyles.h"
#include "gui/popups/DropDownCtrl.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/theming/Theme.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>

#include <algorithm>

namespace {

/// The lines a text's or code's name may wrap into in the filter: names that share their
/// beginning stay apart by what follows it.
constexpr unsigned SELECTION_CHIP_LINES = 2;
/// The texts or codes in sight without scrolling.
constexpr int SELECTION_ROWS_IN_SIGHT = 3;

// Builds a heading such as "Name (3)" from the translated key and the count. The cast is needed
// because %i reads an int, while the count arrives as a std::size_t of another width on 64-bit
// systems.
wxString counted(const char* key, std::size_t count)
{
    return languageStringOrKey(key) + " " + wxString::Format("(%i)", static_cast<int>(count));
}

// Changes the given styles in place and hands the same pointer back, so that the call can stand
// inside addStyles(). It works for EntityStyles and GroupStyles alike, so the three row kinds keep
// the same height and drag handle.
Styles* rowStyles(Styles* styles)
{
    styles->setExpand(true);
    styles->setScaledStandardHeight(ITEM_HEIGHT_BASE);
    styles->setDragHandleType(3);
    return styles;
}

// Tells by dynamic type whether an item belongs in the left column. onLeftDropFinished() uses it
// on both ends of a drop, so a code never enters the order of texts, groups and AI dialogs.
bool isLeftItem(const Memoable& item)
{
    return dynamic_cast<const Text*>(&item) != nullptr ||
           dynamic_cast<const Group*>(&item) != nullptr ||
           dynamic_cast<const AIDialog*>(&item) != nullptr;
}

}  // namespace

// Must run before setUpCanvas(), which receives the two sizer styles as plain pointers: called
// earlier, it would build the root sizers from pointers not yet set here.
void SelectiveFilter::defineStyles()
{
    auto* entity = new EntityStyles(THEME_DARK_ENTITY);
    entity->applyTheme(THEME_DARK_ENTITY);
    m_entityStyles = addStyles(rowStyles(entity));
    auto* aiEntity = new EntityStyles(THEME_DARK_ENTITY);
    aiEntity->applyTheme(THEME_DARK_ENTITY);
    m_aiEntityStyles = addStyles(rowStyles(aiEntity));
    // Set after applyTheme(), so that a foreground colour from the theme cannot replace it.
    m_aiEntityStyles->setForegroundColor(AI_WORD_CLR_ON_DARK_BG);
    auto* group = new GroupStyles(THEME_DARK_ENTITY);
    group->applyTheme(THEME_DARK_ENTITY);
    m_groupStyles = addStyles(rowStyles(group));
    // The loop runs over the addresses of the two members, so each column gets a Styles object of
    // its own and a later change to one leaves the other alone.
    for (Styles** sizer : {&m_sourcesSizerStyles, &m_codeSizerStyles}) {
        *sizer = addStyles(new Styles());
        (*sizer)->setScaledSpace(FILTER_ITEM_SPACE_BASE);
        (*sizer)->setDropMoveAllowed(true);
    }
}

// Gives both columns the same look and behaviour. rootSizer is a reference to the caller's member
// pointer, so m_sourcesRoot or m_codesRoot is set here and can be used by the update methods
// afterwards.
void SelectiveFilter::setUpCanvas(Q7CanvasPanel* panel, PaintedBoxSizer*& rootSizer,
                                  Styles* sizerStyles, DropSourceId dropSourceId)
{
    panel->SetBackgroundColour(EDITOR_FILTER_BG);
    panel->setPickerClr(FILTER_SCROLLBAR_PICKER_CLR);
    panel->getVScrollBar()->setReserveSpace(true);
    panel->getVScrollBar()->setWidth(FILTER_SCROLLBAR_WIDTH, FILTER_SCROLLBAR_PICKER_WIDTH);
    panel->getVScrollBar()->Show();
    panel->getHScrollBar()->setReserveSpace(false);
    Q7Canvas* canvas = panel->getCanvas();
    canvas->SetBackgroundColour(EDITOR_FILTER_BG);
    canvas->setVirtualToClientWidth(true);
    rootSizer = PaintedBoxSizer::create(sizerStyles, 16, wxVERTICAL, true);
    // updateTextCanvas() and updateCodeCanvas() clear the canvas and then go on adding rows to
    // this same sizer through the member pointer, so it has to outlive each clearing.
    rootSizer->setDisposable(false);
    canvas->setSizer(rootSizer);
    // The id marks which column a drag started in. The column's drop target admits just that id,
    // which keeps reordering within one column.
    canvas->setDropSourceFactory(new EntityDropSourceFactory(dropSourceId));
    // Registers the close boxes for clicks; closedItem() later compares the clicked scope with
    // this same id.
    canvas->addOneClickScope(CLOSE_SCOPE_ID);
}

// The order matters: styles come before the canvases that use them, canvases before the drop
// targets built on them, and all controls before layoutComponents() puts them into sizers.
void SelectiveFilter::createComponents()
{
    SetBackgroundColour(EDITOR_FILTER_BG);
    // The parent is a parameter because the headings sit directly on the filter while the hints
    // sit on the content panel, beside the canvases they take turns with.
    const auto label = [this](wxWindow* parent, const char* key, FontName font) {
        auto* made = new Q7ExtendedLabel(parent, languageStringOrKey(key));
        made->SetBackgroundColour(EDITOR_FILTER_BG);
        made->getStyles()->setFont(font);
        return made;
    };
    m_sourcesLabel = label(this, "SOURCE_MANAGER_LABEL", FONT_12);
    m_sourcesLabel->SetDoubleBuffered(true);
    m_codesLabel = label(this, "CODE_MANAGER_LABEL", FONT_12);
    m_codesLabel->SetDoubleBuffered(true);
    m_contentPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL | wxBORDER_NONE);
    m_contentPanel->SetBackgroundColour(EDITOR_FILTER_BG);
    defineStyles();
    // The hints wrap in their column's width: the two columns share the room evenly.
    m_textsHintLabel = label(m_contentPanel, "FILTER_ALL_TEXTS_LABEL", FONT_13);
    m_textsHintLabel->setMultiline(true);
    m_textsHintLabel->setExpandedBySizer(true);
    m_textsHintLabel->getEmphasisStyles()->setForegroundColor(AI_WORD_CLR);
    m_sourcesCanvasPanel = new Q7CanvasPanel(m_contentPanel, wxID_ANY);
    setUpCanvas(m_sourcesCanvasPanel, m_sourcesRoot, m_sourcesSizerStyles, m_sourcesDropSourceId);
    m_sourcesCanvas = m_sourcesCanvasPanel->getCanvas();
    m_codesHintLabel = label(m_contentPanel, "FILTER_ALL_CODES_LABEL", FONT_13);
    m_codesHintLabel->setMultiline(true);
    m_codesHintLabel->setExpandedBySizer(true);
    m_codeCanvasPanel = new Q7CanvasPanel(m_contentPanel, wxID_ANY);
    setUpCanvas(m_codeCanvasPanel, m_codesRoot, m_codeSizerStyles, m_codesDropSourceId);
    m_codeCanvas = m_codeCanvasPanel->getCanvas();

    m_sourcesDropTarget =
        new DropTarget(m_sourcesCanvas, new SearchFilterDropPositionFinder(m_sourcesCanvas));
    // The finder gets a function instead of a list, so each call reads the codes as they are then,
    // after additions, removals and reordering.
    m_codesDropTarget =
        new DropTarget(m_codeCanvas, new SelectiveFilterCodeDropPositionFinder(
                                         m_codeCanvas, [this] { return data.getCodes(); }, false));
    // Each target admits the drag id of its own column and the payload type
    // std::weak_ptr<Memoable>. dropPair() casts to exactly that type, so a change of the payload
    // has to be made in both places.
    for (auto [target, id] : {std::pair{m_sourcesDropTarget, m_sourcesDropSourceId},
                              std::pair{m_codesDropTarget, m_codesDropSourceId}}) {
        target->addAllowedDropSource(id);
        target->addAllowedInternalDropData<std::weak_ptr<Memoable>>();
    }
    m_sourcesDropTarget->setDropIndicator(new LineDropIndicator(m_sourcesCanvas));
    m_codesDropTarget->setDropIndicator(new LineDropIndicator(m_codeCanvas));
    // A wxWindow owns the drop target set on it and deletes it. The two members just point to it
    // for reading the drop's data and position, and must not delete it.
    m_sourcesCanvas->SetDropTarget(m_sourcesDropTarget);
    m_codeCanvas->SetDropTarget(m_codesDropTarget);

    const auto button = [this](int id, const char* key) {
        return Q7Button::createLabelButton(this, id, languageStringOrKey(key),
                                           THEME_LIGHT_LABEL_BUTTON);
    };
    m_passagesAsCodingsButton = button(PASSAGES_AS_CODINGS_ID, "PASSAGES_AS_CODINGS");
    m_subcodesButton = button(SUBCODES_ID, "WITH_SUBCODES");
    // As a toggle the button keeps its own pressed state, which onButton() reads back to set the
    // subcodes option.
    m_subcodesButton->enableToggleButton(true);
    m_clearButton = button(CLEAR_ID, "RESET_FILTER");
    layoutComponents();
}

// Stacks headings, content and buttons. The headings stay outside the content panel, so they keep
// their place while hints and canvases are shown and hidden below them.
void SelectiveFilter::layoutComponents()
{
    auto* heading = new wxBoxSizer(wxHORIZONTAL);
    heading->Add(m_sourcesLabel, 1, wxEXPAND);
    addScalableSpacer(heading, FILTER_AREA_SPACE_BASE);
    heading->Add(m_codesLabel, 1, wxEXPAND);

    auto* content = new wxBoxSizer(wxHORIZONTAL);
    auto* sources = new wxBoxSizer(wxVERTICAL);
    sources->Add(m_textsHintLabel, 0, wxEXPAND);
    sources->Add(m_sourcesCanvasPanel, 1, wxEXPAND);
    content->Add(sources, 1, wxEXPAND);
    // The gap is smaller here than between the headings, because the left canvas already ends in
    // its scroll bar. With a width of 420, a gap of 30 and a bar of 10, each heading gets (420 -
    // 10 - 30) / 2 = 190 and the second starts at 220. The columns get (420 - 20) / 2 = 200 each,
    // 190 of it for rows, and the second also starts at 220. This holds while no column is forced
    // wider by its minimum size.
    addScalableSpacer(content, FILTER_AREA_SPACE_BASE - FILTER_SCROLLBAR_WIDTH);
    auto* codes = new wxBoxSizer(wxVERTICAL);
    codes->Add(m_codesHintLabel, 0, wxEXPAND);
    codes->Add(m_codeCanvasPanel, 1, wxEXPAND);
    content->Add(codes, 1, wxEXPAND);
    m_contentPanel->SetSizer(content);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The stretching spacer takes all spare width and so pushes the buttons to the right edge,
    // also when some of them are hidden.
    buttons->AddStretchSpacer(1);
    addScalableBorderItem(buttons->Add(m_passagesAsCodingsButton, 0, wxRIGHT, 0),
                          BUTTON_SPACE_BASE);
    addScalableBorderItem(buttons->Add(m_subcodesButton, 0, wxRIGHT, 0), BUTTON_SPACE_BASE);
    buttons->Add(m_clearButton, 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The right border has the width of the scroll bar, so that the headings, and the buttons
    // further down, end where the rows end and not above or below the bar.
    addScalableBorderItem(sizer->Add(heading, 0, wxEXPAND | wxRIGHT, 0), FILTER_SCROLLBAR_WIDTH);
    addScalableSpacer(sizer, FILTER_LABEL_MARGIN_BOTTOM_BASE);
    sizer->Add(m_contentPanel, 1, wxEXPAND);
    addScalableSpacer(sizer, FILTER_AREA_SPACE_BASE);
    addScalableBorderItem(sizer->Add(buttons, 0, wxEXPAND | wxRIGHT, 0), FILTER_SCROLLBAR_WIDTH);
    SetSizer(sizer);
}

// Lays out again after something was shown, hidden or resized. One user action can come through
// here several times, so the m_onLaidOut callback has to bear repeated calls.
void SelectiveFilter::reLayout()
{
    // The content panel has a sizer of its own. Layout() on the filter would not reach it when the
    // panel keeps its size, so a hint that was swapped for a canvas would stay unplaced.
    m_contentPanel->Layout();
    Layout();
    Refresh();
    // The callback is optional and comes last, when the new sizes are in force.
    if (m_onLaidOut) {
        m_onLaidOut();
    }
}

// Changes the visibility without a layout of its own; the click handlers below call reLayout()
// straight after it.
void SelectiveFilter::updateClearButton()
{
    const bool any =
        !data.textsEmpty() || !data.groupsEmpty() || !data.codesEmpty() || !data.aidialogsEmpty();
    m_clearButton->Show(any);
}

// Rebuilds the left column from the data: rows, hint or canvas, and heading. It sends no signals,
// so whoever changed the data announces that separately. The final button update also performs the
// layout.
void SelectiveFilter::updateTextCanvas()
{
    m_sourcesCanvas->clear();
    const bool empty = data.leftItemsEmpty();
    for (const auto& weak : data.getTextAndGroups()) {
        // An entry whose object is gone locks to null. All three casts below then give null too,
        // no row is made, and item is not dereferenced.
        const auto item = weak.lock();
        PaintedEntity* row = nullptr;
        if (const auto text = std::dynamic_pointer_cast<Text>(item)) {
            row = new PaintedText(m_entityStyles, text, true);
        } else if (const auto group = std::dynamic_pointer_cast<Group>(item)) {
            row = new PaintedGroup(m_groupStyles, group, true);
        } else if (const auto dialog = std::dynamic_pointer_cast<AIDialog>(item)) {
            row = new PaintedAIDialog(m_aiEntityStyles, dialog, true);
        }
        if (row != nullptr) {
            row->setBusinessId(item->getId());
            // Long names may wrap, so rows differ in height. That is why keepRowsInSight()
            // measures laid out rows and does not multiply a fixed height.
            row->setMaxLines(SELECTION_CHIP_LINES);
            m_sourcesRoot->addPainted(row);
        }
    }
    // The layout has to come before keepRowsInSight(), which reads the position of each row from
    // the layout results.
    m_sourcesCanvas->layout(true, LayoutMode::Force);
    keepRowsInSight(m_sourcesCanvasPanel, m_sourcesRoot);
    // Hint and canvas share one place in the column, and exactly one of them is visible.
    m_textsHintLabel->Show(empty);
    m_sourcesCanvasPanel->Show(!empty);
    if (empty) {
        updateTextHintLabelText();
        m_sourcesLabel->setLabel(languageStringOrKey("SOURCE_MANAGER_LABEL"));
    } else {
        updateNumberOfSources();
    }
    // This call ends in reLayout() whatever the button's state, and that is what makes the changes
    // of visibility above take effect.
    updatePassagesAsCodingsButton();
}

// Rebuilds the right column with its hint, heading and dependent buttons. Freeze() and Thaw() must
// stay paired, so an early return added between them would leave the window without repainting.
void SelectiveFilter::updateCodeCanvases()
{
    Freeze();
    updateCodeCanvas();
    const bool empty = data.codesEmpty();
    m_codesHintLabel->Show(empty);
    m_codeCanvasPanel->Show(!empty);
    if (empty) {
        updateCodeHintLabelText();
        m_codesLabel->setLabel(languageStringOrKey("CODE_MANAGER_LABEL"));
    } else {
        m_codesLabel->setLabel(counted("CODE_MANAGER_LABEL", data.getCodes().size()));
    }
    updateSubCodeButton();
    // Comes last on purpose: it lays out in any case, while updateSubCodeButton() does so just
    // when its button appears or disappears.
    updatePassagesAsCodingsButton();
    Thaw();
}

// Draws the code rows with the operator choice after the first one. Codes A, B and C give the
// sequence A, drop-down, B, C; a single code gives A alone, since there is nothing to combine.
void SelectiveFilter::updateCodeCanvas()
{
    // The clearing goes first, so that the painted host of the old drop-down is gone before the
    // drop-down window itself is destroyed, here or in ensureOperatorSelection().
    m_codeCanvas->clear();
    const auto& codes = data.getCodes();
    const std::size_t count = codes.size();
    if (count < 2) {
        if (m_operatorDropDown != nullptr) {
            m_operatorDropDown->Destroy();
            // Destroy() does not reset the member, and ensureOperatorSelection(),
            // keepRowsInSight() and onButton() all take a non-null pointer for a live control.
            m_operatorDropDown = nullptr;
        }
    } else {
        ensureOperatorSelection();
    }
    const auto project = Project::getActiveProject();
    bool first = true;
    for (const auto& weak : codes) {
        if (const auto code = weak.lock()) {
            PaintedEntity* row = nullptr;
            // Without an active project no code can be recognised as the AI memo code, and each
            // one gets the plain row.
            if (project && code == project->getAIMemoCode()) {
                row = new PaintedAIMemoCode(m_aiEntityStyles, code, true);
            } else {
                row = new PaintedCode(m_entityStyles, code, true);
            }
            row->setBusinessId(code->getId());
            row->setMaxLines(SELECTION_CHIP_LINES);
            m_codesRoot->addPainted(row);
        }
        // The test stands outside the lock above, so the drop-down keeps its place after the first
        // entry of the list even when that entry has expired and drew no row.
        if (first && count >= 2 && m_operatorDropDown != nullptr) {
            auto* host = new Painted(m_operatorDropDown);
            host->getStyles()->setExpand(true);
            // A hosted window takes the scope's rectangle: its height is given in pixels.
            host->getStyles()->setAbsoluteHeight(static_cast<int>(
                ITEM_HEIGHT_BASE.get(getElementStyle()) * std::max(1.0, determineScale())));
            m_codesRoot->addPainted(host);
        }
        first = false;
    }
    m_codeCanvas->layout(true, LayoutMode::Force);
    keepRowsInSight(m_codeCanvasPanel, m_codesRoot);
}

// Turns the laid out rows into a minimum size for the canvas panel. It needs a finished layout of
// the canvas, and an empty list gives a height of 0.
void SelectiveFilter::keepRowsInSight(Q7CanvasPanel* panel, PaintedBoxSizer* root)
{
    // Up to three texts or codes stay in sight without scrolling, with the operator's choice
    // between the first two codes: a few of them show whole.
    int height = 0;
    int rows = 0;
    for (const PaintedSizerItem& item : root->getSizerItems()) {
        // The host of the drop-down is a plain Painted and no PaintedEntity, so it adds to the
        // height without counting as a row. The counter is compared before it is raised: rows one
        // to three compare 0, 1 and 2 and pass, the fourth compares 3 and ends the loop before its
        // height is taken in.
        if (dynamic_cast<PaintedEntity*>(item.getReference().getPainted()) != nullptr &&
            rows++ == SELECTION_ROWS_IN_SIGHT) {
            break;
        }
        if (item.getLayoutResult().isValid()) {
            // GetBottom() is the last pixel inside the rectangle, hence the + 1: a row at y 40
            // with height 20 has its bottom at 59 and needs 60 pixels.
            height = std::max(height, item.getLayoutResult().getClientBoundaries().GetBottom() + 1);
        }
    }
    // The codes' list is at least as wide as the operator's choices need.
    int width = -1;
    if (panel == m_codeCanvasPanel && m_operatorDropDown != nullptr &&
        m_operatorDropDown->IsShown()) {
        // The scroll bar takes its width out of the panel, so it is added to what the drop-down
        // needs. In all other cases the width stays -1, which wxWidgets reads as no minimum.
        width = m_operatorDropDown->GetBestSize().x +
                (m_codeCanvasPanel->getVScrollBar() != nullptr
                     ? m_codeCanvasPanel->getVScrollBar()->GetSize().x
                     : 0);
    }
    // Acts just on a real change, which spares a layout and a callback on most rebuilds. wxWidgets
    // caches best sizes, so the cached values of the windows above the panel are dropped before
    // laying out again.
    if (panel->GetMinSize() != wxSize(width, height)) {
        panel->SetMinSize(wxSize(width, height));
        m_contentPanel->InvalidateBestSize();
        InvalidateBestSize();
        reLayout();
    }
}

// Makes sure that a drop-down exists and shows the operator held in the data. A control that
// already agrees is kept; if it shows OR while the data says AND, it is destroyed and built anew
// with AND selected.
void SelectiveFilter::ensureOperatorSelection()
{
    if (m_operatorDropDown != nullptr) {
        const auto* selected = dynamic_cast<TypedDropDownOption<CodeFilterOperator>*>(
            m_operatorDropDown->getSelectedOption());
        if (selected != nullptr && selected->getValue() == data.getCodeOperator()) {
            return;
        }
        m_operatorDropDown->Destroy();
        m_operatorDropDown = nullptr;
    }
    // The options belong to this class and are freed here, after the drop-down that was given them
    // is gone. They outlive a drop-down destroyed in updateCodeCanvas() and are released at the
    // next build, so the order of these steps must stay.
    for (DropDownOption* option : m_operatorOptions) {
        delete option;
    }
    m_operatorOptions = {new TypedDropDownOption<CodeFilterOperator>(
                             languageStringOrKey("FILTER_OP_OR"), CodeFilterOperator::OR),
                         new TypedDropDownOption<CodeFilterOperator>(
                             languageStringOrKey("FILTER_OP_AND"), CodeFilterOperator::AND),
                         new TypedDropDownOption<CodeFilterOperator>(
                             languageStringOrKey("FILTER_OP_NAND"), CodeFilterOperator::NAND)};
    DropDownOption* selected = nullptr;
    for (DropDownOption* option : m_operatorOptions) {
        // A static_cast is enough because the list was filled just above with options of this one
        // type.
        if (static_cast<TypedDropDownOption<CodeFilterOperator>*>(option)->getValue() ==
            data.getCodeOperator()) {
            selected = option;
        }
    }
    // The canvas is the parent because the control is placed among the code rows, by the Painted
    // host made in updateCodeCanvas().
    m_operatorDropDown =
        new DropDownCtrl(m_codeCanvas, OPERATOR_ID, m_operatorOptions, selected, ITEM_HEIGHT_BASE);
    m_operatorDropDown->createComponents();
    m_operatorDropDown->connectComponents();
    m_operatorDropDown->initComponents();
    m_operatorDropDown->setButtonImageSizeBase(FILTER_ITEM_IMAGE_SIZE_BASE);
    m_operatorDropDown->setBorder(false);
    m_operatorDropDown->setFont(FONT_10);
    // As wide as its longest choice, so that no choice is cut in the field.
    m_operatorDropDown->setAutoFitTextWidth(true);
}

// The text hint depends on the codes: with codes chosen it speaks of all texts, without them it
// explains what can be chosen, with or without AI dialogs. It therefore has to be refreshed after
// a change of codes too, as onCodeCanvasClick() does.
void SelectiveFilter::updateTextHintLabelText()
{
    const char* key = "FILTER_ALL_TEXTS_LABEL";
    if (data.codesEmpty()) {
        key = FeatureController::getInstance()->isFeatureEnabled(FeatureId::AI_DIALOG_READ)
                  ? "FILTER_TEXTS_AND_GROUPS_WITH_AI"
                  : "FILTER_TEXTS_AND_GROUPS";
    }
    m_textsHintLabel->setLabel(languageStringOrKey(key));
    m_textsHintLabel->Refresh();
    m_textsHintLabel->Update();
}

// The mirror of updateTextHintLabelText(): the wording depends on whether the left column is
// empty, so onLeftCanvasClick() calls it after a removal there.
void SelectiveFilter::updateCodeHintLabelText()
{
    m_codesHintLabel->setLabel(
        languageStringOrKey(data.leftItemsEmpty() ? "FILTER_CODES" : "FILTER_ALL_CODES_LABEL"));
}

void SelectiveFilter::updateNumberOfSources()
{
    m_sourcesLabel->setLabel(counted("SOURCE_MANAGER_LABEL", data.allSourcesSize()));
}

// Beyond the two state flags, the button needs a code and something to combine it with. One code
// alone hides it; one code with a text, or two codes without any source, show it.
void SelectiveFilter::updatePassagesAsCodingsButton()
{
    const bool shown = state.passagesAsCodings && state.passagesInFilter && !data.codesEmpty() &&
                       (data.getCodes().size() >= 2 || !data.leftItemsEmpty());
    m_passagesAsCodingsButton->Show(shown);
    // Laid out even when the visibility stayed the same, because updateTextCanvas() and
    // updateCodeCanvases() count on this call to place what they have shown or hidden.
    reLayout();
}

// Offers the subcodes toggle just while Code::hasChildren() holds for the chosen codes. Hiding the
// button leaves the option in the data as it was.
void SelectiveFilter::updateSubCodeButton()
{
    const bool shown = Code::hasChildren(data.getCodes());
    if (shown != m_subcodesButton->IsShown()) {
        m_subcodesButton->Show(shown);
        reLayout();
    }
}

int SelectiveFilter::getMinSizeBase()
{
    // Guards the division below while no usable scale is known.
    const double scale = determineScale() > 0 ? determineScale() : 1.0;
    // GetBestSize() is in scaled pixels, so it is divided back to the base unit before the
    // unscaled padding is added: a label of 30 pixels at scale 1.5 counts as 20, plus the padding
    // above and below.
    return static_cast<int>(m_sourcesLabel->GetBestSize().GetHeight() / scale) +
           2 * FILTER_PADDING_TOP_BOTTOM_BASE.get(getElementStyle());
}

// User actions.

void SelectiveFilter::onButton(wxCommandEvent& event)
{
    // Each change of an option sends the code signal first and the general change after it.
    // Clearing leaves the redrawing to update().
    switch (event.GetId()) {
    case CLEAR_ID:
        clear();
        update();
        break;
    case SUBCODES_ID:
        data.setWithSubcodes(m_subcodesButton->isSelected());
        sendCodeSignal();
        sendChanged();
        break;
    case OPERATOR_ID:
        if (m_operatorDropDown != nullptr) {
            // Without a selected option the cast gives null, and the operator in the data stays as
            // it was.
            if (const auto* option = dynamic_cast<TypedDropDownOption<CodeFilterOperator>*>(
                    m_operatorDropDown->getSelectedOption())) {
                data.setCodeOperator(option->getValue());
                sendCodeSignal();
                sendChanged();
            }
        }
        break;
    case PASSAGES_AS_CODINGS_ID:
        notifySelectiveFilterAction(SelectiveFilterAction::PASSAGES_AS_CODING);
        break;
    default:
        // Skipping lets other handlers see the events of buttons that are not handled here.
        event.Skip();
    }
}

// Finds the item whose close box was clicked, and returns null for clicks elsewhere. Both click
// handlers start with it, so a click on the body of a row removes nothing.
std::shared_ptr<Memoable> SelectiveFilter::closedItem(Q7Canvas* canvas) const
{
    const PaintedScope& scope = canvas->getLeftClickScope();
    if (scope.isEmpty() || scope.getId() != CLOSE_SCOPE_ID || !scope.hasPainted()) {
        return nullptr;
    }
    const auto* row = dynamic_cast<PaintedEntity*>(scope.getPainted());
    return row != nullptr ? row->getMemoableShPtr() : nullptr;
}

// Removes the clicked item by its kind and then brings the right column's hint into line.
// NEXT_SLOT is returned in every case, so other listeners on the canvas still get the click.
SlotResult SelectiveFilter::onLeftCanvasClick(Q7CanvasActionSlotData)
{
    const auto item = closedItem(m_sourcesCanvas);
    if (!item) {
        return SlotResult::NEXT_SLOT;
    }
    // Stays false when the data did not hold the item. The rows are then not rebuilt and no
    // signals go out.
    bool removed = false;
    if (const auto text = std::dynamic_pointer_cast<Text>(item)) {
        removed = data.removeText(text);
    } else if (const auto group = std::dynamic_pointer_cast<Group>(item)) {
        removed = data.removeGroup(group);
    } else if (const auto dialog = std::dynamic_pointer_cast<AIDialog>(item)) {
        removed = data.removeAIDialog(dialog);
    }
    if (removed) {
        updateTextCanvas();
        updateCodeHintLabelText();
        // The signals follow the rebuilding of the rows, so listeners that look at the panel find
        // it in step with the data.
        sendSourceSignals();
        sendChanged();
    }
    updateClearButton();
    reLayout();
    return SlotResult::NEXT_SLOT;
}

SlotResult SelectiveFilter::onCodeCanvasClick(Q7CanvasActionSlotData)
{
    // A null from closedItem() stays null through the cast, so one test covers a missed close box
    // and an item that is no code.
    const auto code = std::dynamic_pointer_cast<Code>(closedItem(m_codeCanvas));
    if (!code) {
        return SlotResult::NEXT_SLOT;
    }
    // removeCode() takes a raw pointer; the local shared pointer keeps the code alive for the
    // length of this method.
    data.removeCode(code.get());
    updateCodeCanvases();
    // With the last code gone, the texts hint has to change its wording, although the left column
    // itself did not change.
    updateTextHintLabelText();
    sendCodeSignal();
    sendChanged();
    updateClearButton();
    reLayout();
    return SlotResult::NEXT_SLOT;
}

// Reads a finished drop into the dragged item, the row it was dropped beside and the side. The
// three output values are meant for use just when it returns true; after false they may be partly
// set.
bool SelectiveFilter::dropPair(DropTarget* target, std::shared_ptr<Memoable>& dragged,
                               std::shared_ptr<Memoable>& neighbour, bool& before) const
{
    // The pointer form of any_cast gives null for a payload of another type, where the reference
    // form would throw.
    const auto* weak = boost::any_cast<std::weak_ptr<Memoable>>(&target->getInternalData());
    dragged = weak != nullptr ? weak->lock() : nullptr;
    const DropPosition& position = target->getDropPosition();
    if (!dragged || !position.isValid() || !position.getNeighbor().hasPainted()) {
        return false;
    }
    const auto* row = dynamic_cast<PaintedEntity*>(position.getNeighbor().getPainted());
    neighbour = row != nullptr ? row->getMemoableShPtr() : nullptr;
    // A drop beside itself is no move. It must be stopped here, because moveEntry() takes its two
    // items to be different.
    if (!neighbour || neighbour == dragged) {
        return false;
    }
    before = position.getRelativeToNeighbor() == RelativePosition::BEFORE;
    // A position that is neither before nor after the neighbour says nothing about an order, so it
    // is refused.
    return before || position.getRelativeToNeighbor() == RelativePosition::AFTER;
}

namespace {

/// Moves `dragged` directly before or after `neighbour` in the live entries of `list`; false
/// when either is not found.
template <typename Item>
bool moveEntry(std::list<std::shared_ptr<Item>>& list, const std::shared_ptr<Item>& dragged,
               const std::shared_ptr<Item>& neighbour, bool before)
{
    auto from = std::find(list.begin(), list.end(), dragged);
    // Both items are looked up before anything is erased, so a failed move leaves the list
    // untouched.
    if (from == list.end() || std::find(list.begin(), list.end(), neighbour) == list.end()) {
        return false;
    }
    list.erase(from);
    // Looked up after the erasing. For A B C D with A dragged after C, the list is first B C D,
    // and the insertion before the entry behind C gives B C A D. Behind the last entry std::next()
    // is end(), which appends. Equal items would leave no neighbour to find, so the caller must
    // exclude them.
    auto to = std::find(list.begin(), list.end(), neighbour);
    list.insert(before ? to : std::next(to), dragged);
    return true;
}

}  // namespace

// Reorders the left column. A drop that cannot be read, or that involves a code, ends without
// change or signal. Hints and buttons need no other update, since the same items stay chosen.
SlotResult SelectiveFilter::onLeftDropFinished(DropTargetActionSlotData)
{
    std::shared_ptr<Memoable> dragged;
    std::shared_ptr<Memoable> neighbour;
    bool before = false;
    if (!dropPair(m_sourcesDropTarget, dragged, neighbour, before) || !isLeftItem(*dragged) ||
        !isLeftItem(*neighbour)) {
        return SlotResult::NEXT_SLOT;
    }
    std::list<std::shared_ptr<Memoable>> order;
    // Locking drops entries whose objects are gone, so the order written back holds live items.
    for (const auto& weak : data.getTextAndGroups()) {
        if (auto item = weak.lock()) {
            order.push_back(std::move(item));
        }
    }
    if (!moveEntry(order, dragged, neighbour, before)) {
        return SlotResult::NEXT_SLOT;
    }
    data.setLeftItemsOrder(FilterData::LeftItems(order.begin(), order.end()));
    updateTextCanvas();
    sendSourceSignals();
    // The code signal goes out as well, although just the order of the sources has changed.
    sendCodeSignal();
    sendChanged();
    return SlotResult::NEXT_SLOT;
}

// The counterpart of onLeftDropFinished() for codes. The casts to Code take the place of the kind
// test there, and they also give moveEntry() the typed pointers it compares.
SlotResult SelectiveFilter::onCodeDropFinished(DropTargetActionSlotData)
{
    std::shared_ptr<Memoable> draggedItem;
    std::shared_ptr<Memoable> neighbourItem;
    bool before = false;
    if (!dropPair(m_codesDropTarget, draggedItem, neighbourItem, before)) {
        return SlotResult::NEXT_SLOT;
    }
    const auto dragged = std::dynamic_pointer_cast<Code>(draggedItem);
    const auto neighbour = std::dynamic_pointer_cast<Code>(neighbourItem);
    if (!dragged || !neighbour) {
        return SlotResult::NEXT_SLOT;
    }
    std::list<std::shared_ptr<Code>> order;
    for (const auto& weak : data.getCodes()) {
        if (auto code = weak.lock()) {
            order.push_back(std::move(code));
        }
    }
    if (!moveEntry(order, dragged, neighbour, before)) {
        return SlotResult::NEXT_SLOT;
    }
    data.setCodes(FilterData::Codes(order.begin(), order.end()));
    // A full rebuild is needed because another code may now be the first one, and the operator
    // choice has to stand behind it.
    updateCodeCanvases();
    sendCodeSignal();
    sendChanged();
    return SlotResult::NEXT_SLOT;
}
