/*
 * Builds the view that shows two selections, A and B, singly or side by side, each with a filter,
 * an editor, a comment area and a media player. Filters, editors and comment areas sit in three
 * books with the same page keys, and switchPage turns all three together when the tab selector
 * reports a change. Each widget exists once and has a slot on its single page and on the
 * comparison page, so its state carries over between the tabs. The content may be made late:
 * buildContent creates controllers, widgets and wiring in that order, and methods that can run
 * earlier either call makeContent or return. The controllers do the work between the widgets,
 * while this class handles the layout, the height of the filter row and the data for export.
 */
#include "gui/views/SelectiveViewArea.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Memo.h"
#include "data/Text.h"
#include "export/views/DocxSelectionViewExporter.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/filters/SelectiveFilter.h"
#include "gui/frame/Q7Book.h"
#include "gui/player/MediaPlayer.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/theming/Theme.h"
#include "gui/views/CommentArea.h"
#include "gui/views/CommentSelector.h"
#include "gui/views/CommentSelectorControllers.h"
#include "gui/views/SearchBar.h"
#include "gui/views/SearchBarEditorController.h"
#include "gui/views/SelectiveFilterEditorController.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int TAB_A = SelectiveViewSelectorController::TAB_A;
constexpr int TAB_COMPARISON = SelectiveViewSelectorController::TAB_COMPARISON;
constexpr int TAB_B = SelectiveViewSelectorController::TAB_B;

// An invalid colour means "keep the default background"; the comment book passes one for its
// pages.
wxPanel* bookPage(wxWindow* book, const wxColour& background)
{
    auto* page = new wxPanel(book, wxID_ANY);
    if (background.IsOk()) {
        page->SetBackgroundColour(background);
    }
    return page;
}

// Turns weak references into owning ones and drops those whose object is gone, so the result can
// be shorter than the list. The `front()` in the type is not evaluated, so an empty list is fine.
template <typename Weak> auto lockAll(const std::list<Weak>& list)
{
    std::vector<decltype(list.front().lock())> out;
    for (const auto& weak : list) {
        if (auto item = weak.lock()) {
            out.push_back(std::move(item));
        }
    }
    return out;
}

// Copies the references as they are; unlike lockAll it keeps expired ones, so a reader has to lock
// and check each of them.
template <typename Weak> auto asWeakVector(const std::list<Weak>& list)
{
    return std::vector<Weak>(list.begin(), list.end());
}

}  // namespace

SelectiveViewArea* SelectiveViewArea::create(wxWindow* parent)
{
    SelectiveViewArea* view = createDeferred(parent);
    view->makeContent();
    return view;
}

// Sets just the label and background, which are needed before the view is opened. The widgets and
// controllers do not exist until makeContent, so their pointers must not be used before that.
SelectiveViewArea* SelectiveViewArea::createDeferred(wxWindow* parent)
{
    auto* view = new SelectiveViewArea(parent);
    view->setLabel(languageStringOrKey("EDITOR_MODE_LABEL_02"));
    view->SetBackgroundColour(WINDOW_BG_CLR);
    view->deferContent();
    return view;
}

// The order matters: connectComponents uses both the controllers and the widgets, and
// initComponents switches pages that must already be filled and wired.
void SelectiveViewArea::buildContent()
{
    initControllers();
    createComponents();
    connectComponents();
    initComponents();
}

SelectiveViewArea::SelectiveViewArea(wxWindow* parent)
    : ViewArea(parent, VIEW_ID), PPISupport(wxWeakRef<wxWindow>(this), new Styles())
{
}

SelectiveViewArea::~SelectiveViewArea()
{
    // The search wiring lets go of the editors while they exist; the other controllers follow
    // signals of the children, which therefore go first.
    m_searchBarController.reset();
    // Members are destroyed after this body, and the window base class after them. Left to the
    // base, the children would outlive the controllers that are connected to their signals.
    DestroyChildren();
}

void SelectiveViewArea::initControllers()
{
    m_searchBarController = std::make_unique<SearchBarEditorController>();
    m_filterEditorControllerA = std::make_unique<SelectiveFilterEditorController>();
    m_filterEditorControllerB = std::make_unique<SelectiveFilterEditorController>();
    m_viewSelectorController = std::make_unique<SelectiveViewSelectorController>();
    m_commentSelectorControllerA = std::make_unique<FilterCommentSelectorController>();
    m_commentSelectorControllerB = std::make_unique<FilterCommentSelectorController>();
}

// Creates the widgets from the outside in, then the sizers, then the splitters. The splitters come
// last because they take over panels and sizers that must already be complete.
void SelectiveViewArea::createComponents()
{
    setLabel(languageStringOrKey("EDITOR_MODE_LABEL_02"));
    SetBackgroundColour(WINDOW_BG_CLR);
    m_playerA = MediaPlayer::create(this, "SelectiveViewAreaAPlayer");
    m_playerB = MediaPlayer::create(this, "SelectiveViewAreaBPlayer");

    m_upperPanel = new wxPanel(this, UPPER_PANEL_ID, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL | wxBORDER_NONE);
    m_upperPanel->SetBackgroundColour(EDITOR_BG_CLR);
    const wxString selection = languageStringOrKey("SELECTION");
    // m_elements owns the elements; the selector gets plain pointers to them further down, so the
    // list has to live as long as the selector uses them. The ids are what onSelectorChanged
    // compares.
    m_elements.push_back(std::make_unique<SelectorElement>(TAB_A, selection + " A"));
    m_elements.push_back(std::make_unique<SelectorElement>(TAB_B, selection + " B"));
    m_elements.push_back(std::make_unique<SelectorElement>(
        TAB_COMPARISON, languageStringOrKey("COMPARISON") + " A/B"));
    m_selector = new ViewTabSelector(m_upperPanel, wxID_ANY, wxDefaultPosition);
    m_selector->SetBackgroundColour(EDITOR_BG_CLR);
    SelectorData<SelectorElement> elements;
    for (const auto& element : m_elements) {
        elements.elements.push_back(element.get());
    }
    m_selector->setData(elements);
    for (Q7GroupedButton* button : m_selector->getButtons()) {
        button->applyTheme(THEME_AREA_SELECTOR);
        // The theme's font and paddings make another size: the buttons measure again.
        button->updatePPI();
    }
    // wxWidgets caches a window's best size. The buttons have just been measured again, so the old
    // value is dropped before the layout asks for it.
    m_selector->InvalidateBestSize();
    m_selector->Layout();
    // The two books also create m_filterPanel and m_editorPanel, which the rows and splitters
    // below use.
    createFilterBook();
    createEditorBook();

    // From top to bottom: the tab selector, the filter row and the editors. Only the editors have
    // a proportion, so they take the spare height while the filter row keeps the height that its
    // splitter gives it.
    m_upperSizer = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(m_upperSizer, VIEW_AREA_PADDING_TOP_BASE);
    auto* selectorRow = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(selectorRow, VIEW_AREA_PADDING_LEFT_BASE);
    selectorRow->Add(m_selector, 0, wxEXPAND);
    addScalableSpacer(selectorRow, VIEW_AREA_PADDING_RIGHT_BASE);
    m_upperSizer->Add(selectorRow, 0, wxEXPAND);
    m_upperSizer->AddSpacer(16);
    auto* filterRow = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(filterRow, VIEW_AREA_PADDING_LEFT_BASE);
    filterRow->Add(m_filterPanel, 1, wxEXPAND);
    addScalableSpacer(filterRow, VIEW_AREA_PADDING_RIGHT_BASE);
    m_upperSizer->Add(filterRow, 0, wxEXPAND);
    addScalableSpacer(m_upperSizer, FILTER_MARGIN_BOTTOM_BASE);
    m_upperSizer->Add(m_editorPanel, 1, wxEXPAND);
    m_upperPanel->SetSizer(m_upperSizer);

    createLowerPart();

    // The same pattern one level up: the upper panel takes the spare height, and the lower one
    // keeps its own. The spacer between them is the strip where the splitter is dragged.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_upperPanel, 1, wxEXPAND);
    addScalableSpacer(sizer, VIEW_AREA_SPLITTER_HEIGHT_BASE);
    sizer->Add(m_lowerPanel, 0, wxEXPAND);
    SetSizer(sizer);

    // Moves the border between the upper and lower panel. Both splitters start disabled and are
    // switched on in doSetActive, so a view in the background does not react to the mouse.
    m_splitter = std::make_unique<Q7InvisibleSplitter>(wxHORIZONTAL, true);
    m_splitter->setEnabled(false);
    m_splitter->addTop(m_upperPanel, true);
    m_splitter->addBottom(m_lowerPanel, true);
    m_splitter->addSizer(sizer);
    m_splitter->setTopSensitivity(0);
    m_splitter->setBottomSensitivity(VIEW_AREA_SPLITTER_SENSITIVITY);
    m_splitter->setBottomMinSize(VIEW_AREA_SPLITTER_HEIGHT_BASE, false);
    m_splitter->setContainerId(VIEW_PANEL_AREA_ID);
    // The spacer in the sizer already takes the splitter's height, so it is subtracted here to
    // make both together as high as the comment area's default.
    m_splitter->setBottomDefaultSize(COMMENT_AREA_DEFAULT_HEIGHTBASE -
                                     VIEW_AREA_SPLITTER_HEIGHT_BASE);

    // The second splitter works on the border between filters and editors, inside the upper panel.
    // It uses m_upperSizer, which is why that sizer is kept as a member.
    m_filterEditorSplitter = std::make_unique<Q7InvisibleSplitter>(wxHORIZONTAL, true);
    m_filterEditorSplitter->setEnabled(false);
    m_filterEditorSplitter->addTop(m_filterPanel, true);
    m_filterEditorSplitter->addBottom(m_editorPanel, true);
    m_filterEditorSplitter->addSizer(m_upperSizer);
    m_filterEditorSplitter->setTopSensitivity(VIEW_AREA_SPLITTER_SENSITIVITY);
    m_filterEditorSplitter->setBottomSensitivity(0);
    m_filterEditorSplitter->setContainerId(UPPER_PANEL_ID);
    // The filter row starts at a base height of 288, or 208 in the extra small style;
    // fitFilterHeight can raise it.
    m_filterEditorSplitter->setTopDefaultSize(BaseSize<int>(288).xsmall(208));
}

// Each filter is created once, with the panel as its parent, and is then given a slot on its
// single page and one on the comparison page. The criteria chosen on one tab are therefore the
// same on the other.
void SelectiveViewArea::createFilterBook()
{
    m_filterPanel = new wxPanel(m_upperPanel, wxID_ANY);
    m_filterPanel->SetBackgroundColour(EDITOR_FILTER_BG);
    m_filterBook = new Q7Book<SelectiveViewPages>(m_filterPanel, wxID_ANY);
    m_filterBook->SetBackgroundColour(EDITOR_FILTER_BG);
    const wxString titleA = languageStringOrKey("SELECTION") + " A";
    const wxString titleB = languageStringOrKey("SELECTION") + " B";
    m_filterA =
        SelectiveFilter::create(m_filterPanel, titleA + " ...", DropSourceId(11), DropSourceId(13));
    m_filterB =
        SelectiveFilter::create(m_filterPanel, titleB + " ...", DropSourceId(12), DropSourceId(14));
    // A filter that grows gets its room at once, before anyone aims at its buttons.
    for (SelectiveFilter* filter : {m_filterA, m_filterB}) {
        filter->setOnLaidOut([this] {
            // Off screen the sizes say nothing useful; the idle handler from initComponents checks
            // again once the view is visible.
            if (IsShownOnScreen()) {
                fitFilterHeight();
            }
        });
    }
    // The filter's scroll bar lies within the right padding. Its width is taken off, so that the
    // content ends at the same distance from the edge as on the left.
    const BaseSize<int> rightPad = FILTER_PADDING_LEFT_RIGHT_BASE - FILTER_SCROLLBAR_WIDTH;

    // The page has to be added under its key before a slot is requested for that key. The slot,
    // not the filter, goes into the sizer, because the filter is shared with the comparison page.
    const auto singlePage = [&](SelectiveViewPages key, SelectiveFilter* filter) {
        wxPanel* page = bookPage(m_filterBook, EDITOR_FILTER_BG);
        m_filterBook->addPage(page, key);
        wxPanel* slot = m_filterBook->requestSlot(key, filter);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        addScalableSpacer(row, FILTER_PADDING_LEFT_RIGHT_BASE);
        row->Add(slot, 1, wxEXPAND);
        addScalableSpacer(row, rightPad);
        page->SetSizer(row);
    };
    singlePage(SelectiveViewPages::SELECTION_A, m_filterA);
    singlePage(SelectiveViewPages::SELECTION_B, m_filterB);
    wxPanel* page = bookPage(m_filterBook, EDITOR_FILTER_BG);
    m_filterBook->addPage(page, SelectiveViewPages::COMPARISON_AB);
    // Belongs to the comparison page, so it vanishes with it on the single tabs. Its width is set
    // in updateSizes, since it depends on the scale.
    m_filterSeparator = new wxPanel(page, wxID_ANY);
    m_filterSeparator->SetBackgroundColour(SELECTIVE_VIEW_AREA_FILTER_SPLITTER_CLR);
    wxPanel* slotA = m_filterBook->requestSlot(SelectiveViewPages::COMPARISON_AB, m_filterA);
    wxPanel* slotB = m_filterBook->requestSlot(SelectiveViewPages::COMPARISON_AB, m_filterB);
    // With no minimum width and the same proportion, both slots get equal halves; otherwise the
    // filter with the wider content would push the other aside. The height of -1 stays free.
    slotA->SetMinSize(wxSize(0, -1));
    slotB->SetMinSize(wxSize(0, -1));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(row, FILTER_PADDING_LEFT_RIGHT_BASE);
    row->Add(slotA, 1, wxEXPAND);
    addScalableSpacer(row, rightPad);
    row->Add(m_filterSeparator, 0, wxEXPAND);
    addScalableSpacer(row, FILTER_PADDING_LEFT_RIGHT_BASE);
    row->Add(slotB, 1, wxEXPAND);
    addScalableSpacer(row, rightPad);
    page->SetSizer(row);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(sizer, FILTER_PADDING_TOP_BOTTOM_BASE);
    sizer->Add(m_filterBook, 1, wxEXPAND);
    addScalableSpacer(sizer, FILTER_PADDING_TOP_BOTTOM_BASE);
    m_filterPanel->SetSizer(sizer);
}

// Mirrors createFilterBook for the editors: one page for each side and one for both, sharing the
// same two Editor objects.
void SelectiveViewArea::createEditorBook()
{
    m_editorPanel = new wxPanel(m_upperPanel, wxID_ANY);
    m_editorPanel->SetBackgroundColour(*wxWHITE);
    m_editorBook = new Q7Book<SelectiveViewPages>(m_editorPanel, wxID_ANY);
    m_editorBook->SetBackgroundColour(*wxWHITE);
    m_editorA = new Editor(m_editorPanel, EDITOR_A_ID, THEME_VIEW_EDITOR);
    m_editorB = new Editor(m_editorPanel, EDITOR_B_ID, THEME_VIEW_EDITOR);
    for (Editor* editor : {m_editorA, m_editorB}) {
        editor->getScrollBar()->setVerticalPadding(0);
    }
    // The scroll bar counts as part of the right padding, as with the filters. Both editors use
    // the same theme, so the bar of editor A serves for both.
    const BaseSize<int> rightPad =
        VIEW_AREA_PADDING_RIGHT_BASE - m_editorA->getScrollBar()->getBarWidth();
    // The border is given as 0 and then handed over as a scalable one. The wxRIGHT flag is still
    // needed, because a sizer applies a border only on the sides that are flagged.
    const auto addSlot = [&](wxBoxSizer* row, SelectiveViewPages key, Editor* editor) {
        wxPanel* slot = m_editorBook->requestSlot(key, editor);
        addScalableBorderItem(row->Add(slot, 1, wxEXPAND | wxRIGHT, 0), rightPad);
    };
    for (auto [key, editor] : {std::pair{SelectiveViewPages::SELECTION_A, m_editorA},
                               std::pair{SelectiveViewPages::SELECTION_B, m_editorB}}) {
        wxPanel* page = bookPage(m_editorBook, *wxWHITE);
        m_editorBook->addPage(page, key);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        addSlot(row, key, editor);
        page->SetSizer(row);
    }
    wxPanel* page = bookPage(m_editorBook, *wxWHITE);
    m_editorBook->addPage(page, SelectiveViewPages::COMPARISON_AB);
    m_editorSeparator = new wxPanel(page, wxID_ANY);
    m_editorSeparator->SetBackgroundColour(SELECTIVE_VIEW_AREA_FILTER_SPLITTER_CLR);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    addSlot(row, SelectiveViewPages::COMPARISON_AB, m_editorA);
    row->Add(m_editorSeparator, 0, wxEXPAND);
    addSlot(row, SelectiveViewPages::COMPARISON_AB, m_editorB);
    page->SetSizer(row);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_editorBook, 1, wxEXPAND);
    m_editorPanel->SetSizer(sizer);
}

// Creates the panel with the comment areas above and the search bar below them. The comment book
// has the same three keys as the other two books, as switchPage requires.
void SelectiveViewArea::createLowerPart()
{
    m_lowerPanel = new wxPanel(this, wxID_ANY);
    m_lowerPanel->SetOwnBackgroundColour(WINDOW_BG_CLR);
    // A starting height of 200 in base units: at a scale of 1.5 that is 300 pixels. The outer
    // sizer gives the panel no proportion, so its own size counts there.
    m_lowerPanel->SetSize(
        wxSize(m_lowerPanel->GetSize().GetWidth(), static_cast<int>(200 * determineScale())));
    m_searchBar = new SearchBar(m_lowerPanel);
    m_commentBook = new Q7Book<SelectiveViewPages>(m_lowerPanel, wxID_ANY);
    m_commentAreaA = CommentArea::create(m_lowerPanel, wxID_ANY);
    m_commentAreaB = CommentArea::create(m_lowerPanel, wxID_ANY);
    for (auto [key, area] : {std::pair{SelectiveViewPages::SELECTION_A, m_commentAreaA},
                             std::pair{SelectiveViewPages::SELECTION_B, m_commentAreaB}}) {
        wxPanel* page = bookPage(m_commentBook, wxColour());
        m_commentBook->addPage(page, key);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(m_commentBook->requestSlot(key, area), 1, wxEXPAND);
        page->SetSizer(row);
    }
    wxPanel* page = bookPage(m_commentBook, wxColour());
    m_commentBook->addPage(page, SelectiveViewPages::COMPARISON_AB);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_commentBook->requestSlot(SelectiveViewPages::COMPARISON_AB, m_commentAreaA), 1,
             wxEXPAND);
    // As wide as the separator between the editors above (see updateSizes), so the two comment
    // areas line up with their editors.
    addScalableSpacer(row, FILTER_SPLITTER_WIDTH);
    row->Add(m_commentBook->requestSlot(SelectiveViewPages::COMPARISON_AB, m_commentAreaB), 1,
             wxEXPAND);
    page->SetSizer(row);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_commentBook, 1, wxEXPAND);
    // Without a proportion the bar takes just its own height, and none while it is hidden, because
    // a sizer skips hidden windows.
    sizer->Add(m_searchBar, 0, wxEXPAND);
    m_lowerPanel->SetSizer(sizer);
}

// Joins the controllers with the widgets. Each side has its own filter and comment controller, so
// the A and B objects must not be mixed; the search and the tab selection have one controller for
// both.
void SelectiveViewArea::connectComponents()
{
    m_searchBarController->setSearchBar(m_searchBar);
    // The order of this list is the order of the search: each editor is followed by its comments.
    // Invisible editors are skipped, so on tab A the search goes from editor A to its comments and
    // back, and in the comparison through those of the four that are visible.
    for (Editor* editor : {m_editorA, m_commentAreaA->getCommentEditor(), m_editorB,
                           m_commentAreaB->getCommentEditor()}) {
        m_searchBarController->addEditor(editor);
    }
    m_filterEditorControllerA->setEditor(m_editorA);
    m_filterEditorControllerA->setFilter(m_filterA);
    m_filterEditorControllerA->setMediaPlayer(m_playerA);
    m_filterEditorControllerB->setEditor(m_editorB);
    m_filterEditorControllerB->setFilter(m_filterB);
    m_filterEditorControllerB->setMediaPlayer(m_playerB);
    m_commentSelectorControllerA->setCommentSelector(m_commentAreaA->getCommentSelector());
    m_commentSelectorControllerA->setFilter(m_filterA);
    m_commentSelectorControllerB->setCommentSelector(m_commentAreaB->getCommentSelector());
    m_commentSelectorControllerB->setFilter(m_filterB);
    // Registered are the two main editors; the comment editors are not tied to these display
    // preferences here.
    for (Editor* editor : {m_editorA, m_editorB}) {
        for (const wxString& key :
             {PREFID_TEXT_AS_MONO, PREFID_TEXT_IN_FIXED_WIDTH, PREFID_VISIBLE_CODINGS_IN_EDITOR}) {
            PreferenceEditorController::getInstance().registerFor(editor, key);
        }
    }
    m_selector->connectSelectorAction(SelectorAction::SELECTED,
                                      &SelectiveViewArea::onSelectorChanged, this);
    m_viewSelectorController->setSelector(m_selector);
    m_viewSelectorController->setEditorA(m_editorA);
    m_viewSelectorController->setEditorB(m_editorB);
    m_viewSelectorController->setCommentEditorA(m_commentAreaA->getCommentEditor());
    m_viewSelectorController->setCommentEditorB(m_commentAreaB->getCommentEditor());
    m_viewSelectorController->setFilterA(m_filterA);
    m_viewSelectorController->setFilterB(m_filterB);
    m_viewSelectorController->setMediaPlayerA(m_playerA);
    m_viewSelectorController->setMediaPlayerB(m_playerB);
}

// Sets the starting state: no search bar, the focus in editor A and page A. It needs the finished
// wiring, as the books must already have all their pages.
void SelectiveViewArea::initComponents()
{
    m_searchBar->Hide();
    setFirstToFocus(m_editorA);
    switchPage(SelectiveViewPages::SELECTION_A);
    updatePPI();
    // The labels learn their heights from their widths once laid out, so the height the
    // filters need is known late; it is checked whenever the events are through.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        // Lets the event go on, because wxWidgets and other handlers also do work in idle time.
        event.Skip();
        if (IsShownOnScreen()) {
            fitFilterHeight();
        }
    });
}

// Raises the filter row when a visible filter needs more height than it has; it never lowers it.
// In the comparison both filters are visible, and the larger need counts.
void SelectiveViewArea::fitFilterHeight()
{
    // The filters' hints and lists are not cut: the filter row is at least as high as the
    // shown filters need.
    int needed = 0;
    for (SelectiveFilter* filter : {m_filterA, m_filterB}) {
        if (filter->IsShownOnScreen() && filter->GetSizer() != nullptr) {
            // The filter row's paddings come on top of what the filter needs.
            const int around = m_filterPanel->GetSize().y - filter->GetSize().y;
            // With a panel 260 high and a filter 230 high, the paddings are 30; a filter that
            // needs 300 then asks for 330. Before the first layout the filter can be higher than
            // the panel, and the negative difference counts as 0.
            needed = std::max(needed, filter->GetSizer()->CalcMin().y + std::max(around, 0));
        }
    }
    // The remembered height keeps the idle handler from asking again and again for the same size
    // when the splitter cannot grant it. In the example, 330 is above 260, so the row grows once
    // to that minimum.
    if (needed > 0 && needed != m_fittedFilterHeight && needed > m_filterPanel->GetSize().y) {
        m_fittedFilterHeight = needed;
        m_filterEditorSplitter->setTopMinSize(needed, false);
        m_filterEditorSplitter->updateSizes();
        m_upperPanel->Layout();
    }
}

// The three books must show the same key, or the filter of one side would stand above the editor
// of the other. The layout follows when all have switched, so it runs once.
void SelectiveViewArea::switchPage(SelectiveViewPages page)
{
    m_filterBook->setSelection(page);
    m_editorBook->setSelection(page);
    m_commentBook->setSelection(page);
    Layout();
}

SlotResult SelectiveViewArea::onSelectorChanged(SelectorActionSlotData)
{
    // Without a selection the id is -1, which matches no tab, so the current page stays.
    const SelectorElement* element = m_selector->getSelection();
    const int id = element != nullptr ? element->getId() : -1;
    if (id == TAB_A) {
        switchPage(SelectiveViewPages::SELECTION_A);
    } else if (id == TAB_COMPARISON) {
        switchPage(SelectiveViewPages::COMPARISON_AB);
    } else if (id == TAB_B) {
        switchPage(SelectiveViewPages::SELECTION_B);
    }
    return SlotResult::NEXT_SLOT;
}

// The selector exists only once the content is made, so a deferred view is filled here first. The
// books are not touched; they are switched in onSelectorChanged.
void SelectiveViewArea::setActiveTab(int id)
{
    makeContent();
    m_selector->setSelection(id);
}

// An unfilled view has nothing to clear, and making its content just for that would defeat the
// deferral.
void SelectiveViewArea::reset()
{
    if (!isContentMade()) {
        return;
    }
    m_commentAreaA->clear();
    m_commentAreaB->clear();
    m_editorA->clear();
    m_editorB->clear();
    m_filterA->clear();
    m_filterB->clear();
    m_playerA->clear();
    m_playerB->clear();
}

// The splitters and the selector controller exist only with the content. They are switched
// together, so that a hidden view neither drags borders nor acts on its tabs.
void SelectiveViewArea::doSetActive(bool active)
{
    if (!isContentMade()) {
        return;
    }
    m_splitter->setEnabled(active);
    m_filterEditorSplitter->setEnabled(active);
    m_viewSelectorController->setActive(active);
}

void SelectiveViewArea::updateSizes()
{
    // Sizes can be updated while the content is still missing; without the separators there is
    // nothing to adjust.
    if (m_filterSeparator == nullptr) {
        return;
    }
    // The base width for the current element style is scaled and cut to whole pixels: a base of 5
    // at a scale of 1.5 gives 7.
    const int width =
        static_cast<int>(FILTER_SPLITTER_WIDTH.get(getElementStyle()) * determineScale());
    for (wxWindow* separator :
         {static_cast<wxWindow*>(m_filterSeparator), static_cast<wxWindow*>(m_editorSeparator)}) {
        separator->SetSize(wxSize(width, separator->GetSize().GetHeight()));
        // The separators have no proportion in their rows, so the sizer takes their width from the
        // minimum size; SetSize alone would be lost at the next layout.
        separator->SetMinSize(wxSize(width, -1));
    }
    // The row's minimum returns to the filter's own base size, which drops a height raised for the
    // old scale. Filter A stands for both.
    m_filterEditorSplitter->setTopMinSize(BaseSize<int>(m_filterA->getMinSizeBase()), false);
    // Zero makes fitFilterHeight forget what it granted before, so that it can apply the same
    // number again after this reset.
    m_fittedFilterHeight = 0;
}

// Export.

std::unique_ptr<DocumentExporter> SelectiveViewArea::createDocxExporter()
{
    return std::make_unique<DocxSelectionViewExporter>(getExportData());
}

// Gathers both sides in one record; the fields without a suffix belong to side A. Codes, texts and
// memos stay weak references, so items deleted later do not live on through the record.
std::unique_ptr<RTFExportData> SelectiveViewArea::getRTFExportData()
{
    makeContent();
    auto record = std::make_unique<SelectiveRTFExportData>();
    record->viewId = GetId();
    record->editor = m_editorA;
    const FilterData a = m_filterA->getFilterData();
    record->codes = asWeakVector(a.getCodes(false));
    record->texts = asWeakVector(a.getTexts());
    record->codeOperatorA = a.getCodeOperator();
    // Taken from the comment selector and not from the filter, so the export has the memos that
    // are listed in the comment area.
    record->memos = m_commentAreaA->getCommentSelector()->getData().memos;
    record->editorB = m_editorB;
    const FilterData b = m_filterB->getFilterData();
    record->codesB = asWeakVector(b.getCodes(false));
    record->textsB = asWeakVector(b.getTexts());
    record->codeOperatorB = b.getCodeOperator();
    record->memosB = m_commentAreaB->getCommentSelector()->getData().memos;
    return record;
}

// Collects one side for the document export. In contrast to the RTF record it holds owning
// pointers, so the items stay alive while the data is in use, and items that are already gone are
// left out here.
SelectionViewData SelectiveViewArea::buildSelectionViewData(SelectiveFilter* filter, Editor* editor,
                                                            CommentArea* commentArea)
{
    const FilterData data = filter->getFilterData();
    std::vector<std::shared_ptr<Memo>> memos;
    for (const auto& memo : commentArea->getCommentSelector()->getData().memos) {
        if (auto locked = memo.lock()) {
            memos.push_back(std::move(locked));
        }
    }
    return SelectionViewData(lockAll(data.getCodes(false)), data.getCodeOperator(),
                             lockAll(data.getTexts()), lockAll(data.getGroups()),
                             lockAll(data.getAIDialogs()), editor->getStartBlock(),
                             std::move(memos), data.getWithSubcodes());
}

// A view whose content was deferred is filled first, since the filters, editors and comment areas
// are read directly. Both sides are delivered whatever tab is open.
SelectionViewExportData SelectiveViewArea::getExportData()
{
    makeContent();
    SelectionViewData a = buildSelectionViewData(m_filterA, m_editorA, m_commentAreaA);
    SelectionViewData b = buildSelectionViewData(m_filterB, m_editorB, m_commentAreaB);
    return SelectionViewExportData(std::move(a), std::move(b));
}
