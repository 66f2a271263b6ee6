/*
 * Shows a small bar with speaker, memo, AI and play controls at the end of the editor's current
 * passage. `update` decides from passage, document and editor which controls appear, lays them out
 * and has `placeAt` position the bar. The AI menu has its own path: the availability of its two
 * actions is turned into an `AiMenuState` by `computeAiMenuState`, and `applyAiMenuState` carries
 * that into the rows. Login events run the whole `update`, while service and configuration events
 * refresh the menu alone. Focus moves through the controls that are shown at that moment.
 */
#include "gui/editorwindow/SelectionOptionPanel.h"

#include "controllers/wiring/UserDocumentActions.h"
#include "data/DocRange.h"
#include "data/Document.h"
#include "data/Passage.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/controls/Q7Button.h"
#include "gui/draw/CursorManager.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/DropDownOption.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/PaintedOption.h"
#include "gui/popups/PersonsDropDownCtrl.h"
#include "gui/popups/Q7MenuPopup.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace {

/// Pixels between a separator and its neighbours.
constexpr int SELECTION_PANEL_SPACER = 2;
const BaseSize<int> SELECTION_PANEL_SEPARATOR_BORDER(4);
// Extra distance from the end caret, added to the button space when the bar stands below or above
// the caret instead of beside it.
const BaseSize<int> SELECTION_PANEL_BELOW_GAP(12);
const BaseSize<int> SELECTION_PANEL_ABOVE_GAP(9);
const BaseSize<int> SELECTION_PANEL_AI_MENU_WIDTH(320);
/// The event scope of the AI menu's login button.
constexpr ScopeId LOGIN_BUTTON_SCOPE = 5007;

}  // namespace

// The order matters: the controls come before the AI menu, whose trigger is the AI button, and
// both exist before the subscriptions and the first menu state. The panel starts hidden and
// appears once `update` finds something to offer.
SelectionOptionPanel::SelectionOptionPanel(Editor* editor, EditorPassageHandler* handler)
    : wxPanel(editor, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      PPISupport(this, new Styles()), CursorAwareness(this), m_editor(editor), m_handler(handler)
{
    m_buttonSpace = addScalableSize(BUTTON_SPACE_BASE);
    m_belowGap = addScalableSize(SELECTION_PANEL_BELOW_GAP);
    m_aboveGap = addScalableSize(SELECTION_PANEL_ABOVE_GAP);
    SetBackgroundColour(BUTTON_INNER_CLR);
    SetCursor(CursorManager::stockCursor(wxCURSOR_ARROW));
    createControls();
    createAiMenu();
    // Clicks on the login button inside the AI menu arrive here, as that button carries the same
    // id.
    Bind(wxEVT_BUTTON, &SelectionOptionPanel::onCommandEvent, this, LOGIN_BUTTON_ID);
    Q7XClient::getInstance()->connectQ7XEvent(Q7XEvent::LOGGED_IN,
                                              &SelectionOptionPanel::onLoginStateChanged, this);
    Q7XClient::getInstance()->connectQ7XEvent(Q7XEvent::LOGGED_OUT,
                                              &SelectionOptionPanel::onLoginStateChanged, this);
    StatusManager::getInstance()->connect(Q7ServiceStatusEvent::STATUS_CHANGED,
                                          &SelectionOptionPanel::onServiceStatusChanged, this);
    Q7ServerConfigurationManager::getInstance()->connect(
        Q7ServerConfigEvent::CONFIG_CHANGED, &SelectionOptionPanel::onServerConfigChanged, this);
    updateAiPopupState();
    for (wxWindow* window : std::initializer_list<wxWindow*>{this, m_speakerDropDown, m_memoButton,
                                                             m_aiButton, m_playButton}) {
        window->Bind(wxEVT_CHAR_HOOK, &SelectionOptionPanel::onCharHook, this);
    }
    layoutControls();
    Hide();
    updatePPI();
}

// Undoes each subscription of the constructor with the same event and handler, so that the shared
// event sources keep no slot on a destroyed panel.
SelectionOptionPanel::~SelectionOptionPanel()
{
    Unbind(wxEVT_BUTTON, &SelectionOptionPanel::onCommandEvent, this, LOGIN_BUTTON_ID);
    Q7XClient::getInstance()->disconnectQ7XEvent(Q7XEvent::LOGGED_IN,
                                                 &SelectionOptionPanel::onLoginStateChanged, this);
    Q7XClient::getInstance()->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT,
                                                 &SelectionOptionPanel::onLoginStateChanged, this);
    StatusManager::getInstance()->disconnect(Q7ServiceStatusEvent::STATUS_CHANGED,
                                             &SelectionOptionPanel::onServiceStatusChanged, this);
    Q7ServerConfigurationManager::getInstance()->disconnect(
        Q7ServerConfigEvent::CONFIG_CHANGED, &SelectionOptionPanel::onServerConfigChanged, this);
    // The menu is created on the top-level window and not among the panel's controls, so it is
    // destroyed explicitly. It is null if there was no such window.
    if (m_aiMenu != nullptr) {
        m_aiMenu->Destroy();
    }
}

void SelectionOptionPanel::createControls()
{
    m_memoButton = Q7Button::createLabelButton(
        this, MEMO_BUTTON_ID, languageString("MEMO_MODE_LABEL"), THEME_OPTION_PANEL_BUTTON);
    // Two less than the standard button height; the play button uses it for both sides and so
    // becomes square, and the speaker drop-down takes the same height.
    const BaseSize<int> controlHeight(BUTTON_HEIGHT_BASE.getStandard() - 2);
    m_playButton = Q7Button::createImageButton(this, PLAY_BUTTON_ID, ImageResources::PLAY_DARK,
                                               BaseSize<wxSize>(wxSize(12, 12)));
    // The second image belongs to the selected state, which `setPlaySelected` sets from outside.
    m_playButton->setToggleImg(ImageResources::STOP_BUTTON_DARK);
    m_playButton->enableToggleButton(true);
    m_playButton->setManualSelect(true);
    m_playButton->applyTheme(THEME_OPTION_PANEL_BUTTON);
    m_playButton->getStyles()
        ->setScaledWidth(controlHeight)
        .setScaledHeight(controlHeight)
        .setScaledMarginLeft(BaseSize<int>(0))
        .setScaledMarginRight(BaseSize<int>(0));
    m_aiButton = Q7Button::createLabelButton(this, AI_BUTTON_ID, "AI", THEME_OPTION_PANEL_BUTTON);
    m_aiButton->getEmphasisStyles()->setForegroundColor(AI_WORD_CLR);
    m_speakerDropDown = PersonsDropDownCtrl::create(this, SPEAKER_DROPDOWN_ID, controlHeight);
    // The loop variable is a reference to the pointer, so the new buttons land in `m_separators`
    // itself. They take no focus, and their 1 by 1 minimum lets the sizer stretch them into thin
    // lines.
    for (Q7Button*& separator : m_separators) {
        separator = Q7Button::createColorButton(this, wxID_ANY, THEME_OPTION_PANEL_SEPARATOR);
        separator->setNoFocus(true);
        separator->SetMinSize(wxSize(1, 1));
    }
}

// Builds the menu once, with the notices and login rows hidden; later changes only show, enable or
// relabel rows. Without a top-level window the menu stays null, which is why its users check for
// that. Each action row is followed by its own two notices, and the login rows come last.
void SelectionOptionPanel::createAiMenu()
{
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(m_editor));
    if (top == nullptr) {
        return;
    }
    m_aiMenu = new Q7MenuPopup(top, this);
    m_aiMenu->getStyles()->setScaledWidth(SELECTION_PANEL_AI_MENU_WIDTH);
    PaintedOption* impulse =
        m_aiMenu->addMenuItem(languageString("AI_IMPULS_OPTION"), AI_IMPULSE_ITEM_ID);
    impulse->getOption()->setDetails(languageString("AI_IMPULS_DETAILS"));
    impulse->getEmphasisStyles()->setForegroundColor(AI_WORD_CLR);
    // The returned row is not kept because its text is fixed. The rows of the limit notices are
    // stored, since their text changes with the limit.
    createAiMaintenanceInfo(IMPULSE_UNAVAILABLE_NOTICE_ID);
    m_impulseLimitNotice = createAiPopupInfo(IMPULSE_LIMIT_NOTICE_ID, wxString());
    PaintedOption* dialog =
        m_aiMenu->addMenuItem(languageString("AI_DIALOG_EMPHASIZED"), AI_DIALOG_ITEM_ID);
    dialog->getOption()->setDetails(languageString("AI_DIALOG_DETAILS"));
    dialog->getEmphasisStyles()->setForegroundColor(AI_WORD_CLR);
    createAiMaintenanceInfo(DIALOG_UNAVAILABLE_NOTICE_ID);
    m_dialogLimitNotice = createAiPopupInfo(DIALOG_LIMIT_NOTICE_ID, wxString());

    PaintedOption* loginNotice = m_aiMenu->addMenuItem(wxString(), LOGIN_NOTICE_ID);
    loginNotice->getOption()->setDetails(languageString("AI_MENU_LOGIN_REQUIRED"));
    loginNotice->setDetailsFont(FONT_35);
    loginNotice->setInteractive(false);
    loginNotice->applyThemeOnce();
    // The default-constructed colours are invalid ones, which leaves this row without a border or
    // hover colour of its own.
    loginNotice->getStyles()
        ->setScaledMarginTop(BaseSize<int>(4))
        .setBackgroundColorHovered(wxColour())
        .setBorderColor(wxColour())
        .setBorderColorHovered(wxColour())
        .setBorderColorFocused(wxColour());
    m_aiMenu->showItem(LOGIN_NOTICE_ID, false);

    m_loginButton = new PaintedButton(LOGIN_BUTTON_SCOPE, languageString("Q7X_LOGIN"), wxString(),
                                      THEME_SERVICE_ROUNDED_BUTTON);
    // This id is what `onCommandEvent` and the `showItem` calls refer to.
    m_loginButton->setBusinessId(LOGIN_BUTTON_ID);
    m_loginButton->applyThemeOnce();
    m_loginButton->getStyles()
        ->setLayoutAlignment(wxALIGN_CENTER_HORIZONTAL)
        .setScaledMarginBottom(SWITCH_BASED_BUTTON_HEIGHT / 2);
    m_aiMenu->addLayoutSupport(m_loginButton);
    m_aiMenu->showItem(LOGIN_BUTTON_ID, false);
    m_aiMenu->setTrigger(m_aiButton, true, 1536, 128);
}

// Needs an existing menu, so it is called only after `createAiMenu` has made it. The row starts
// hidden and is returned so that its text can be replaced later.
PaintedOption* SelectionOptionPanel::createAiPopupInfo(int id, const wxString& details)
{
    PaintedOption* row = m_aiMenu->addMenuItem(wxString(), id);
    row->getOption()->setDetails(details);
    row->setDetailsFont(FONT_35);
    // A notice informs only: no click, no keyboard focus, and the look of its state. The theme
    // goes first, or its first layout would paint over the notice colours.
    row->setInteractive(false);
    row->applyThemeOnce();
    row->getStyles()
        ->setForegroundColor(FEEDBACK_FAILED_BORDER_CLR)
        .setForegroundColorHovered(FEEDBACK_FAILED_BORDER_CLR)
        .setBackgroundColor(FEEDBACK_FAILED_BG_CLR)
        .setBackgroundColorHovered(FEEDBACK_FAILED_BG_CLR)
        .setBorderColor(wxColour())
        .setBorderColorHovered(wxColour())
        .setBorderColorFocused(wxColour())
        .setScaledMarginTop(BaseSize<int>(2))
        .setScaledMarginBottom(BaseSize<int>(6));
    m_aiMenu->showItem(id, false);
    return row;
}

PaintedOption* SelectionOptionPanel::createAiMaintenanceInfo(int id)
{
    return createAiPopupInfo(id, languageString("AI_SERVICE_TEMPORARILY_UNAVAILABLE"));
}

// Puts a separator between each two neighbouring controls and a spacer on both sides of it.
// Separator `i` owns spacers `2 * i` and `2 * i + 1`, so separator 1 has spacers 2 and 3. The
// spacer items are remembered because `update` hides them together with their separator.
void SelectionOptionPanel::layoutControls()
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    wxWindow* const controls[4] = {m_speakerDropDown, m_memoButton, m_aiButton, m_playButton};
    sizer->Add(controls[0]);
    for (int i = 0; i < 3; ++i) {
        m_spacers[2 * i] = sizer->AddSpacer(SELECTION_PANEL_SPACER);
        addScalableBorderItem(sizer->Add(m_separators[i], 0, wxEXPAND | wxTOP | wxBOTTOM),
                              SELECTION_PANEL_SEPARATOR_BORDER);
        m_spacers[2 * i + 1] = sizer->AddSpacer(SELECTION_PANEL_SPACER);
        sizer->Add(controls[i + 1]);
    }
    SetSizer(sizer);
}

// ---- Showing and placing ----

void SelectionOptionPanel::update()
{
    // Does nothing once the panel is no longer a child of its editor, as the positions below are
    // in that editor's coordinates.
    if (m_editor == nullptr || GetParent() != m_editor) {
        return;
    }
    const std::shared_ptr<Passage> passage = m_handler->getPassage();
    const Range range = m_handler->getRange();
    // The end counts as in view while any part of the caret is: at a client height of 600, a caret
    // 18 high qualifies for y from -17 to 599.
    const wxRect end = m_handler->getEndCaretRect();
    // A long block lays out the end handle of a passage also where the view does not reach: the
    // bar would stand out of sight with controls that still take the focus.
    const bool endInView = m_handler->getEndRect() != NULL_RECT && end.y + end.height > 0 &&
                           end.y < m_editor->GetClientSize().GetHeight();
    // Nothing usable is selected or its end cannot be seen, so a visible bar goes away. This comes
    // before anything that reads the document.
    if (!passage || !passage->getDocument() || range.getLength() <= 0 || passage->isInvisible() ||
        !endInView) {
        if (IsShown()) {
            Hide();
        }
        return;
    }
    const std::shared_ptr<Document>& document = passage->getDocument();
    const bool memo = m_editor->canCreateMemo();

    const DocRange docRange(document, range);
    const AISelectionAvailability impulse =
        AISelectionActions::evaluate(*m_editor, docRange, AISelectionAction::IMPULSE);
    const AISelectionAvailability dialog =
        AISelectionActions::evaluate(*m_editor, docRange, AISelectionAction::DIALOG);
    const bool ai = impulse.enabled || dialog.enabled;
    // With neither action enabled the AI button is hidden, so the menu rows need no refresh.
    if (ai) {
        updateAiPopupState(impulse, dialog);
    }

    const bool speaker = UserDocumentActions::canAssignPerson(document);
    // An open person list is left alone, so that its entries and selection do not change under the
    // user.
    if (speaker && !m_speakerDropDown->isPopupShown()) {
        m_speakerDropDown->setDocument(document);
        // Preselects the person at the start of the range. Options are matched by name and the
        // loop runs to the end, so among equal names the last one stays selected.
        if (const auto person = PersonRegistry::getPerson(document, range.getStart()); person) {
            for (const auto& option : m_speakerDropDown->getPersonOptions()) {
                if (option->getTitle() == wxString((*person)->getName())) {
                    m_speakerDropDown->setSelection(option.get(), false);
                }
            }
        }
        // The width follows the selected name, which has to be settled before the sizer runs
        // below.
        m_speakerDropDown->SetMinSize(wxSize(m_speakerDropDown->getWidthToFitSelectedLabel(),
                                             m_speakerDropDown->GetMinSize().GetHeight()));
    }
    const bool play =
        (m_editor->getEditorStyle() & Editor::STYLE_PANEL_PLAY) != 0 && document->allowsPlayback();

    // Every paint asks again: the sizer runs only when the set of controls changed.
    const std::array<bool, 4> controls{speaker, memo, ai, play};
    // The speaker control forces a new layout even if the same controls are shown, because its
    // width depends on the selected name.
    if (controls != m_shownControls || speaker) {
        m_shownControls = controls;
        m_memoButton->Show(memo);
        m_aiButton->Show(ai);
        m_speakerDropDown->Show(speaker);
        m_playButton->Show(play);
        const SeparatorVisibility separators =
            determineSeparatorVisibility(speaker, memo, ai, play);
        const bool shown[3] = {separators.first, separators.second, separators.third};
        // A hidden separator takes its two spacers with it; otherwise their pixels would remain as
        // a gap in the bar.
        for (int i = 0; i < 3; ++i) {
            m_separators[i]->Show(shown[i]);
            m_spacers[2 * i]->Show(shown[i]);
            m_spacers[2 * i + 1]->Show(shown[i]);
        }
        Layout();
        Fit();
    }

    // None of the four controls applies, so there is no bar to show.
    if (!(memo || ai || speaker || play)) {
        if (IsShown()) {
            Hide();
        }
        return;
    }
    // Runs after `Fit`, since the position depends on the new size, and before `Show`, so that the
    // bar does not appear at its old place first.
    placeAt(end);
    if (!IsShown()) {
        Show();
    }
}

// Prefers the place to the right of the caret. With space 8, bar width 200 and editor width 600, a
// caret at x 300 gives 508, which fits, and the bar goes to x 308. At x 450 the sum is 658, so the
// bar ends at the caret instead, with x 250, and moves below the line.
void SelectionOptionPanel::placeAt(const wxRect& end)
{
    const wxSize size = GetSize();
    const int right = m_editor->getRealSize().GetWidth();
    const int bottom = m_editor->GetClientSize().GetHeight();
    const int space = *m_buttonSpace;
    wxPoint position;
    if (end.x + space + size.GetWidth() <= right) {
        position = wxPoint(end.x + space, end.y - 1);
    } else {
        position.x = end.x - size.GetWidth();
        position.y = end.y + end.height + space + *m_belowGap;
        // Too low for the view, so it goes above the line. With a caret at y 100 and 18 high,
        // space 8 and a lower gap of 12, the bar would start at 138; if it is 26 high and the view
        // 150, 164 is too much, and an upper gap of 9 puts it at 57.
        if (position.y + size.GetHeight() > bottom) {
            position.y = end.y - size.GetHeight() - space - *m_aboveGap;
        }
    }
    // `update` runs with every paint, so the window is moved only when its place really differs.
    if (GetPosition() != position) {
        Move(position);
    }
}

// A separator follows a shown control only if another shown control comes after it, so none stands
// at the end of the bar. Speaker and play alone give just the first; memo and play just the
// second.
SelectionOptionPanel::SeparatorVisibility
SelectionOptionPanel::determineSeparatorVisibility(bool speaker, bool memo, bool ai, bool play)
{
    return {speaker && (memo || ai || play), memo && (ai || play), ai && play};
}

// ---- AI menu ----

void SelectionOptionPanel::updateAiPopupState()
{
    // Without a passage an empty range is evaluated, so the login rows and service notices can
    // still be brought up to date.
    const std::shared_ptr<Passage> passage = m_handler->getPassage();
    const DocRange range =
        passage ? DocRange(passage->getDocument(), m_handler->getRange()) : DocRange();
    updateAiPopupState(AISelectionActions::evaluate(*m_editor, range, AISelectionAction::IMPULSE),
                       AISelectionActions::evaluate(*m_editor, range, AISelectionAction::DIALOG));
}

void SelectionOptionPanel::updateAiPopupState(const AISelectionAvailability& impulse,
                                              const AISelectionAvailability& dialog)
{
    m_aiMenuState = computeAiMenuState(impulse, dialog);
    applyAiMenuState();
}

// The language string serves as the format pattern and has to take one int; the dialog's text uses
// the same key.
wxString SelectionOptionPanel::formatAiImpulseLimitExceededText(int limit)
{
    return wxString::Format(languageString("AI_IMPULS_SELECTION_WORD_LIMIT_EXCEEDED"), limit);
}

wxString SelectionOptionPanel::formatAiDialogLimitExceededText(int limit)
{
    return wxString::Format(languageString("AI_IMPULS_SELECTION_WORD_LIMIT_EXCEEDED"), limit);
}

// Works from its two arguments and the language strings only, and changes no control. The login
// state is read from `impulse` and stands for both actions. Example: logged out with impulse
// enabled, the impulse row is shown but disabled with the login tooltip, the login rows appear,
// and no other notice does.
SelectionOptionPanel::AiMenuState
SelectionOptionPanel::computeAiMenuState(const AISelectionAvailability& impulse,
                                         const AISelectionAvailability& dialog)
{
    const bool notLoggedIn = !impulse.loggedIn;
    const bool loggedIn = !notLoggedIn;
    const bool impulseUnavailable = loggedIn && impulse.serviceUnavailable;
    const bool dialogUnavailable = dialog.serviceUnavailable && loggedIn;
    // The limit counts only if nothing else blocks the action. When the service is down, an
    // exceeded limit raises no notice and the unavailable notice appears instead.
    const bool impulseExceeded = impulse.enabled && loggedIn && !impulse.serviceUnavailable &&
                                 !impulse.hasAIComment && impulse.limitState.limited &&
                                 impulse.limitState.exceeded;
    const bool dialogExceeded = !dialog.serviceUnavailable && loggedIn && dialog.enabled &&
                                dialog.limitState.limited && dialog.limitState.exceeded;
    const wxString loginRequired = languageString("AI_MENU_LOGIN_REQUIRED");
    const wxString unavailable = languageString("AI_SERVICE_TEMPORARILY_UNAVAILABLE");

    AiMenuState state;
    state.impulseShown = impulse.enabled;
    state.dialogShown = dialog.enabled;
    // An existing AI comment blocks the impulse whatever the rest says. The tooltip names the more
    // general obstacle first: service, then login, then the comment itself.
    if (impulse.hasAIComment) {
        state.impulseEnabled = false;
        state.impulseToolTip =
            impulseUnavailable ? unavailable
            : notLoggedIn      ? loginRequired
                               : languageString("AI_BUTTON_DROPDOWN_OPT_IMPULS_DISABLED_TOOLTIP");
    } else if (impulseExceeded) {
        state.impulseEnabled = false;
        state.impulseToolTip = formatAiImpulseLimitExceededText(impulse.limitState.limit);
    } else {
        // Neither a comment nor the limit blocks the impulse here, so login and service decide.
        // The tooltip stays empty if both are in order.
        state.impulseEnabled = impulse.enabled && loggedIn && !impulse.serviceUnavailable;
        state.impulseToolTip =
            notLoggedIn ? loginRequired : (impulseUnavailable ? unavailable : wxString());
    }
    state.dialogEnabled = dialog.enabled && loggedIn && !dialog.serviceUnavailable &&
                          !dialog.hasAIComment && !dialogExceeded;
    // Login is named first, then the service, then the limit, so the user sees the obstacle that
    // has to go first.
    state.dialogToolTip = notLoggedIn         ? loginRequired
                          : dialogUnavailable ? unavailable
                          : dialogExceeded
                              ? formatAiDialogLimitExceededText(dialog.limitState.limit)
                              : wxString();
    // A notice depends on its action being enabled, so it does not appear under a hidden row.
    state.impulseUnavailableNotice = impulse.enabled && impulseUnavailable;
    state.impulseLimitNotice = impulseExceeded;
    // The limit texts are filled in even while their notices are hidden; visibility is decided by
    // the flags alone.
    state.impulseLimitText = formatAiImpulseLimitExceededText(impulse.limitState.limit);
    state.dialogUnavailableNotice = dialog.enabled && dialogUnavailable;
    state.dialogLimitNotice = dialogExceeded;
    state.dialogLimitText = formatAiDialogLimitExceededText(dialog.limitState.limit);
    state.loginRows = notLoggedIn;
    return state;
}

void SelectionOptionPanel::applyAiMenuState()
{
    // The two stored notice rows are created together with the menu, so this one check covers them
    // as well.
    if (m_aiMenu == nullptr) {
        return;
    }
    const AiMenuState& state = m_aiMenuState;
    m_aiMenu->showItem(AI_IMPULSE_ITEM_ID, state.impulseShown);
    m_aiMenu->enableItem(AI_IMPULSE_ITEM_ID, state.impulseEnabled);
    m_aiMenu->setToolTip(AI_IMPULSE_ITEM_ID, state.impulseToolTip);
    m_aiMenu->showItem(AI_DIALOG_ITEM_ID, state.dialogShown);
    m_aiMenu->enableItem(AI_DIALOG_ITEM_ID, state.dialogEnabled);
    m_aiMenu->setToolTip(AI_DIALOG_ITEM_ID, state.dialogToolTip);
    m_aiMenu->showItem(IMPULSE_UNAVAILABLE_NOTICE_ID, state.impulseUnavailableNotice);
    // The text is set before the row is shown, so that it does not appear with an outdated limit.
    m_impulseLimitNotice->getOption()->setDetails(state.impulseLimitText);
    m_aiMenu->showItem(IMPULSE_LIMIT_NOTICE_ID, state.impulseLimitNotice);
    m_aiMenu->showItem(DIALOG_UNAVAILABLE_NOTICE_ID, state.dialogUnavailableNotice);
    m_dialogLimitNotice->getOption()->setDetails(state.dialogLimitText);
    m_aiMenu->showItem(DIALOG_LIMIT_NOTICE_ID, state.dialogLimitNotice);
    m_aiMenu->showItem(LOGIN_NOTICE_ID, state.loginRows);
    m_aiMenu->showItem(LOGIN_BUTTON_ID, state.loginRows);
}

void SelectionOptionPanel::restoreCursor()
{
    SetCursor(CursorManager::stockCursor(wxCURSOR_ARROW));
}

// ---- Play button ----

void SelectionOptionPanel::setPlaySelected(bool selected)
{
    // `Refresh` is limited to real changes, so repeated calls with the same state cause no
    // repaint.
    if (m_playButton->isSelected() != selected) {
        m_playButton->setSelected(selected);
        m_playButton->Refresh();
    }
}

bool SelectionOptionPanel::isPlaySelected() const
{
    return m_playButton->isSelected();
}

// ---- Keyboard ----

std::vector<wxWindow*> SelectionOptionPanel::getFocusableControls() const
{
    // Collects the controls in their order in the bar, which makes this the Tab order too. A
    // hidden bar gives an empty list, even if its controls are themselves marked as shown.
    std::vector<wxWindow*> controls;
    if (!IsShown()) {
        return controls;
    }
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_speakerDropDown, m_memoButton,
                                                              m_aiButton, m_playButton}) {
        if (control != nullptr && control->IsShown() && control->IsEnabled() &&
            control->AcceptsFocus()) {
            controls.push_back(control);
        }
    }
    return controls;
}

// Returns false when the bar is hidden or no control can take the focus, so the caller can leave
// the focus where it is.
bool SelectionOptionPanel::focusFirstVisibleControl()
{
    const std::vector<wxWindow*> controls = getFocusableControls();
    return !controls.empty() && focusControl(controls.front());
}

// The result tells that the focus was requested, not that it has arrived.
bool SelectionOptionPanel::focusControl(wxWindow* window)
{
    if (window == nullptr) {
        return false;
    }
    window->SetFocus();
    return true;
}

// Moves the focus one control on or back and wraps round at the ends. If the focus is outside the
// bar, it enters at the first control going forward and at the last going back.
bool SelectionOptionPanel::focusNextControl(bool forward)
{
    const std::vector<wxWindow*> controls = getFocusableControls();
    if (controls.empty()) {
        return false;
    }
    wxWindow* focused = wxWindow::FindFocus();
    const int count = static_cast<int>(controls.size());
    for (int i = 0; i < count; ++i) {
        wxWindow* control = controls[static_cast<std::size_t>(i)];
        // The focus may sit on a child window inside a control, which counts as that control.
        if (focused != nullptr && (focused == control || control->IsDescendant(focused))) {
            // Going back adds `count - 1` instead of subtracting 1, which keeps the remainder from
            // turning negative: with 3 controls, index 0 leads to 2, and going forward index 2
            // leads to 0.
            const int next = (i + (forward ? 1 : count - 1)) % count;
            return focusControl(controls[static_cast<std::size_t>(next)]);
        }
    }
    return focusControl(forward ? controls.front() : controls.back());
}

// Handles Tab and Escape for the bar and its controls. While the person list or the AI menu is
// open, keys are passed on so that the popup can use them.
void SelectionOptionPanel::onCharHook(wxKeyEvent& event)
{
    if (m_speakerDropDown->isPopupShown() || (m_aiMenu != nullptr && m_aiMenu->isOpen())) {
        event.Skip();
        return;
    }
    const int code = event.GetKeyCode();
    if (code == WXK_TAB || code == WXK_NUMPAD_TAB) {
        // Tab is consumed when a control took it; with nothing to focus it is passed on.
        if (!focusNextControl(!event.ShiftDown())) {
            event.Skip();
        }
        return;
    }
    // Escape gives the focus back to the editor but leaves the bar visible.
    if (code == WXK_ESCAPE) {
        m_editor->SetFocus();
        return;
    }
    event.Skip();
}

// ---- Notifications ----

void SelectionOptionPanel::onCommandEvent(wxCommandEvent& event)
{
    if (event.GetId() != LOGIN_BUTTON_ID) {
        event.Skip();
        return;
    }
    Q7XAccountCoordinator::getInstance()->requestLogin(nullptr);
}

// Runs the whole `update` because the login state can decide about the AI button and not only
// about the menu rows.
SlotResult SelectionOptionPanel::onLoginStateChanged(Q7XEventSlotData /*data*/)
{
    update();
    return SlotResult::NEXT_SLOT;
}

SlotResult SelectionOptionPanel::onServiceStatusChanged(ServiceStatusEventData /*data*/)
{
    // May come from a worker of the status checks: the controls change on the main thread.
    SafeCallAfter(m_guard.target(*this),
                  [](SelectionOptionPanel& panel) { panel.updateAiPopupState(); });
    return SlotResult::NEXT_SLOT;
}

// Deferred like the status change above. Only the menu state is recomputed here; whether the AI
// button itself shows is settled by the next `update`.
SlotResult SelectionOptionPanel::onServerConfigChanged(Q7ServerConfigEventData /*data*/)
{
    SafeCallAfter(m_guard.target(*this),
                  [](SelectionOptionPanel& panel) { panel.updateAiPopupState(); });
    return SlotResult::NEXT_SLOT;
}
