// The window tree of the main window: three columns, the left page book with its shared slot
// windows and splitters, the separator lines, and the mode-switch panel with the status line.
#include "app/mainframe/MainFrame.h"

#include "app/mainframe/SidePanelColumnFit.h"
#include "app/mainframe/SidePanelManagers.h"
#include "gui/contentviews/AIDialogViewArea.h"
#include "gui/contentviews/SummaryViewArea.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Switch.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/frame/FileDropPanel.h"
#include "gui/frame/Q7Book.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/images/ImageResources.h"
#include "gui/pinboard/PinBoard.h"
#include "gui/preferences/PreferenceDlg.h"
#include "gui/search/SearchViewArea.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/textview/TextViewArea.h"
#include "gui/theming/Theme.h"
#include "gui/toolbar/VerticalToolBar.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "media/FootSwitch.h"
#include "media/MprisService.h"
#include "settings/PreferenceManager.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <initializer_list>

namespace {

// The book is the parent, so the page is destroyed with it and needs no delete. The caller still
// has to register the page with `addPage`; being a child window alone does not make it one of the
// book's pages.
wxPanel* createPage(wxWindow* book)
{
    auto* page = new wxPanel(book, wxID_ANY);
    page->SetBackgroundColour(MANAGER_BG_CLR);
    return page;
}


/// Stacks the items of a page top to bottom: the first stretches, the others keep their height.
wxBoxSizer* stackPage(wxPanel* page, std::initializer_list<wxWindow*> items)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    int proportion = 1;
    for (wxWindow* item : items) {
        sizer->Add(item, proportion, wxEXPAND);
        proportion = 0;
    }
    page->SetSizer(sizer);
    // `SetSizer` gave the sizer to the page, which deletes it. The returned pointer is only
    // borrowed, so that a splitter can be told which sizer holds its two panels.
    return sizer;
}

}  // namespace

// Builds the tree from the outside in: the main panel comes first because the columns, the show
// buttons and the collapsed strip are its children. The side panels and the centre must all exist
// before `m_mainSizer` is filled further down, as the sizer takes the finished windows.
void MainFrame::createComponents()
{
    // The media-key service starts once the main loop runs; the address of its bus is found
    // meanwhile, while the process is small (see `findSessionBusInBackground`).
    MprisService::findSessionBusInBackground();
    m_mainPanel = new wxPanel(this, MAIN_PANEL_ID, wxDefaultPosition, wxDefaultSize,
                              wxWANTS_CHARS | wxCLIP_CHILDREN, "panel");
    createLeftPanel();
    createRightPanel();
    m_centerPanel = new wxPanel(m_mainPanel, wxID_ANY);
    setUpFootSwitch();

    m_verticalToolBar = new VerticalToolBar(m_mainPanel, 350);
    m_verticalToolBar->SetBackgroundColour(HEADER_BG_CLR);
    m_verticalToolBar->Hide();

    m_viewSelector = new ViewSelector(m_centerPanel, 277, wxDefaultPosition);
    // The views are passed as functions that take their parent, so none is constructed directly
    // here. The text view's function stands apart; the other three are keyed by their view id.
    m_viewPanelArea = ViewPanelArea::create(
        m_centerPanel, [](wxWindow* parent) { return TextViewArea::create(parent); },
        {{VIEW_ID_SUMMARY,
          [](wxWindow* parent) -> ViewArea* { return SummaryViewArea::createDeferred(parent); }},
         {VIEW_ID_AI_DIALOG,
          [](wxWindow* parent) -> ViewArea* { return AIDialogViewArea::createDeferred(parent); }},
         {VIEW_ID_SEARCH,
          [](wxWindow* parent) -> ViewArea* { return SearchViewArea::createDeferred(parent); }}});

    // Child of the main panel and not of the left panel, so it can be shown while the left panel
    // is hidden. `m_hideLeftButton`, its counterpart, sits inside the left panel and disappears
    // with it.
    m_showLeftButton = Q7Button::createImageButton(
        m_mainPanel, wxID_ANY, ImageResources::ARROW_RIGHT_WHITE, HIDER_ARROW_SIZE_BASE);
    m_showLeftButton->applyTheme(THEME_SHOW_PANEL_BUTTON);
    m_showLeftButton->setImageOffset(HEADLINE_HIDER_OFFSET_BASE);
    m_showLeftButton->Hide();
    m_showRightButton = Q7Button::createImageButton(
        m_mainPanel, wxID_ANY, ImageResources::ARROW_LEFT_WHITE, HIDER_ARROW_SIZE_BASE);
    m_showRightButton->applyTheme(THEME_SHOW_PANEL_BUTTON);
    m_showRightButton->setImageOffset(HEADLINE_HIDER_OFFSET_BASE);
    m_showRightButton->Hide();

    m_rightCollapsedStrip = new wxPanel(m_mainPanel, wxID_ANY);
    m_rightCollapsedStrip->SetBackgroundColour(HEADER_BG_CLR);
    m_rightCollapsedStrip->SetSize(wxSize(7, -1));
    // A column with stretch factor 0 is laid out at its minimum width, so the 7 pixels are set as
    // the minimum too. The -1 leaves the height open, which `wxEXPAND` then fills.
    m_rightCollapsedStrip->SetMinSize(wxSize(7, -1));
    m_rightCollapsedStrip->Hide();

    auto* centerSizer = new wxBoxSizer(wxVERTICAL);
    centerSizer->Add(m_viewSelector, 0, wxEXPAND);
    centerSizer->Add(m_viewPanelArea, 1, wxEXPAND);
    m_centerPanel->SetSizer(centerSizer);

    // The order of the `Add` calls is the order on screen from left to right. Only the centre has
    // a stretch factor, so it gets what the others leave: in a panel 1200 wide with side panels of
    // 300 and 280 and the rest hidden, it is 620 wide. Hidden windows take no width, so showing or
    // hiding a column needs a new layout but no change to the sizer.
    m_mainSizer = new wxBoxSizer(wxHORIZONTAL);
    m_mainSizer->Add(m_showLeftButton, 0, wxEXPAND);
    m_mainSizer->Add(m_verticalToolBar, 0, wxEXPAND);
    m_mainSizer->Add(m_leftPanel, 0, wxEXPAND);
    m_mainSizer->Add(m_centerPanel, 1, wxEXPAND);
    m_mainSizer->Add(m_rightPanel, 0, wxEXPAND);
    m_mainSizer->Add(m_rightCollapsedStrip, 0, wxEXPAND);
    m_mainSizer->Add(m_showRightButton, 0, wxEXPAND);
    // The minimum size is worked out from the windows shown at this moment. The show buttons, the
    // vertical tool bar and the strip have to be hidden before this, or their widths would count
    // in it.
    m_mainSizer->SetSizeHints(m_mainPanel);
    m_mainPanel->SetSizerAndFit(m_mainSizer);

    PinBoard::getInstance(this);
    // The drop target is owned by the frame once installed.
    m_fileDropPanel = new FileDropPanel(this, 208);
    SetDropTarget(m_fileDropPanel);
    // The menu bar comes with the menus (`setUpMenusAndDispatch`).
}

// The text, group, job and account managers are created once, as children of the left panel, and
// then shared: each page asks the book for a slot for every manager it shows, and stacks the slots
// instead of the managers. The text manager has a slot on all four pages, the group manager on the
// two analysis pages. Sizers, splitters and column fits must therefore be given the slot panels.
void MainFrame::createLeftPanel()
{
    m_leftPanel = new wxPanel(m_mainPanel, LEFT_PANEL_ID);
    m_leftPanel->SetBackgroundColour(MANAGER_BG_CLR);
    m_hideLeftButton = Q7Button::createImageButton(
        m_leftPanel, wxID_ANY, ImageResources::ARROW_LEFT_WHITE, HIDER_ARROW_SIZE_BASE);
    m_hideLeftButton->applyTheme(THEME_HIDE_PANEL_BUTTON);
    m_toolBar = new ToolBar(m_leftPanel, 350, true);

    s_textManager = TextManager::create(m_leftPanel, 347, wxDefaultPosition, wxDefaultSize);
    s_groupManager = GroupManager::create(m_leftPanel, 223, wxDefaultPosition, wxDefaultSize);
    s_groupManager->SetMinSize(wxSize(-1, GROUPMANAGER_DEFAULT_HEIGHTBASE.getStandard()));
    s_q7xJobManager = Q7XJobManager::create(m_leftPanel);
    s_q7AccountManager = Q7XAccountManager::create(m_leftPanel);

    auto* columnSizer = new wxBoxSizer(wxVERTICAL);
    columnSizer->Add(m_toolBar, 0, wxEXPAND);

    m_leftManagerBook = new Q7Book<LeftManagerPages>(m_leftPanel, wxID_ANY);
    m_leftManagerBook->SetBackgroundColour(MANAGER_BG_CLR);

    // The two windows must be neighbours in `pageSizer`, with only their separator between them.
    // `m_splitters` keeps the splitter; the returned pointer is for registering it with its page.
    const auto makeSplitter = [this](wxWindow* top, wxWindow* bottom, wxSizer* pageSizer,
                                     const BaseSize<int>& bottomDefault) {
        auto* splitter = new Q7InvisibleSplitter(wxHORIZONTAL, true);
        m_splitters.emplace_back(splitter);
        splitter->addTop(top, true);
        splitter->addBottom(bottom, true);
        splitter->addSizer(pageSizer);
        splitter->setTopSensitivity(BaseSize<int>(5));
        splitter->setBottomSensitivity(BaseSize<int>(5));
        // A panel squeezed by a short window keeps its head and two whole rows in sight.
        splitter->setTopMinSize(MANAGER_LEAST_HEIGHT_BASE, false);
        splitter->setBottomMinSize(MANAGER_LEAST_HEIGHT_BASE, false);
        splitter->setContainerId(LEFT_PANEL_ID);
        splitter->setBottomDefaultSize(bottomDefault);
        return splitter;
    };
    // All the splitters of the left column name the same container, `LEFT_PANEL_ID`, so only those
    // of the current page may be enabled; otherwise the splitter of a page out of sight could
    // answer the mouse. The callback holds the bare pointer, so the splitter must live as long as
    // the book can call it.
    const auto registerSplitter = [this](LeftManagerPages page, Q7InvisibleSplitter* splitter) {
        m_leftManagerBook->registerPageAware(
            page, splitter, [splitter](bool current) { splitter->setEnabled(current); });
    };
    // Both sizes must be set before the first `fitColumn` call, which reads these members when it
    // runs and hands them to the new fit.
    m_scaledManagerLeastHeight = addScalableSize(MANAGER_LEAST_HEIGHT_BASE);
    m_scaledManagerHeadHeight = addScalableSize(MANAGER_HEAD_HEIGHT_BASE);
    // A short window shares each page: the texts keep their head and two rows first.
    const auto fitColumn = [this](wxPanel* page, wxWindow* texts,
                                  std::vector<wxWindow*> panels) {
        // `panels` names the slots that share the height with the texts. Separators and the
        // account slot are left out by the callers, so a new panel on a page must be added to this
        // list as well as to the stack.
        m_columnFits.push_back(std::make_unique<SidePanelColumnFit>(
            page, texts, std::move(panels), m_scaledManagerLeastHeight,
            m_scaledManagerHeadHeight));
    };

    {
        wxPanel* page = createPage(m_leftManagerBook);
        m_leftManagerBook->addPage(page, LeftManagerPages::MANUAL_TRANSCRIPTION);
        wxPanel* texts =
            m_leftManagerBook->requestSlot(LeftManagerPages::MANUAL_TRANSCRIPTION, s_textManager);
        // The only item gets the stretch factor and fills the page, so this page needs neither a
        // splitter nor a column fit.
        stackPage(page, {texts});
    }
    {
        const LeftManagerPages key = LeftManagerPages::AUTOMATIC_TRANSRIPTION;
        wxPanel* page = createPage(m_leftManagerBook);
        m_leftManagerBook->addPage(page, key);
        wxPanel* texts = m_leftManagerBook->requestSlot(key, s_textManager);
        wxPanel* separator = createSplitterRepresentation(page, 0);
        wxPanel* jobs = m_leftManagerBook->requestSlot(key, s_q7xJobManager);
        wxPanel* account = m_leftManagerBook->requestSlot(key, s_q7AccountManager);
        wxBoxSizer* sizer = stackPage(page, {texts, separator, jobs, account});
        fitColumn(page, texts, {jobs});
        // The default height is reduced by a padding and a button height here and for the dialogs
        // on the AI page: on both, the account slot lies under the bottom panel. The page without
        // AI has no such slot and uses the plain comment area height.
        registerSplitter(
            key, makeSplitter(texts, jobs, sizer,
                              COMMENT_AREA_DEFAULT_HEIGHTBASE + MEDIA_BAR_HEIGHT -
                                  (MANAGER_PADDING_TOP_BOTTOM_BASE + SWITCH_BASED_BUTTON_HEIGHT) +
                                  BaseSize<int>(5)));
    }
    {
        const LeftManagerPages key = LeftManagerPages::ANALYSIS_WITH_AI;
        wxPanel* page = createPage(m_leftManagerBook);
        // Created on the page itself, unlike the other managers, since no other page asks for a
        // slot for it.
        s_aiDialogManager = AIDialogManager::create(page, 105, wxDefaultPosition, wxDefaultSize);
        s_aiDialogManager->SetMinSize(wxSize(-1, COMMENT_AREA_DEFAULT_HEIGHTBASE.getStandard()));
        m_leftManagerBook->addPage(page, key);
        wxPanel* texts = m_leftManagerBook->requestSlot(key, s_textManager);
        wxPanel* separator = createSplitterRepresentation(page, 0);
        wxPanel* groups = m_leftManagerBook->requestSlot(key, s_groupManager);
        // Kept in a member, unlike the separator above it, so that code outside this function can
        // reach it together with `m_aiDialogSplitter`.
        m_aiDialogSeparator = createSplitterRepresentation(page, 0);
        wxPanel* dialogs = m_leftManagerBook->requestSlot(key, s_aiDialogManager);
        wxPanel* account = m_leftManagerBook->requestSlot(key, s_q7AccountManager);
        wxBoxSizer* sizer =
            stackPage(page, {texts, separator, groups, m_aiDialogSeparator, dialogs, account});
        fitColumn(page, texts, {groups, dialogs});
        updateFeatureDependentManagerSlots();
        registerSplitter(key, makeSplitter(texts, groups, sizer, COMMENT_AREA_DEFAULT_HEIGHTBASE));
        // The second splitter of this page: `groups` is the bottom panel of the first and the top
        // panel of this one, so the three panels have two movable borders in one sizer.
        m_aiDialogSplitter =
            makeSplitter(groups, dialogs, sizer,
                         COMMENT_AREA_DEFAULT_HEIGHTBASE - MANAGER_PADDING_TOP_BOTTOM_BASE -
                             SWITCH_BASED_BUTTON_HEIGHT);
        registerSplitter(key, m_aiDialogSplitter);
        // Repeated because the first call ran before `m_aiDialogSplitter` was assigned and
        // registered.
        updateFeatureDependentManagerSlots();
    }
    {
        const LeftManagerPages key = LeftManagerPages::ANALYSIS_WITHOUT_AI;
        wxPanel* page = createPage(m_leftManagerBook);
        m_leftManagerBook->addPage(page, key);
        wxPanel* texts = m_leftManagerBook->requestSlot(key, s_textManager);
        wxPanel* separator = createSplitterRepresentation(page, 0);
        wxPanel* groups = m_leftManagerBook->requestSlot(key, s_groupManager);
        wxBoxSizer* sizer = stackPage(page, {texts, separator, groups});
        fitColumn(page, texts, {groups});
        registerSplitter(key, makeSplitter(texts, groups, sizer, COMMENT_AREA_DEFAULT_HEIGHTBASE));
    }

    // The hide button stands beside the book only; the tool bar above spans the whole width of the
    // panel.
    auto* bookRow = new wxBoxSizer(wxHORIZONTAL);
    bookRow->Add(m_hideLeftButton, 0, wxEXPAND);
    bookRow->Add(m_leftManagerBook, 1, wxEXPAND);
    columnSizer->Add(bookRow, 1, wxEXPAND);
    m_leftPanel->SetSizer(columnSizer);
}

// Builds the switch panel on top and, below it, the managers with the hide button at the outer
// edge, the mirror image of the left panel. The panel gets its sizer only in the last line, which
// `placeStatusLine` allows for.
void MainFrame::createRightPanel()
{
    m_rightPanel = new wxPanel(m_mainPanel, RIGHT_PANEL_ID);
    m_rightPanel->SetBackgroundColour(WINDOW_BG_CLR);
    wxPanel* switchPanel = createGlobalSwitchPanel();

    m_mnemonicsPanel = new wxPanel(m_rightPanel, wxID_ANY);
    m_mnemonicsPanel->SetBackgroundColour(MANAGER_BG_CLR);
    s_mnemonicsManager = MnemonicManager::create(m_mnemonicsPanel);
    s_automaticManager = AutomaticFunctionsManager::create(m_mnemonicsPanel);
    s_automaticManager->SetBackgroundColour(MANAGER_BG_CLR);
    auto* mnemonicsSizer = new wxBoxSizer(wxVERTICAL);
    mnemonicsSizer->Add(s_mnemonicsManager, 1, wxEXPAND);
    mnemonicsSizer->Add(createSplitterRepresentation(m_mnemonicsPanel, wxALIGN_RIGHT), 0, wxEXPAND);
    mnemonicsSizer->Add(s_automaticManager, 0, wxEXPAND);
    m_mnemonicsPanel->SetSizer(mnemonicsSizer);

    m_mnemonicsSplitter = new Q7InvisibleSplitter(wxHORIZONTAL, true);
    m_splitters.emplace_back(m_mnemonicsSplitter);
    // Enabled once and for all: this splitter belongs to no book page, so no callback turns it on
    // or off as `registerSplitter` does on the left.
    m_mnemonicsSplitter->setEnabled(true);
    m_mnemonicsSplitter->addTop(s_mnemonicsManager, true);
    m_mnemonicsSplitter->addBottom(s_automaticManager, true);
    m_mnemonicsSplitter->addSizer(mnemonicsSizer);
    m_mnemonicsSplitter->setTopSensitivity(BaseSize<int>(5));
    m_mnemonicsSplitter->setBottomSensitivity(BaseSize<int>(5));
    m_mnemonicsSplitter->setTopMinSize(BaseSize<int>(100), false);
    m_mnemonicsSplitter->setBottomMinSize(BaseSize<int>(150).xsmall(100), false);
    m_mnemonicsSplitter->setContainerId(RIGHT_PANEL_ID);
    m_mnemonicsSplitter->setBottomDefaultSize(MNEMONICMANAGER_DEFAULT_HEIGHTBASE);

    s_codeManager = CodeManager::create(m_rightPanel);
    m_hideRightButton = Q7Button::createImageButton(
        m_rightPanel, wxID_ANY, ImageResources::ARROW_RIGHT_WHITE, HIDER_ARROW_SIZE_BASE);
    m_hideRightButton->applyTheme(THEME_HIDE_PANEL_BUTTON);

    // Both entries have stretch factor 1: shown together they share the height, and when one is
    // hidden the other takes all of it.
    auto* managers = new wxBoxSizer(wxVERTICAL);
    managers->Add(m_mnemonicsPanel, 1, wxEXPAND);
    managers->Add(s_codeManager, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(managers, 1, wxEXPAND);
    row->Add(m_hideRightButton, 0, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(switchPanel, 0, wxEXPAND);
    column->Add(row, 1, wxEXPAND);
    m_rightPanel->SetSizer(column);
}

// Needs `m_rightPanel`. The panel has two rows: the upper holds the status line and the mode
// switch, the lower starts empty and takes no height until `placeStatusLine` moves the status line
// into it.
wxPanel* MainFrame::createGlobalSwitchPanel()
{
    auto* panel = new wxPanel(m_rightPanel, wxID_ANY);
    panel->SetBackgroundColour(HEADER_BG_CLR);

    m_modeSwitch = new Switch(panel, wxID_ANY);
    m_modeSwitch->SetBackgroundColour(HEADER_BG_CLR);
    m_modeSwitch->getStyles()
        ->setBackgroundColor(GLOBAL_SWITCH_BG)
        .setScaledHeight(SWITCH_HEIGHT_BASE)
        .setScaledMarginTop(BaseSize<int>(4).xsmall(3))
        .setScaledMarginBottom(BaseSize<int>(4).xsmall(3))
        .setScaledMarginRight(MANAGER_PADDING_RIGHT_BASE)
        .setScaledSpace(SWITCH_SPACE_BASE)
        .setFont(FontName::FONT_14);
    m_modeSwitch->getLeftStyles()
        ->setBackgroundColorSelected(Q7_ORANGE)
        .setForegroundColorSelected(TEXT_ON_ACCENT_CLR)
        .setForegroundColor(SWITCH_UNCHOSEN_TEXT_CLR);
    m_modeSwitch->getRightStyles()
        ->setBackgroundColorSelected(Q7A_BG_CLR)
        .setForegroundColorSelected(*wxBLACK)
        .setForegroundColor(SWITCH_UNCHOSEN_TEXT_CLR);
    m_modeSwitch->setLeft(languageStringOrKey("TRANSCRIPTION"), wxString());
    m_modeSwitch->setRight(languageStringOrKey("ANALYSIS"), wxString());
    m_modeSwitch->Layout();

    m_statusCtrl = new StatusCtrl(panel, wxID_ANY, -1);
    m_statusCtrl->SetBackgroundColour(HEADER_BG_CLR);
    m_statusCtrl->SetForegroundColour(STATUS_NORMAL_CLR);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    // `placeStatusLine` relies on this order: index 0 is the status line or the spacer that stands
    // in for it, followed by the gap and the switch. Anything inserted before it would be removed
    // in its place.
    sizer->Add(m_statusCtrl, 1, wxEXPAND);
    addScalableSpacer(sizer, BUTTON_SPACE_BASE);
    sizer->Add(m_modeSwitch, 0, wxEXPAND);
    m_switchRow = sizer;
    m_statusRow = new wxBoxSizer(wxHORIZONTAL);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(sizer, 0, wxEXPAND);
    rows->Add(m_statusRow, 0, wxEXPAND);
    panel->SetSizer(rows);
    // Set before the size handler is bound, because `placeStatusLine` dereferences it on the first
    // size event.
    m_statusLeastWidth = addScalableSize(STATUS_LINE_LEAST_WIDTH_BASE);
    panel->Bind(wxEVT_SIZE, [this, panel](wxSizeEvent& event) {
        // Skipped so that the panel's own size handling, which lays out its sizer, still runs.
        event.Skip();
        placeStatusLine(panel);
    });
    return panel;
}

void MainFrame::placeStatusLine(wxPanel* panel)
{
    // Where the mode switch leaves the status line too little room for its messages, the line
    // takes a row of its own under the switch.
    const int beside = panel->GetClientSize().x - m_modeSwitch->GetBestSize().x -
                       ::scale(BUTTON_SPACE_BASE.get(getElementStyle()), determineScale());
    // With a panel 400 wide, a switch of 220 and a gap of 10, 170 remain: under a least width of
    // 200 the line goes below. At 430 exactly 200 remain, which is enough, and it stays beside the
    // switch.
    const bool below = beside < *m_statusLeastWidth;
    // The sizer itself tells where the line is, so there is no separate flag that could disagree
    // with the layout.
    const bool isBelow = m_statusRow->GetItem(m_statusCtrl) != nullptr;
    // Besides saving work, this ends the recursion: the layouts below can send new size events to
    // the panel, and at the same width they stop here.
    if (below == isBelow) {
        return;
    }
    if (below) {
        m_switchRow->Detach(m_statusCtrl);
        // The stretching spacer takes over index 0 and the free width, which keeps the switch at
        // the right edge. `Detach` has only taken the status line out of the row; the window lives
        // on.
        m_switchRow->Insert(0, 0, 0, 1);
        addScalableBorderItem(m_statusRow->Add(m_statusCtrl, 1, wxEXPAND | wxRIGHT),
                              MANAGER_PADDING_RIGHT_BASE);
    } else {
        m_statusRow->Detach(m_statusCtrl);
        // The spacer has to go before the line returns: from spacer, gap, switch the row becomes
        // gap, switch and then status line, gap, switch. A spacer left behind would take half of
        // the free width.
        m_switchRow->Remove(0);
        m_switchRow->Insert(0, m_statusCtrl, 1, wxEXPAND);
    }
    panel->Layout();
    // One row more or less changes the panel's height, so the managers below have to move too. A
    // size event can come while `createRightPanel` is still building, when the right panel has no
    // sizer yet.
    if (m_rightPanel->GetSizer() != nullptr) {
        m_rightPanel->Layout();
    }
}

// Only draws the border between two panels; the splitters are given the panels on either side and
// the sizer, not this window. `alignment` is no sizer flag here: `wxALIGN_RIGHT` selects the
// margins of the right column, any other value those of the left.
wxPanel* MainFrame::createSplitterRepresentation(wxWindow* parent, int alignment)
{
    auto* panel = new wxPanel(parent, wxID_ANY);
    panel->SetBackgroundColour(WINDOW_BG_CLR);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    if (alignment == wxALIGN_RIGHT) {
        addScalableSpacer(sizer, MANAGER_PADDING_LEFT_BASE);
    } else {
        // In the left column the hide button already takes its width to the left of the book, so
        // the margin is shortened by that much to keep the handle in line.
        addScalableSpacer(sizer, MANAGER_PADDING_LEFT_BASE - HIDER_WIDTH_BASE);
    }
    // The stretch factor makes the handle as wide as the margins allow; without `wxEXPAND` it
    // keeps its own height.
    sizer->Add(Q7Button::createColorButton(panel, wxID_ANY, THEME_SPLITTER_HANDLE), 1);
    addScalableSpacer(sizer, alignment == wxALIGN_RIGHT ? SCROLLBAR_DEFAULT_WIDTH
                                                        : MANAGER_PADDING_RIGHT_BASE);
    panel->SetSizer(sizer);
    return panel;
}
