/*
 * Builds and runs a view with two tabs, each pairing a table in the upper panel with a comment
 * area in the lower one. The selector drives two controllers: one shows and hides the windows of a
 * tab, the other activates its table and comment editor. Content may be built long after the
 * window itself, so the methods callable from outside first check that it exists. Once built, an
 * invisible splitter divides the panels, and updateSizes sets the lower one's height until that
 * splitter has been used.
 */
#include "gui/views/TableViewArea.h"

#include "gui/controls/Q7GroupedButton.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/player/MediaPlayer.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/table/Table.h"
#include "gui/theming/Theme.h"
#include "gui/views/CommentArea.h"
#include "gui/views/CommentSelectorControllers.h"
#include "gui/views/SearchBar.h"
#include "gui/views/SearchBarEditorController.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>

namespace {

constexpr int TAB_TEXTS_CODES = TableViewSelectorController::TAB_TEXTS_CODES;
constexpr int TAB_CODES_CODES = TableViewSelectorController::TAB_CODES_CODES;

}  // namespace

// Takes the deferred path and then builds at once, so both ways of creating the view share the
// same set-up.
TableViewArea* TableViewArea::create(wxWindow* parent)
{
    TableViewArea* view = createDeferred(parent);
    view->makeContent();
    return view;
}

TableViewArea* TableViewArea::createDeferred(wxWindow* parent)
{
    auto* view = new TableViewArea(parent);
    view->setLabel(languageStringOrKey("EDITOR_MODE_LABEL_07"));
    view->SetBackgroundColour(WINDOW_BG_CLR);
    view->deferContent();
    return view;
}

void TableViewArea::buildContent()
{
    // The order is binding: connecting needs both the controllers and the widgets, and the initial
    // showOnly needs the windows already registered under their tabs.
    initControllers();
    createComponents();
    connectComponents();
    initComponents();
}

// PPISupport gets a weak reference, which turns null when the window is destroyed instead of
// dangling.
TableViewArea::TableViewArea(wxWindow* parent)
    : ViewArea(parent, VIEW_ID), PPISupport(wxWeakRef<wxWindow>(this), new Styles())
{
}

TableViewArea::~TableViewArea()
{
    // The search bar controller goes before the search bar and editors it was given. The children
    // are destroyed here rather than by the wxWindow destructor, which would run only after
    // members such as m_elements, the splitter and the other controllers are gone.
    m_searchBarController.reset();
    DestroyChildren();
}

void TableViewArea::initControllers()
{
    m_searchBarController = std::make_unique<SearchBarEditorController>();
    m_tcCommentSelectorController = std::make_unique<FilterCommentSelectorController>();
    m_ccCommentSelectorController = std::make_unique<FilterCommentSelectorController>();
    // The controller lays out the whole view, not one panel, because a tab change swaps windows in
    // both the upper and the lower panel.
    m_visibilityController = std::make_unique<SelectorVisibilityController>(this);
    m_tableSelectorController = std::make_unique<TableViewSelectorController>();
}

void TableViewArea::createComponents()
{
    setLabel(languageStringOrKey("EDITOR_MODE_LABEL_07"));
    SetBackgroundColour(WINDOW_BG_CLR);
    m_player = MediaPlayer::create(this, "TableViewAreaPlayer");

    m_upperPanel = new wxPanel(this, UPPER_PANEL_ID, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL | wxBORDER_NONE);
    m_upperPanel->SetBackgroundColour(EDITOR_BG_CLR);
    // The view owns the elements and the selector gets raw pointers to them. Holding them by
    // unique_ptr keeps those addresses stable when the vector grows.
    m_elements.push_back(std::make_unique<SelectorElement>(
        TAB_TEXTS_CODES, languageStringOrKey("TABLEVIEW_TEXTS/CODES")));
    m_elements.push_back(std::make_unique<SelectorElement>(
        TAB_CODES_CODES, languageStringOrKey("TABLEVIEW_CODES/CODES")));
    m_selector = new ViewTabSelector(m_upperPanel, wxID_ANY, wxDefaultPosition);
    m_selector->SetBackgroundColour(EDITOR_BG_CLR);
    SelectorData<SelectorElement> elements;
    for (const auto& element : m_elements) {
        elements.elements.push_back(element.get());
    }
    m_selector->setData(elements);
    for (Q7GroupedButton* button : m_selector->getButtons()) {
        button->applyTheme(THEME_AREA_SELECTOR);
    }
    m_tablePanel = new wxPanel(m_upperPanel, wxID_ANY);
    m_tablePanel->SetBackgroundColour(EDITOR_BG_CLR);
    // Takes both tables through the same four set-up steps and names each with the language key of
    // its tab.
    const auto makeTable = [this](Table::Type type, const char* nameKey) {
        auto* table = new Table(m_tablePanel, type);
        table->SetName(languageStringOrKey(nameKey));
        table->createComponents();
        table->layoutComponents();
        table->connectComponents();
        table->initComponents();
        return table;
    };
    m_tcTable = makeTable(Table::TEXTS_BY_CODES, "TABLEVIEW_TEXTS/CODES");
    m_ccTable = makeTable(Table::CODES_BY_CODES, "TABLEVIEW_CODES/CODES");
    // Both tables share one row with equal proportion. A sizer gives no space to a hidden window,
    // so the one on show fills the full width; the comment areas below work the same way.
    auto* tableRow = new wxBoxSizer(wxHORIZONTAL);
    tableRow->Add(m_tcTable, 1, wxEXPAND);
    tableRow->Add(m_ccTable, 1, wxEXPAND);
    auto* tableSizer = new wxBoxSizer(wxVERTICAL);
    tableSizer->Add(tableRow, 1, wxEXPAND);
    m_tablePanel->SetSizer(tableSizer);

    m_upperSizer = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(m_upperSizer, VIEW_AREA_PADDING_TOP_BASE);
    auto* selectorRow = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(selectorRow, VIEW_AREA_PADDING_LEFT_BASE);
    selectorRow->Add(m_selector, 0, wxEXPAND);
    addScalableSpacer(selectorRow, VIEW_AREA_PADDING_RIGHT_BASE);
    m_upperSizer->Add(selectorRow, 0, wxEXPAND);
    m_upperSizer->AddSpacer(16);
    // Unlike the selector row, this one has no right spacer, so the tables reach the panel's right
    // edge.
    auto* tablesRow = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(tablesRow, VIEW_AREA_PADDING_LEFT_BASE);
    tablesRow->Add(m_tablePanel, 1, wxEXPAND);
    m_upperSizer->Add(tablesRow, 1, wxEXPAND);
    m_upperPanel->SetSizer(m_upperSizer);

    m_lowerPanel = new wxPanel(this, wxID_ANY);
    m_lowerPanel->SetOwnBackgroundColour(WINDOW_BG_CLR);
    m_searchBar = new SearchBar(m_lowerPanel);
    m_tcCommentArea = CommentArea::create(m_lowerPanel, wxID_ANY);
    m_ccCommentArea = CommentArea::create(m_lowerPanel, wxID_ANY);
    auto* commentRow = new wxBoxSizer(wxHORIZONTAL);
    commentRow->Add(m_tcCommentArea, 1, wxEXPAND | wxFIXED_MINSIZE);
    commentRow->Add(m_ccCommentArea, 1, wxEXPAND | wxFIXED_MINSIZE);
    auto* lowerSizer = new wxBoxSizer(wxVERTICAL);
    lowerSizer->Add(commentRow, 1, wxEXPAND);
    lowerSizer->Add(m_searchBar, 0, wxEXPAND);
    m_lowerPanel->SetSizer(lowerSizer);

    // Only the upper panel has a proportion, so extra height goes to the tables while the lower
    // panel keeps its minimum height.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_upperPanel, 1, wxEXPAND);
    addScalableSpacer(sizer, VIEW_AREA_SPLITTER_HEIGHT_BASE);
    sizer->Add(m_lowerPanel, 0, wxEXPAND);
    SetSizer(sizer);

    m_splitter = std::make_unique<Q7InvisibleSplitter>(wxHORIZONTAL, true);
    // Stays off until doSetActive turns it on together with the view.
    m_splitter->setEnabled(false);
    m_splitter->addTop(m_upperPanel, true);
    m_splitter->addBottom(m_lowerPanel, true);
    m_splitter->addSizer(m_upperSizer);
    m_splitter->addSizer(sizer);
    m_splitter->setTopSensitivity(0);
    m_splitter->setBottomSensitivity(VIEW_AREA_SPLITTER_SENSITIVITY);
    m_splitter->setBottomMinSize(VIEW_AREA_SPLITTER_HEIGHT_BASE, false);
    m_splitter->setContainerId(VIEW_PANEL_AREA_ID);

    // The height is the sum of four base sizes. The pointer is kept because updateSizes reads the
    // size from it on each call.
    m_lowerPanelSize = addScalableSize(toWxBaseSize(
        DEFAULT_INT_BASE_SIZE, COMMENTAREA_SELECTOR_HEIGHT_BASE + COMMENTAREA_PADDING_TOP_BASE +
                                   COMMENTAREA_EDITOR_MARGIN_TOP_BASE + EDITOR_POINT_SIZE_BASE));
}

void TableViewArea::connectComponents()
{
    m_searchBarController->setSearchBar(m_searchBar);
    m_searchBarController->addEditor(m_tcCommentArea->getCommentEditor());
    m_searchBarController->addEditor(m_ccCommentArea->getCommentEditor());
    m_tcCommentSelectorController->setCommentSelector(m_tcCommentArea->getCommentSelector());
    m_tcCommentSelectorController->setFilter(m_tcTable);
    m_ccCommentSelectorController->setCommentSelector(m_ccCommentArea->getCommentSelector());
    m_ccCommentSelectorController->setFilter(m_ccTable);
    m_visibilityController->setSelector(m_selector);
    // addWindow hides what it registers, so after these four calls neither tab shows anything
    // until initComponents calls showOnly.
    m_visibilityController->addWindow(TAB_TEXTS_CODES, m_tcTable);
    m_visibilityController->addWindow(TAB_TEXTS_CODES, m_tcCommentArea);
    m_visibilityController->addWindow(TAB_CODES_CODES, m_ccTable);
    m_visibilityController->addWindow(TAB_CODES_CODES, m_ccCommentArea);
    m_tableSelectorController->setSelector(m_selector);
    // The first editor added counts as the one focused last, so getLastEditor returns the comment
    // editor of the texts-by-codes tab before the user has focused one.
    m_tableSelectorController->addEditor(TAB_TEXTS_CODES, m_tcCommentArea->getCommentEditor());
    m_tableSelectorController->addEditor(TAB_CODES_CODES, m_ccCommentArea->getCommentEditor());
    m_tableSelectorController->addTable(TAB_TEXTS_CODES, m_tcTable);
    m_tableSelectorController->addTable(TAB_CODES_CODES, m_ccTable);
}

void TableViewArea::initComponents()
{
    m_searchBar->Hide();
    setFirstToFocus(m_tcTable);
    m_visibilityController->showOnly(TAB_TEXTS_CODES);
    updatePPI();
}

void TableViewArea::reset()
{
    // Before the content is built the tables and comment areas are null, and there is nothing to
    // empty.
    if (!isContentMade()) {
        return;
    }
    m_tcTable->clear();
    m_ccTable->clear();
    m_tcCommentArea->clear();
    m_ccCommentArea->clear();
}

void TableViewArea::doSetActive(bool active)
{
    if (!isContentMade()) {
        return;
    }
    m_splitter->setEnabled(active);
    // The bool selects the overload that switches the whole controller on or off; an int would be
    // taken as a tab id.
    m_tableSelectorController->setActive(active);
    // Deactivating the view leaves the player as it is.
    if (active) {
        m_player->setActive(true);
    }
}

Table* TableViewArea::getActiveTable()
{
    if (!isContentMade()) {
        return nullptr;
    }
    const SelectorElement* element = m_selector->getSelection();
    // Without a selection the id is -1, which matches neither tab, so the table shown last is
    // returned, or null if none has been shown.
    const int id = element != nullptr ? element->getId() : -1;
    if (id == TAB_TEXTS_CODES) {
        return m_tcTable;
    }
    if (id == TAB_CODES_CODES) {
        return m_ccTable;
    }
    return m_tableSelectorController->getLastActiveTable();
}

TableData* TableViewArea::getActiveTableData()
{
    Table* table = getActiveTable();
    return table != nullptr ? table->getTableData() : nullptr;
}

void TableViewArea::updateSizes()
{
    // Can be called before the content exists. Once the splitter has been used, the height it gave
    // the panel is kept.
    if (m_lowerPanel == nullptr || m_lowerPanelSize == nullptr ||
        (m_splitter && m_splitter->isUsed())) {
        return;
    }
    const wxSize current = m_lowerPanel->GetSize();
    // A negative width means "keep the current one". With a stored size of -1 x 90 and a panel of
    // 800 x 120, the panel becomes 800 x 90, while the minimum stays -1 x 90 and so limits only
    // the height.
    const wxSize size(m_lowerPanelSize->GetWidth() < 0 ? current.GetWidth()
                                                       : m_lowerPanelSize->GetWidth(),
                      m_lowerPanelSize->GetHeight());
    m_lowerPanel->SetSize(size);
    m_lowerPanel->SetMinSize(*m_lowerPanelSize);
}
