/*
 * Joins a navigation column with a book of pages, both keyed by PreferencePage. The constructor
 * registers the pages, derives the visible entries from login and feature state, and subscribes to
 * the events that make it derive them again. A page is selected from the navigation or by
 * showPage(); both also set the title. While a server-backed page is current, its refresh function
 * stays in m_currentServerBacked, so that it can run again after a login and before the dialog
 * opens. beforeOpen() and beforeClose() belong together, as one suspends the global hotkeys and
 * the other resumes them.
 */
#include "gui/preferences/PreferenceDlg.h"

#include "features/FeatureController.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/draw/ScrollBar.h"
#include "gui/images/ImageResources.h"
#include "gui/preferences/PreferencePanel.h"
#include "gui/preferences/ProgramPreferencePanels.h"
#include "gui/preferences/TranscriptionPreferencePanel.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/utils/GuiUtils.h"
#include "gui/wiring/FootSwitchControllers.h"
#include "services/transcription/Q7XClient.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/wupdlock.h>

#include <algorithm>

namespace {

constexpr Theme LOGIN_BUTTON_THEME = 5;
const BaseSize<int> LOGIN_INDENT_BASE(16);

// The function-local static is created at first use and starts out empty; account entries then get
// no page.
PreferenceDlg::AccountPageFactory& accountPageFactory()
{
    static PreferenceDlg::AccountPageFactory factory;
    return factory;
}

}  // namespace

// The factory is asked while the constructor registers the pages, so it has to be installed before
// the dialog is created. The returned one lets the caller restore the earlier state.
PreferenceDlg::AccountPageFactory PreferenceDlg::setAccountPageFactory(AccountPageFactory factory)
{
    // Moving from a std::function leaves it in an unspecified state, so the assignment that
    // follows is needed even for an empty factory.
    AccountPageFactory previous = std::move(accountPageFactory());
    accountPageFactory() = std::move(factory);
    return previous;
}

PreferenceDlg::PreferenceDlg(wxTopLevelWindow* parent, Q7XClient* client)
    : wxDialog(parent, WINDOW_ID, PreferencePanel::text("PREFERENCES"), wxDefaultPosition,
               wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxCLIP_CHILDREN | wxFRAME_FLOAT_ON_PARENT,
               "dialog"),
      Q7DialogBase(this), m_client(client != nullptr ? client : Q7XClient::getInstance())
{
    // updateSizes() reads these three pointers as soon as m_navigation is set, so they have to be
    // filled before the navigation is created.
    m_initialWidth = addScalableSize(BaseSize<int>(950));
    m_minWidth = addScalableSize(BaseSize<int>(850));
    m_leftWidth = addScalableSize(BaseSize<int>(300));

    setMoveable(true);
    setAutoCloseOnClick(true, false);
    setAutoCloseOnParentMoveOrResize(true);
    setCloseOnW(true);
    setCloseOnEscape(true);
    addIcon();
    setBackgroundColour(DIALOG_BG_CLR);

    wxPanel* content = getContentPanel();
    auto* mainSizer = new wxBoxSizer(wxHORIZONTAL);
    m_leftPanel = new wxPanel(content, wxID_ANY);
    m_leftPanel->SetBackgroundColour(NAV_BG_CLR);
    auto* leftSizer = new wxBoxSizer(wxVERTICAL);
    m_navigation = new PreferenceNavigation<PreferencePage>(m_leftPanel);
    leftSizer->Add(m_navigation, 0, wxEXPAND);
    m_loginPanel = new wxPanel(m_leftPanel, wxID_ANY);
    m_loginPanel->SetBackgroundColour(NAV_BG_CLR);
    auto* loginSizer = new wxBoxSizer(wxVERTICAL);
    auto* loginRow = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(loginRow, LOGIN_INDENT_BASE);
    m_loginButton = Q7Button::createLabelButton(
        m_loginPanel, LOGIN_BUTTON_ID, PreferencePanel::text("Q7X_LOGIN"), LOGIN_BUTTON_THEME);
    addScalableBorderItem(loginRow->Add(m_loginButton, 0, wxTOP), BUTTON_SPACE_BASE);
    loginSizer->Add(loginRow, 0, wxEXPAND);
    m_loginPanel->SetSizer(loginSizer);
    leftSizer->Add(m_loginPanel, 0, wxEXPAND);
    m_leftPanel->SetSizer(leftSizer);
    m_book = new Q7Book<PreferencePage>(content, wxID_ANY);
    mainSizer->Add(m_leftPanel, 0, wxEXPAND);
    mainSizer->Add(m_book, 1, wxEXPAND);

    // Registration comes first: the two visibility functions use the section labels, the logout
    // button and the page entries that it creates.
    registerPages();
    applyAccountVisibility();
    applyAIVisibility();

    // Button clicks are command events and rise from the nested login panel to the dialog; the id
    // keeps the other buttons out.
    Bind(wxEVT_BUTTON, &PreferenceDlg::onLogin, this, LOGIN_BUTTON_ID);
    m_client->connectQ7XEvent(Q7XEvent::LOGGED_IN, &PreferenceDlg::onLoggedIn, this);
    m_client->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &PreferenceDlg::onLoggedOut, this);
    FeatureController* features = FeatureController::getInstance();
    features->connectFeatureAction(FeatureAction::FEATURE_ENABLED, &PreferenceDlg::onFeature, this);
    features->connectFeatureAction(FeatureAction::FEATURE_DISABLED, &PreferenceDlg::onFeature,
                                   this);
    features->connectFeatureAction(FeatureAction::FEATURE_AVAILABILITY_CHANGED,
                                   &PreferenceDlg::onFeature, this);

    // Sets the book directly and not through showPage(), so that a selection coming from the
    // navigation does not call setActive() on it again.
    m_navigation->pageSelected = [this](PreferencePage page) {
        updateTitleForPage(page);
        m_book->setSelection(page);
    };
    showPage(PreferencePage::VIEW);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(mainSizer, 1, wxEXPAND);
    content->SetSizer(outer);
    updatePPI();
    Hide();
    ScrollBar::addIgnorable(this);
}

PreferenceDlg::~PreferenceDlg()
{
    // Each disconnect matches a connect in the constructor. A slot left behind would be called on
    // a destroyed dialog, as the client and the feature controller can live longer.
    m_client->disconnectQ7XEvent(Q7XEvent::LOGGED_IN, &PreferenceDlg::onLoggedIn, this);
    m_client->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &PreferenceDlg::onLoggedOut, this);
    FeatureController* features = FeatureController::getInstance();
    features->disconnectFeatureAction(FeatureAction::FEATURE_ENABLED, &PreferenceDlg::onFeature,
                                      this);
    features->disconnectFeatureAction(FeatureAction::FEATURE_DISABLED, &PreferenceDlg::onFeature,
                                      this);
    features->disconnectFeatureAction(FeatureAction::FEATURE_AVAILABILITY_CHANGED,
                                      &PreferenceDlg::onFeature, this);
    ScrollBar::removeIgnorable(this);
}

void PreferenceDlg::registerPages()
{
    m_navigation->addSectionLabel(PreferencePanel::text("PREF_NAV_PROGRAM_SETTINGS"), 0);
    registerPage(PreferencePage::VIEW, PreferencePanel::text("PREF_CAT_VIEW"),
                 ViewPreferencePanel::create(m_book), 0);
    Q7Button* ai =
        registerPage(PreferencePage::AI_FUNCTIONS, PreferencePanel::text("PREF_AI_FUNCTIONS"),
                     AIPreferencePanel::create(m_book), 0);
    ai->getEmphasisStyles()->setForegroundColor(AI_WORD_CLR_ON_DARK_BG);
    m_transcriptionPage = TranscriptionPreferencePanel::create(m_book);
    registerPage(PreferencePage::TRANSCRIPTION, PreferencePanel::text("TRANSCRIPTION"),
                 m_transcriptionPage, 0);
    FootSwitchPrefPanelController::getInstance().setFootswitchPrefPanel(m_transcriptionPage);
    registerPage(PreferencePage::HOTKEYS, PreferencePanel::text("HOTKEYS"),
                 HotkeyPreferencePanel::create(m_book), 0);
    registerPage(PreferencePage::IMPORT_EXPORT, PreferencePanel::text("IMPORT_AND_EXPORT"),
                 ImportExportPreferencePanel::create(m_book), 0);
    registerPage(PreferencePage::AUTOSAVE, PreferencePanel::text("AUTOSAVE"),
                 AutosavePreferencePanel::create(m_book), 0);
    registerPage(PreferencePage::LANGUAGE, PreferencePanel::text("LANGUAGE"),
                 LanguagePreferencePanel::create(m_book), 0);
    registerPage(PreferencePage::INFO, PreferencePanel::text("PREF_CAT_INFO"),
                 InfoPreferencePanel::create(m_book), 0);

    // The account group; its pages come from the installed factory.
    m_accountLabel = registerSection(PreferencePanel::text("PREF_NAV_ACCOUNT"), 0);
    registerAccountPage(PreferencePage::ACCOUNT_ADDRESS,
                        PreferencePanel::text("PREF_ACCOUNT_ADDRESS"), 0);
    registerAccountPage(PreferencePage::AVV, PreferencePanel::text("AVV_NAV_LABEL"), 0);
    m_q7xLabel = registerSection(PreferencePanel::text("Q7X_SPEECH_RECOGNITION"), 1);
    registerAccountPage(PreferencePage::QUOTA,
                        PreferencePanel::text("PREF_QUOTA_AND_RECHARGE_TITLE"), 1);
    registerAccountPage(PreferencePage::BOOKINGS, PreferencePanel::text("PREF_BOOKINGS_TITLE"), 1);
    registerAccountPage(PreferencePage::CHANGE_PASSWORD,
                        PreferencePanel::text("PREF_CHANGE_PASSWORD_NAV_LABEL"), 0);
    registerAccountPage(PreferencePage::CANCELLATION,
                        PreferencePanel::text("PREF_CANCELLATION_NAV_LABEL"), 0);
    m_logoutButton =
        m_navigation->createEntryRow(LOGOUT_ENTRY_ID, PreferencePanel::text("Q7X_LOGOUT"), 0,
                                     ImageResources::LOGOUT_WHITE, NAV_ACTION_IMAGE_SIZE_BASE);
    // The logout entry is in actionMap and not in pageMap, so it has an action instead of a page.
    // It only asks the client; the navigation changes when LOGGED_OUT reaches onLoggedOut().
    m_navigation->actionMap[m_logoutButton] = [this] { m_client->logout(); };
}

// Takes one of three ways. Without a factory, or without a panel from it, the entry is registered
// with no page in the book. A page that is not server backed runs its shown function on arrival. A
// server-backed page also leaves that function in m_currentServerBacked, for onLoggedIn() and
// beforeOpen().
Q7Button* PreferenceDlg::registerAccountPage(PreferencePage page, const wxString& label, int indent)
{
    AccountPage made;
    if (accountPageFactory()) {
        made = accountPageFactory()(*this, page);
    }
    if (made.panel == nullptr) {
        return registerPage(page, label, nullptr, indent);
    }
    if (!made.serverBacked) {
        return registerPageAware(page, label, made.panel, std::move(made.shown), indent);
    }
    Q7Button* button = registerPage(page, label, made.panel, indent);
    m_book->registerPageAware(page, this,
                              [this, page, shown = std::move(made.shown)](bool current) {
                                  if (current) {
                                      m_serverBackedPage = page;
                                      // Copied and not moved, because the lambda needs the
                                      // function again at the next visit.
                                      m_currentServerBacked = shown;
                                      if (shown) {
                                          shown();
                                      }
                                  } else if (m_serverBackedPage == page) {
                                      // Clears the record only if it still belongs to this page,
                                      // so the order of the book's notices does not matter. Going
                                      // from QUOTA to BOOKINGS, both server backed, BOOKINGS may
                                      // be recorded first; the later notice to QUOTA then leaves
                                      // that record alone.
                                      m_serverBackedPage.reset();
                                      m_currentServerBacked = nullptr;
                                  }
                              });
    return button;
}

Q7ExtendedLabel* PreferenceDlg::registerSection(const wxString& label, int level)
{
    return m_navigation->addSectionLabel(label, level);
}

Q7Button* PreferenceDlg::registerPage(PreferencePage page, const wxString& label, wxPanel* panel,
                                      int indent)
{
    // A null panel gets a navigation entry but no book page; the visibility functions can still
    // show and hide that entry.
    if (panel != nullptr) {
        m_book->addPage(panel, page);
    }
    Q7Button* button =
        m_navigation->createEntryRow(wxID_ANY, label, indent, nullptr, BaseSize<wxSize>(wxSize()));
    button->enableToggleButton(true);
    // The two maps serve opposite directions: the navigation goes from button to page, getEntry()
    // from page to button.
    m_navigation->pageMap[button] = page;
    m_entries[page] = button;
    return button;
}

Q7Button* PreferenceDlg::registerPageAware(PreferencePage page, const wxString& label,
                                           wxPanel* panel, std::function<void()> shown, int indent)
{
    Q7Button* button = registerPage(page, label, panel, indent);
    // The book reports arrival and departure; only arrival runs the function, which may be empty.
    m_book->registerPageAware(page, this, [shown = std::move(shown)](bool current) {
        if (current && shown) {
            shown();
        }
    });
    return button;
}

Q7Button* PreferenceDlg::getEntry(PreferencePage page) const
{
    const auto found = m_entries.find(page);
    return found != m_entries.end() ? found->second : nullptr;
}

wxWindow* PreferenceDlg::getEntryWindow(Q7Button* button) const
{
    // Hiding only the button would leave its row panel in the layout, so the row is preferred
    // where there is one.
    if (wxPanel* row = m_navigation->getRow(button)) {
        return row;
    }
    return button;
}

// Sets navigation, book and title itself, so the result does not depend on setActive() calling
// pageSelected.
void PreferenceDlg::showPage(PreferencePage page)
{
    m_navigation->setActive(page);
    m_book->setSelection(page);
    updateTitleForPage(page);
}

void PreferenceDlg::setActivePage(PreferencePage page)
{
    showPage(page);
}

void PreferenceDlg::updateTitleForPage(PreferencePage page)
{
    SetTitle(PreferencePanel::text(isAccountPage(page) ? "PREF_NAV_ACCOUNT"
                                                       : "PREF_NAV_PROGRAM_SETTINGS"));
}

bool PreferenceDlg::hasAnyAccountFeature()
{
    return FeatureController::getInstance()->isAnyAICreateFeatureEnabled() || hasQ7XFeature();
}

bool PreferenceDlg::hasQ7XFeature()
{
    return FeatureController::getInstance()->isFeatureEnabled(FeatureId::Q7X_SERVICE);
}

// Compares by enum order, so the account pages have to be declared from ACCOUNT_ADDRESS to
// CANCELLATION with no program page between them. An account page outside that range would get the
// program title and stay open after a logout.
bool PreferenceDlg::isAccountPage(PreferencePage page)
{
    return page >= PreferencePage::ACCOUNT_ADDRESS && page <= PreferencePage::CANCELLATION;
}

// These two pages need the service feature itself; an enabled AI create feature is enough for the
// other account pages.
bool PreferenceDlg::isQ7XOnlyAccountPage(PreferencePage page)
{
    return page == PreferencePage::QUOTA || page == PreferencePage::BOOKINGS;
}

void PreferenceDlg::showEntry(Q7Button* button, bool show)
{
    // getEntry() returns null for a page that was not registered.
    if (button == nullptr) {
        return;
    }
    getEntryWindow(button)->Show(show);
    m_navigation->Layout();
}

// Shows the account entries, the service entries and the login button by login state and features.
// Logged in with an AI create feature on and Q7X_SERVICE off, showAccount is true and showService
// false: the address, AVV, password, cancellation and logout entries show, QUOTA and BOOKINGS do
// not. Logged out with the same features, both are false and the login button shows instead.
void PreferenceDlg::applyAccountVisibility()
{
    // Holds back repainting of the left panel until the function returns, so the single show and
    // layout steps do not flicker.
    const wxWindowUpdateLocker freeze(m_leftPanel);
    const bool loggedIn = m_client->isLoggedIn();
    const bool anyFeature = hasAnyAccountFeature();
    const bool service = hasQ7XFeature();
    const PreferencePage current = m_book->getCurrentPage();
    const bool showAccount = loggedIn && anyFeature;
    const bool showService = loggedIn && service;
    // Leaves a page whose entry is about to be hidden; otherwise the book would go on showing it
    // with no entry to match. If the service feature goes off while BOOKINGS is open, VIEW is
    // shown, whereas ACCOUNT_ADDRESS stays open if an AI create feature is still on.
    if (isAccountPage(current) &&
        (!showAccount || (isQ7XOnlyAccountPage(current) && !showService))) {
        showPage(PreferencePage::VIEW);
    }
    m_accountLabel->Show(showAccount);
    m_q7xLabel->Show(showService);
    for (const PreferencePage page : {PreferencePage::ACCOUNT_ADDRESS, PreferencePage::AVV}) {
        showEntry(getEntry(page), showAccount);
    }
    for (const PreferencePage page : {PreferencePage::QUOTA, PreferencePage::BOOKINGS}) {
        showEntry(getEntry(page), showService);
    }
    for (const PreferencePage page :
         {PreferencePage::CHANGE_PASSWORD, PreferencePage::CANCELLATION}) {
        showEntry(getEntry(page), showAccount);
    }
    showEntry(m_logoutButton, showAccount);

    const bool showLogin = !loggedIn && anyFeature;
    m_loginButton->Show(showLogin);
    m_loginPanel->Show(showLogin);
    m_loginPanel->Layout();
    // showEntry() lays out the navigation alone, so the panels around it follow once the last
    // visibility is set.
    m_leftPanel->Layout();
    GuiUtils::ReLayoutParent(m_navigation, 2);
}

// Asks whether an AI create feature is available, not whether one is enabled as
// applyAccountVisibility() does, so the two functions can come to different results for the same
// features.
void PreferenceDlg::applyAIVisibility()
{
    const bool available = FeatureController::getInstance()->isAnyAICreateFeatureAvailable();
    if (!available && m_book->getCurrentPage() == PreferencePage::AI_FUNCTIONS) {
        showPage(PreferencePage::VIEW);
    }
    showEntry(getEntry(PreferencePage::AI_FUNCTIONS), available);
    m_leftPanel->Layout();
    GuiUtils::ReLayoutParent(m_navigation, 2);
}

SlotResult PreferenceDlg::onLoggedIn(Q7XEventSlotData)
{
    applyAccountVisibility();
    // A dialog that is not on screen skips the refresh, since beforeOpen() runs it later.
    if (IsShownOnScreen() && m_currentServerBacked) {
        m_currentServerBacked();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult PreferenceDlg::onLoggedOut(Q7XEventSlotData)
{
    // Leaves the account pages without asking isLoggedIn(), so this works even if the client still
    // reports a login while it sends the event.
    if (isAccountPage(m_book->getCurrentPage())) {
        showPage(PreferencePage::VIEW);
    }
    applyAccountVisibility();
    return SlotResult::NEXT_SLOT;
}

SlotResult PreferenceDlg::onFeature(FeatureActionSlotData)
{
    // The slot data is not used; this relies on the controller setting its last used feature
    // before it sends the action.
    const FeatureId feature = FeatureController::getInstance()->getLastUsedFeature();
    // Actions for other features are ignored. A feature that comes to influence either visibility
    // function has to be added to this condition.
    if (feature == FeatureId::AI_SHORT_IMPULSE_CREATE || feature == FeatureId::AI_DIALOG_CREATE ||
        feature == FeatureId::Q7X_SERVICE) {
        applyAccountVisibility();
        applyAIVisibility();
    }
    return SlotResult::NEXT_SLOT;
}

void PreferenceDlg::updateSizes()
{
    // A size pass can come before the constructor has created the navigation, and there is nothing
    // to measure then.
    if (m_navigation == nullptr) {
        return;
    }
    const int height = m_navigation->getNavigationHeight();
    // The navigation is as wide as its widest entry needs (a long title in some languages), the
    // page keeps its room beside it.
    int left = *m_leftWidth;
    for (wxWindow* child : m_navigation->GetChildren()) {
        if (auto* label = dynamic_cast<Q7ExtendedLabel*>(child)) {
            wxClientDC dc(label);
            left = std::max(left, label->renderLabel(dc, true, wxSize(5000, -1)).x);
        } else {
            left = std::max(left, child->GetBestSize().x);
        }
    }
    // The surplus over the base width is added to the dialog as well, so a long entry takes no
    // room from the page. At unscaled sizes an entry 340 wide gives left 340 and wider 40, so the
    // dialog starts 990 wide with a minimum of 890.
    const int wider = left - *m_leftWidth;
    // After the first opening only the minimum is updated, so a size chosen by the user is not
    // reset here.
    if (!isOpenedAtLeastOnce()) {
        SetClientSize(*m_initialWidth + wider, height);
    }
    SetMinClientSize(wxSize(*m_minWidth + wider, height));
    m_leftPanel->SetSize(wxSize(left, -1));
    // The panel is in its sizer with proportion 0, so the minimum size is what holds its width at
    // the next layout.
    m_leftPanel->SetMinSize(wxSize(left, -1));
}

void PreferenceDlg::beforeOpen()
{
    HotkeyManager::getInstance()->suspendGlobalHotkeys();
    Q7XAccountCoordinator::getInstance()->setForegroundConnectivityParent(this);
    // Opening the dialog again does not select the page again, so a server-backed page that stayed
    // current is refreshed here.
    if (m_currentServerBacked) {
        m_currentServerBacked();
    }
}

// Undoes beforeOpen() in reverse order; if it did not run, the global hotkeys would stay
// suspended.
void PreferenceDlg::beforeClose()
{
    Q7XAccountCoordinator::getInstance()->clearForegroundConnectivityParent(this);
    HotkeyManager::getInstance()->resumeGlobalHotkeys();
}

void PreferenceDlg::onLogin(wxCommandEvent&)
{
    // The lock lasts until the function returns. It covers the whole login request, so clicks in a
    // login window do not trigger the automatic closing that the constructor turned on.
    const LockAutoCloseOnClick lock(WINDOW_ID);
    Q7XAccountCoordinator::getInstance()->requestLogin(this);
    Raise();
}
