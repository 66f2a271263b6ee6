/*
 * Builds the full-text search panel, keeps the search criteria and drives a search run. User input
 * is written into `data` and announced as DATA_CHANGED; pressing Find or Enter leads to
 * `startSearch`, which sends START_SEARCH and SEARCH_FINISHED to listeners. Because events can get
 * through during a run, `m_searching`, `m_runCancelled`, `m_restartWanted` and `state.aborted`
 * together decide whether a new request starts, stops or replaces one. The counts in `state`
 * control the autocode button. Construction makes the controls, lays them out and then connects
 * observers, which the destructor takes off again.
 */
#include "gui/search/SearchFilter.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/GroupRegistry.h"
#include "data/Subscription.h"
#include "features/FeatureController.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MainLockStack.h"
#include "gui/draw/WrapSizer.h"
#include "gui/filters/FilterManagerControllers.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/GlobalEventManager.h"

#include <wx/dcclient.h>
#include <wx/event.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <utility>

namespace {

// The fallback of 10 applies only while there is no preference manager. A stored text that does
// not begin with a number gives 0, because `wxAtoi` does, and not 10.
int wordRange()
{
    return mainPrefs != nullptr ? wxAtoi(mainPrefs->GetPref(PREFID_SEARCHRESULT_WORDRANGE)) : 10;
}

}  // namespace

// The key depends on the feature state at the moment of the call, so a label filled from it keeps
// its old text when the feature is switched later, until it is set again. That is why
// `connectComponents` also listens for features being enabled and disabled.
wxString SearchFilter::selectionHintKey()
{
    return FeatureController::getInstance()->isFeatureEnabled(static_cast<FeatureId>(4))
               ? "FILTER_SELECTION_WITH_AI"
               : "FILTER_SELECTION";
}

// The order of the steps matters. The background is set first because `createComponents` copies it
// into the two inner panels, and the controls must exist before `connectComponents` binds to them.
// `componentsReady` becomes true only after all the steps have returned.
SearchFilter::SearchFilter(wxWindow* parent)
    : wxPanel(parent, WINDOW_ID, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
              "searchFilter"),
      PPISupport(this, new Styles())
{
    SetBackgroundColour(EDITOR_FILTER_BG);
    SetDoubleBuffered(true);
    initControllers();
    createComponents();
    connectComponents();
    initComponents();
    componentsReady = true;
}

// Mirrors `connectComponents`: the controllers, registries and preferences are shared and would
// otherwise go on calling a destroyed panel. An observer or filter registration added there needs
// its counterpart here. `mainPrefs` is tested again because it can be null at either end.
SearchFilter::~SearchFilter()
{
    GlobalEventManager::deregisterCatcher(this);
    TextFilterManagerController::getInstance()->removeFilter(this);
    CodeFilterManagerController::getInstance()->removeFilter(this);
    GroupFilterManagerController::getInstance()->removeFilter(this);
    AIDialogFilterManagerController::getInstance()->removeFilter(this);
    DocumentRegistry::deregisterObserver(*this);
    CodeRegistry::deregisterObserver(*this);
    GroupRegistry::deregisterObserver(*this);
    AIDialogRegistry::actions.disconnect(AIDialogAction::BEFORE_DELETE,
                                         &SearchFilter::beforeDeleteAIDialog, this);
    AIDialogRegistry::actions.disconnect(AIDialogAction::MODIFIED,
                                         &SearchFilter::afterAIDialogModified, this);
    if (mainPrefs != nullptr) {
        mainPrefs->deregisterObserver(this, PREFID_SEARCHRESULT_WORDRANGE);
    }
}

// Parents come before their children: the scope and options panels are made first, then the labels
// and buttons placed in them. `layoutComponents` comes last because it puts all of these controls
// into sizers.
void SearchFilter::createComponents()
{
    m_termField = new Q7TextCtrl(this, wxID_ANY, wxString(), wxTE_PROCESS_ENTER | wxNO_BORDER);
    m_termLabel = new Q7ExtendedLabel(this, languageStringOrKey("SEARCH_TERM"));
    m_termLabel->setFont(FONT_12);
    m_findButton = Q7Button::createLabelButton(this, FIND_ID, languageStringOrKey("START_SEARCH"),
                                               THEME_LIGHT_LABEL_BUTTON);
    // The term is empty at the start. `onTermText` enables the button once the field holds two
    // characters.
    m_findButton->Disable();
    m_scopePanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL | wxBORDER_NONE);
    m_scopePanel->SetBackgroundColour(GetBackgroundColour());
    m_optionsPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL | wxBORDER_NONE, languageStringOrKey("OPTIONS"));
    m_optionsPanel->SetBackgroundColour(GetBackgroundColour());

    m_wholeProjectLabel = new Q7ExtendedLabel(m_scopePanel, languageStringOrKey("WHOLE_PROJECT"));
    m_wholeProjectLabel->setFont(FONT_13);
    m_wholeProjectLabel->setHeightBase(BUTTON_HEIGHT_BASE);
    // Wraps where the scope column is narrow, so the options beside keep their room.
    m_wholeProjectLabel->setMultiline(true);
    m_wholeProjectLabel->setExpandedBySizer(true);
    m_wholeProjectLabel->setTextColor(LABEL_CLR);
    m_selectionHintLabel =
        new Q7ExtendedLabel(m_scopePanel, languageStringOrKey(selectionHintKey()));
    m_selectionHintLabel->setFont(FONT_13);
    m_selectionHintLabel->setMultiline(true);
    m_selectionHintLabel->setExpandedBySizer(true);
    m_selectionHintLabel->setHeightBase(BUTTON_HEIGHT_BASE);
    m_selectionHintLabel->setTextColor(LABEL_CLR);
    m_selectionHintLabel->getEmphasisStyles()->setForegroundColor(AI_WORD_CLR);

    defineStyles();
    createScopeCanvas();

    m_subcodesToggle = Q7Button::createLabelButton(
        this, SUBCODES_ID, languageStringOrKey("WITH_SUBCODES"), THEME_LIGHT_LABEL_BUTTON);
    m_subcodesToggle->enableToggleButton(true);
    m_clearButton = Q7Button::createLabelButton(this, CLEAR_ID, languageStringOrKey("RESET_FILTER"),
                                                THEME_LIGHT_LABEL_BUTTON);
    m_optionsLabel = new Q7ExtendedLabel(m_optionsPanel, languageStringOrKey("OPTIONS"));
    m_optionsLabel->setFont(FONT_12);
    m_noteLabel = new Q7ExtendedLabel(m_optionsPanel, languageStringOrKey("NOTE"));
    m_noteLabel->setFont(FONT_12);
    m_noteLabel->setHeightBase(BUTTON_HEIGHT_BASE);
    m_caseSensitiveToggle =
        Q7Button::createLabelButton(m_optionsPanel, CASE_SENSITIVE_ID,
                                    languageStringOrKey("CASE_SENSE"), THEME_LIGHT_LABEL_BUTTON);
    m_caseSensitiveToggle->enableToggleButton(true);
    m_wholeWordToggle = Q7Button::createLabelButton(
        m_optionsPanel, WHOLE_WORD_ID, languageStringOrKey("WHOLE_WORD"), THEME_LIGHT_LABEL_BUTTON);
    m_wholeWordToggle->enableToggleButton(true);
    m_showLabel = new Q7ExtendedLabel(m_optionsPanel, languageStringOrKey("SHOW"));
    m_showLabel->setFont(FONT_12);
    m_showLabel->setHeightBase(BUTTON_HEIGHT_BASE);
    m_wordButton = Q7GroupedButton::createLabelButton(
        m_optionsPanel, WORD_ID, languageStringOrKey("WORD"), THEME_LIGHT_LABEL_BUTTON);
    // The label contains the word range itself, so it goes stale when the preference changes;
    // `updateWordCountButton` formats it anew.
    m_wordCountButton = Q7GroupedButton::createLabelButton(
        m_optionsPanel, WORD_COUNT_ID,
        wxString::Format(languageStringOrKey("WORD_COUNT"), wordRange()), THEME_LIGHT_LABEL_BUTTON);
    m_paragraphButton = Q7GroupedButton::createLabelButton(
        m_optionsPanel, PARAGRAPH_ID, languageStringOrKey("PARAGRAPH"), THEME_LIGHT_LABEL_BUTTON);
    // The order is significant: `getResultModeButton` uses the numeric value of a result mode as
    // the index into this list. The list is also complete before the loop below, so that every
    // button is given the whole group and not just the buttons before it.
    m_resultModeButtons = {m_wordButton, m_wordCountButton, m_paragraphButton};
    for (Q7GroupedButton* button : m_resultModeButtons) {
        button->setButtonGroup(m_resultModeButtons);
    }
    // Must agree with the mode that `clear` restores, which is WORD_COUNT.
    m_wordCountButton->setSelected(true);
    m_autoCodeButton = Q7Button::createLabelButton(
        this, AUTOCODE_ID, wxString::Format(languageStringOrKey("AUTOCODE"), 0),
        THEME_LIGHT_LABEL_BUTTON);
    m_autoCodeButton->setLabel(wxString::Format(languageStringOrKey("AUTOCODE"), 0), FONT_3,
                               wxNullColour);
    // Stays hidden until `refreshAutoCodeButton` finds a passage count above 0.
    m_autoCodeButton->Hide();
    layoutComponents();
}

// Nests the sizers from the inside out: the term row, the scope column beside the options grid,
// and the button row, all in one padded column. Spacers and borders are added through the scalable
// helpers, so that they follow the display scale like the controls do; a plain pixel gap would
// not.
void SearchFilter::layoutComponents()
{
    m_scopeTitleLabel = new Q7ExtendedLabel(m_scopePanel, languageStringOrKey("IN"));
    m_scopeTitleLabel->setFont(FONT_12);

    auto* search = new wxBoxSizer(wxHORIZONTAL);
    search->Add(m_termLabel, 0, wxALIGN_CENTER_VERTICAL);
    addScalableSpacer(search, BUTTON_SPACE_BASE);
    search->Add(m_termField, 1, wxEXPAND);
    addScalableSpacer(search, BUTTON_SPACE_BASE);
    search->Add(m_findButton, 0);

    auto* scope = new wxBoxSizer(wxVERTICAL);
    scope->Add(m_scopeTitleLabel, 0, wxEXPAND);
    addScalableSpacer(scope, FILTER_LABEL_MARGIN_BOTTOM_BASE);
    addScalableBorderItem(scope->Add(m_wholeProjectLabel, 0, wxBOTTOM), BUTTON_SPACE_BASE);
    scope->Add(m_selectionHintLabel, 0, wxEXPAND);
    // Takes the height left over in the scope column. With wxFIXED_MINSIZE the sizer keeps the
    // minimum size it was given and does not ask the canvas for a new best size at each layout.
    scope->Add(m_scopeCanvasPanel, 1, wxEXPAND | wxFIXED_MINSIZE);
    m_scopePanel->SetSizer(scope);

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    // The second column holds the wrapping button rows. It must be the one that grows, since a row
    // can only place buttons side by side in the width it is given.
    grid->AddGrowableCol(1, 1);
    addScalableBorderItem(grid->Add(m_noteLabel, 0, wxBOTTOM), BUTTON_SPACE_BASE);
    // Buttons that do not fit the panel's width beside each other continue in a row below.
    m_buttonSpace = addScalableSize(BUTTON_SPACE_BASE);
    auto* toggles = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(toggles, BUTTON_SPACE_BASE);
    m_toggleRows = new WrapSizer(0);
    m_toggleRows->Add(m_caseSensitiveToggle, 0);
    m_toggleRows->Add(m_wholeWordToggle, 0);
    toggles->Add(m_toggleRows, 1, wxEXPAND);
    for (Q7Button* toggle : {m_caseSensitiveToggle, m_wholeWordToggle}) {
        toggle->setBestSizeAsMinSize(true);
    }
    addScalableBorderItem(grid->Add(toggles, 0, wxBOTTOM | wxEXPAND), BUTTON_SPACE_BASE);
    grid->Add(m_showLabel, 0);
    auto* units = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(units, BUTTON_SPACE_BASE);
    m_unitRows = new WrapSizer(0);
    for (Q7GroupedButton* button : m_resultModeButtons) {
        m_unitRows->Add(button, 0);
    }
    units->Add(m_unitRows, 1, wxEXPAND);
    grid->Add(units, 0, wxEXPAND);
    auto* options = new wxBoxSizer(wxVERTICAL);
    options->Add(m_optionsLabel, 0);
    addScalableSpacer(options, FILTER_LABEL_MARGIN_BOTTOM_BASE);
    options->Add(grid, 0, wxEXPAND);
    // No fixed minimum: the panel asks its sizer, so it follows its controls' scaled sizes.
    m_optionsPanel->SetSizer(options);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    // The scope and the options both have proportion 1, so they share equally the width that
    // remains beside the gap.
    middle->Add(m_scopePanel, 1, wxEXPAND);
    addScalableSpacer(middle, BaseSize<int>(32) - SCROLLBAR_DEFAULT_WIDTH);
    middle->Add(m_optionsPanel, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    addScalableBorderItem(buttons->Add(m_subcodesToggle, 0, wxRIGHT), BUTTON_SPACE_BASE);
    buttons->Add(m_clearButton, 0);
    // Takes up the free width, which pushes the autocode button to the right edge while the other
    // two stay on the left.
    buttons->AddStretchSpacer(1);
    addScalableBorderItem(buttons->Add(m_autoCodeButton, 0, wxLEFT), BUTTON_SPACE_BASE);

    auto* column = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(column, FILTER_PADDING_TOP_BOTTOM_BASE);
    column->Add(search, 0, wxEXPAND);
    addScalableSpacer(column, FILTER_AREA_SPACE_BASE);
    // The only item of the column with a proportion: extra height goes to the scope and options,
    // and the term and button rows keep theirs.
    column->Add(middle, 1, wxEXPAND);
    addScalableSpacer(column, FILTER_AREA_SPACE_BASE);
    column->Add(buttons, 0, wxEXPAND);
    addScalableSpacer(column, FILTER_PADDING_TOP_BOTTOM_BASE);

    auto* root = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(root, FILTER_PADDING_LEFT_RIGHT_BASE);
    root->Add(column, 1, wxEXPAND);
    addScalableSpacer(root, FILTER_PADDING_LEFT_RIGHT_BASE);
    SetSizer(root);
}

void SearchFilter::connectComponents()
{
    // Bound on the filter and not on each button. Button events are command events and travel up
    // the parent chain, so those from inside `m_optionsPanel` arrive here too. A new button needs
    // its id in this list as well as a case in `onButton`.
    for (const int id : {CASE_SENSITIVE_ID, WHOLE_WORD_ID, WORD_ID, WORD_COUNT_ID, PARAGRAPH_ID,
                         FIND_ID, AUTOCODE_ID, SUBCODES_ID}) {
        Bind(wxEVT_BUTTON, &SearchFilter::onButton, this, id);
    }
    m_termField->getTextCtrl()->Bind(wxEVT_TEXT_ENTER, &SearchFilter::onTermEnter, this);
    m_termField->getTextCtrl()->Bind(wxEVT_TEXT, &SearchFilter::onTermText, this);

    TextFilterManagerController::getInstance()->addFilter(this);
    CodeFilterManagerController::getInstance()->addFilter(this);
    GroupFilterManagerController::getInstance()->addFilter(this);
    AIDialogFilterManagerController::getInstance()->addFilter(this);

    connectScopeCanvas();
    Bind(wxEVT_BUTTON, &SearchFilter::onButton, this, CLEAR_ID);

    const Subscription active = Subscription::forActive(true);
    CodeRegistry::enregisterObserver(*this, active);
    DocumentRegistry::enregisterObserver(*this, active);
    GroupRegistry::enregisterObserver(*this, active);
    AIDialogRegistry::actions.connect(AIDialogAction::BEFORE_DELETE,
                                      &SearchFilter::beforeDeleteAIDialog, this, active);
    AIDialogRegistry::actions.connect(AIDialogAction::MODIFIED,
                                      &SearchFilter::afterAIDialogModified, this, active);
    if (mainPrefs != nullptr) {
        mainPrefs->registerObserver(this, PREFID_SEARCHRESULT_WORDRANGE);
    }
    FeatureController* features = FeatureController::getInstance();
    m_connections.emplace_back(features->connectFeatureAction(FeatureAction::FEATURE_ENABLED,
                                                              &SearchFilter::onFeature, this));
    m_connections.emplace_back(features->connectFeatureAction(FeatureAction::FEATURE_DISABLED,
                                                              &SearchFilter::onFeature, this));
}

void SearchFilter::initComponents()
{
    updatePPI();
    update();
}

wxWindow* SearchFilter::getInputCtrl() const
{
    return m_termField->getTextCtrl();
}

// The state is stored before the notification, so a listener that asks sees the new value. Setting
// the same value again is silent, which keeps listeners from handling an activation twice.
void SearchFilter::setActive(bool active)
{
    if (active == state.active) {
        return;
    }
    state.active = active;
    notifyFilterAction(active ? FilterAction::ACTIVATE : FilterAction::DEACTIVATE);
}

std::wstring SearchFilter::getSearchTerm() const
{
    return m_termField->GetValue().ToStdWstring();
}

// Converts the field's pixel height back to an unscaled base size and adds the padding above and
// below. At scale 1.5 a field 36 pixels high counts as 24. A scale below 1 is treated as 1, so at
// 0.8 a height of 20 stays 20; fractions are cut off.
BaseSize<int> SearchFilter::getMinSizeBase() const
{
    const double scale = std::max(determineScale(), 1.0);
    return BaseSize<int>(static_cast<int>(m_termField->GetSize().GetHeight() / scale)) +
           FILTER_PADDING_TOP_BOTTOM_BASE + FILTER_PADDING_TOP_BOTTOM_BASE;
}

// While the panel is shown, key-downs are caught for `handleEvent`. `m_keysCaught` records this,
// so that the end of a search run does not take away a catcher that belongs to the visible panel.
bool SearchFilter::Show(bool show)
{
    if (show) {
        m_termField->SetFocus();
        GlobalEventManager::registerCatcher(this, wxEVT_KEY_DOWN, false);
    } else {
        GlobalEventManager::deregisterCatcher(this, wxEVT_KEY_DOWN);
    }
    m_keysCaught = show;
    return wxPanel::Show(show);
}

void SearchFilter::updateSizes()
{
    // The hint's height is not known before it has a width, so it asks for two lines.
    if (m_selectionHintLabel == nullptr) {
        return;
    }
    // Once it has a width, each label asks for the lines it needs there; the hint for two at
    // least.
    wxClientDC dc(m_selectionHintLabel);
    // Measured at a width of 5000 so that the text does not wrap; the result is the height of a
    // single line.
    const int line = m_wholeProjectLabel->renderLabel(dc, true, wxSize(5000, -1)).y;
    // With a line height of 16, the hint asks for at least 32. If its text needs three lines at
    // its present width, it gets 48; while the width is 20 or less, it stays at 32, since wrapping
    // to so narrow a width would give a useless height.
    const auto heightAt = [&dc](Q7ExtendedLabel* label, int least) {
        const int width = label->GetSize().x;
        return width > 20 ? std::max(least, label->renderLabel(dc, true, wxSize(width, -1)).y)
                          : least;
    };
    // The minimum width of 1 lets the column become narrower than the text, which then wraps. The
    // text's own width as minimum would hold the column open.
    m_wholeProjectLabel->SetMinSize(wxSize(1, heightAt(m_wholeProjectLabel, line)));
    m_selectionHintLabel->SetMinSize(wxSize(1, heightAt(m_selectionHintLabel, 2 * line)));
    if (m_buttonSpace != nullptr) {
        m_toggleRows->setGaps(*m_buttonSpace, *m_buttonSpace);
        m_unitRows->setGaps(*m_buttonSpace, *m_buttonSpace);
    }
    // The cached best size was computed from the old minimum heights and gaps.
    InvalidateBestSize();
}

void SearchFilter::showContent(bool show)
{
    if (show != state.contentShown) {
        state.contentShown = show;
        update();
    }
}

// Only the change from false to true is announced, so a held Escape key that repeats sends
// ABORT_SEARCH once. Clearing the flag is silent and makes the next abort count again.
void SearchFilter::setAborted(bool aborted)
{
    if (!aborted) {
        state.aborted = false;
        return;
    }
    const bool was = state.aborted;
    state.aborted = true;
    if (!was) {
        notifySearchFilterAction(SearchFilterAction::ABORT_SEARCH);
    }
}

// Ends a running search before the results are wiped. The order matters: `cancelRun` may set
// `state.aborted`, which is cleared afterwards, while `m_runCancelled` stays set until the next
// start and so still marks the old run as void.
void SearchFilter::resetSearch()
{
    cancelRun();
    // The value -1 is distinct from a search that found 0. Neither is above 0, so the autocode
    // button is hidden for both.
    state.resultCount = -1;
    state.passageCount = -1;
    state.aborted = false;
    refreshAutoCodeButton();
    notifySearchFilterAction(SearchFilterAction::RESET_SEARCH);
}

void SearchFilter::cancelRun()
{
    // A reset while a run fills the editor ends that run: its passages would otherwise stand
    // under the new criteria and be counted and coded under them.
    if (m_searching && !m_runCancelled) {
        m_runCancelled = true;
        setAborted(true);
    }
}

// The label is renewed at each call, but the panel is laid out again only when the button appears
// or disappears. With a count of 3 it is shown with that number; at 0 or -1 it goes.
void SearchFilter::refreshAutoCodeButton()
{
    m_autoCodeButton->setLabel(
        wxString::Format(languageStringOrKey("AUTOCODE"), state.passageCount), FONT_3,
        wxNullColour);
    const bool show = state.passageCount > 0;
    if (m_autoCodeButton->IsShown() != show) {
        m_autoCodeButton->Show(show);
        relayout();
    }
}

// Leaves `state.passageCount` untouched, so a later `refreshAutoCodeButton` shows the button again
// if the count is still above 0.
void SearchFilter::hideAutoCodeButton()
{
    if (m_autoCodeButton->IsShown()) {
        m_autoCodeButton->Hide();
        relayout();
    }
}

// Runs one search from start to end within this call. It can be entered again from an event
// handled during the run; such a call only leaves a request behind and returns, so two runs never
// overlap.
void SearchFilter::startSearch()
{
    if (m_searching) {
        // A new search replaces the running one: that one ends where it lets events through
        // next, and this one starts once it has unwound.
        cancelRun();
        m_restartWanted = true;
        return;
    }
    m_searching = true;
    m_runCancelled = false;
    // Escape ends a run also where the held key cannot be read: its key-down reaches the filter
    // while the run lets events through.
    const bool keysCaught = m_keysCaught;
    // Puts the catchers and `m_searching` back in a destructor, so that this also happens when a
    // listener throws. Without it `m_searching` would stay true and every later search would
    // merely ask for a restart.
    struct Release {
        SearchFilter* filter;
        bool keysCaught;
        ~Release()
        {
            GlobalEventManager::deregisterCatcher(filter, wxEVT_LEFT_DOWN);
            GlobalEventManager::deregisterCatcher(filter, wxEVT_LEFT_UP);
            if (!keysCaught) {
                GlobalEventManager::deregisterCatcher(filter, wxEVT_KEY_DOWN);
            }
            filter->m_searching = false;
        }
    };
    getInputCtrl()->SetFocus();
    {
        // Declared first, so that the busy lock goes before the run's guard does.
        Release release{this, keysCaught};
        ScopedMainLock lock(this);
        GlobalEventManager::registerCatcher(this, wxEVT_KEY_DOWN, false);
        GlobalEventManager::registerCatcher(this, wxEVT_LEFT_DOWN, false);
        GlobalEventManager::registerCatcher(this, wxEVT_LEFT_UP, false);
        // The button is refreshed right after this returns, so listeners must have stored the
        // passage count in `state` by then.
        notifySearchFilterAction(SearchFilterAction::START_SEARCH);
        refreshAutoCodeButton();
        Layout();
        // The mouse catchers go before SEARCH_FINISHED is sent, so its listeners run without them.
        // `Release` repeats the removal for a run that ends before reaching this point.
        GlobalEventManager::deregisterCatcher(this, wxEVT_LEFT_DOWN);
        GlobalEventManager::deregisterCatcher(this, wxEVT_LEFT_UP);
        notifySearchFilterAction(SearchFilterAction::SEARCH_FINISHED);
    }
    // The request is cleared before the restart is queued, so several requests during one run lead
    // to a single new search. `CallAfter` lets this call return first, so the new run starts from
    // the event loop and not nested in the old one.
    if (std::exchange(m_restartWanted, false)) {
        CallAfter([this] { startSearch(); });
    }
}

// Escape is the only event answered with false; other keys and the mouse events caught during a
// run get true. It calls `setAborted` and not `cancelRun`: the criteria are unchanged, so the run
// is aborted without being marked as cancelled.
bool SearchFilter::handleEvent(wxEvent& event)
{
    if (event.GetEventType() != wxEVT_KEY_DOWN) {
        return true;
    }
    const auto* key = dynamic_cast<wxKeyEvent*>(&event);
    if (key == nullptr || key->GetKeyCode() != WXK_ESCAPE) {
        return true;
    }
    setAborted(true);
    return false;
}

void SearchFilter::onPreferenceEvent(wxString key, PreferenceEventType)
{
    if (key == PREFID_SEARCHRESULT_WORDRANGE) {
        updateWordCountButton();
    }
}

// The number may gain or lose digits and change the button's width, hence the new layout.
void SearchFilter::updateWordCountButton()
{
    m_wordCountButton->setLabel(wxString::Format(languageStringOrKey("WORD_COUNT"), wordRange()),
                                FONT_3, wxNullColour);
    relayout();
}

// Index 1, for example, gives the word count button. A value outside the list gives null, and so
// does a negative one, since the cast turns it into a very large index; callers have to test for
// null.
Q7GroupedButton* SearchFilter::getResultModeButton(SearchFilterResultMode mode) const
{
    const auto index = static_cast<std::size_t>(mode);
    return index < m_resultModeButtons.size() ? m_resultModeButtons[index] : nullptr;
}

// The event is skipped so that other handlers of the text control still get it. The term is stored
// before the notification, because listeners may read `data`. Nothing is trimmed: "a" leaves the
// button disabled, while "ab" or two blanks enable it.
void SearchFilter::onTermText(wxCommandEvent& event)
{
    event.Skip();
    const wxString text = m_termField->GetValue();
    data.searchTerm = text.ToStdWstring();
    notifySearchFilterAction(SearchFilterAction::DATA_CHANGED);
    m_findButton->Enable(text.length() >= 2);
}

void SearchFilter::onTermEnter(wxCommandEvent&)
{
    const wxString text = m_termField->GetValue();
    // Enter does not go through the find button, so the minimum length that its disabled state
    // enforces has to be tested here again.
    if (text.length() < 2) {
        return;
    }
    data.searchTerm = text.ToStdWstring();
    notifySearchFilterAction(SearchFilterAction::DATA_CHANGED);
    startSearch();
}

// Cases that change a criterion leave the switch with `break` and share the DATA_CHANGED at the
// end. Cases that start an action return, since they send their own notifications; a new case has
// to choose between the two.
void SearchFilter::onButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case CASE_SENSITIVE_ID:
        data.caseSensitive = m_caseSensitiveToggle->isSelected();
        break;
    case WHOLE_WORD_ID:
        data.wholeWord = m_wholeWordToggle->isSelected();
        break;
    case SUBCODES_ID:
        data.scope.setWithSubcodes(m_subcodesToggle->isSelected());
        break;
    case WORD_ID:
        data.resultMode = SearchFilterResultMode::WORD;
        break;
    case WORD_COUNT_ID:
        data.resultMode = SearchFilterResultMode::WORD_COUNT;
        break;
    case PARAGRAPH_ID:
        data.resultMode = SearchFilterResultMode::PARAGRAPH;
        break;
    case FIND_ID:
        startSearch();
        return;
    case AUTOCODE_ID:
        // Hidden before the listeners start coding, so the button cannot be pressed a second time
        // for the same result.
        hideAutoCodeButton();
        notifySearchFilterAction(SearchFilterAction::AUTOCODE);
        return;
    case CLEAR_ID:
        if (wxWindow::FindFocus() == m_clearButton) {
            getInputCtrl()->SetFocus();
        }
        clear();
        update();
        return;
    default:
        event.Skip();
        return;
    }
    notifySearchFilterAction(SearchFilterAction::DATA_CHANGED);
}

// Resets the data and the controls side by side, since setting a control here is not relied on to
// update `data`. DATA_CHANGED comes last, when term, options and scope are all back at their
// defaults, so listeners do not see a half-cleared filter.
void SearchFilter::clear()
{
    data.searchTerm.clear();
    data.caseSensitive = false;
    data.wholeWord = false;
    data.resultMode = SearchFilterResultMode::WORD_COUNT;
    m_termField->changeValue(wxString());
    m_termField->clearCommands();
    m_findButton->Disable();
    m_wordCountButton->setSelected(true);
    // The list type is spelled out because plain and grouped buttons are mixed, and a bare braced
    // list could not deduce one common pointer type.
    for (Q7Button* button : std::initializer_list<Q7Button*>{
             m_caseSensitiveToggle, m_wholeWordToggle, m_wordButton, m_paragraphButton}) {
        button->setSelected(false);
    }
    Refresh();
    // The scope is emptied before the selection signals and the labels for an empty scope are
    // brought up to date, since both follow from it.
    data.scope.clear();
    sendAllSelectionSignals();
    updateEmptyLabels();
    notifySearchFilterAction(SearchFilterAction::DATA_CHANGED);
}

void SearchFilter::relayout()
{
    Layout();
    Refresh();
}
