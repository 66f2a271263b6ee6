/*
 * Assembles the summary view from a filter, an editor, a comment area, a search bar and a media
 * player, and ties them together through controllers that the view owns. Construction has two
 * stages: createDeferred gives the bare labelled view, and buildContent later makes the
 * controllers, then the widgets, then connects the two and sets the initial state. Until then the
 * widget pointers are null, so reset, doSetActive and the RTF export first ask isContentMade,
 * while the docx export tests the pointers it needs. Both exports read the filter's data at the
 * moment of the call.
 */
#include "gui/contentviews/SummaryViewArea.h"

#include "data/Code.h"
#include "data/Text.h"
#include "export/views/DocxSummaryViewExporter.h"
#include "gui/contentviews/SummaryFilterEditorController.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/filters/SummaryFilter.h"
#include "gui/player/MediaPlayer.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "gui/views/CommentArea.h"
#include "gui/views/CommentSelector.h"
#include "gui/views/CommentSelectorControllers.h"
#include "gui/views/SearchBar.h"
#include "gui/views/SearchBarEditorController.h"
#include "gui/wiring/EditorActionPauseController.h"
#include "gui/wiring/PlaybackEditorController.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/panel.h>
#include <wx/sizer.h>

SummaryViewArea* SummaryViewArea::create(wxWindow* parent)
{
    SummaryViewArea* view = createDeferred(parent);
    view->makeContent();
    return view;
}

SummaryViewArea* SummaryViewArea::createDeferred(wxWindow* parent)
{
    auto* view = new SummaryViewArea(parent);
    // The label is set before any content exists, so a deferred view can already be named. Without
    // language preferences it is empty.
    view->setLabel(languagePrefs != nullptr ? languagePrefs->GetPref("EDITOR_MODE_LABEL_05")
                                            : wxString());
    view->deferContent();
    return view;
}

void SummaryViewArea::buildContent()
{
    initControllers();
    createComponents();
    connectComponents();
    initComponents();
}

SummaryViewArea::SummaryViewArea(wxWindow* parent)
    : ViewArea(parent, VIEW_ID_SUMMARY), PPISupport(wxWeakRef<wxWindow>(this), new Styles())
{
}

namespace {

// The constructor side and the destructor both loop over this list, so a key added here is
// registered and deregistered together. It holds addresses, so the strings are read only when the
// loops run and not during static initialisation.
const wxString* const EDITOR_PREFERENCES[] = {&PREFID_TEXT_AS_MONO, &PREFID_TEXT_IN_FIXED_WIDTH,
                                              &PREFID_VISIBLE_CODINGS_IN_EDITOR};

}  // namespace

// The members are destroyed after this body but before the base class, so the controllers go while
// the child windows, which wxWidgets deletes in the base destructor, still exist.
SummaryViewArea::~SummaryViewArea()
{
    // The controller keeps plain pointers: the editor leaves it before it is destroyed.
    for (const wxString* key : EDITOR_PREFERENCES) {
        PreferenceEditorController::getInstance().deregisterFor(m_editor, *key);
    }
}

void SummaryViewArea::initControllers()
{
    m_playback = std::make_unique<PlaybackEditorController>();
    m_search = std::make_unique<SearchBarEditorController>();
    m_content = std::make_unique<SummaryFilterEditorController>();
    m_comments = std::make_unique<FilterCommentSelectorController>();
    m_pause = std::make_unique<EditorActionPauseController>();
}

void SummaryViewArea::createComponents()
{
    setLabel(languagePrefs != nullptr ? languagePrefs->GetPref("EDITOR_MODE_LABEL_05")
                                      : wxString());
    // The player is a child of the view itself and enters none of the sizers below, so they do not
    // place or size it.
    m_player = MediaPlayer::create(this, "SummaryViewAreaPlayer");
    m_topPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxBORDER_NONE);
    m_topPanel->SetBackgroundColour(EDITOR_BG_CLR);
    m_bottomPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTAB_TRAVERSAL | wxBORDER_NONE);
    m_bottomPanel->SetBackgroundColour(WINDOW_BG_CLR);
    // Tab order among siblings follows creation order in wxWidgets, so the filter comes before the
    // editor.
    m_filter = SummaryFilter::create(m_topPanel);
    m_editor = new Editor(m_topPanel, EDITOR_ID, THEME_VIEW_EDITOR);
    m_editor->setEditorStyle(EDITOR_STYLE);
    m_commentArea = CommentArea::create(m_bottomPanel, wxID_ANY);
    m_searchBar = new SearchBar(m_bottomPanel);

    const int padding = VIEW_AREA_PADDING_RIGHT_BASE.getStandard();
    auto* top = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(top, VIEW_AREA_PADDING_TOP_BASE);
    top->Add(m_filter, 0, wxEXPAND | wxLEFT | wxRIGHT, padding);
    addScalableSpacer(top, FILTER_MARGIN_BOTTOM_BASE);
    // The editor's text lines up with the filter.
    const int barWidth = m_editor->getScrollBar() != nullptr
                             ? m_editor->getScrollBar()->getBarWidth().getStandard()
                             : 0;
    // The scroll bar's width is taken off the left border: with a padding of 20 and a bar of 8 the
    // border is 12, and bar and border together make 20 again. A bar wider than the padding gives
    // 0 instead of a negative border.
    top->Add(m_editor, 1, wxEXPAND | wxLEFT, std::max(0, padding - barWidth));
    m_topPanel->SetSizer(top);

    auto* bottom = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(bottom, VIEW_AREA_SPLITTER_HEIGHT_BASE);
    bottom->Add(m_commentArea, 1, wxEXPAND);
    bottom->Add(m_searchBar, 0, wxEXPAND);
    m_bottomPanel->SetSizer(bottom);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The top panel takes all spare height; the bottom one, with proportion 0, keeps its own.
    sizer->Add(m_topPanel, 1, wxEXPAND);
    sizer->Add(m_bottomPanel, 0, wxEXPAND);
    SetSizer(sizer);

    m_splitter = std::make_unique<Q7InvisibleSplitter>(wxHORIZONTAL, true);
    // The splitter stays disabled through the whole setup; doSetActive is what enables it.
    m_splitter->setEnabled(false);
    m_splitter->addTop(m_topPanel, true);
    m_splitter->addBottom(m_bottomPanel, true);
    m_splitter->addSizer(sizer);
    m_splitter->setTopSensitivity(0);
    m_splitter->setBottomSensitivity(VIEW_AREA_SPLITTER_SENSITIVITY);
    m_splitter->setBottomMinSize(VIEW_AREA_SPLITTER_HEIGHT_BASE, false);
    m_splitter->setEnabled(false);
    m_splitter->setContainerId(VIEW_PANEL_AREA_ID);
    m_splitter->setBottomDefaultSize(COMMENT_AREA_DEFAULT_HEIGHTBASE);
}

void SummaryViewArea::connectComponents()
{
    // One search bar serves two editors, the summary text and the comment editor.
    m_search->addEditor(m_editor);
    m_search->setSearchBar(m_searchBar);
    m_search->addEditor(m_commentArea->getCommentEditor());
    m_content->setEditor(m_editor);
    m_content->setSummaryFilter(m_filter);
    m_content->setMediaPlayer(m_player);
    m_comments->setCommentSelector(m_commentArea->getCommentSelector());
    m_comments->setFilter(static_cast<FilterDataInterface*>(m_filter));
    PreferenceEditorController& preferences = PreferenceEditorController::getInstance();
    for (const wxString* key : EDITOR_PREFERENCES) {
        preferences.registerFor(m_editor, *key);
    }
    m_playback->setMediaPlayer(m_player);
    m_playback->setEditor(m_editor);
    m_pause->addEditor(m_editor);
    m_pause->setMediaPlayer(m_player);
}

void SummaryViewArea::initComponents()
{
    m_searchBar->Hide();
    setFirstToFocus(m_editor);
    // Comes last so that the spacers and sizes registered while the components were created are
    // covered.
    updatePPI();
}

void SummaryViewArea::reset()
{
    if (!isContentMade()) {
        return;
    }
    // The filter goes first: should clearing it make the content controller rebuild the editor,
    // the editor's own clear below still removes the result.
    m_filter->clear();
    m_commentArea->clear();
    m_editor->clear();
    m_player->clear();
}

void SummaryViewArea::doSetActive(bool active)
{
    if (!isContentMade()) {
        return;
    }
    m_splitter->setEnabled(active);
    m_filter->setActive(active);
    m_editor->activate(active);
    // Only activation reaches the player; when the view is deactivated the player's state is left
    // as it is.
    if (active) {
        m_player->setActive(true);
    }
}

std::unique_ptr<DocumentExporter> SummaryViewArea::createDocxExporter()
{
    // A caller has to expect null from a view whose content was never built.
    if (m_filter == nullptr || m_editor == nullptr) {
        return nullptr;
    }
    return std::make_unique<DocxSummaryViewExporter>(m_filter->getData(),
                                                     m_editor->getStartBlock());
}

std::unique_ptr<RTFExportData> SummaryViewArea::getRTFExportData()
{
    if (!isContentMade()) {
        return nullptr;
    }
    auto record = std::make_unique<SummaryRTFExportData>();
    record->viewId = GetId();
    // The record holds a plain pointer to the editor, so it must be used while this view exists.
    record->editor = m_editor;
    if (CommentSelector* selector = m_commentArea->getCommentSelector()) {
        record->memos = selector->getData().memos;
    }
    // Read once into a local, so that codes, texts and the three toggles come from the same state
    // of the filter.
    const SummaryFilterData data = m_filter->getData();
    for (const auto& code : data.filterData.getCodes(false)) {
        record->codes.push_back(code);
    }
    for (const auto& text : data.filterData.getTexts()) {
        record->texts.push_back(text);
    }
    record->showCodings = data.showCodings;
    record->showComments = data.showComments;
    record->showMemos = data.showMemos;
    return record;
}
