/*
 * Builds and runs the text view: a book of pages for transcription and analysis, a comment area
 * with a search bar below it, and a media player. The filter is the shared state. showText writes
 * the text into it, the controllers tie it to editor, player, media bar and comment selector, and
 * updateBookPage derives the visible page from it, the global mode and the preview flag. Views
 * come from create, which runs the set-up steps in the one order they allow. The export methods
 * read what the filter, the editor and the comment selector hold at the time of the call.
 */
#include "gui/textview/TextViewArea.h"

#include "data/Text.h"
#include "export/views/DocxTextViewExporter.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/filters/SingleFilter.h"
#include "gui/frame/Q7Book.h"
#include "gui/pgf/preview/PGFEditorPreviewPanel.h"
#include "gui/player/MediaBar.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "gui/views/CommentArea.h"
#include "gui/views/CommentSelector.h"
#include "gui/views/CommentSelectorControllers.h"
#include "gui/views/SearchBar.h"
#include "gui/views/SearchBarEditorController.h"
#include "gui/views/SingleFilterEditorController.h"
#include "gui/wiring/AutoPlayPauseController.h"
#include "gui/wiring/EditorActionPauseController.h"
#include "gui/wiring/MediaBarControllers.h"
#include "gui/wiring/PlaybackEditorController.h"
#include "services/transcription/Q7XClient.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>

namespace {

/// The text view's editor look.
constexpr Theme TEXT_VIEW_EDITOR_LOOK = THEME_VIEW_EDITOR;
// connectComponents registers the editor for these keys and the destructor deregisters it through
// the same array, so a key added here is covered on both sides.
const wxString PREVIEW_KEYS[] = {PREFID_TEXT_AS_MONO, PREFID_VISIBLE_CODINGS_IN_EDITOR,
                                 PREFID_TEXT_IN_FIXED_WIDTH};

MediaPlayer::PlayerFactory& playerFactory()
{
    // One factory for the whole process, returned by reference so that setPlayerFactory can swap
    // it in place.
    static MediaPlayer::PlayerFactory factory;
    return factory;
}

wxPanel* plainPanel(wxWindow* parent, const wxColour& background)
{
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxBORDER_NONE);
    panel->SetBackgroundColour(background);
    return panel;
}

}  // namespace

// The steps depend on each other: connectComponents dereferences both the controllers from
// initControllers and the widgets from createComponents, and initComponents works on the finished
// widgets. The constructor alone leaves a view without book, editor or filter.
TextViewArea* TextViewArea::create(wxWindow* parent)
{
    auto* view = new TextViewArea(parent);
    view->initControllers();
    view->createComponents();
    view->connectComponents();
    view->initComponents();
    return view;
}

// Returns the factory that was set before, so a caller can put it back later. createComponents
// reads the factory once per view, so a swap affects views created afterwards and leaves the
// players of existing ones alone.
MediaPlayer::PlayerFactory TextViewArea::setPlayerFactory(MediaPlayer::PlayerFactory factory)
{
    std::swap(playerFactory(), factory);
    return factory;
}

TextViewArea::TextViewArea(wxWindow* parent)
    : ViewArea(parent, VIEW_ID), PPISupport(this, new Styles())
{
    SetBackgroundColour(WINDOW_BG_CLR);
}

// Undoes what connectComponents registered at objects that are not part of this view: the client,
// the global switch and the preference controller. Without this they would keep a handler or an
// editor that no longer exists. The editor can still be used here, because wxWidgets destroys
// child windows in the base class destructor, which runs later.
TextViewArea::~TextViewArea()
{
    Q7XClient::getInstance()->disconnectQ7XEvent(Q7XEvent::LOGGED_IN, &TextViewArea::onQ7XLoggedIn,
                                                 this);
    GlobalSwitch::getInstance()->disconnectGlobalSwitchAction(
        GlobalSwitchAction::MODE_SWITCHED, &TextViewArea::onGlobalModeSwitched, this);
    for (const wxString& key : PREVIEW_KEYS) {
        PreferenceEditorController::getInstance().deregisterFor(m_editor, key);
    }
    m_autoPlayPause.reset();
    if (m_splitter != nullptr) {
        m_splitter->setEnabled(false);
    }
}

// The controllers start unconnected; connectComponents hands each one its partners.
void TextViewArea::initControllers()
{
    m_mediaBarPlayer = std::make_unique<MediaBarPlayerController>();
    m_searchBarEditor = std::make_unique<SearchBarEditorController>();
    m_filterCommentSelector = std::make_unique<FilterCommentSelectorController>();
    m_playbackEditor = std::make_unique<PlaybackEditorController>();
    m_editorController = std::make_unique<SingleFilterEditorController>();
    m_filterPlayer = std::make_unique<SingleFilterPlayerController>();
    m_autoPlayPause = std::make_unique<AutoPlayPauseController>();
    m_mediaBarFilter = std::make_unique<MediaBarSingleFilterController>();
    m_editorActionPause = std::make_unique<EditorActionPauseController>();
}

void TextViewArea::createComponents()
{
    setLabel(languageStringOrKey("EDITOR_MODE_LABEL_01"));
    m_player = MediaPlayer::create(this, "TextViewAreaPlayer", playerFactory());
    m_book = new Q7Book<TextViewAreaPages>(this, wxID_ANY);
    // Relies on the enumerators running from 0 without gaps and on PGF_TEXT being the last. The
    // page for value i lands at m_pages[i], which is how getPage finds it. An enumerator added
    // after PGF_TEXT would get no page unless this bound moves too.
    for (int i = 0; i <= static_cast<int>(TextViewAreaPages::PGF_TEXT); ++i) {
        wxPanel* page = plainPanel(m_book, EDITOR_BG_CLR);
        m_pages.push_back(page);
        m_book->addPage(page, static_cast<TextViewAreaPages>(i));
    }
    m_bottomPanel = plainPanel(this, WINDOW_BG_CLR);
    m_filter = std::make_unique<SingleFilter>();
    wxPanel* transcriptionPage = getPage(TextViewAreaPages::TRANSCRIPTION_TEXT);
    // There is one editor for both text pages. It is created on the transcription page, and the
    // loop below asks the book for a slot for it on each of the two pages, so text, position and
    // controllers need no second copy.
    m_editor = new Editor(transcriptionPage, EDITOR_ID, TEXT_VIEW_EDITOR_LOOK);
    m_editor->setQuotePolicy(Editor::createTextViewQuotePolicy(true));
    m_commentArea = CommentArea::create(m_bottomPanel, wxID_ANY);
    m_commentArea->getCommentSelector()->setShowImpulse(true);
    m_commentArea->getCommentSelector()->setMode(CommentSelector::Mode::SINGLE_OWNER);
    m_searchBar = new SearchBar(m_bottomPanel);

    m_editor->getScrollBar()->setVerticalPaddingTop(BaseSize<int>(11).xsmall(6));
    // The editor's own scroll bar stands in the right padding.
    const BaseSize<int> rightBorder = BaseSize<int>(14).xsmall(12);
    for (const TextViewAreaPages key :
         {TextViewAreaPages::TRANSCRIPTION_TEXT, TextViewAreaPages::ANALYSIS_TEXT}) {
        wxPanel* page = getPage(key);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        addScalableSpacer(sizer, BaseSize<int>(23).xsmall(10));
        wxPanel* slot = m_book->requestSlot(key, m_editor);
        addScalableBorderItem(sizer->Add(slot, 1, wxEXPAND | wxRIGHT, 5), rightBorder);
        // The media bar exists once and belongs to the transcription page; the analysis page
        // consists of the spacer and the editor slot.
        if (key == TextViewAreaPages::TRANSCRIPTION_TEXT) {
            m_mediaBarPanel = plainPanel(page, MEDIABAR_BG_CLR);
            m_mediaBar = MediaBar::create(m_mediaBarPanel);
            auto* barSizer = new wxBoxSizer(wxVERTICAL);
            // A hidden media bar keeps its space, so the editor above it does not change height
            // when the bar is shown or hidden.
            barSizer->Add(m_mediaBar, 0, wxEXPAND | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
            m_mediaBarPanel->SetSizer(barSizer);
            sizer->Add(m_mediaBarPanel, 0, wxEXPAND);
        }
        page->SetSizer(sizer);
    }
    createInfoPage(getPage(TextViewAreaPages::TRANSCRIPTION_INFO),
                   "TEXT_VIEW_TRANSCRIPTION_INFO_INTRO");
    createInfoPage(getPage(TextViewAreaPages::ANALYSIS_INFO), "TEXT_VIEW_ANALYSIS_INFO_INTRO");
    for (const TextViewAreaPages key :
         {TextViewAreaPages::TRANSCRIPTION_INFO, TextViewAreaPages::ANALYSIS_INFO}) {
        wxPanel* page = getPage(key);
        page->Bind(wxEVT_SIZE, [this, page](wxSizeEvent& event) {
            // Skipping the event lets the default size handling of wxWidgets run as well.
            event.Skip();
            relayoutInfoPage(page);
        });
    }

    auto* bottomSizer = new wxBoxSizer(wxVERTICAL);
    // The strip left free above the comment area has the height that is also the splitter's
    // minimum for the bottom panel, so the panel can be dragged down to this strip.
    addScalableSpacer(bottomSizer, VIEW_AREA_SPLITTER_HEIGHT_BASE);
    bottomSizer->Add(m_commentArea, 1, wxEXPAND);
    bottomSizer->Add(m_searchBar, 0, wxEXPAND);
    m_bottomPanel->SetSizer(bottomSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_book, 1, wxEXPAND);
    sizer->Add(m_bottomPanel, 0, wxEXPAND);
    SetSizer(sizer);

    m_splitter = std::make_unique<Q7InvisibleSplitter>(wxHORIZONTAL, true);
    m_splitter->addTop(m_book, true);
    m_splitter->addBottom(m_bottomPanel, true);
    m_splitter->addSizer(sizer);
    m_splitter->setTopSensitivity(0);
    m_splitter->setBottomSensitivity(VIEW_AREA_SPLITTER_SENSITIVITY);
    m_splitter->setBottomMinSize(VIEW_AREA_SPLITTER_HEIGHT_BASE, false);
    m_splitter->setContainerId(VIEW_PANEL_AREA_ID);
    m_splitter->setBottomDefaultSize(COMMENT_AREA_DEFAULT_HEIGHTBASE);
    // Needs the book, its pages and the filter, hence the place at the end. The filter has no text
    // yet, so an info page is chosen.
    updateBookPage();
}

void TextViewArea::connectComponents()
{
    // Button events travel up the window hierarchy, so one binding per id on the view catches the
    // buttons inside the book's pages.
    for (const int id :
         {IMPORT_TEXTS_ID, NEW_MEDIA_TEXT_ID, AUTO_TRANSCRIPTION_ID, SWITCH_TRANSCRIPTION_ID}) {
        Bind(wxEVT_BUTTON, &TextViewArea::onInfoPanelClicked, this, id);
    }
    m_searchBarEditor->addEditor(m_editor);
    m_searchBarEditor->setSearchBar(m_searchBar);
    m_searchBarEditor->addEditor(m_commentArea->getCommentEditor());
    for (const wxString& key : PREVIEW_KEYS) {
        PreferenceEditorController::getInstance().registerFor(m_editor, key);
    }
    // The controllers receive plain pointers: the filter stays owned by this view and the widgets
    // by their parent windows.
    m_filterCommentSelector->setCommentSelector(m_commentArea->getCommentSelector());
    m_filterCommentSelector->setFilter(m_filter.get());
    m_editorController->setEditor(m_editor);
    m_editorController->setFilter(m_filter.get());
    m_filter->connectFilterAction(FilterAction::FILTER_CHANGED, &TextViewArea::onFilterChanged,
                                  this);
    m_mediaBarFilter->setFilter(m_filter.get());
    m_mediaBarFilter->setMediaBar(m_mediaBar);
    m_filterPlayer->setFilter(m_filter.get());
    m_filterPlayer->setPlayer(m_player);
    m_mediaBarPlayer->setPlayer(m_player);
    m_mediaBarPlayer->setMediaBar(m_mediaBar);
    m_playbackEditor->setMediaPlayer(m_player);
    m_playbackEditor->setEditor(m_editor);
    m_autoPlayPause->setEditor(m_editor);
    m_autoPlayPause->setMediaPlayer(m_player);
    m_autoPlayPause->setFilter(m_filter.get());
    m_editorActionPause->addEditor(m_editor);
    m_editorActionPause->setMediaPlayer(m_player);
    GlobalSwitch::getInstance()->connectGlobalSwitchAction(
        GlobalSwitchAction::MODE_SWITCHED, &TextViewArea::onGlobalModeSwitched, this);
    Q7XClient::getInstance()->connectQ7XEvent(Q7XEvent::LOGGED_IN, &TextViewArea::onQ7XLoggedIn,
                                              this);
}

void TextViewArea::initComponents()
{
    // The search bar takes no space in the bottom sizer while hidden. The PPI update comes last,
    // when all scalable spacers and borders have been added.
    m_searchBar->Hide();
    setFirstToFocus(m_editor);
    updatePPI();
}

// Gives null for a value beyond the pages made so far, which includes any call before
// createComponents has filled the list.
wxPanel* TextViewArea::getPage(TextViewAreaPages page) const
{
    const auto index = static_cast<std::size_t>(page);
    return index < m_pages.size() ? m_pages[index] : nullptr;
}

TextViewAreaPages TextViewArea::getCurrentPage() const
{
    return m_book->getCurrentPage();
}

// Every page other than TRANSCRIPTION_INFO yields the analysis cards, the text pages included.
const std::vector<TextViewInfoPanel*>& TextViewArea::getInfoCards(TextViewAreaPages page) const
{
    return page == TextViewAreaPages::TRANSCRIPTION_INFO ? m_transcriptionCards : m_analysisCards;
}

// The checks are ordered by precedence: a filter without texts wins over the preview, and the
// preview wins over the mode. With the preview on, analysis mode and no text, ANALYSIS_INFO is
// shown; once the filter has a text, the same state gives PGF_TEXT; with the preview off it gives
// ANALYSIS_TEXT. Whoever changes one of these three inputs has to call this again.
void TextViewArea::updateBookPage()
{
    if (m_book == nullptr || m_filter == nullptr) {
        return;
    }
    const bool transcription = GlobalSwitch::getInstance()->getMode() == GlobalMode::TRANSCRIPTION;
    TextViewAreaPages page;
    if (m_filter->getData().textsEmpty()) {
        page = transcription ? TextViewAreaPages::TRANSCRIPTION_INFO
                             : TextViewAreaPages::ANALYSIS_INFO;
    } else if (m_pgfPreviewEnabled) {
        page = TextViewAreaPages::PGF_TEXT;
    } else {
        page = transcription ? TextViewAreaPages::TRANSCRIPTION_TEXT
                             : TextViewAreaPages::ANALYSIS_TEXT;
    }
    m_book->setSelection(page);
    if (page == TextViewAreaPages::TRANSCRIPTION_INFO || page == TextViewAreaPages::ANALYSIS_INFO) {
        relayoutInfoPage(getPage(page));
    }
}

void TextViewArea::relayoutInfoPage(wxPanel* page)
{
    // The multi-line labels learn their height from their width in one layout and the row of
    // cards its rows in the next; a page laid out while hidden gets no size event when shown.
    const auto layout = [page] {
        page->Layout();
        // The scrolled content of the page: its labels and cards.
        for (wxWindow* child : page->GetChildren()) {
            child->Layout();
        }
    };
    layout();
    // The second pass runs from the event loop, after the sizes of the first have been applied. It
    // gets its own copy of the lambda, and wxWidgets drops pending calls of a destroyed window, so
    // the captured page is still there when it runs.
    page->CallAfter(layout);
}

SlotResult TextViewArea::onFilterChanged(FilterActionSlotData)
{
    // The preview is filled from the filter only while it is switched on; showPGFEditorPreview
    // fills it anew, so changes made in the meantime are not lost.
    if (m_pgfPreviewEnabled) {
        rebuildPGFEditorPreview();
    }
    updateBookPage();
    return SlotResult::NEXT_SLOT;
}

SlotResult TextViewArea::onGlobalModeSwitched(GlobalSwitchActionSlotData)
{
    updateBookPage();
    Layout();
    return SlotResult::NEXT_SLOT;
}

void TextViewArea::doSetActive(bool active)
{
    m_splitter->setEnabled(active);
    m_mediaBar->setActive(active);
    m_filter->setActive(active);
    m_editor->activate(active);
    // Only activation reaches the player and moves the focus; this method makes no call to the
    // player when the view becomes inactive.
    if (active) {
        m_player->setActive(true);
        m_editor->SetFocus();
    }
}

// Empties the filter before the page is chosen, so the view ends on the info page of the current
// mode. The preview flag is not touched: if it was on, the next text opens in the preview again.
void TextViewArea::reset()
{
    m_filter->clear();
    m_commentArea->clear();
    m_editor->clear();
    m_editorController->reset();
    m_player->clear();
    updateBookPage();
}

std::wstring TextViewArea::getExportName() const
{
    const std::shared_ptr<Text> text = getShownText();
    return text ? text->getName() : std::wstring();
}

// Returns null when no text is shown, so callers must check the result. The exporter also receives
// the editor's start block.
std::unique_ptr<DocumentExporter> TextViewArea::createDocxExporter()
{
    const std::shared_ptr<Text> text = getShownText();
    if (!text || m_editor == nullptr) {
        return nullptr;
    }
    return std::make_unique<DocxTextViewExporter>(text, m_editor->getStartBlock());
}

// Unlike the DOCX exporter this never returns null: with an empty filter the lists are simply
// empty. Codes and texts come from the filter, memos from the comment selector, and the editor is
// passed as a plain pointer, so the data must not outlive this view.
std::unique_ptr<RTFExportData> TextViewArea::getRTFExportData()
{
    auto data = std::make_unique<RTFExportData>();
    data->viewId = VIEW_ID;
    data->editor = m_editor;
    const FilterData filterData = m_filter->getData();
    for (const auto& code : filterData.getCodes(false)) {
        data->codes.push_back(code);
    }
    for (const auto& text : filterData.getTexts()) {
        data->texts.push_back(text);
    }
    for (const auto& memo : m_commentArea->getCommentSelector()->getData().memos) {
        data->memos.push_back(memo);
    }
    return data;
}

// Changes the filter and leaves the editor alone; a null text empties the filter.
void TextViewArea::showText(const std::shared_ptr<Text>& text)
{
    if (text == nullptr) {
        m_filter->clear();
        return;
    }
    m_filter->setTextFilterData(TextFilterData{{text}});
}

std::shared_ptr<Text> TextViewArea::getShownText() const
{
    return m_filter->getText();
}

// ---- Preview editor ----

void TextViewArea::ensurePGFEditorPreview()
{
    // Makes the panel at first use and at most once. A second run would put another panel on the
    // page and replace its sizer.
    if (m_previewPanel != nullptr) {
        return;
    }
    wxPanel* page = getPage(TextViewAreaPages::PGF_TEXT);
    m_previewPanel = new PGFEditorPreviewPanel(page, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_previewPanel, 1, wxEXPAND);
    page->SetSizer(sizer);
}

void TextViewArea::rebuildPGFEditorPreview()
{
    const FilterData filterData = m_filter->getData();
    if (!filterData.textsEmpty()) {
        ensurePGFEditorPreview();
        m_previewPanel->populateFromFilter(filterData);
    } else if (m_previewPanel != nullptr) {
        m_previewPanel->clearPreview();
    }
}

void TextViewArea::showPGFEditorPreview()
{
    m_pgfPreviewEnabled = true;
    m_editorController->setEnabled(false);
    ensurePGFEditorPreview();
    updateBookPage();
    Layout();
    getPage(TextViewAreaPages::PGF_TEXT)->Layout();
    rebuildPGFEditorPreview();
}

void TextViewArea::hidePGFEditorPreview()
{
    m_pgfPreviewEnabled = false;
    if (m_previewPanel != nullptr) {
        m_previewPanel->clearPreview();
    }
    m_editorController->setEnabled(true);
    m_editorController->refreshEditorFromFilter();
    updateBookPage();
    Layout();
}

void TextViewArea::togglePGFEditorPreview()
{
    if (m_pgfPreviewEnabled) {
        hidePGFEditorPreview();
    } else {
        showPGFEditorPreview();
    }
}
