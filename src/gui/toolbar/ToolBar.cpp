/*
 * Builds the bar of image buttons with its four popup menus and keeps them in step with the
 * project, the command stack and the hotkeys. What may be saved or exported sits in `data`, what
 * is toggled sits in `state`; setters and event handlers change these records, and `updateToolBar`
 * carries them over to buttons and menu entries. Clicks on the toggles change `state` first and
 * are then announced as tool bar actions. Widths come from `reLayout`, which shares out a part of
 * the ratio base among buttons and spacers. The buttons must exist before the menus, the layout
 * and the tool tips.
 */
#include "gui/toolbar/ToolBar.h"

#include "commands/CommandRegistry.h"
#include "commands/StoppableWork.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Subscription.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/ToolBarButtonController.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/DropDownOption.h"
#include "gui/painted/PaintedOption.h"
#include "gui/popups/Q7LastFilesMenuPopup.h"
#include "gui/popups/Q7MenuPopup.h"
#include "gui/scaling/ElementStyleAwarenessController.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/toolbar/ToolBarControllers.h"
#include "gui/toolbar/ToolBarIds.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace {

// Falls back to the key itself while no language preferences are loaded, so a caption then shows
// its key.
wxString text(const wxString& key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key);
}

/// The hotkeys whose key labels appear in the tool tips.
const std::array<const wxString*, 6> kObservedHotkeys = {
    &KEYID_LOAD, &KEYID_OPEN_SEARCH, &KEYID_SAVE, &KEYID_REDO, &KEYID_UNDO, &KEYID_SHOW_HIDE_MEMOS};

/// The export popup: every entry shows a title with its details below.
class ExportMenuPopup : public Q7MenuPopup {
public:
    using Q7MenuPopup::Q7MenuPopup;

    // Goes through `createRow` with an option built from both texts, and returns the row so that
    // the caller can still colour it.
    PaintedOption* addDetailedItem(const wxString& title, const wxString& details, int id)
    {
        PaintedOption* row = createRow(std::make_shared<DropDownOption>(title, details), id, "");
        // The details wrap at this width instead of the title's.
        row->getStyles()->setScaledWidth(BaseSize<int>(420));
        addLayoutSupport(row);
        return row;
    }
};

/// One entry of the export popup and the flag that enables it (with `exportEnabled`).
struct ExportEntry {
    int id;
    // Text key of the title; with "_DETAILS" appended it is also the key of the details, as in
    // EXPORT_TABLE and EXPORT_TABLE_DETAILS.
    const char* title;
    // Pointer to a member, read as `data.*entry.flag`, so one loop can serve all entries.
    bool ToolBarData::*flag;
    // Gives the row the AI word's colour for its foreground and its emphasised text.
    bool aiWord;
};

// Both the menu's creation and `updateToolBar` walk this table, so an entry added here is created
// and enabled without further code. The two EXPORT_ALL_TEXTS entries share one flag and therefore
// change together.
const std::array<ExportEntry, 9> kFlaggedExports = {{
    {ToolBarId::EXPORT_CURRENT_VIEW, "EXPORT_CURRENT_VIEW", &ToolBarData::exportView, false},
    {ToolBarId::EXPORT_THEMATIC_SUMMARIES, "EXPORT_THEMATIC_SUMMARIES",
     &ToolBarData::exportCodesAndQuotes, false},
    {ToolBarId::EXPORT_CASE_SUMMARIES, "EXPORT_CASE_SUMMARIES",
     &ToolBarData::exportTextCommentsAndMemos, false},
    {ToolBarId::EXPORT_GROUP_COMMENTS, "EXPORT_GROUP_COMMENTS", &ToolBarData::exportGroupComments,
     true},
    {ToolBarId::EXPORT_TABLE, "EXPORT_TABLE", &ToolBarData::exportDistribution, false},
    {ToolBarId::EXPORT_ALL_TEXTS, "EXPORT_ALL_TEXTS", &ToolBarData::exportAllTexts, false},
    {ToolBarId::EXPORT_ALL_TEXTS_SRT, "EXPORT_ALL_TEXTS_SRT", &ToolBarData::exportAllTexts, false},
    {ToolBarId::EXPORT_AI_DOCUMENTATION, "EXPORT_AI_DOCUMENTATION",
     &ToolBarData::exportAIDocumentation, true},
    {ToolBarId::EXPORT_XHTML, "EXPORT_XHTML", &ToolBarData::exportXHTML, false},
}};

constexpr int kPopupAlign = wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;
// Only the starting size of the images; `sizeButton` replaces it as soon as `reLayout` has worked
// out the icon width.
const BaseSize<wxSize> kButtonImageBase(wxSize(20, 20));

}  // namespace

ToolBar::ToolBar(wxWindow* parent, int id, bool init)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "toolBar"),
      PPISupport(wxWeakRef<wxWindow>(this), new Styles())
{
    // A pointer to the scaled size, which `updateSizes` reads again each time instead of keeping a
    // copy.
    m_headlineSize = addScalableSize(HEADLINE_WX_HEIGHT_BASE);
    // With `init` false nothing is built here, and both steps remain to be run, in this order,
    // after construction.
    if (init) {
        runCreationSteps();
        finishInitialization();
    }
}

ToolBar::~ToolBar()
{
    // The registries hold plain references to the bar, so it signs off before its members go. The
    // casts pick the observer base that each registry was given in `connectComponents`.
    HotkeyManager::getInstance()->deregisterObserver(this);
    CommandRegistry::deregisterObserver(static_cast<CommandStackObserver&>(*this));
    ProjectRegistry::deregisterObserver(static_cast<ProjectRegistryObserver&>(*this));
    ToolBarRegistriesController::getInstance()->removeToolBar(this);
    ElementStyleAwarenessController* styles = ElementStyleAwarenessController::getInstance();
    // `setToolBar` hands back the link that was set before. If that was another bar, or none, it
    // is put back, so that destroying this bar does not disconnect a different one.
    if (ToolBarLink* joined = styles->setToolBar(nullptr); joined != this) {
        styles->setToolBar(joined);
    }
    // A popup that was destroyed earlier has emptied its weak reference, the cast then gives null
    // and it is skipped. The trigger is taken away before `Destroy`, because the buttons go down
    // with the bar.
    for (const wxWeakRef<wxWindow>& window : m_popupRefs) {
        if (auto* popup = dynamic_cast<Q7MenuPopup*>(window.get())) {
            popup->setTrigger(nullptr);
            popup->Destroy();
        }
    }
}

void ToolBar::finishInitialization()
{
    componentsReady = true;
    updatePPI();
}

// The order matters: the menus take buttons as triggers, the layout places the buttons, and
// `createTooltips` ends with a `Layout` that needs the sizer. The hotkeys are observed last, so
// that an event finds every button it relabels.
void ToolBar::createComponents()
{
    SetDoubleBuffered(true);
    SetBackgroundColour(HEADER_BG_CLR);
    createButtons();
    createMainMenu();
    createLoadMenu();
    createSaveMenu();
    createExportMenu();
    for (Q7MenuPopup* popup :
         {m_mainMenu, static_cast<Q7MenuPopup*>(m_loadMenu), m_saveMenu, m_exportMenu}) {
        // The weak references notice when a popup is destroyed, which the plain menu pointers
        // cannot; `isPopupAlive` and the destructor rely on them.
        m_popupRefs.emplace_back(popup);
    }
    layoutComponents();
    createTooltips();
    registerAsPreferenceObserver();
}

// Creates the buttons and sorts them into the two width groups. Export, undo and redo start
// disabled, until the project or the command stack reports that there is something to act on.
void ToolBar::createButtons()
{
    auto make = [this](int id, Q7ImageResource* image) {
        return Q7Button::createImageButton(this, id, image, kButtonImageBase);
    };
    m_mainBut = make(ToolBarId::MAIN_BUTTON, ImageResources::HAMBURGER);
    m_mainBut->SetToolTip(text("MAIN_BUTTON_TOOLTIP"));
    m_loadBut = make(ToolBarId::LOAD_BUTTON, ImageResources::FOLDER);
    m_saveBut = make(ToolBarId::SAVE_BUTTON, ImageResources::SAVE);
    m_exportBut = make(ToolBarId::EXPORT_BUTTON, ImageResources::EXPORT);
    m_exportBut->SetToolTip(text("EXPORT"));
    m_exportBut->Enable(false);
    m_undoBut = make(ToolBarId::UNDO_BUTTON, ImageResources::UNDO);
    m_redoBut = make(ToolBarId::REDO_BUTTON, ImageResources::REDO);
    for (Q7Button* button : {m_undoBut, m_redoBut}) {
        button->Enable(false);
        // A double click arrives as a press and a double click: both count.
        button->Bind(wxEVT_LEFT_DCLICK, [button](wxMouseEvent&) {
            // The first press may have used up the last step. With one command to undo, that press
            // undoes it and the button is disabled, so the double click must do nothing.
            if (button->IsEnabled()) {
                button->onPress();
            }
        });
    }
    m_memoBut = make(ToolBarId::MEMO_BUTTON, ImageResources::MEMO_YELLOW_OUTLINE);
    m_memoBut->enableToggleButton(true);
    m_memoBut->setToggleImg(ImageResources::MEMO_YELLOW);
    m_memoBut->getStyles()->setOpacity(85).setOpacityFocused(95);
    // The memo button starts selected, therefore `createTooltips` first gives it the text for
    // hiding the memos.
    m_memoBut->setSelected(true);
    m_searchBut = make(ToolBarId::SEARCH_BUTTON, ImageResources::MAGNIFYING_GLASS);
    m_searchBut->enableToggleButton(true);
    m_pinBut = make(ToolBarId::PIN_BUTTON, ImageResources::PIN_WHITE);
    m_pinBut->enableToggleButton(true);
    m_pinBut->setImageOffset(BaseSize<wxPoint>(wxPoint(0, 1)));
    m_pinBut->SetToolTip(text("PINBOARD"));
    // `reLayout` counts these two lists to divide the width. A new button has to be put into one
    // of them as well as into `layoutComponents`, or it gets no size and its width is missing from
    // the sum.
    m_squareButtons = {m_mainBut, m_loadBut,   m_saveBut, m_exportBut,
                       m_memoBut, m_searchBut, m_pinBut};
    m_rectButtons = {m_undoBut, m_redoBut};
}

void ToolBar::createMainMenu()
{
    m_mainMenu = new Q7MenuPopup(Q7DialogBase::resolveDialogParent(this), this);
    m_mainMenu->addMenuItem(text("NEW_PROJECT"), ToolBarId::NEW_PROJECT);
    m_mainMenu->addMenuItem(text("PREFERENCES"), ToolBarId::PREFERENCES);
    m_mainMenu->addSeparator(ToolBarId::SEPARATOR);
    m_mainMenu->addMenuItem(text("EXIT"), ToolBarId::EXIT);
    m_mainMenu->setTrigger(m_mainBut, true, kPopupAlign, wxBOTTOM);
}

void ToolBar::createLoadMenu()
{
    // The file position is chosen first, then the fixed entries go in, and `updatePaths` runs
    // after them.
    m_loadMenu =
        Q7LastFilesMenuPopup::create(Q7DialogBase::resolveDialogParent(this), this,
                                     ToolBarId::LOAD_POPUP, PREFID_LAST_PROJECT_PREFIX, true);
    m_loadMenu->setFilesAtFirst(false);
    m_loadMenu->addMenuItem(text("OPEN_PROJECT"), ToolBarId::OPEN_PROJECT);
    m_loadMenu->addSeparator(ToolBarId::SEPARATOR);
    m_loadMenu->addMenuItem(text("FUSION_PROJECT"), ToolBarId::FUSION_PROJECT);
    m_loadMenu->updatePaths();
    m_loadMenu->setTrigger(m_loadBut, true, kPopupAlign, wxBOTTOM);
}

void ToolBar::createSaveMenu()
{
    m_saveMenu = new Q7MenuPopup(Q7DialogBase::resolveDialogParent(this), this);
    m_saveMenu->SetId(ToolBarId::SAVE_POPUP);
    m_saveMenu->addMenuItem(text("SAVE_PROJECT"), ToolBarId::SAVE_PROJECT);
    m_saveMenu->addMenuItem(text("SAVE_PROJECT_AS"), ToolBarId::SAVE_PROJECT_AS);
    // Stays off until `updateToolBar` finds both `saveEnabled` and `saveProject` set. Saving under
    // another name is not switched by the bar.
    m_saveMenu->enableItem(ToolBarId::SAVE_PROJECT, false);
    m_saveMenu->setTrigger(m_saveBut, true, kPopupAlign, wxBOTTOM);
}

void ToolBar::createExportMenu()
{
    // The local pointer keeps the derived type, since `addDetailedItem` is not part of
    // `Q7MenuPopup`, the type of the member.
    auto* menu = new ExportMenuPopup(Q7DialogBase::resolveDialogParent(this), this);
    m_exportMenu = menu;
    for (const ExportEntry& entry : kFlaggedExports) {
        PaintedOption* row = menu->addDetailedItem(
            text(entry.title), text(wxString(entry.title) + "_DETAILS"), entry.id);
        if (entry.aiWord) {
            // The word AI between emphasis marks shows in its colour.
            row->setForegroundColour(AI_WORD_CLR);
            row->getEmphasisStyles()->setForegroundColor(AI_WORD_CLR);
        }
        // Every flagged entry starts disabled, matching the disabled export button, until
        // `updateToolBar` reads the flags.
        menu->enableItem(entry.id, false);
    }
    // Not in the flag table, so `updateToolBar` never switches this entry; only the export
    // button's own state keeps it out of reach.
    menu->addDetailedItem(text("EXPORT_REFI"), text("EXPORT_REFI_DETAILS"), ToolBarId::EXPORT_REFI);
    menu->updatePPI();
    menu->setTrigger(m_exportBut, true, kPopupAlign, wxBOTTOM);
}

// Runs at creation and again whenever an observed hotkey changes, so it must stay repeatable: it
// only replaces texts and adds nothing.
void ToolBar::createTooltips()
{
    HotkeyManager* hotkeys = HotkeyManager::getInstance();
    auto both = [](Q7Button* button, const wxString& tip) {
        button->SetToolTip(tip);
        button->SetLabel(tip);
    };
    both(m_loadBut, hotkeys->addLabelWithBrackets(text("LOAD_BUTTON_TOOLTIP"), KEYID_LOAD));
    both(m_saveBut, hotkeys->addLabelWithBrackets(text("SAVE_BUTTON_TOOLTIP"), KEYID_SAVE));
    both(m_searchBut, hotkeys->addLabelWithBrackets(text("SEARCH_IN_VIEW"), KEYID_OPEN_SEARCH));
    both(m_redoBut, hotkeys->getTooltip(KEYID_REDO));
    both(m_undoBut, hotkeys->getTooltip(KEYID_UNDO));
    const wxString show =
        hotkeys->addLabelWithBrackets(text("SHOW_MEMOS_LABEL"), KEYID_SHOW_HIDE_MEMOS);
    const wxString hide =
        hotkeys->addLabelWithBrackets(text("HIDE_MEMOS_LABEL"), KEYID_SHOW_HIDE_MEMOS);
    // The first text belongs to the unselected button, the second to the selected one. After both
    // are replaced, the refresh calls pick the one for the present selection, so a new hotkey
    // shows without waiting for the next toggle.
    m_memoBut->setToggleToolTips(show, hide);
    m_memoBut->setToggleAccessibilityTexts(show, hide);
    m_memoBut->refreshToggleTooltips(m_memoBut->isSelected());
    m_memoBut->refreshAccessibilityTexts(m_memoBut->isSelected());
    m_memoBut->SetLabel(m_memoBut->isSelected() ? hide : show);
    both(m_pinBut, text("PINBOARD"));
    Layout();
}

void ToolBar::registerAsPreferenceObserver()
{
    // The array holds addresses, so the key strings are read only here and in `onPreferenceEvent`,
    // not during static initialization, when they might not be constructed yet.
    for (const wxString* key : kObservedHotkeys) {
        HotkeyManager::getInstance()->registerObserver(this, *key);
    }
}

void ToolBar::onPreferenceEvent(wxString key, PreferenceEventType)
{
    // Compares the strings, not the addresses, because `key` arrives as a copy.
    if (std::any_of(kObservedHotkeys.begin(), kObservedHotkeys.end(),
                    [&key](const wxString* id) { return *id == key; })) {
        createTooltips();
    }
}

// Binds the handlers and signs the bar on to its registries. Each registration that hands over
// `this` to a registry needs its counterpart in the destructor.
void ToolBar::connectComponents()
{
    // The main, save and export buttons are missing here because they only open their popups,
    // which `setTrigger` has arranged.
    for (int id : {ToolBarId::SEARCH_BUTTON, ToolBarId::LOAD_BUTTON, ToolBarId::MEMO_BUTTON,
                   ToolBarId::UNDO_BUTTON, ToolBarId::REDO_BUTTON, ToolBarId::PIN_BUTTON}) {
        Bind(wxEVT_BUTTON, &ToolBar::onButton, this, id);
    }
    for (int id : {ToolBarId::TOGGLE_MEMOS, ToolBarId::TOGGLE_SEARCH}) {
        Bind(wxEVT_BUTTON, &ToolBar::onMenuItem, this, id);
    }
    Subscription subscription;
    subscription.byType = true;
    subscription.typeMask = 7;
    CommandRegistry::enregisterObserver(static_cast<CommandStackObserver&>(*this), subscription);
    ProjectRegistry::enregisterObserver(static_cast<ProjectRegistryObserver&>(*this), true);
    connectToolBarAction(ToolBarAction::ICON_WIDTH_CHANGED, &ToolBar::onOwnIconWidthChanged, this);
    ToolBarRegistriesController::getInstance()->addToolBar(this);
    // Only a bar that follows the element style becomes the controller's bar; this is why the
    // destructor checks which one is set.
    if (followsElementStyle()) {
        ElementStyleAwarenessController::getInstance()->setToolBar(this);
    }
}

// Reads `state.rectIconWidth`, which `reLayout` fills before it notifies. The fraction is cut off,
// so 35.875 gives 35. NEXT_SLOT lets the slots after this one run too.
SlotResult ToolBar::onOwnIconWidthChanged(ToolBarActionSlotData)
{
    // The icon buttons elsewhere take the width of the rectangular buttons, square.
    ToolBarButtonController::getInstance()->setIconWidth(static_cast<int>(state.rectIconWidth));
    return SlotResult::NEXT_SLOT;
}

// The shared path of all user toggles. The flag, the buttons and the layout are up to date before
// the action goes out, so a listener that asks the bar already gets the new state.
void ToolBar::flip(bool& flag, ToolBarAction action)
{
    flag = !flag;
    updateToolBar();
    Layout();
    notifyToolBarAction(action);
}

void ToolBar::onButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ToolBarId::SEARCH_BUTTON:
        flip(state.searchSelected, ToolBarAction::ON_SEARCH_BUT);
        break;
    case ToolBarId::MEMO_BUTTON:
        flip(state.memoSelected, ToolBarAction::ON_MEMO_BUT);
        break;
    case ToolBarId::PIN_BUTTON:
        flip(state.pinSelected, ToolBarAction::ON_PINBOARD_BUT);
        break;
    case ToolBarId::UNDO_BUTTON:
        // Asks the stack again instead of relying on the button's enabled state, which follows the
        // stack only through events.
        if (CommandRegistry::canUndo()) {
            runUserUndo();
        }
        break;
    case ToolBarId::REDO_BUTTON:
        if (CommandRegistry::canRedo()) {
            runUserRedo();
        }
        break;
    case ToolBarId::LOAD_BUTTON:
        // Skipping passes the click on to further handlers; the bar itself does nothing with it.
        event.Skip();
        break;
    default:
        break;
    }
}

// The two toggle entries take the same path as their buttons, so listeners receive the same action
// and cannot tell the sources apart.
void ToolBar::onMenuItem(wxCommandEvent& event)
{
    if (event.GetId() == ToolBarId::TOGGLE_MEMOS) {
        flip(state.memoSelected, ToolBarAction::ON_MEMO_BUT);
    } else if (event.GetId() == ToolBarId::TOGGLE_SEARCH) {
        flip(state.searchSelected, ToolBarAction::ON_SEARCH_BUT);
    }
}

void ToolBar::onCommandStackEvent(CommandStackEvent*)
{
    // Stack events may arrive before the buttons are created.
    if (m_undoBut == nullptr || m_redoBut == nullptr) {
        return;
    }
    // Every command raises several stack events; a button repaints only when its state changes.
    for (const auto& [button, enabled] : {std::pair{m_undoBut, CommandRegistry::canUndo()},
                                          std::pair{m_redoBut, CommandRegistry::canRedo()}}) {
        // `IsThisEnabled` reads the button's own flag. `IsEnabled` would also be false under a
        // disabled parent, and the comparison would then go wrong.
        if (button->IsThisEnabled() != enabled) {
            button->Enable(enabled);
        }
    }
}

// Reacts to two properties only. DIRTY decides whether saving is worthwhile, EMPTY whether saving
// and most exports are possible at all; the view, table and XHTML exports are left to their own
// setters.
void ToolBar::afterUpdateProject(std::shared_ptr<ProjectEvent> event)
{
    Project* project = event ? event->getProject() : nullptr;
    if (project == nullptr) {
        return;
    }
    if (event->getProperty() == ProjectProperty::DIRTY) {
        data.saveProject = project->isDirty();
        updateToolBar();
    } else if (event->getProperty() == ProjectProperty::EMPTY) {
        const bool filled = !project->isEmpty();
        setSaveEnabled(filled);
        setExportEnabled(filled);
        // The table export needs a text and a code: ToolBarRegistriesController decides it.
        setExportCodesAndQuotes(filled);
        setExportTextCommentsAndMemos(filled);
        setExportGroupComments(filled);
        setExportAllTexts(filled);
        setExportAIDocumentation(filled);
    }
}

void ToolBar::onBreakpointChange(const BreakpointEvent&)
{
    reLayout();
}

// Works in scaled pixels and divides by the scale before storing, since base sizes are scaled
// again later. The icon width is the smaller of 7/11 of the bar's height and the width that lets
// everything fit. With 7 square and 2 rectangular buttons, 5 gaps and 3 flexible spacers, the
// divisor is 7 + 2.5625 + 0.75 + 0.45 = 10.7625.
void ToolBar::reLayout()
{
    const double ratioBase = getHorizontalRatioBase();
    const double padding = MANAGER_PADDING_LEFT_BASE.get(getElementStyle()) * determineScale();
    const double height = GetSize().y;
    const double scale = determineScale();
    const double squares = static_cast<double>(m_squareButtons.size());
    const double rects = static_cast<double>(m_rectButtons.size());
    const double gaps = static_cast<double>(m_gapSpacers.size());
    const double flexes = static_cast<double>(m_flexSpacers.size());

    // The bar's share of the ratio base, less the padding on both sides: a base of 1999 with a
    // padding of 10 leaves 444 - 20 = 424.
    const double budget = ratioBase * 444.0 / 1999.0 - 2.0 * padding;
    // With a budget of 424 the width allows about 39.4, but a height of 44 allows only 28, so the
    // icon becomes 28 and a rectangular button 35.875.
    const double icon = std::min(
        height * 7.0 / 11.0, budget / (squares + 1.28125 * rects + 0.15 * gaps + 0.15 * flexes));
    const double rect = 1.28125 * icon;
    updateButtons(icon / scale, rect / scale);
    for (wxSizerItem* spacer : m_edgeSpacers) {
        updateScalableSpacer(spacer, MANAGER_PADDING_LEFT_BASE);
    }
    const double gap = 0.15 * icon;
    for (wxSizerItem* spacer : m_gapSpacers) {
        // Cut to whole units: an icon of 28 at scale 1 gives a gap of 4.2, stored as 4.
        updateScalableSpacer(spacer, BaseSize<int>(static_cast<int>(gap / scale)));
    }
    // The spacer count is a divisor below, so an empty list must not get there.
    if (!m_flexSpacers.empty()) {
        // Flexible spacers take up left-over width, but at most 0.8 of an icon, 22.4 for an icon
        // of 28, so the button groups do not drift apart on a wide bar.
        const double flex = std::min(
            0.8 * icon,
            (budget - (squares * icon + rects * rect + gaps * gap + flexes + gap)) / flexes + gap);
        for (wxSizerItem* spacer : m_flexSpacers) {
            // When the width is short the result can be negative; it then becomes zero.
            updateScalableSpacer(spacer,
                                 BaseSize<int>(std::max(0, static_cast<int>(flex / scale))));
        }
    }
    // Must follow the changes to the spacers and buttons, so that their new base sizes are scaled.
    updatePPI();
    // Both widths are stored before the notification, because `onOwnIconWidthChanged` and other
    // slots take them from `state`.
    state.squareIconWidth = icon / scale;
    state.rectIconWidth = rect / scale;
    notifyToolBarAction(ToolBarAction::ICON_WIDTH_CHANGED);
}

void ToolBar::sizeButton(Q7Button* button, int width, int height, int imageHeight)
{
    button->getStyles()
        ->setScaledWidth(BaseSize<int>(width))
        .setScaledHeight(BaseSize<int>(height));
    // The width of -1 is the wxWidgets default value; only the height is prescribed.
    button->setImageSize(BaseSize<wxSize>(wxSize(-1, imageHeight)));
    button->updatePPI();
    button->InvalidateBestSize();
    button->SetMinSize(wxSize(width, height));
    button->SetSize(wxSize(width, height));
}

// Takes unscaled widths and cuts them to whole units. A square width of 29 gives an image height
// of 24, one of 28 gives 23. Rectangular buttons are wider but keep the height and image of the
// square ones.
void ToolBar::updateButtons(const double& squareWidth, const double& rectWidth)
{
    const int square = static_cast<int>(squareWidth);
    const int image = static_cast<int>(squareWidth * 24.0 / 29.0);
    for (Q7Button* button : m_squareButtons) {
        sizeButton(button, square, square, image);
    }
    for (Q7Button* button : m_rectButtons) {
        sizeButton(button, static_cast<int>(rectWidth), square, image);
    }
}

// All spacers start at zero and get their width in `reLayout`, which goes by the list a spacer was
// put in. Gaps separate buttons of one group, flexible spacers separate the groups.
void ToolBar::layoutComponents()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto spacer = [this, row](std::vector<wxSizerItem*>& kind) {
        kind.push_back(addScalableSpacer(row, ZERO_BASE));
    };
    auto button = [row](Q7Button* item) { row->Add(item, 0, wxALIGN_CENTER_VERTICAL); };
    spacer(m_edgeSpacers);
    button(m_mainBut);
    spacer(m_flexSpacers);
    button(m_loadBut);
    spacer(m_gapSpacers);
    button(m_saveBut);
    spacer(m_gapSpacers);
    button(m_exportBut);
    spacer(m_flexSpacers);
    button(m_undoBut);
    spacer(m_gapSpacers);
    button(m_redoBut);
    spacer(m_flexSpacers);
    button(m_memoBut);
    spacer(m_gapSpacers);
    button(m_searchBut);
    spacer(m_gapSpacers);
    button(m_pinBut);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The proportion of 1 stretches the row to the bar's full height, within which the buttons are
    // centred.
    column->Add(row, 1, wxEXPAND);
    SetSizer(column);
    row->Layout();
}

void ToolBar::updateSizes()
{
    // The minimum is set too, so that a parent's sizer keeps to the same size.
    SetMinSize(*m_headlineSize);
    SetSize(*m_headlineSize);
}

// Only compares addresses and never dereferences `popup`, so it may be called with a pointer to a
// popup that is already destroyed. Before the popups are recorded it returns false.
bool ToolBar::isPopupAlive(const Q7MenuPopup* popup) const
{
    return popup != nullptr &&
           std::any_of(m_popupRefs.begin(), m_popupRefs.end(),
                       [popup](const wxWeakRef<wxWindow>& ref) { return ref.get() == popup; });
}

// Brings buttons and menu entries in line with `data` and `state`. It can run at any time, since
// missing buttons and dead popups are passed over, and it sends no action.
void ToolBar::updateToolBar()
{
    if (isPopupAlive(m_saveMenu)) {
        m_saveMenu->enableItem(ToolBarId::SAVE_PROJECT, data.saveEnabled && data.saveProject);
    }
    if (m_exportBut != nullptr) {
        m_exportBut->Enable(data.exportEnabled);
    }
    if (isPopupAlive(m_exportMenu)) {
        for (const ExportEntry& entry : kFlaggedExports) {
            // Both flags are needed: with `exportEnabled` off, an entry is disabled even if its
            // own flag is set, and the flag keeps its value for later.
            m_exportMenu->enableItem(entry.id, data.exportEnabled && data.*entry.flag);
        }
    }
    const std::array<std::pair<Q7Button*, bool>, 3> toggles = {{{m_searchBut, state.searchSelected},
                                                                {m_memoBut, state.memoSelected},
                                                                {m_pinBut, state.pinSelected}}};
    for (const auto& [toggle, selected] : toggles) {
        // Touches a toggle only when it differs, which spares a repaint on the frequent calls from
        // the setters.
        if (toggle != nullptr && toggle->isSelected() != selected) {
            toggle->setSelected(selected);
            toggle->Refresh();
        }
    }
}

// Half of the condition for the save entry. A changed project still cannot be saved by it while
// this is off.
void ToolBar::setSaveEnabled(bool enabled)
{
    data.saveEnabled = enabled;
    updateToolBar();
}

void ToolBar::setSaveProject(bool dirty)
{
    data.saveProject = dirty;
    updateToolBar();
}

// Governs the export button and, together with the single flags, every entry of the table.
void ToolBar::setExportEnabled(bool enabled)
{
    if (data.exportEnabled != enabled) {
        data.exportEnabled = enabled;
        updateToolBar();
    }
}

void ToolBar::setExportCodesAndQuotes(bool enabled)
{
    data.exportCodesAndQuotes = enabled;
    updateToolBar();
}

void ToolBar::setExportTextCommentsAndMemos(bool enabled)
{
    data.exportTextCommentsAndMemos = enabled;
    updateToolBar();
}

void ToolBar::setExportGroupComments(bool enabled)
{
    data.exportGroupComments = enabled;
    updateToolBar();
}

void ToolBar::setExportAllTexts(bool enabled)
{
    data.exportAllTexts = enabled;
    updateToolBar();
}

void ToolBar::setExportAIDocumentation(bool enabled)
{
    data.exportAIDocumentation = enabled;
    updateToolBar();
}

void ToolBar::setExportDistribution(bool enabled)
{
    // Asked again at every document a merge makes: the bar is refreshed only when it changes.
    if (data.exportDistribution == enabled) {
        return;
    }
    data.exportDistribution = enabled;
    updateToolBar();
}

// Not derived from the project events handled here; the value stays as the caller last set it.
void ToolBar::setExportView(bool enabled)
{
    data.exportView = enabled;
    updateToolBar();
}

void ToolBar::setExportXHTML(bool enabled)
{
    data.exportXHTML = enabled;
    updateToolBar();
}

// For changes made by the program: unlike `flip` it notifies nobody, so a listener may call it in
// answer to an action without starting another one. The memo and pin setters work the same way.
void ToolBar::setSearchButSelected(bool selected)
{
    if (state.searchSelected != selected) {
        state.searchSelected = selected;
        updateToolBar();
    }
}

void ToolBar::setMemoButSelected(bool selected)
{
    if (state.memoSelected != selected) {
        state.memoSelected = selected;
        updateToolBar();
    }
}

void ToolBar::setPinButSelected(bool selected)
{
    if (state.pinSelected != selected) {
        state.pinSelected = selected;
        updateToolBar();
    }
}

// Asks the button rather than `state`, and answers false before the button exists.
bool ToolBar::isSearchButSelected() const
{
    return m_searchBut != nullptr && m_searchBut->isSelected();
}

bool ToolBar::isMemoButSelected() const
{
    return m_memoBut != nullptr && m_memoBut->isSelected();
}

bool ToolBar::isPinButSelected() const
{
    return m_pinBut != nullptr && m_pinBut->isSelected();
}

// The value is not recorded in `data` or `state`, so a call made before the button exists is lost
// and has to be repeated.
void ToolBar::setSearchButEnabled(bool enabled)
{
    if (m_searchBut != nullptr) {
        m_searchBut->Enable(enabled);
    }
}

void ToolBar::setMemoButEnabled(bool enabled)
{
    if (m_memoBut != nullptr) {
        m_memoBut->Enable(enabled);
    }
}

// Only records the id; it neither refreshes the bar nor sends an action.
void ToolBar::setSelectedViewId(int viewId)
{
    if (state.selectedViewId != viewId) {
        state.selectedViewId = viewId;
    }
}
