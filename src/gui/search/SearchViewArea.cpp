/*
 * Lays out the search view, with the filter above the result editor, and joins both to a media
 * player through controllers. The filter supplies the criteria, the editor controller fills the
 * editor with the results, and the exports read both back. The content can be made at once or
 * later, so the methods that may be called earlier check for it first. The filter's least height
 * is set from base sizes and corrected on idle events, once the real font sizes are known.
 */
#include "gui/search/SearchViewArea.h"

#include "data/Code.h"
#include "data/Text.h"
#include "export/views/DocxSearchViewExporter.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/player/MediaPlayer.h"
#include "gui/search/SearchFilter.h"
#include "gui/search/SearchFilterEditorController.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "gui/wiring/EditorActionPauseController.h"
#include "gui/wiring/PlaybackEditorController.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>

SearchViewArea* SearchViewArea::create(wxWindow* parent)
{
    SearchViewArea* view = createDeferred(parent);
    view->makeContent();
    return view;
}

// Sets only what is needed before the content exists, the background and the label; create goes on
// to make the content at once.
SearchViewArea* SearchViewArea::createDeferred(wxWindow* parent)
{
    auto* view = new SearchViewArea(parent);
    view->SetBackgroundColour(EDITOR_BG_CLR);
    view->setLabel(languageStringOrKey("EDITOR_MODE_LABEL_03"));
    view->deferContent();
    return view;
}

// The order is fixed: connectComponents dereferences the controllers and windows made by the two
// steps before it, and initComponents needs the finished filter.
void SearchViewArea::buildContent()
{
    initControllers();
    createComponents();
    connectComponents();
    initComponents();
}

SearchViewArea::SearchViewArea(wxWindow* parent)
    : ViewArea(parent, VIEW_ID), PPISupport(this, new Styles())
{
}

// Defined here, where the full types of the controllers and the splitter held by smart pointers
// are included, as their deletion requires.
SearchViewArea::~SearchViewArea() = default;

void SearchViewArea::initControllers()
{
    m_playbackController = std::make_unique<PlaybackEditorController>();
    m_editorController = std::make_unique<SearchFilterEditorController>();
    m_pauseController = std::make_unique<EditorActionPauseController>();
}

void SearchViewArea::createComponents()
{
    SetBackgroundColour(EDITOR_BG_CLR);
    setLabel(languageStringOrKey("EDITOR_MODE_LABEL_03"));
    m_player = MediaPlayer::create(this, "SearchViewAreaPlayer");
    // The view is the parent of the filter and the editor, and wxWidgets deletes child windows
    // with their parent, so plain pointers are enough.
    m_filter = new SearchFilter(this);
    m_editor = new Editor(this, EDITOR_ID, THEME_VIEW_EDITOR);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddSpacer(VIEW_AREA_PADDING_TOP_BASE.getStandard());
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(VIEW_AREA_PADDING_LEFT_BASE.getStandard());
    row->Add(m_filter, 1, wxEXPAND);
    row->AddSpacer(VIEW_AREA_PADDING_RIGHT_BASE.getStandard());
    sizer->Add(row, 0, wxEXPAND);
    sizer->AddSpacer(FILTER_MARGIN_BOTTOM_BASE.getStandard());
    // The scroll bar takes up part of the right padding, so the border shrinks by its width: a
    // padding of 20 with a bar of 12 leaves 8. With a padding of 10 the difference would be
    // negative and becomes 0.
    const int scrollBarWidth =
        m_editor->getScrollBar() != nullptr ? m_editor->getScrollBar()->GetSize().x : 0;
    sizer->Add(m_editor, 1, wxEXPAND | wxFIXED_MINSIZE | wxRIGHT,
               std::max(VIEW_AREA_PADDING_RIGHT_BASE.getStandard() - scrollBarWidth, 0));
    SetSizer(sizer);

    m_splitter = std::make_unique<Q7InvisibleSplitter>(wxHORIZONTAL, true);
    // Stays off until doSetActive switches it on with the view.
    m_splitter->setEnabled(false);
    m_splitter->addTop(m_filter, true);
    m_splitter->addBottom(m_editor, true);
    m_splitter->setTopSensitivity(8);
    m_splitter->setBottomSensitivity(0);
    m_splitter->addSizer(sizer);
    m_splitter->setContainerId(VIEW_PANEL_AREA_ID);
    // The default height has room for four button heights with three spaces between them, plus the
    // label margin, paddings and area spaces.
    m_splitter->setTopDefaultSize(FILTER_PADDING_TOP_BOTTOM_BASE + FILTER_PADDING_TOP_BOTTOM_BASE +
                                  FILTER_AREA_SPACE_BASE + FILTER_AREA_SPACE_BASE +
                                  FILTER_LABEL_MARGIN_BOTTOM_BASE + BUTTON_SPACE_BASE +
                                  BUTTON_SPACE_BASE + BUTTON_SPACE_BASE + BUTTON_HEIGHT_BASE +
                                  BUTTON_HEIGHT_BASE + BUTTON_HEIGHT_BASE + BUTTON_HEIGHT_BASE);
}

void SearchViewArea::connectComponents()
{
    PreferenceEditorController& preferences = PreferenceEditorController::getInstance();
    for (const wxString& key :
         {PREFID_TEXT_AS_MONO, PREFID_TEXT_IN_FIXED_WIDTH, PREFID_VISIBLE_CODINGS_IN_EDITOR}) {
        preferences.registerFor(m_editor, key);
    }
    m_editorController->setSearchFilter(m_filter);
    m_editorController->setEditor(m_editor);
    m_playbackController->setMediaPlayer(m_player);
    m_playbackController->setEditor(m_editor);
    m_pauseController->addEditor(m_editor);
    m_pauseController->setMediaPlayer(m_player);
}

void SearchViewArea::initComponents()
{
    setForcedFocus(m_filter->getInputCtrl());
    updatePPI();
    // The labels measure their fonts only once they are painted, so the height the filter
    // needs is known late; it is checked whenever the events are through. Not during a search:
    // a run lets the events through hundreds of times and changes none of the filter's fonts.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        // Skipping the event lets other idle handlers run as well.
        event.Skip();
        if (IsShownOnScreen() && !m_filter->isSearching()) {
            fitFilterHeight();
        }
    });
    // The program sends idle events only to the windows that ask for them.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
}

void SearchViewArea::updateSizes()
{
    // Can be called while the content is still missing, when there is neither a filter nor a
    // splitter to adjust.
    if (m_filter == nullptr || !m_splitter) {
        return;
    }
    m_splitter->setTopMinSize(m_filter->getMinSizeBase(), false);
    // The line above replaced any fitted height with the base one, so the memory of it is cleared;
    // otherwise fitFilterHeight would take the same height as already applied and leave the filter
    // too low.
    m_fittedFilterHeight = 0;
}

void SearchViewArea::fitFilterHeight()
{
    // Where the fonts make the rows taller than their base sizes, the least height is what the
    // filter's controls need rather than the term row alone: otherwise its lower controls would
    // be clipped and could not be clicked.
    m_filter->updateSizes();
    // wxWidgets caches best sizes, so without this CalcMin could go on using the values from
    // before the fonts were measured.
    for (wxWindow* panel : m_filter->GetChildren()) {
        panel->InvalidateBestSize();
    }
    const int needed = m_filter->GetSizer()->CalcMin().y;
    // With a base of 200 and a need of 230, the first idle event applies 230 and the next finds it
    // already fitted, so the layout is not repeated on every event. A need of 200 or less changes
    // nothing.
    if (needed > m_filter->getMinSizeBase().getStandard() && needed != m_fittedFilterHeight) {
        m_fittedFilterHeight = needed;
        m_splitter->setTopMinSize(needed, false);
        m_splitter->updateSizes();
        Layout();
    }
}

void SearchViewArea::doSetActive(bool active)
{
    if (!isContentMade()) {
        return;
    }
    m_filter->setActive(active);
    m_editor->activate(active);
    m_splitter->setEnabled(active);
    // The player is told only about activation; deactivating the view is not passed on to it here.
    if (active) {
        m_player->setActive(true);
    }
}

void SearchViewArea::reset()
{
    if (!isContentMade()) {
        return;
    }
    m_editor->clear();
    m_filter->clear();
}

std::unique_ptr<DocumentExporter> SearchViewArea::createDocxExporter()
{
    // Callers must expect null as long as the content has not been made.
    if (m_filter == nullptr || m_editor == nullptr) {
        return nullptr;
    }
    return std::make_unique<DocxSearchViewExporter>(m_filter->getData(), m_editor->getStartBlock());
}

std::unique_ptr<RTFExportData> SearchViewArea::getRTFExportData()
{
    if (!isContentMade()) {
        return nullptr;
    }
    auto exportData = std::make_unique<RTFExportData>();
    exportData->viewId = VIEW_ID;
    exportData->editor = m_editor;
    // The local copy outlives both loops, so codes and texts come from the same state of the
    // filter.
    const SearchFilterData record = m_filter->getData();
    for (const auto& code : record.scope.getCodes(false)) {
        exportData->codes.push_back(code);
    }
    for (const auto& text : record.scope.getTexts()) {
        exportData->texts.push_back(text);
    }
    exportData->title = m_filter->getSearchTerm();
    return exportData;
}
