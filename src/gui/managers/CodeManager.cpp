// The code system panel: building, filling, selection and clicks.
#include "gui/managers/CodeManager.h"

#include "commands/CommandRegistry.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DataItem.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Subscription.h"
#include "features/FeatureController.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/images/ImageResources.h"
#include "gui/managers/CodeEditDlg.h"
#include "gui/managers/CodeManagerMode.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/PaintedImage.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedAIMemoCode.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/painted/wxPGFComponent.h"
#include "gui/pgf/painted/theming/EntityStyles.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <unordered_set>

namespace {

/// An own, unshared copy of `styles` for an element that adopts it.
Styles* ownCopy(const Styles* styles)
{
    Styles* copy = styles->clone();
    copy->setShared(false);
    return copy;
}

// Either of the two features is enough to show the AI memo row.
bool isAIImpulseFeatureOn()
{
    const FeatureController* features = FeatureController::getInstance();
    return features->isFeatureEnabled(FeatureId::AI_SHORT_IMPULSE_CREATE) ||
           features->isFeatureEnabled(FeatureId::AI_SHORT_IMPULSE_READ);
}

}  // namespace

// Construction takes two phases: the creation steps run on the finished object, because virtual
// calls made inside the Manager constructor would not reach the overrides of this class.
CodeManager* CodeManager::create(wxWindow* parent)
{
    auto* manager = new CodeManager(parent);
    manager->setAlignment(wxALIGN_RIGHT);
    manager->setDlgAlignment(0);
    manager->SetBackgroundColour(CODE_MANAGER_BG_CLR);
    manager->runCreationSteps();
    manager->updatePPI();
    return manager;
}

CodeManager::CodeManager(wxWindow* parent)
    : Manager(parent, WINDOW_ID, DropSourceId(2), PREFID_LINES_CODES, wxDefaultPosition,
              wxDefaultSize, languageStringOrKey("CODE_MANAGER_LABEL")),
      m_selection(*this)
{
    state.mode = CodeManagerMode::DEFAULT;
}

CodeManager::~CodeManager()
{
    // The timer sends its events to this panel, so it is stopped before anything else is taken
    // down.
    if (m_searchTimer) {
        m_searchTimer->Stop();
    }
    // Set only at the registrations in connectComponents(), so a panel destroyed before that step
    // has nothing to take back. Whatever is registered there with a registry or the feature
    // controller needs its counterpart in this block, as those would otherwise keep calling a
    // destroyed panel.
    if (m_registered) {
        CodeRegistry::deregisterObserver(*this);
        DocumentRegistry::deregisterObserver(*this);
        PassageRegistry::deregisterObserver(*this);
        CommandRegistry::deregisterObserver(static_cast<CommandObserver&>(*this));
        for (const AIDialogAction action : {AIDialogAction::CREATED, AIDialogAction::DELETED}) {
            AIDialogRegistry::actions.disconnect(action, &CodeManager::onAIDialogListChanged, this);
        }
        FeatureController* features = FeatureController::getInstance();
        features->disconnectFeatureAction(FeatureAction::FEATURE_ENABLED, &CodeManager::onFeature,
                                          this);
        features->disconnectFeatureAction(FeatureAction::FEATURE_DISABLED, &CodeManager::onFeature,
                                          this);
    }
}

void CodeManager::createComponents()
{
    createManagerComponents();
    // In onClickOnNormalCode() these scopes act like buttons, whatever the click count; only the
    // main scope passes its count on to the selection.
    for (const ScopeId id : {ENTITY_SCOPE_COLLAPSE, ENTITY_SCOPE_COLOR_BAR, NEW_SUBCODE_SCOPE_ID,
                             MORE_SCOPE_ID, PIN_SCOPE_ID}) {
        m_canvas->addOneClickScope(id);
    }
    m_memoRow = makeMemoRow(false);
    m_aiMemoRow = makeMemoRow(true);
    m_memoCanvas = wxPGFComponent::create(this, wxID_ANY, m_memoRow);
    m_aiMemoCanvas = wxPGFComponent::create(this, wxID_ANY, m_aiMemoRow);
    m_memoRowHeight = addScalableSize(ITEM_HEIGHT_BASE);
    for (wxPGFComponent* canvas : {m_memoCanvas, m_aiMemoCanvas}) {
        canvas->SetMinSize(wxSize(-1, *m_memoRowHeight));
        canvas->SetBackgroundColour(CODE_MANAGER_BG_CLR);
        canvas->setInnerLayoutWidthWins(false);
        canvas->setMaxClickCount(2);
        canvas->addOneClickScope(PIN_SCOPE_ID);
    }
    m_memoRowToolBar = makePinToolBar(m_memoCanvas);
    m_aiMemoRowToolBar = makePinToolBar(m_aiMemoCanvas);

    wxSizer* sizer = GetSizer();
    const auto addMemoRow = [&](wxPGFComponent* canvas, const BaseSize<int>& top) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        addScalableSpacer(row, MANAGER_PADDING_LEFT_BASE);
        row->Add(canvas, 1, wxEXPAND);
        addScalableSpacer(row, SCROLLBAR_DEFAULT_WIDTH);
        // Both rows go in front of the item that is last at the time, so the row added first ends
        // up higher. With four items the AI row is inserted at index 3 and pushes the last item to
        // 4; the memo row then goes in at 4, below the AI row. The sizer must hold at least one
        // item already, or the unsigned subtraction wraps.
        const std::size_t last = sizer->GetItemCount() - 1;
        wxSizerItem* item = sizer->Insert(last, row, 0, wxEXPAND | wxTOP, 0);
        addScalableBorderItem(item, top);
        return item;
    };
    // The item is kept so that updateAIMemoCanvasShown() can hide the whole row, its spacers and
    // top border included, and not just the canvas.
    m_aiMemoItem = addMemoRow(m_aiMemoCanvas, MANAGER_ALL_MEMO_TOP_BASE);
    addMemoRow(m_memoCanvas, FILTER_ITEM_SPACE_BASE);
    m_searchTimer = std::make_unique<wxTimer>(this);
}

// Builds one of the two foot rows without a code; refreshMemoRows() assigns the code of the active
// project later and does so again whenever the project changes hands.
PaintedCode* CodeManager::makeMemoRow(bool ai)
{
    // A reference to the member pointer, so the assignment below stores the copy in the field that
    // belongs to this row. The copy lets the foot row take a proportion of 1 without stretching
    // the ordinary rows, which use m_entityStyles itself.
    Styles*& styles = ai ? m_aiMemoStyles : m_memoStyles;
    styles = ownCopy(m_entityStyles);
    styles->setProportion(1);
    addStyles(styles);
    PaintedCode* row = ai ? new PaintedAIMemoCode(styles, std::weak_ptr<Code>(), false)
                          : new PaintedCode(styles, std::weak_ptr<Code>(), false);
    if (ai) {
        // Only the emphasised word takes the AI colour: the rest stays as readable on the
        // row's grey as the other rows' labels.
        row->getEmphasisStyles()->setForegroundColor(AI_WORD_CLR_ON_DARK_BG);
    }
    row->setWithCollapsible(true);
    row->setWithCount(true);
    return row;
}

// Each foot canvas has a bar of its own in its overlay, with the pin as the only button. It is
// built once and starts disabled; onMemoPaintedEntered() enables it and useDisableToolBars() turns
// it off again.
PaintedToolBar* CodeManager::makePinToolBar(wxPGFComponent* canvas)
{
    auto* bar = new PaintedToolBar(&canvas->getOverlayPanel(), ownCopy(m_toolBarStyles),
                                   m_toolBarButtonStyles);
    bar->setImageSize(MANAGER_TOOLPOPUP_BUTTON_SIZE_BASE);
    bar->setDisposable(false);
    bar->addToolBarButton(PIN_SCOPE_ID, ImageResources::PIN_WHITE, languageStringOrKey("PINBOARD"),
                          m_toolBarButtonStyles);
    bar->getButtonSizer()->setSharedStyles(m_toolBarSizerStyles);
    canvas->getOverlayPanel().getSizer()->addPanel(bar);
    bar->setEnabled(false);
    return bar;
}

void CodeManager::useCreateToolBars()
{
    m_toolBar = new PaintedToolBar(&m_canvas->getOverlayPanel(), ownCopy(m_toolBarStyles),
                                   m_toolBarButtonStyles);
    m_toolBar->setImageSize(MANAGER_TOOLPOPUP_BUTTON_SIZE_BASE);
    m_toolBar->setDisposable(false);
    m_toolBar->addToolBarButton(PIN_SCOPE_ID, ImageResources::PIN_WHITE,
                                languageStringOrKey("PINBOARD"), m_toolBarButtonStyles);
    // Kept in a field because useOnPaintedEntered() changes its tooltip for each row the pointer
    // enters.
    m_newSubcodeButton =
        m_toolBar->addToolBarButton(NEW_SUBCODE_SCOPE_ID, ImageResources::PLUS_WHITE,
                                    languageStringOrKey("NEW_SUBCODE"), m_toolBarButtonStyles);
    m_toolBar->addToolBarButton(MORE_SCOPE_ID, ImageResources::DOTS_WHITE, wxString(),
                                m_toolBarButtonStyles);
    m_toolBar->getButtonSizer()->setSharedStyles(m_toolBarSizerStyles);
    m_canvas->getOverlayPanel().getSizer()->addPanel(m_toolBar);
    m_toolBar->setEnabled(false);

    // The label button takes its size from its text, not from the image buttons' record.
    Styles* fusionButtonStyles = addStyles(new Styles());
    fusionButtonStyles->setZIndex(1);
    m_fusionToolBar = new PaintedToolBar(&m_canvas->getOverlayPanel(), ownCopy(m_toolBarStyles),
                                         fusionButtonStyles);
    m_fusionToolBar->setDisposable(false);
    PaintedButton* fusion =
        m_fusionToolBar->addToolBarButton(FUSION_SCOPE_ID, languageStringOrKey("FUSION"),
                                          languageStringOrKey("FUSION"), THEME_DARK_ENTITY);
    // The button must accept a drop move as well, since its own styles come from a theme and not
    // from the records set up for the other bars.
    fusion->getStyles()->setDropMoveAllowed(true);
    m_canvas->getOverlayPanel().getSizer()->addPanel(m_fusionToolBar);
    m_fusionToolBar->setEnabled(false);
}

// The result tells whether something changed on the main canvas, which is left to the caller to
// repaint. The two foot canvases are not part of that result, so they are cleared and refreshed
// right here.
bool CodeManager::useDisableToolBars()
{
    bool changed = false;
    if (m_fusionToolBar != nullptr) {
        // The call stands on the left of the || so that it runs even when changed is already true;
        // the return statement below keeps the same order for the base class.
        changed = m_fusionToolBar->setEnabled(false) || changed;
    }
    const auto disableMemoBar = [](PaintedToolBar* bar, wxPGFComponent* canvas) {
        if (bar != nullptr && bar->setEnabled(false)) {
            canvas->clearOverlayCanvas();
            canvas->Refresh();
        }
    };
    disableMemoBar(m_memoRowToolBar, m_memoCanvas);
    disableMemoBar(m_aiMemoRowToolBar, m_aiMemoCanvas);
    return Manager::useDisableToolBars() || changed;
}

// Adapts the shared tool bar to the row just entered: the new-subcode button is enabled only where
// the depth limit leaves room, and its tooltip gives the reason otherwise. A row whose id leads to
// no code counts as one that cannot have a subcode.
bool CodeManager::useOnPaintedEntered(const PaintedScope& scope)
{
    if (!Manager::useOnPaintedEntered(scope)) {
        return false;
    }
    const auto code = codeOf(scope.getPainted()->getBusinessId());
    const bool subcode = canHaveSubcode(code);
    m_toolBar->enableToolBarButton(NEW_SUBCODE_SCOPE_ID, subcode);
    m_newSubcodeButton->setToolTip(
        languageStringOrKey(subcode ? "NEW_SUBCODE" : "NEW_SUBCODE_IMPOSSIBLE"));
    m_canvas->refresh();
    return true;
}

void CodeManager::useCreateEditDlg()
{
    wxTopLevelWindow* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
    m_editDlg = new CodeEditDlg(CODE_DEFAULT_CLR, top);
}

CodeEditDlg* CodeManager::getCodeEditDlg()
{
    // The cast relies on useCreateEditDlg() putting nothing but a CodeEditDlg into m_editDlg.
    return static_cast<CodeEditDlg*>(editDlg());
}

void CodeManager::useAddHeadButtons(wxBoxSizer* headSizer)
{
    m_expandAllToggle = Q7Button::createImageButton(
        m_headPanel, wxID_ANY, ImageResources::COLLAPSE_ALL_WHITE, MANAGER_PLUS_BUTTON_SIZE_BASE);
    m_expandAllToggle->setToggleImg(ImageResources::EXPAND_ALL_WHITE);
    m_expandAllToggle->enableToggleButton(true);
    m_expandAllToggle->setToggleToolTips(languageStringOrKey("COLLAPSE_ALL_CODES"),
                                         languageStringOrKey("EXPAND_ALL_CODES"));
    m_expandAllToggle->setToggleAccessibilityTexts(languageStringOrKey("COLLAPSE_ALL_CODES"),
                                                   languageStringOrKey("EXPAND_ALL_CODES"));
    m_expandAllToggle->getStyles()->setScaledHeight(ITEM_HEIGHT_BASE);
    m_searchToggle = Q7Button::createImageButton(
        m_headPanel, wxID_ANY, ImageResources::MAGNIFYING_GLASS, MANAGER_PLUS_BUTTON_SIZE_BASE);
    m_searchToggle->enableToggleButton(true);
    m_searchToggle->getStyles()->setScaledHeight(ITEM_HEIGHT_BASE);
    for (Q7Button* button : {m_expandAllToggle, m_searchToggle}) {
        addScalableBorderItem(headSizer->Add(button, 0, wxRIGHT, 0), FILTER_ITEM_SPACE_BASE);
    }
    // Only the expand toggle is registered as a hover button; the search toggle is left out of
    // that.
    addHoverHeadButton(m_expandAllToggle);
}

void CodeManager::defineStyles()
{
    // The base class goes first so that the settings below prevail. The foot rows and tool bars
    // take copies of these records, so the colours must be in place before createComponents() and
    // useCreateToolBars() clone them; a later change here would not reach the copies.
    Manager::defineStyles();
    m_entityStyles->setScaledIndent(INDENT_BASE);
    for (Styles* styles : {m_entityStyles, m_toolBarStyles}) {
        styles->setBackgroundColor(CODE_MANAGER_CODELABEL_BG_CLR);
        styles->setBackgroundColorSelected(CODE_MANAGER_CODELABEL_SELECTED_BG_CLR);
        styles->setBackgroundColorDragging(wxColour(54, 54, 54));
        styles->setForegroundColor(CODE_MANAGER_CODELABEL_TEXT_CLR);
        styles->setForegroundColorSelected(CODE_MANAGER_CODELABEL_SELECTED_TEXT_CLR);
        styles->setForegroundColorDisabled(CODE_MANAGER_CODELABEL_DISABLED_TEXT_CLR);
    }
}

// Needs the canvases, the head buttons and the search timer, so it can run only after they have
// been created. Both foot canvases share the same three slots, which tell them apart by the source
// of the action.
void CodeManager::connectComponents()
{
    const Subscription active = Subscription::forActive(true);
    CodeRegistry::enregisterObserver(*this, active);
    DocumentRegistry::enregisterObserver(*this, active);
    PassageRegistry::enregisterObserver(*this, active);
    CommandRegistry::enregisterObserver(static_cast<CommandObserver&>(*this), active);
    for (const AIDialogAction action : {AIDialogAction::CREATED, AIDialogAction::DELETED}) {
        AIDialogRegistry::actions.connect(action, &CodeManager::onAIDialogListChanged, this,
                                          active);
    }
    // From here on the destructor has registrations to undo.
    m_registered = true;
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &CodeManager::onClickOnNormalCode,
                                    this);
    for (wxPGFComponent* canvas : {m_memoCanvas, m_aiMemoCanvas}) {
        canvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &CodeManager::onClickOnMemoCode,
                                      this);
        canvas->connectQ7CanvasAction(Q7CanvasAction::PAINTED_ENTERED,
                                      &CodeManager::onMemoPaintedEntered, this);
        canvas->connectQ7CanvasAction(Q7CanvasAction::PAINTED_LEFT, &CodeManager::onMemoPaintedLeft,
                                      this);
    }
    m_headButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED, &CodeManager::onHeadButton, this);
    m_expandAllToggle->connectQ7ButtonAction(Q7ButtonAction::PRESSED,
                                             &CodeManager::onExpandAllToggle, this);
    m_searchToggle->connectQ7ButtonAction(Q7ButtonAction::PRESSED, &CodeManager::onSearchToggle,
                                          this);
    Bind(wxEVT_BUTTON, &CodeManager::onMenu, this);
    Bind(wxEVT_TIMER, &CodeManager::onSearchTimer, this, m_searchTimer->GetId());
    m_searchCtrl->getTextCtrl()->Bind(wxEVT_TEXT, &CodeManager::onSearchText, this);
    FeatureController* features = FeatureController::getInstance();
    features->connectFeatureAction(FeatureAction::FEATURE_ENABLED, &CodeManager::onFeature, this);
    features->connectFeatureAction(FeatureAction::FEATURE_DISABLED, &CodeManager::onFeature, this);
}

void CodeManager::initComponents()
{
    setHeadHotkey(KEYID_NEW_CODE);
    setHeadHotkeyToolTip(languageStringOrKey("NEW_CODE"));
    // The window starts with a project of its own, which no load announces: without this the
    // foot rows would stand unnamed and uncounted until another project opens.
    refreshMemoRows();
    // onFeature() reacts to changes only, so the state of the features at start has to be applied
    // once here.
    updateAIMemoCanvasShown();
}

void CodeManager::updateSizes()
{
    // Sizes can be updated before the canvases exist. One test covers both, as createComponents()
    // makes them together. The height is read again through m_memoRowHeight because a minimum size
    // set earlier is a plain number that does not follow the scale.
    if (m_memoCanvas != nullptr) {
        m_memoCanvas->SetMinSize(wxSize(-1, *m_memoRowHeight));
        m_aiMemoCanvas->SetMinSize(wxSize(-1, *m_memoRowHeight));
        m_memoCanvas->layout(false, LayoutMode::Force);
        m_aiMemoCanvas->layout(false, LayoutMode::Force);
    }
}

// Filling.

void CodeManager::fillModel()
{
    // The model is rebuilt from nothing and keeps the order in which the project lists its codes;
    // layoutCanvas() adds the rows in that same order. Without an active project both containers
    // stay empty.
    data.codes.clear();
    data.codeSet.clear();
    if (const auto project = Project::getActiveProject()) {
        for (const auto& code : project->getCodes()) {
            data.codes.push_back(code);
            data.codeSet.insert(code->getId());
        }
    }
}

void CodeManager::refreshMemoRows()
{
    // Without a project the rows get no code and the id -1, which codeOf() turns into a null code,
    // so a click on such a row does nothing. Ids, codes and counts are set before the forced
    // layouts, which would otherwise measure the old contents.
    const auto project = Project::getActiveProject();
    m_memoRow->setCode(project ? project->getMemoCode() : nullptr);
    m_aiMemoRow->setCode(project ? project->getAIMemoCode() : nullptr);
    m_memoRow->setBusinessId(project ? project->getMemoCode()->getId() : -1);
    m_aiMemoRow->setBusinessId(project ? project->getAIMemoCode()->getId() : -1);
    m_memoRow->updateItemCount();
    m_aiMemoRow->updateItemCount();
    m_memoRow->markDirty();
    m_aiMemoRow->markDirty();
    m_memoCanvas->layout(false, LayoutMode::Force);
    m_aiMemoCanvas->layout(false, LayoutMode::Force);
    m_memoCanvas->Refresh();
    m_aiMemoCanvas->Refresh();
}

void CodeManager::initManager()
{
    initManager({});
}

// Fills the panel for a project. The callback runs when the model and the foot rows are ready but
// no row has been built yet, so it can still change state that layoutCanvas() reads, such as the
// expanded codes. It may be empty.
void CodeManager::initManager(const std::function<void()>& betweenSteps)
{
    m_canvasPanel->Freeze();
    const wxPoint scroll = m_canvasPanel->getScrollPos();
    fillModel();
    // With the preference for an expanded code system, the id of each code enters the expanded set
    // before the layout reads it. Otherwise the set stays as it is: nothing is removed here.
    if (mainPrefs != nullptr && mainPrefs->GetPref(PREFID_CODESYSTEM_AFTER_OPENING) ==
                                    PREFOPT_CODESYSTEM_AFTER_OPENING_EXPANDED) {
        for (const auto& code : data.codes) {
            state.expandedCodeIds.insert(code->getId());
        }
    }
    refreshMemoRows();
    if (betweenSteps) {
        betweenSteps();
    }
    setExpectedItemCount(static_cast<int>(data.codes.size()));
    layoutCanvas();
    // The rebuild replaces all rows, so the position saved above is restored while the panel is
    // still frozen and the jump is not seen.
    m_canvasPanel->scroll(scroll);
    Layout();
    m_canvasPanel->Thaw();
}

// Rebuilds the rows after a change within the project. Unlike initManager(), it leaves the
// expanded codes and the foot rows alone, so codes the user has collapsed stay collapsed.
void CodeManager::updateModelAndLayout()
{
    m_canvasPanel->Freeze();
    const wxPoint scroll = m_canvasPanel->getScrollPos();
    fillModel();
    setExpectedItemCount(static_cast<int>(data.codes.size()));
    layoutCanvas();
    m_canvasPanel->scroll(scroll);
    m_canvasPanel->Thaw();
    // Comes after the old scroll position is restored, which would otherwise undo the reveal. The
    // id is reset to -1 so that it works for one update only.
    if (m_codeToReveal >= 0) {
        revealRow(findRow(m_codeToReveal));
        m_codeToReveal = -1;
    }
}

void CodeManager::layoutCanvas()
{
    // Freeze() and Thaw() nest by count, so a caller that has frozen the panel itself sees no
    // repaint until its own Thaw().
    m_canvasPanel->Freeze();
    // The bars were enabled for rows that the next line removes, so they are turned off while
    // those rows still exist.
    disableToolBars();
    m_canvas->clear();
    for (const auto& code : data.codes) {
        auto* row = new PaintedCode(m_entityStyles, code, false);
        // Top-level codes have depth 1 and get level 0; a code at depth 3 gets level 2. The lower
        // bound keeps a depth of 0 from becoming -1, which the cast would turn into a huge
        // unsigned level.
        row->setLevel(static_cast<unsigned>(std::max(code->getDepth() - 1, 0)));
        row->setBusinessId(code->getId());
        row->setMaxLines(static_cast<unsigned>(m_maxLines));
        row->setParentColour(CODE_MANAGER_BG_CLR);
        row->setWithCollapsible(true);
        row->setCollapsible(code->hasChildren());
        row->setExposeColorBarScope(true);
        row->setWithLevelIndent(true);
        row->setWithCount(true);
        // A code without children is never marked as collapsed, even though its id is missing from
        // the expanded set.
        row->setCollapsed(code->hasChildren() && !isCodeExpanded(code->getId()));
        row->updateItemCount();
        addEntityLabel(row);
    }
    // The expansion state and the toggle are brought in line once all rows are there, and before
    // the layout that has to reflect them.
    updateExpandInLayout();
    updateExpandAllToggle();
    m_canvas->layout(true, LayoutMode::Force);
    // New rows know nothing of the selection, which lives in m_selection and survives the rebuild;
    // it is carried over to them here.
    updateSelectInLayout();
    m_canvas->pushMouseMotionEvent();
    m_canvas->refresh();
    m_canvasPanel->Thaw();
}

// Brings the panel back to its empty state: rows, selection, model, expansion, search and scroll
// position.
void CodeManager::clear()
{
    disableToolBars();
    m_canvas->clear();
    m_canvas->refresh();
    m_selection.replace({});
    data.codes.clear();
    data.codeSet.clear();
    state.expandedCodeIds.clear();
    m_searchText.clear();
    m_searchWasActive = false;
    m_savedScrollPos = wxPoint(0, 0);
    if (m_searchCtrl != nullptr) {
        m_searchCtrl->changeValue(wxString());
    }
    // Updates still waiting belong to the codes dropped above, so they are cancelled along with
    // the information gathered for them.
    m_modelUpdatePending = false;
    m_relayoutPending = false;
    m_updateInformation.clear();
    refreshMemoRows();
}

void CodeManager::beforeClearRegistries(Project*)
{
    clear();
}

void CodeManager::afterClearRegistries(Project*)
{
    // clear() filled the foot rows before the registries were emptied; they are filled again from
    // whatever project is active now.
    refreshMemoRows();
    Refresh();
}

PaintedCode* CodeManager::findRow(int codeId) const
{
    // A negative index means the code has no row in the layout. The cast also gives null for an
    // element that is not a PaintedCode, so callers must expect null.
    const int index = findIndexInLayout(codeId);
    if (index < 0) {
        return nullptr;
    }
    return dynamic_cast<PaintedCode*>(
        m_rootSizer->getSizerItems()[static_cast<std::size_t>(index)].getReference().getPainted());
}

// Goes from an id to the shared pointer in two steps: the lookup finds a data item of whatever
// kind, the cast drops those that are not codes, and the registry supplies the owner. Negative ids
// stand for no code.
std::shared_ptr<Code> CodeManager::codeOf(int id) const
{
    if (id < 0) {
        return nullptr;
    }
    auto* code = dynamic_cast<Code*>(DataItem::findById(id));
    return code != nullptr ? CodeRegistry::getCode(code) : nullptr;
}

bool CodeManager::canHaveSubcode(const std::shared_ptr<Code>& code) const
{
    const auto project = code ? code->getProject() : nullptr;
    // The comparison is strict because the subcode stands one level deeper. With a maximum depth
    // of 5, a code at depth 4 may take a subcode at depth 5, while a code at depth 5 may not.
    return project && code->getDepth() < project->getMaxCodeDepth();
}

void CodeManager::updateAIMemoCanvasShown()
{
    const bool shown = isAIImpulseFeatureOn();
    m_aiMemoItem->Show(shown);
    // The sizer first assigns the row its new space; only then can the canvas lay out its contents
    // for that width.
    Layout();
    if (shown) {
        m_aiMemoCanvas->layout(false, LayoutMode::Force);
    }
}

SlotResult CodeManager::onFeature(FeatureActionSlotData)
{
    // The slot data is not used: the controller is asked which feature was used last, and changes
    // of unrelated features cause no layout.
    const FeatureId last = FeatureController::getInstance()->getLastUsedFeature();
    if (last == FeatureId::AI_SHORT_IMPULSE_CREATE || last == FeatureId::AI_SHORT_IMPULSE_READ) {
        updateAIMemoCanvasShown();
    }
    return SlotResult::NEXT_SLOT;
}

// Selection.

bool CodeManager::isMemoCode(const std::shared_ptr<Code>& code) const
{
    const auto project = code ? code->getProject() : nullptr;
    return project && (code == project->getMemoCode() || code == project->getAIMemoCode());
}

bool CodeManager::isSelected(const std::shared_ptr<Code>& code) const
{
    // The two foot rows answer from their own painted state, found by business id; the other codes
    // answer from m_selection.
    if (!code) {
        return false;
    }
    if (m_memoRow->getBusinessId() == code->getId()) {
        return m_memoRow->isSelected();
    }
    if (m_aiMemoRow->getBusinessId() == code->getId()) {
        return m_aiMemoRow->isSelected();
    }
    return m_selection.isSelected(code->getId());
}

void CodeManager::markRow(const std::shared_ptr<Code>& code, bool selected)
{
    if (code && updateSelectInLayout(code->getId(), selected)) {
        m_canvas->refresh();
    }
}

void CodeManager::unmarkAllRows()
{
    if (updateSelectInLayout(false)) {
        m_canvas->refresh();
    }
}

bool CodeManager::doSelect(const std::shared_ptr<Code>& code, bool selected)
{
    return m_selection.doSelect(code, selected);
}

bool CodeManager::doDeselectAll()
{
    return m_selection.doDeselectAll();
}

void CodeManager::select(const std::shared_ptr<Code>& code)
{
    m_selection.select(code);
    m_canvas->refresh();
}

CodeManagerData CodeManager::getData()
{
    // The selection field of the member data is not kept current. The live selection is in
    // m_selection, so it is put into the copy here.
    CodeManagerData copy = data;
    copy.selection = m_selection.getSelection();
    return copy;
}

// Takes over the selection of newData only; its codes are ignored, as the model comes from the
// project. An equal selection returns early without notifying.
void CodeManager::setData(CodeManagerData newData)
{
    const auto& current = m_selection.getSelection();
    bool equal = current.size() == newData.selection.size();
    if (equal) {
        // The codes of the new list (an expired entry stands for every expired one).
        std::unordered_set<const Code*> wanted;
        wanted.reserve(newData.selection.size());
        for (const auto& code : newData.selection) {
            wanted.insert(code.lock().get());
        }
        // Order does not matter: with equal sizes, A and B against B and A count as the same
        // selection, while A and B against A and C differ because B is not found.
        for (std::size_t i = 0; equal && i < current.size(); ++i) {
            equal = wanted.count(current[i].lock().get()) != 0;
        }
    }
    if (equal) {
        return;
    }
    m_selection.replace(newData.selection);
    const bool changed = updateSelectInLayout();
    // Listeners are told even if no row changed its look, because the selection itself is
    // different; the repaint depends on the rows alone.
    notifyCodeSelection();
    if (changed) {
        m_canvas->refresh();
    }
}

void CodeManager::setRowSelected(Painted* row, bool selected, bool& changed)
{
    if (row != nullptr) {
        // setSelected() is on the left of the || so that each row is updated, not only those
        // before the first change.
        changed = row->setSelected(selected) || changed;
    }
}

// Copies the state of m_selection to the rows, in contrast to the two overloads below, which
// impose a given state. The foot canvases are refreshed here; the main canvas is left to the
// caller, who goes by the result.
bool CodeManager::updateSelectInLayout()
{
    bool changed = false;
    for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
        Painted* row = item.getReference().getPainted();
        setRowSelected(row, row != nullptr && m_selection.isSelected(row->getBusinessId()),
                       changed);
    }
    setRowSelected(m_memoRow, m_selection.isSelected(m_memoRow->getBusinessId()), changed);
    setRowSelected(m_aiMemoRow, m_selection.isSelected(m_aiMemoRow->getBusinessId()), changed);
    if (changed) {
        m_memoCanvas->Refresh();
        m_aiMemoCanvas->Refresh();
    }
    return changed;
}

bool CodeManager::updateSelectInLayout(bool selected)
{
    bool changed = Manager::updateSelectInLayout(selected);
    setRowSelected(m_memoRow, selected, changed);
    setRowSelected(m_aiMemoRow, selected, changed);
    m_memoCanvas->Refresh();
    m_aiMemoCanvas->Refresh();
    return changed;
}

// Sets the state of a single row. The ids of the foot rows are caught first because those rows are
// not in the main canvas, which the base class handles.
bool CodeManager::updateSelectInLayout(int businessId, bool selected)
{
    const auto memoRow = [&](PaintedCode* row, PaintedToolBar* bar, wxPGFComponent* canvas) {
        bool changed = row->setSelected(selected);
        // The bar is selected along with its row: defineStyles() gives both the same selected
        // colours, so the bar would stand out if it kept its old state.
        changed = bar->setSelected(selected) || changed;
        canvas->Refresh();
        return changed;
    };
    if (businessId == m_memoRow->getBusinessId()) {
        return memoRow(m_memoRow, m_memoRowToolBar, m_memoCanvas);
    }
    if (businessId == m_aiMemoRow->getBusinessId()) {
        return memoRow(m_aiMemoRow, m_aiMemoRowToolBar, m_aiMemoCanvas);
    }
    return Manager::updateSelectInLayout(businessId, selected);
}

std::shared_ptr<Code> CodeManager::getLastClickedCode() const
{
    // The id is resolved at each call, so no pointer to a code is held between clicks.
    return codeOf(m_lastClickedCodeId);
}

void CodeManager::notifyCodeClick(const std::shared_ptr<Code>& code)
{
    if (!code || !CodeRegistry::getCode(code.get())) {
        return;
    }
    // Stored before the notification so that listeners can ask getLastClickedCode() for the code.
    m_lastClickedCodeId = code->getId();
    notifyCodeManagerAction(CodeManagerAction::CLICK_CODE);
}

void CodeManager::setMode(int mode)
{
    m_selection.setMode(mode);
    // The mode is a set of bits: CODING gives one click even when combined with other bits, and
    // without it up to two clicks count. Canvases not yet created are skipped.
    const int clicks = (mode & CodeManagerMode::CODING) != 0 ? 1 : 2;
    for (Q7Canvas* canvas : {static_cast<Q7Canvas*>(m_canvas), static_cast<Q7Canvas*>(m_memoCanvas),
                             static_cast<Q7Canvas*>(m_aiMemoCanvas)}) {
        if (canvas != nullptr) {
            canvas->setMaxClickCount(clicks);
        }
    }
}

void CodeManager::handleClickOnEntity(const std::shared_ptr<Code>& code, int clicks)
{
    if (!code) {
        return;
    }
    m_lastClickedCodeId = code->getId();
    m_selection.handleClickOnEntity(code, clicks);
}

SlotResult CodeManager::onClickOnNormalCode(Q7CanvasActionSlotData)
{
    const PaintedScope scope = m_canvas->getLeftClickScope();
    if (scope.isEmpty() || !scope.hasPainted()) {
        return SlotResult::NEXT_SLOT;
    }
    const auto code = codeOf(scope.getPainted()->getBusinessId());
    if (!code) {
        return SlotResult::NEXT_SLOT;
    }
    // The code and the scope are recorded before the action starts, so whatever it calls can
    // already read them.
    m_lastClickedCodeId = code->getId();
    m_lastClickScope = scope;
    switch (scope.getId()) {
    case ENTITY_SCOPE_MAIN:
        handleClickOnEntity(code, m_canvas->getLastClickCount());
        break;
    case ENTITY_SCOPE_COLLAPSE:
        if (PaintedCode* row = findRow(code->getId())) {
            // The collapsed state serves as the wanted expanded state: a collapsed row passes true
            // and opens, an open one passes false and closes. The layout is renewed only if
            // doExpand() reports a change.
            if (doExpand(code, row->isCollapsed())) {
                relayoutKeepingScroll();
            }
            updateExpandAllToggle();
        }
        break;
    case ENTITY_SCOPE_COLOR_BAR:
        chooseAndSetColor(code);
        break;
    case PIN_SCOPE_ID:
        addAsPin(code);
        break;
    case NEW_SUBCODE_SCOPE_ID:
        newSubcode(code);
        break;
    case MORE_SCOPE_ID:
        // The scope's rectangle is in the coordinates of the scrolled canvas, so its corner is
        // converted to the screen position where the menu is to open.
        openMenu(code, wxRect(m_canvas->virtualToScreenPos(scope.getRect().GetPosition()),
                              scope.getRect().GetSize()));
        break;
    default:
        break;
    }
    return SlotResult::NEXT_SLOT;
}

// The parameter hides the member named data. The code is taken from the row itself instead of
// being looked up by id, and it is null while no project is active. Any scope other than the pin
// counts as a click on the code.
SlotResult CodeManager::onClickOnMemoCode(Q7CanvasActionSlotData data)
{
    auto* canvas = dynamic_cast<wxPGFComponent*>(data.source);
    if (canvas == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    const PaintedScope scope = canvas->getLeftClickScope();
    if (scope.isEmpty()) {
        return SlotResult::NEXT_SLOT;
    }
    // Only the two foot canvases are connected to this slot, so a source that is not m_memoCanvas
    // is the AI one.
    PaintedCode* row = canvas == m_memoCanvas ? m_memoRow : m_aiMemoRow;
    const auto code = row->getCode().lock();
    if (!code) {
        return SlotResult::NEXT_SLOT;
    }
    m_lastClickedCodeId = code->getId();
    if (scope.getId() == PIN_SCOPE_ID) {
        addAsPin(code);
    } else {
        handleClickOnEntity(code, canvas->getLastClickCount());
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult CodeManager::onMemoPaintedEntered(Q7CanvasActionSlotData data)
{
    auto* canvas = dynamic_cast<wxPGFComponent*>(data.source);
    if (canvas == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    PaintedToolBar* bar = canvas == m_memoCanvas ? m_memoRowToolBar : m_aiMemoRowToolBar;
    for (const PaintedScope& scope : canvas->getEnteredScopes()) {
        // Only entering the row as a whole brings up the bar; the scopes of its parts are passed
        // over. The canvas is repainted only if enableToolBar() succeeds.
        if (scope.getId() == SCOPE_FULL && scope.hasPainted() &&
            enableToolBar(scope, bar, canvas)) {
            canvas->Refresh();
        }
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult CodeManager::onMemoPaintedLeft(Q7CanvasActionSlotData)
{
    disableToolBars();
    return SlotResult::NEXT_SLOT;
}

SlotResult CodeManager::onHeadButton(Q7ButtonActionSlotData)
{
    // The panel creates no code itself; it only announces the wish and leaves the rest to its
    // listeners.
    notifyCodeManagerAction(CodeManagerAction::NEW_CODE);
    return SlotResult::NEXT_SLOT;
}
