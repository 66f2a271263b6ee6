/*
 * Builds and runs the AI dialog view: a book of four pages (dialog with prompt, read-only dialog,
 * info, info with login request) above a comment area and a search bar. The content can be made
 * later than the window, in the fixed order controllers, widgets, connections, first state. The
 * shown dialog comes from m_filter. Events from the client, the account, the features, the service
 * status, the server configuration and the prompt editor lead to update methods, which ask for the
 * current state again and derive pages, buttons, status line and focus targets from it. sendPrompt
 * hands the text to AIDialogClient, whose events then switch between Send and Cancel.
 */
#include "gui/contentviews/AIDialogViewArea.h"

#include "commands/CommandBundle.h"
#include "commands/DocumentCommand.h"
#include "data/AIDialog.h"
#include "data/Document.h"
#include "data/DocumentUtils.h"
#include "data/Memo.h"
#include "export/views/DocxAIDialogViewExporter.h"
#include "features/FeatureController.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/contentviews/AIDialogFilterEditorController.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/draw/CursorManager.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/AISelectionActions.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/filters/AIDialogFilter.h"
#include "gui/frame/Q7Book.h"
#include "gui/player/MediaPlayer.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "gui/utils/GuiUtils.h"
#include "gui/utils/QuietFocus.h"
#include "gui/views/CommentArea.h"
#include "gui/views/CommentSelector.h"
#include "gui/views/CommentSelectorControllers.h"
#include "gui/views/SearchBar.h"
#include "gui/views/SearchBarEditorController.h"
#include "gui/wiring/EditorActionPauseController.h"
#include "gui/wiring/PlaybackEditorController.h"
#include "services/ai/AIDialogClient.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <stdexcept>

namespace {

// Falls back to the key itself, so a label is still recognisable when no preferences exist.
wxString text(const char* key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key);
}

bool featureOn(FeatureId id)
{
    return FeatureController::getInstance()->isFeatureEnabled(id);
}

bool loggedIn()
{
    return Q7XClient::getInstance()->isLoggedIn();
}

wxPanel* whitePanel(wxWindow* parent, const wxColour& colour = *wxWHITE)
{
    auto* panel = new wxPanel(parent, wxID_ANY);
    panel->SetBackgroundColour(colour);
    return panel;
}

void whiteScrollBar(Editor* editor)
{
    if (ScrollBar* bar = editor->getScrollBar()) {
        bar->SetBackgroundColour(*wxWHITE);
    }
}

// Gives 0 for an editor without a scroll bar, so the layout code can subtract the width without a
// check.
int barWidth(Editor* editor)
{
    return editor->getScrollBar() != nullptr ? editor->getScrollBar()->getBarWidth().getStandard()
                                             : 0;
}

}  // namespace

// Makes the window and its content in one go; createDeferred leaves the second half to a later
// makeContent().
AIDialogViewArea* AIDialogViewArea::create(wxWindow* parent)
{
    AIDialogViewArea* view = createDeferred(parent);
    view->makeContent();
    return view;
}

// Only background and label are set here. The filter, the player and the editors come into being
// in buildContent, which is why doSetActive and reset ask isContentMade() before they touch them.
AIDialogViewArea* AIDialogViewArea::createDeferred(wxWindow* parent)
{
    auto* view = new AIDialogViewArea(parent);
    view->SetBackgroundColour(WINDOW_BG_CLR);
    view->setLabel(text("EDITOR_MODE_LABEL_08"));
    view->deferContent();
    return view;
}

// The order is binding: connectComponents hands widgets to controllers, so both must exist, and
// initComponents runs updates that read the widgets, the filter and the content controller.
void AIDialogViewArea::buildContent()
{
    initControllers();
    createComponents();
    connectComponents();
    initComponents();
}

AIDialogViewArea::AIDialogViewArea(wxWindow* parent)
    : ViewArea(parent, VIEW_ID_AI_DIALOG), PPISupport(wxWeakRef<wxWindow>(this), new Styles())
{
}

AIDialogViewArea::~AIDialogViewArea()
{
    // The guard goes first because calls queued with SafeCallAfter address the view through it;
    // none of them should reach a view that is being taken apart.
    m_guard.release();
    // The client, status, configuration, feature and account objects are shared singletons that
    // still hold slots pointing at this view. They have to let go of it before its members are
    // destroyed.
    disconnectComponents();
    // The controller keeps plain pointers: the editor leaves it before it is destroyed.
    for (const wxString& key :
         {PREFID_TEXT_AS_MONO, PREFID_VISIBLE_CODINGS_IN_EDITOR, PREFID_TEXT_IN_FIXED_WIDTH}) {
        PreferenceEditorController::getInstance().deregisterFor(m_chatEditor, key);
    }
}

// The controllers start without widgets; connectComponents supplies them once createComponents has
// run.
void AIDialogViewArea::initControllers()
{
    m_search = std::make_unique<SearchBarEditorController>();
    m_content = std::make_unique<AIDialogFilterEditorController>();
    m_comments = std::make_unique<FilterCommentSelectorController>();
    m_pause = std::make_unique<EditorActionPauseController>();
    m_playback = std::make_unique<PlaybackEditorController>();
}

void AIDialogViewArea::createComponents()
{
    setLabel(text("EDITOR_MODE_LABEL_08"));
    m_filter = std::make_unique<AIDialogFilter>();
    m_viewBook = new Q7Book<AIDialogViewAreaPages>(this, wxID_ANY);
    // Pages must be added in the order of their enum values: getCurrentPage casts the book's
    // selection index straight to AIDialogViewAreaPages, and m_pages is indexed by the same value.
    // A page inserted out of order would make the view take one page for another.
    const AIDialogViewAreaPages order[] = {
        AIDialogViewAreaPages::DIALOG, AIDialogViewAreaPages::DIALOG_RO,
        AIDialogViewAreaPages::INFO, AIDialogViewAreaPages::INFO_LOGIN_REQUIRED};
    for (const AIDialogViewAreaPages page : order) {
        m_pages[static_cast<int>(page)] = whitePanel(m_viewBook, EDITOR_BG_CLR);
        m_viewBook->addPage(m_pages[static_cast<int>(page)], page);
    }
    m_player = MediaPlayer::create(m_pages[0], "AIDialogViewAreaPlayer");

    auto* bottom = whitePanel(this, WINDOW_BG_CLR);
    m_commentArea = CommentArea::create(bottom, wxID_ANY);
    m_searchBar = new SearchBar(bottom);
    for (const AIDialogViewAreaPages page :
         {AIDialogViewAreaPages::INFO, AIDialogViewAreaPages::INFO_LOGIN_REQUIRED}) {
        m_viewBook->registerPageAware(page, m_searchBar, [this](bool current) {
            m_searchBar->setActive(isActive() && isViewEnabled() && current);
        });
    }
    createDialogPages();
    createInfoPage();
    createInfoLoginRequiredPage();

    auto* bottomSizer = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(bottomSizer, VIEW_AREA_SPLITTER_HEIGHT_BASE);
    bottomSizer->Add(m_commentArea, 1, wxEXPAND);
    bottomSizer->Add(m_searchBar, 0, wxEXPAND);
    bottom->SetSizer(bottomSizer);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_viewBook, 1, wxEXPAND);
    sizer->Add(bottom, 0, wxEXPAND);
    SetSizer(sizer);

    auto splitter = std::make_unique<Q7InvisibleSplitter>(wxHORIZONTAL, true);
    splitter->addTop(m_viewBook, true);
    splitter->addBottom(bottom, true);
    splitter->addSizer(sizer);
    splitter->setTopSensitivity(0);
    splitter->setBottomSensitivity(VIEW_AREA_SPLITTER_SENSITIVITY);
    splitter->setBottomMinSize(VIEW_AREA_SPLITTER_HEIGHT_BASE, false);
    splitter->setBottomDefaultSize(PROMPT_AREA_DEFAULT_HEIGHTBASE);
    splitter->setContainerId(VIEW_PANEL_AREA_ID);
    // Stays off until doSetActive switches the splitters on with the view.
    splitter->setEnabled(false);
    // createDialogPages has already appended the page splitters, so the outer one is inserted in
    // front of them; doSetActive walks the list in this order.
    m_splitters.insert(m_splitters.begin(), std::move(splitter));
    // The filter is still empty at this point, so one of the two info pages is selected by login
    // state. That also gives the book the selection getCurrentPage needs.
    updateInfoAccess();
    updateInfoLoginCreateAccess();
}

// Builds the page with prompt and the read-only page around a single pair of editors. The panels
// of the initial text and the chat are shown on both pages through slots of the book, while
// prompt, status line and buttons exist on the DIALOG page only. Text loaded into the editors
// therefore serves either page.
void AIDialogViewArea::createDialogPages()
{
    wxPanel* dialogPage = m_pages[static_cast<int>(AIDialogViewAreaPages::DIALOG)];
    wxPanel* readOnlyPage = m_pages[static_cast<int>(AIDialogViewAreaPages::DIALOG_RO)];

    auto* initialPanel = whitePanel(dialogPage);
    m_initialTextEditor = new Editor(initialPanel, wxID_ANY, THEME_VIEW_EDITOR);
    m_initialTextEditor->SetBackgroundColour(AI_BG_CLR);
    whiteScrollBar(m_initialTextEditor);
    auto* initialSizer = new wxBoxSizer(wxVERTICAL);
    initialSizer->Add(m_initialTextEditor, 1, wxEXPAND);
    initialPanel->SetSizer(initialSizer);

    auto* chatPanel = whitePanel(dialogPage);
    m_chatEditor = new Editor(chatPanel, CHAT_EDITOR_ID, THEME_VIEW_EDITOR);
    whiteScrollBar(m_chatEditor);
    auto* chatSizer = new wxBoxSizer(wxHORIZONTAL);
    chatSizer->Add(m_chatEditor, 1, wxEXPAND);
    // The scroll bar counts as part of the right padding, so the text edges line up. With a
    // padding of 20 and a bar of 8 the spacer is 12; with a bar of 24 it is 0 and not -4.
    chatSizer->AddSpacer(
        std::max(0, VIEW_AREA_PADDING_RIGHT_BASE.getStandard() - barWidth(m_chatEditor)));
    chatPanel->SetSizer(chatSizer);

    auto* promptArea = whitePanel(dialogPage);
    m_promptBook = new Q7Book<AIDialogPromptPages>(promptArea, wxID_ANY);
    auto* inputPage = whitePanel(m_promptBook);
    auto* loginPage = whitePanel(m_promptBook);
    m_promptBook->addPage(inputPage, AIDialogPromptPages::INPUT);
    m_promptBook->addPage(loginPage, AIDialogPromptPages::LOGIN_REQUIRED);
    m_promptEditor = new Editor(inputPage, PROMPT_EDITOR_ID, THEME_AI_EDITOR);
    // Enter is used for sending: ENTER_PRESSED leads to onPromptEnter and from there to
    // sendPrompt.
    m_promptEditor->setSuppressEnter(true);
    m_promptEditor->setEditorStyle(36);
    // Holds until a dialog is shown; the content controller then sets the project of that dialog's
    // prompt and returns to the temporary one when the filter is empty.
    m_promptEditor->setCustomProject(Project::getTempProject());
    updatePromptInputPolicy();
    m_promptEditor->setPlaceholder(text("AI_DIALOG_PROMPT_PLACEHOLDER"));
    m_promptEditor->SetBackgroundColour(EDITOR_FILTER_BG);
    whiteScrollBar(m_promptEditor);
    auto* inputSizer = new wxBoxSizer(wxVERTICAL);
    inputSizer->Add(m_promptEditor, 1, wxEXPAND);
    inputPage->SetSizer(inputSizer);
    auto* loginRow = whitePanel(loginPage, EDITOR_FILTER_BG);
    auto* loginLabel = new Q7ExtendedLabel(loginRow, text("AI_DIALOG_PROMPT_LOGIN_REQUIRED"));
    m_promptLoginButton = Q7Button::createLabelButton(
        loginRow, PROMPT_LOGIN_BUTTON_ID, text("Q7X_LOGIN"), THEME_SERVICE_ROUNDED_BUTTON);
    auto* loginRowSizer = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(loginRowSizer, VIEW_AREA_PADDING_LEFT_BASE);
    loginRowSizer->Add(loginLabel, 1, wxALIGN_CENTER_VERTICAL);
    loginRowSizer->Add(m_promptLoginButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                       VIEW_AREA_PADDING_RIGHT_BASE.getStandard());
    loginRow->SetSizer(loginRowSizer);
    auto* loginSizer = new wxBoxSizer(wxHORIZONTAL);
    loginSizer->Add(loginRow, 1, wxEXPAND);
    // The prompt editor has the same background colour beside a white scroll bar. Leaving the
    // bar's width free here keeps the coloured field equally wide on both prompt pages.
    loginSizer->AddSpacer(barWidth(m_promptEditor));
    loginPage->SetSizer(loginSizer);
    auto* promptSizer = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(promptSizer, VIEW_AREA_SPLITTER_HEIGHT_BASE);
    promptSizer->Add(m_promptBook, 1, wxEXPAND);
    promptArea->SetSizer(promptSizer);

    m_buttonPanel = whitePanel(dialogPage);
    m_statusLabel = new Q7ExtendedLabel(m_buttonPanel, text("AI_SERVICE_TEMPORARILY_UNAVAILABLE"));
    m_statusLabel->setFont(FONT_4);
    m_statusLabel->setMultiline(true);
    m_statusLabel->setExpandedBySizer(true);
    m_statusLabel->setTextColor(FEEDBACK_FAILED_BORDER_CLR);
    // Hidden at first; updatePromptStatusInfo decides when the label is shown and with which text.
    m_statusLabel->Hide();
    m_cancelButton = Q7Button::createLabelButton(m_buttonPanel, CANCEL_BUTTON_ID, text("CANCEL"),
                                                 THEME_LIGHT_LABEL_BUTTON);
    m_sendButton = Q7Button::createLabelButton(
        m_buttonPanel, SEND_BUTTON_ID, text("AI_IMPULSE_PROMPT_SEND"), THEME_AI_ACTION_BUTTON);
    auto* status = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(status, BUTTON_SPACE_BASE);
    status->Add(m_statusLabel, 0, wxEXPAND);
    status->AddStretchSpacer();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(buttons, VIEW_AREA_PADDING_LEFT_BASE);
    buttons->Add(status, 1, wxEXPAND);
    buttons->AddStretchSpacer(1);
    addScalableSpacer(buttons, BUTTON_SPACE_BASE);
    buttons->Add(m_cancelButton, 0, wxALIGN_CENTER_VERTICAL);
    buttons->Add(m_sendButton, 0, wxALIGN_CENTER_VERTICAL);
    addScalableSpacer(buttons, VIEW_AREA_PADDING_RIGHT_BASE);
    m_buttonPanel->SetSizer(buttons);
    // A fixed minimum height keeps the row in place when both buttons are hidden, as they are
    // after a logout. With a gap of 10 and a button height of 30 it is 2 * 10 + 30 = 50.
    m_buttonPanel->SetMinSize(
        wxSize(-1, 2 * BUTTON_SPACE_BASE.getStandard() + BUTTON_HEIGHT_BASE.getStandard()));

    // Used for both dialog pages, so the initial text has the same margins on either and does not
    // jump when the page changes.
    const auto addTop = [this](wxBoxSizer* page, wxWindow* initialSlot) {
        addScalableSpacer(page, VIEW_AREA_PADDING_TOP_BASE);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        addScalableSpacer(row, VIEW_AREA_PADDING_LEFT_BASE);
        row->Add(initialSlot, 1, wxEXPAND);
        row->AddSpacer(std::max(0, VIEW_AREA_PADDING_RIGHT_BASE.getStandard() -
                                       barWidth(m_initialTextEditor)));
        page->Add(row, 0, wxEXPAND);
        addScalableSpacer(page, BUTTON_SPACE_BASE);
    };
    // One slot per page and panel: the same panel is requested for DIALOG and for DIALOG_RO, and
    // the sizers and splitters below work with the slots instead of the panel.
    wxPanel* initialSlot = m_viewBook->requestSlot(AIDialogViewAreaPages::DIALOG, initialPanel);
    wxPanel* chatSlot = m_viewBook->requestSlot(AIDialogViewAreaPages::DIALOG, chatPanel);
    wxPanel* initialSlotRO =
        m_viewBook->requestSlot(AIDialogViewAreaPages::DIALOG_RO, initialPanel);
    wxPanel* chatSlotRO = m_viewBook->requestSlot(AIDialogViewAreaPages::DIALOG_RO, chatPanel);
    // A window laid out by a sizer must be a child of the window that owns the sizer, so each slot
    // moves to its page before the page sizers are filled.
    initialSlot->Reparent(dialogPage);
    chatSlot->Reparent(dialogPage);
    initialSlotRO->Reparent(readOnlyPage);
    chatSlotRO->Reparent(readOnlyPage);
    initialSlot->SetMinSize(wxSize(-1, 150));
    initialSlotRO->SetMinSize(wxSize(-1, 150));

    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    addTop(dialogSizer, initialSlot);
    dialogSizer->Add(chatSlot, 1, wxEXPAND);
    addScalableSpacer(dialogSizer, BUTTON_SPACE_BASE);
    auto* promptRow = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(promptRow, VIEW_AREA_PADDING_LEFT_BASE);
    promptRow->Add(promptArea, 1, wxEXPAND);
    promptRow->AddSpacer(
        std::max(0, VIEW_AREA_PADDING_RIGHT_BASE.getStandard() - barWidth(m_promptEditor)));
    dialogSizer->Add(promptRow, 0, wxEXPAND);
    dialogSizer->Add(m_buttonPanel, 0, wxEXPAND);
    dialogPage->SetSizer(dialogSizer);
    // Sets the least height of the prompt area; with a right padding of 20 it comes to 2 * 20 + 32
    // = 72.
    promptArea->SetMinSize(wxSize(-1, 2 * VIEW_AREA_PADDING_RIGHT_BASE.getStandard() + 32));

    auto* readOnlySizer = new wxBoxSizer(wxVERTICAL);
    addTop(readOnlySizer, initialSlotRO);
    readOnlySizer->Add(chatSlotRO, 1, wxEXPAND);
    readOnlyPage->SetSizer(readOnlySizer);
    // Called once the slots have their final parents and both pages have their sizers.
    m_viewBook->syncSlotParenting();

    // Makes a draggable divider between two neighbours of a page sizer and ties it to that page:
    // on a page change it is enabled only if the view is active and enabled and its page is the
    // current one.
    const auto pageSplitter = [this](AIDialogViewAreaPages page, wxWindow* top, wxWindow* bottom,
                                     wxSizer* sizer) {
        auto splitter = std::make_unique<Q7InvisibleSplitter>(wxHORIZONTAL, true);
        splitter->addTop(top, false);
        splitter->addBottom(bottom, true);
        splitter->addSizer(sizer);
        splitter->setTopSensitivity(VIEW_AREA_SPLITTER_SENSITIVITY);
        splitter->setBottomSensitivity(VIEW_AREA_SPLITTER_HEIGHT_BASE +
                                       VIEW_AREA_SPLITTER_SENSITIVITY);
        splitter->setTopMinSize(75, false);
        // The callback keeps the plain pointer. It stays valid when m_splitters grows, because the
        // list moves the unique_ptr and not the splitter itself.
        Q7InvisibleSplitter* raw = splitter.get();
        m_viewBook->registerPageAware(page, raw, [this, raw](bool current) {
            raw->setEnabled(isActive() && isViewEnabled() && current);
        });
        m_splitters.push_back(std::move(splitter));
    };
    // The DIALOG page has two dividers that share the chat slot: one above it towards the initial
    // text, one below it towards the prompt. The read-only page has no prompt and needs just the
    // first.
    pageSplitter(AIDialogViewAreaPages::DIALOG, initialSlot, chatSlot, dialogSizer);
    pageSplitter(AIDialogViewAreaPages::DIALOG, chatSlot, promptArea, dialogSizer);
    pageSplitter(AIDialogViewAreaPages::DIALOG_RO, initialSlotRO, chatSlotRO, readOnlySizer);
}

// Adds a two-line text in a padded row and returns the row, so that a caller can look up its sizer
// item and hide it later, as createInfoLoginRequiredPage does.
wxBoxSizer* AIDialogViewArea::addInfoLabel(wxWindow* parent, wxBoxSizer* sizer, const char* key)
{
    auto* label = new Q7ExtendedLabel(parent, text(key));
    label->setMultiline(true);
    label->setHeightBase(ITEM_HEIGHT_BASE);
    // Room for a wrapped second line.
    label->setMinLines(2);
    label->setTextColor(AI_WORD_CLR);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(row, VIEW_AREA_PADDING_LEFT_BASE);
    row->Add(label, 1);
    addScalableSpacer(row, VIEW_AREA_PADDING_RIGHT_BASE);
    sizer->Add(row, 0, wxEXPAND);
    return row;
}

void AIDialogViewArea::createInfoPage()
{
    wxPanel* page = m_pages[static_cast<int>(AIDialogViewAreaPages::INFO)];
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(sizer, MANAGER_PADDING_TOP_BOTTOM_BASE + ITEM_HEIGHT_BASE +
                                 MANAGER_HEAD_MARGIN_BOTTOM_BASE);
    addInfoLabel(page, sizer, "AI_DIALOG_DETAILS");
    addScalableSpacer(sizer, FILTER_MARGIN_BOTTOM_BASE);
    addInfoLabel(page, sizer, "AI_DIALOG_INFO_STEPS");
    page->SetSizer(sizer);
}

void AIDialogViewArea::createInfoLoginRequiredPage()
{
    wxPanel* page = m_pages[static_cast<int>(AIDialogViewAreaPages::INFO_LOGIN_REQUIRED)];
    m_infoLoginSizer = new wxBoxSizer(wxVERTICAL);
    // Same top offset as on the plain info page, so the details text keeps its place when a login
    // switches between the two.
    addScalableSpacer(m_infoLoginSizer, MANAGER_PADDING_TOP_BOTTOM_BASE + ITEM_HEIGHT_BASE +
                                            MANAGER_HEAD_MARGIN_BOTTOM_BASE);
    addInfoLabel(page, m_infoLoginSizer, "AI_DIALOG_DETAILS");
    addScalableSpacer(m_infoLoginSizer, FILTER_MARGIN_BOTTOM_BASE);
    wxBoxSizer* request = addInfoLabel(page, m_infoLoginSizer, "AI_DIALOG_INFO_LOGIN_REQUIRED");
    // The sizer items are kept, not the windows: the spacer has no window at all, and hiding the
    // item of a row hides everything in it.
    m_loginRequestRow = m_infoLoginSizer->GetItem(request);
    m_loginRequestSpacer = addScalableSpacer(m_infoLoginSizer, BUTTON_SPACE_BASE);
    m_infoLoginButton = Q7Button::createLabelButton(page, INFO_LOGIN_BUTTON_ID, text("Q7X_LOGIN"),
                                                    THEME_SERVICE_ROUNDED_BUTTON);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->AddStretchSpacer();
    buttonRow->Add(m_infoLoginButton);
    buttonRow->AddStretchSpacer();
    m_loginButtonRow = m_infoLoginSizer->Add(buttonRow, 0, wxEXPAND);
    page->SetSizer(m_infoLoginSizer);
    updateInfoLoginCreateAccess();
}

// Shows the login text, the gap and the button only while AI_DIALOG_CREATE is enabled; the details
// text above them stays in either case. Returns without effect as long as the page has not been
// built.
void AIDialogViewArea::updateInfoLoginCreateAccess()
{
    if (m_infoLoginSizer == nullptr || m_loginRequestRow == nullptr ||
        m_loginRequestSpacer == nullptr || m_loginButtonRow == nullptr) {
        return;
    }
    const bool show = featureOn(FeatureId::AI_DIALOG_CREATE);
    m_loginRequestRow->Show(show);
    m_loginRequestSpacer->Show(show);
    m_loginButtonRow->Show(show);
    // Showing or hiding sizer items moves nothing by itself; the page has to be laid out again to
    // close or open the gap.
    m_pages[static_cast<int>(AIDialogViewAreaPages::INFO_LOGIN_REQUIRED)]->Layout();
    m_viewBook->Layout();
}

// Hands the widgets to the controllers and subscribes the view to its event sources. Each
// connection to a shared service made here has its counterpart in disconnectComponents; a new one
// must be added in both places with the same event and method.
void AIDialogViewArea::connectComponents()
{
    m_search->setSearchBar(m_searchBar);
    for (Editor* editor :
         {m_initialTextEditor, m_chatEditor, m_promptEditor, m_commentArea->getCommentEditor()}) {
        m_search->addEditor(editor);
    }
    m_content->setFilter(m_filter.get());
    m_content->setChatEditor(m_chatEditor);
    m_content->setInitTextEditor(m_initialTextEditor);
    m_content->setPromptEditor(m_promptEditor);
    // Runs at the end of a filter change and of a controller reset, when the prompt is already in
    // place. The page is chosen first, then the buttons are set from the new dialog and prompt.
    m_content->setUpdateCallback([this] {
        updateDialogAccess();
        updateButtons();
    });
    m_comments->setFilter(static_cast<FilterDataInterface*>(m_filter.get()));
    m_comments->setCommentSelector(m_commentArea->getCommentSelector());
    m_playback->setEditor(m_initialTextEditor);
    m_playback->setMediaPlayer(m_player);
    m_pause->addEditor(m_chatEditor);
    m_pause->addEditor(m_promptEditor);
    m_pause->setMediaPlayer(m_player);
    PreferenceEditorController& preferences = PreferenceEditorController::getInstance();
    for (const wxString& key :
         {PREFID_TEXT_AS_MONO, PREFID_VISIBLE_CODINGS_IN_EDITOR, PREFID_TEXT_IN_FIXED_WIDTH}) {
        preferences.registerFor(m_chatEditor, key);
    }

    AIDialogClient* client = AIDialogClient::getInstance();
    client->connect(Q7AIDlgClientEvent::REQUEST_ABORTED, &AIDialogViewArea::onRequestAborted, this);
    client->connect(Q7AIDlgClientEvent::SEQUENCE_STARTED, &AIDialogViewArea::onRequestSent, this);
    client->connect(Q7AIDlgClientEvent::SEQUENCE_CANCELLED, &AIDialogViewArea::onRequestCancelled,
                    this);
    client->connect(Q7AIDlgClientEvent::REQUEST_FINISHED, &AIDialogViewArea::onRequestFinished,
                    this);
    StatusManager::getInstance()->connect(Q7ServiceStatusEvent::STATUS_CHANGED,
                                          &AIDialogViewArea::onServiceStatusChanged, this);
    Q7ServerConfigurationManager::getInstance()->connect(
        Q7ServerConfigEvent::CONFIG_CHANGED, &AIDialogViewArea::onServerConfigChanged, this);
    m_promptEditor->connectEditorAction(EditorAction::EDITOR_TYPING,
                                        &AIDialogViewArea::onPromptTyping, this);
    m_promptEditor->connectEditorAction(EditorAction::ENTER_PRESSED,
                                        &AIDialogViewArea::onPromptEnter, this);
    m_promptEditor->connectEditorAction(EditorAction::INPUT_LIMIT_CHANGED,
                                        &AIDialogViewArea::onPromptInputLimitChanged, this);
    m_promptEditor->connectEditorAction(EditorAction::INPUT_BLOCKED,
                                        &AIDialogViewArea::onPromptInputBlocked, this);
    // Button clicks are command events and travel up the window hierarchy, so binding by id on the
    // view reaches buttons nested several panels deep.
    Bind(wxEVT_BUTTON, &AIDialogViewArea::onSendButton, this, SEND_BUTTON_ID);
    Bind(wxEVT_BUTTON, &AIDialogViewArea::onCancelButton, this, CANCEL_BUTTON_ID);
    Bind(wxEVT_BUTTON, &AIDialogViewArea::onPromptLoginButton, this, PROMPT_LOGIN_BUTTON_ID);
    Bind(wxEVT_BUTTON, &AIDialogViewArea::onInfoLoginButton, this, INFO_LOGIN_BUTTON_ID);
    FeatureController* features = FeatureController::getInstance();
    features->connectFeatureAction(FeatureAction::FEATURE_ENABLED, &AIDialogViewArea::onFeature,
                                   this);
    features->connectFeatureAction(FeatureAction::FEATURE_DISABLED, &AIDialogViewArea::onFeature,
                                   this);
    Q7XClient::getInstance()->connectQ7XEvent(Q7XEvent::LOGGED_IN, &AIDialogViewArea::onLoggedIn,
                                              this);
    Q7XClient::getInstance()->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &AIDialogViewArea::onLoggedOut,
                                              this);
    // Set only after the connections are made, so that disconnectComponents does nothing for a
    // view whose content was never built.
    m_connected = true;
    updatePromptStatusInfo();
}

// The flag is cleared before the first disconnect, which makes a repeated call return at once.
void AIDialogViewArea::disconnectComponents()
{
    if (!m_connected) {
        return;
    }
    m_connected = false;
    AIDialogClient* client = AIDialogClient::getInstance();
    client->disconnect(Q7AIDlgClientEvent::REQUEST_ABORTED, &AIDialogViewArea::onRequestAborted,
                       this);
    client->disconnect(Q7AIDlgClientEvent::SEQUENCE_STARTED, &AIDialogViewArea::onRequestSent,
                       this);
    client->disconnect(Q7AIDlgClientEvent::SEQUENCE_CANCELLED,
                       &AIDialogViewArea::onRequestCancelled, this);
    client->disconnect(Q7AIDlgClientEvent::REQUEST_FINISHED, &AIDialogViewArea::onRequestFinished,
                       this);
    StatusManager::getInstance()->disconnect(Q7ServiceStatusEvent::STATUS_CHANGED,
                                             &AIDialogViewArea::onServiceStatusChanged, this);
    Q7ServerConfigurationManager::getInstance()->disconnect(
        Q7ServerConfigEvent::CONFIG_CHANGED, &AIDialogViewArea::onServerConfigChanged, this);
    FeatureController* features = FeatureController::getInstance();
    features->disconnectFeatureAction(FeatureAction::FEATURE_ENABLED, &AIDialogViewArea::onFeature,
                                      this);
    features->disconnectFeatureAction(FeatureAction::FEATURE_DISABLED, &AIDialogViewArea::onFeature,
                                      this);
    Q7XClient::getInstance()->disconnectQ7XEvent(Q7XEvent::LOGGED_IN, &AIDialogViewArea::onLoggedIn,
                                                 this);
    Q7XClient::getInstance()->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT,
                                                 &AIDialogViewArea::onLoggedOut, this);
}

void AIDialogViewArea::initComponents()
{
    m_searchBar->Hide();
    // A view built late takes the features as they stand now.
    updateInfoLoginCreateAccess();
    updateButtons();
    // Selects a page of the prompt book. isPromptFocusAllowed reads that selection as soon as a
    // dialog is shown, and getCurrentPromptPage throws without one.
    updatePromptAccess();
    updateInfoAccess();
    updateFocusTargets();
    updatePPI();
}

// Only the first dialog of the filter counts. The filter keeps weak references, so the result can
// be null although its list is not empty; callers have to test the pointer itself.
std::shared_ptr<AIDialog> AIDialogViewArea::getShownDialog() const
{
    if (!m_filter) {
        return nullptr;
    }
    const auto dialogs = m_filter->getAIDialogFilterData().aiDialogs;
    return dialogs.empty() ? nullptr : dialogs.front().lock();
}

// The selection index is the enum value, thanks to the order in which createComponents adds the
// pages. Throws when there is no book or no selection, so callers must be sure that a page has
// been selected.
AIDialogViewAreaPages AIDialogViewArea::getCurrentPage() const
{
    const int index = m_viewBook != nullptr ? m_viewBook->GetSelection() : wxNOT_FOUND;
    if (index == wxNOT_FOUND) {
        throw std::runtime_error("No current page available");
    }
    return static_cast<AIDialogViewAreaPages>(index);
}

// Same contract as getCurrentPage, for the book inside the prompt area: INPUT is added first,
// LOGIN_REQUIRED second, and the index is cast on that basis.
AIDialogPromptPages AIDialogViewArea::getCurrentPromptPage() const
{
    const int index = m_promptBook != nullptr ? m_promptBook->GetSelection() : wxNOT_FOUND;
    if (index == wxNOT_FOUND) {
        throw std::runtime_error("No current page available");
    }
    return static_cast<AIDialogPromptPages>(index);
}

// Chooses the page after a change of dialog or feature. With an empty filter the info pages take
// over. Otherwise AI_DIALOG_CREATE wins over AI_DIALOG_READ: with both enabled the page with the
// prompt is shown, with reading alone the read-only one.
void AIDialogViewArea::updateDialogAccess()
{
    if (m_viewBook == nullptr || !m_filter || m_filter->getAIDialogFilterData().aiDialogs.empty()) {
        updateInfoAccess();
        updateFocusTargets();
        return;
    }
    // Has to be read before the selection changes: hiding the old page can take the focus out of
    // the view, and the answer would then be false.
    const bool restoreFocus = isActive() && isFocusWithinView();
    if (featureOn(FeatureId::AI_DIALOG_CREATE)) {
        m_viewBook->setSelection(AIDialogViewAreaPages::DIALOG);
    } else if (featureOn(FeatureId::AI_DIALOG_READ)) {
        m_viewBook->setSelection(AIDialogViewAreaPages::DIALOG_RO);
    } else {
        updateInfoAccess();
    }
    updateFocusTargets();
    if (restoreFocus) {
        // Put off until the current event has been handled, so the page change is complete. The
        // call goes through the guard because the view may be gone by then.
        SafeCallAfter(m_guard.target(*this), [](AIDialogViewArea& view) {
            try {
                view.restoreFocusAfterDialogPageChange();
            } catch (...) {
                // The focus stays where it is.
            }
        });
    }
}

// Runs later than it was requested, so it relies on nothing known at that time: a view that is no
// longer shown leaves the focus alone, and the target is worked out from the current page and
// login state.
void AIDialogViewArea::restoreFocusAfterDialogPageChange()
{
    if (!isShownView()) {
        return;
    }
    if (isPromptFocusAllowed()) {
        QuietFocus::focus(m_promptEditor);
    } else if (wxWindow* fallback = getFallbackFocusTarget()) {
        QuietFocus::focus(fallback);
    }
}

// The info pages stand in for an empty filter only, so a login or logout while a dialog is held
// does not take its page away. Without a dialog the login state alone decides between the two.
void AIDialogViewArea::updateInfoAccess()
{
    if (m_viewBook == nullptr || !m_filter ||
        !m_filter->getAIDialogFilterData().aiDialogs.empty()) {
        return;
    }
    // The selection has to precede updateFocusTargets, which looks at the current page for its
    // fallback.
    m_viewBook->setSelection(loggedIn() ? AIDialogViewAreaPages::INFO
                                        : AIDialogViewAreaPages::INFO_LOGIN_REQUIRED);
    updateFocusTargets();
}

// Walks from the focused window up through its parents. The result is false when no window of the
// application has the focus, since the loop then never starts.
bool AIDialogViewArea::isFocusWithinView() const
{
    for (wxWindow* window = wxWindow::FindFocus(); window != nullptr;
         window = window->GetParent()) {
        if (window == this) {
            return true;
        }
    }
    return false;
}

// True only if the user could really type a prompt: logged in, creation enabled, a living dialog,
// the DIALOG page and its input page. The two page queries throw without a selection and therefore
// stand behind the null checks.
bool AIDialogViewArea::isPromptFocusAllowed() const
{
    if (m_promptEditor == nullptr || m_viewBook == nullptr || m_promptBook == nullptr ||
        !m_filter) {
        return false;
    }
    return loggedIn() && featureOn(FeatureId::AI_DIALOG_CREATE) && getShownDialog() != nullptr &&
           getCurrentPage() == AIDialogViewAreaPages::DIALOG &&
           getCurrentPromptPage() == AIDialogPromptPages::INPUT;
}

// Finds a place for the focus when the prompt is not available: the login button if its row is
// shown, the chat on the read-only page, otherwise the view itself. The casts are needed because a
// const method returns a window others will modify.
wxWindow* AIDialogViewArea::getFallbackFocusTarget() const
{
    if (m_viewBook == nullptr) {
        return const_cast<AIDialogViewArea*>(this);
    }
    const AIDialogViewAreaPages page = getCurrentPage();
    if (page == AIDialogViewAreaPages::INFO_LOGIN_REQUIRED && m_infoLoginButton != nullptr &&
        m_loginButtonRow != nullptr && m_loginButtonRow->IsShown()) {
        return m_infoLoginButton;
    }
    if (page == AIDialogViewAreaPages::DIALOG_RO) {
        return m_chatEditor != nullptr ? static_cast<wxWindow*>(m_chatEditor)
                                       : const_cast<AIDialogViewArea*>(this);
    }
    return const_cast<AIDialogViewArea*>(this);
}

void AIDialogViewArea::updateFocusTargets()
{
    if (isPromptFocusAllowed()) {
        setFirstToFocus(m_promptEditor);
        setForcedFocus(m_promptEditor);
        return;
    }
    wxWindow* fallback = getFallbackFocusTarget();
    setFirstToFocus(fallback);
    // Clears an earlier forced focus, which would otherwise still name the prompt editor.
    setForcedFocus(nullptr);
    // Moves the focus only when it sits in the prompt that has just become unavailable, for
    // instance when a logout happens while typing. A focus anywhere else is left alone.
    if (isActive() && m_promptEditor != nullptr && wxWindow::FindFocus() == m_promptEditor) {
        QuietFocus::focus(fallback);
    }
}

void AIDialogViewArea::doSetActive(bool active)
{
    if (!isContentMade()) {
        return;
    }
    // Comes before the updates below, because updateFocusTargets reads isActive().
    setActive(active);
    for (const auto& splitter : m_splitters) {
        splitter->setEnabled(active);
    }
    for (Editor* editor : {m_initialTextEditor, m_chatEditor, m_promptEditor}) {
        editor->activate(active);
    }
    m_filter->setActive(active);
    if (active) {
        m_player->setActive(true);
        updateFocusTargets();
        // An active view may still be disabled; it then gets its focus targets but does not take
        // the focus.
        if (isViewEnabled() && isPromptFocusAllowed()) {
            m_promptEditor->SetFocus();
        }
    }
}

void AIDialogViewArea::reset()
{
    if (!isContentMade()) {
        return;
    }
    // The filter is emptied first. The content controller's reset reloads the prompt of a dialog
    // that is still held, so in the other order the old prompt would come back.
    m_filter->clear();
    m_content->reset();
    m_player->clear();
}

// Collects the whole export record for its name; without a shown dialog the name stays empty.
std::wstring AIDialogViewArea::getExportName() const
{
    return getExportData().name;
}

std::unique_ptr<DocumentExporter> AIDialogViewArea::createDocxExporter()
{
    return std::make_unique<DocxAIDialogViewExporter>(getExportData());
}

// Gathers what is there and leaves the rest empty, so an export also works without a dialog, a
// quoted passage or comments. The start blocks are taken from the editors, so the texts come as
// they are displayed.
AIDialogViewExportData AIDialogViewArea::getExportData() const
{
    AIDialogViewExportData record;
    if (const auto dialog = getShownDialog()) {
        record.name = dialog->getName();
        const auto& original = dialog->getOriginal();
        // Only a passage with text has a reference. The range covers all of it: 120 characters
        // give Range(0, 120).
        if (original && !original->getContent().empty()) {
            record.reference = original->getReferenceString(
                Range(0, static_cast<int>(original->getContent().size())));
        }
    }
    if (CommentSelector* selector = m_commentArea->getCommentSelector()) {
        for (const auto& memo : selector->getData().memos) {
            // Comments are held weakly by the selector; those deleted in the meantime are skipped.
            if (auto locked = memo.lock()) {
                record.comments.push_back(locked);
            }
        }
    }
    record.initialTextStart =
        m_initialTextEditor != nullptr ? m_initialTextEditor->getStartBlock() : nullptr;
    record.chatStart = m_chatEditor != nullptr ? m_chatEditor->getStartBlock() : nullptr;
    return record;
}

// ---- Prompt and request ----

bool AIDialogViewArea::isCreationAllowed() const
{
    return loggedIn() && featureOn(FeatureId::AI_DIALOG_CREATE);
}

// An unknown status counts as usable, so the prompt is not blocked before a first status has
// arrived. Only a service that is known and not available stops sending.
bool AIDialogViewArea::isServiceUsable() const
{
    const ServiceStatus status = StatusManager::getInstance()->getAIDialogStatus();
    return status.available || status.unknown;
}

bool AIDialogViewArea::isAIDialogMaintenance() const
{
    return !isServiceUsable();
}

bool AIDialogViewArea::hasPromptContent() const
{
    return m_content && m_content->hasPromptContent();
}

// The prompt book follows the login alone; whether the prompt area is visible at all depends on
// the page updateDialogAccess selects.
void AIDialogViewArea::updatePromptAccess()
{
    if (m_promptBook == nullptr) {
        return;
    }
    m_promptBook->setSelection(loggedIn() ? AIDialogPromptPages::INPUT
                                          : AIDialogPromptPages::LOGIN_REQUIRED);
    updateFocusTargets();
}

// The word limit is fixed inside the policy object, so a changed server value needs a new policy.
// Called when the editor is created and again from onServerConfigChanged.
void AIDialogViewArea::updatePromptInputPolicy()
{
    if (m_promptEditor == nullptr) {
        return;
    }
    const long limit = Q7ServerConfigurationManager::getInstance()->getValue(
        Q7ServerConfiguration::DIALOG_MAX_USER_PROMPT_WORDS);
    m_promptEditor->setInputPolicy(
        std::make_shared<MaxServerWordsInputPolicy>(static_cast<int>(limit)));
}

// Send and Cancel take turns in one place: an idle dialog shows Send, a busy one Cancel, and
// without login or creation feature neither appears. Visible does not mean usable: with an idle
// dialog and an empty prompt, Send is shown but disabled.
void AIDialogViewArea::updateButtons()
{
    const auto dialog = getShownDialog();
    const bool busy = dialog && AIDialogClient::getInstance()->isDialogBusy(dialog);
    const bool creation = isCreationAllowed();
    const EditorInputLimitState limit =
        m_promptEditor != nullptr ? m_promptEditor->getInputLimitState() : EditorInputLimitState();
    const bool usable = isServiceUsable();
    const bool sendShown = creation && !busy;
    const bool cancelShown = creation && busy;
    // Compared before the Show calls below, which overwrite the old visibility.
    const bool visibilityChanged =
        m_sendButton->IsShown() != sendShown || m_cancelButton->IsShown() != cancelShown;
    m_sendButton->Show(sendShown);
    m_sendButton->Enable(creation && !busy && hasPromptContent() && usable &&
                         !(limit.limited && limit.exceeded));
    // A service outage takes precedence over the word limit as the reason given in the tooltip;
    // when neither applies the tooltip is emptied, so an old reason does not linger.
    if (usable) {
        m_sendButton->SetToolTip(limit.limited && limit.exceeded
                                     ? text("AI_DIALOG_PROMPT_WORD_LIMIT_BLOCKED")
                                     : wxString());
    } else {
        m_sendButton->SetToolTip(text("AI_SERVICE_TEMPORARILY_UNAVAILABLE"));
    }
    m_cancelButton->Show(cancelShown);
    m_cancelButton->Enable(cancelShown);
    updatePromptStatusInfo();
    // This method runs on every keystroke in the prompt, so the layout is redone only when a
    // button has appeared or vanished.
    if (visibilityChanged) {
        GuiUtils::ReLayoutParent(m_sendButton, 1);
    }
}

// The translated text must have two placeholders, the current count first and the limit second, of
// the types of these two fields; wxString::Format checks them.
wxString AIDialogViewArea::formatPromptWordLimit(const EditorInputLimitState& state) const
{
    return wxString::Format(text("AI_DIALOG_PROMPT_WORD_LIMIT_COUNTER"), state.count, state.limit);
}

// Picks one message by rank: service outage, then blocked input, then the word counter; without
// creation rights or a word limit the label is hidden. With a limit of 500, a count of 120 shows
// the counter in the neutral colour, an exceeded limit shows it in the failure colour, and a
// blocked input replaces it with the blocking message.
void AIDialogViewArea::updatePromptStatusInfo()
{
    if (m_buttonPanel == nullptr) {
        return;
    }
    bool show = false;
    if (isCreationAllowed()) {
        if (!isServiceUsable()) {
            m_statusLabel->setLabel(text("AI_SERVICE_TEMPORARILY_UNAVAILABLE"), true);
            m_statusLabel->setTextColor(FEEDBACK_FAILED_BORDER_CLR);
            m_buttonPanel->SetBackgroundColour(*wxWHITE);
            show = true;
        } else if (m_promptEditor != nullptr) {
            const EditorInputLimitState state = m_promptEditor->getInputLimitState();
            if (state.limited) {
                m_statusLabel->setLabel(m_inputBlocked ? text("AI_DIALOG_PROMPT_WORD_LIMIT_BLOCKED")
                                                       : formatPromptWordLimit(state),
                                        true);
                m_statusLabel->setTextColor(
                    m_inputBlocked || state.exceeded ? FEEDBACK_FAILED_BORDER_CLR : NULL_CODE_CLR);
                m_buttonPanel->SetBackgroundColour(*wxWHITE);
                show = true;
            }
        }
    }
    m_statusLabel->Show(show);
    // Needed after the label changes in text or visibility, because it shares the row with the
    // buttons.
    m_buttonPanel->Layout();
    m_buttonPanel->Refresh();
}

// Repeats conditions already behind the Send button's enabled state, because Enter in the prompt
// reaches sendPrompt without going through the button.
bool AIDialogViewArea::canSend() const
{
    const EditorInputLimitState limit =
        m_promptEditor != nullptr ? m_promptEditor->getInputLimitState() : EditorInputLimitState();
    const auto dialog = getShownDialog();
    const bool busy = dialog && AIDialogClient::getInstance()->isDialogBusy(dialog);
    return loggedIn() && hasPromptContent() && isServiceUsable() &&
           !(limit.limited && limit.exceeded) && !busy;
}

void AIDialogViewArea::sendPrompt()
{
    if (!canSend()) {
        return;
    }
    // Tested separately: for canSend a missing dialog is merely one that is not busy.
    const auto dialog = getShownDialog();
    if (!dialog || m_promptEditor->getStartBlock() == nullptr) {
        return;
    }
    CursorManager::getInstance()->busy(this, nullptr);
    const auto document = m_promptEditor->getStartBlock()->getDocument();
    // The text is copied out before the bundle below empties the document; in the other order an
    // empty prompt would be sent.
    const std::wstring prompt =
        DocumentUtils::transform(document->getPlainContent()).toAIContribution().result();
    CommandBundle bundle(1, document->getProject());
    // The prompt is emptied by a command within the document's own project. The range covers the
    // whole content: "Hello" gives Range(0, 5).
    bundle.addCommand(DocumentCommand::createDeleteContentCommand(
        document, Range(0, static_cast<int>(document->getContent().size()))));
    bundle.executeCommands();
    AIDialogClient::getInstance()->startSequence(dialog, prompt);
    // Matches the null owner given to busy() above.
    CursorManager::getInstance()->reset(nullptr);
}

void AIDialogViewArea::focusPromptIfAllowed()
{
    // The end of an answer or of its sequence comes from the service: a question open over
    // the main window keeps the screen and the keys.
    if (isShownView() && isPromptFocusAllowed()) {
        QuietFocus::focus(m_promptEditor);
    }
}

// Abort, cancellation and finish are handled alike. The buttons are updated first, so Cancel has
// given way to Send before the prompt takes the focus.
SlotResult AIDialogViewArea::onRequestAborted(AIEventData)
{
    updateButtons();
    focusPromptIfAllowed();
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogViewArea::onRequestSent(AIEventData)
{
    updateButtons();
    // The client serves all dialogs, so the started sequence may belong to another one. Cancel is
    // visible only if the dialog shown here is busy, and only then does the focus move.
    if (m_cancelButton->IsShown()) {
        QuietFocus::focus(m_cancelButton);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogViewArea::onRequestCancelled(AIEventData)
{
    updateButtons();
    focusPromptIfAllowed();
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogViewArea::onRequestFinished(AIEventData)
{
    updateButtons();
    focusPromptIfAllowed();
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogViewArea::onServiceStatusChanged(ServiceStatusEventData)
{
    // Possibly on a status worker: the buttons are updated on the main thread.
    SafeCallAfter(m_guard.target(*this), [](AIDialogViewArea& view) {
        try {
            view.updateButtons();
        } catch (...) {
            // The next evaluation of the buttons picks the status up.
        }
    });
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogViewArea::onServerConfigChanged(Q7ServerConfigEventData)
{
    // The new policy has to be in place before the buttons are updated, since they read the limit
    // state from the prompt editor.
    updatePromptInputPolicy();
    updateButtons();
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogViewArea::onPromptTyping(EditorActionSlotData)
{
    updateButtons();
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogViewArea::onPromptEnter(EditorActionSlotData)
{
    sendPrompt();
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogViewArea::onPromptInputLimitChanged(EditorActionSlotData)
{
    // A new count ends the blocked state, so the status line goes back from the blocking message
    // to the counter.
    m_inputBlocked = false;
    updateButtons();
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogViewArea::onPromptInputBlocked(EditorActionSlotData)
{
    m_inputBlocked = true;
    // Only the status line depends on m_inputBlocked, so the buttons need no update.
    updatePromptStatusInfo();
    return SlotResult::NEXT_SLOT;
}

// Connected to enabling and disabling alike: the updates ask for the feature state again, so the
// direction does not matter. Pages change only for the two dialog features, the buttons are
// checked for any.
SlotResult AIDialogViewArea::onFeature(FeatureActionSlotData)
{
    const FeatureId last = FeatureController::getInstance()->getLastUsedFeature();
    if (last == FeatureId::AI_DIALOG_CREATE || last == FeatureId::AI_DIALOG_READ) {
        updateDialogAccess();
        updateInfoLoginCreateAccess();
        updateFocusTargets();
    }
    updateButtons();
    return SlotResult::NEXT_SLOT;
}

// Serves logout as well, because each step asks for the login state instead of assuming it. The
// focus targets are set again after the info page, since updateInfoAccess returns early while a
// dialog is held.
SlotResult AIDialogViewArea::onLoggedIn(Q7XEventSlotData)
{
    updatePromptAccess();
    updateInfoAccess();
    updateFocusTargets();
    updateButtons();
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogViewArea::onLoggedOut(Q7XEventSlotData data)
{
    return onLoggedIn(data);
}

void AIDialogViewArea::onSendButton(wxCommandEvent& event)
{
    // Ignores a second click event that arrives while sendPrompt is still running, so one prompt
    // is not sent twice.
    if (m_sending) {
        return;
    }
    m_sending = true;
    sendPrompt();
    event.Skip();
    m_sending = false;
}

void AIDialogViewArea::onCancelButton(wxCommandEvent& event)
{
    // Only asks the client to stop; the buttons change when SEQUENCE_CANCELLED comes back to
    // onRequestCancelled.
    AIDialogClient::getInstance()->cancelSequence(getShownDialog());
    event.Skip();
}

void AIDialogViewArea::onPromptLoginButton(wxCommandEvent& event)
{
    // Starts the login and changes nothing in the view; the pages follow when LOGGED_IN reaches
    // onLoggedIn. The button on the info page works the same way.
    Q7XAccountCoordinator::getInstance()->requestLogin(nullptr);
    event.Skip();
}

void AIDialogViewArea::onInfoLoginButton(wxCommandEvent& event)
{
    Q7XAccountCoordinator::getInstance()->requestLogin(nullptr);
    event.Skip();
}
