#include "gui/account/Q7XAccountManager.h"

#include "controllers/wiring/GlobalMode.h"
#include "features/FeatureController.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/images/ImageResources.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "services/transcription/Q7XClient.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>
#include <wx/wupdlock.h>

namespace {

// The preference pages the account button opens (`PreferencePage`).
constexpr int ACCOUNT_ADDRESS_PAGE = 8;
constexpr int QUOTA_PAGE = 10;

wxPanel* makePage(wxWindow* book)
{
    auto* page = new wxPanel(book, wxID_ANY);
    page->SetBackgroundColour(book->GetBackgroundColour());
    return page;
}

bool isAccountFeature(FeatureId id)
{
    return id == FeatureId::AI_SHORT_IMPULSE_CREATE || id == FeatureId::AI_DIALOG_CREATE ||
           id == FeatureId::Q7X_SERVICE;
}

}  // namespace

Q7XAccountManager* Q7XAccountManager::create(wxWindow* parent, Q7XClient* client)
{
    auto* manager = new Q7XAccountManager(parent, client);
    manager->SetBackgroundColour(MANAGER_BG_CLR);
    manager->runCreationSteps();
    manager->updatePPI();
    return manager;
}

Q7XAccountManager::Q7XAccountManager(wxWindow* parent, Q7XClient* client)
    : wxPanel(parent, wxID_ANY), PPISupport(wxWeakRef<wxWindow>(this), new Styles()),
      m_client(client != nullptr ? client : Q7XClient::getInstance())
{
}

Q7XAccountManager::~Q7XAccountManager()
{
    disconnectComponents();
}

void Q7XAccountManager::createComponents()
{
    m_book = new Q7Book<Q7XAccountManagerPage>(this, wxID_ANY);
    m_book->SetBackgroundColour(GetBackgroundColour());

    wxPanel* loginPage = makePage(m_book);
    auto* loginSizer = new wxBoxSizer(wxHORIZONTAL);
    loginSizer->AddStretchSpacer();
    m_loginButton = Q7Button::createLabelButton(
        loginPage, LOGIN_BUTTON_ID, languageStringOrKey("Q7X_LOGIN"), THEME_SERVICE_ROUNDED_BUTTON);
    loginSizer->Add(m_loginButton, 0, wxALIGN_CENTER_VERTICAL);
    addScalableSpacer(loginSizer, MANAGER_PADDING_RIGHT_BASE);
    loginPage->SetSizer(loginSizer);

    wxPanel* accountPage = makePage(m_book);
    auto* accountSizer = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(accountSizer, MANAGER_PADDING_LEFT_BASE - HIDER_WIDTH_BASE);
    m_emailLabel = new Q7ExtendedLabel(accountPage, wxString());
    m_emailLabel->setFont(FONT_4);
    m_emailLabel->setTextColor(QUOTA_LABEL_CLR);
    m_emailLabel->getStyles()->setScaledStandardHeight(ITEM_HEIGHT_BASE);
    m_emailLabel->getStyles()->setContentAlignment(wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    m_emailLabel->setExpandedBySizer(true);
    accountSizer->Add(m_emailLabel, 1);
    m_accountButton = Q7Button::createImageButton(
        accountPage, ACCOUNT_BUTTON_ID, ImageResources::DOTS_WHITE, MANAGER_PLUS_BUTTON_SIZE_BASE);
    addScalableBorderItem(
        accountSizer->Add(m_accountButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5),
        BUTTON_SPACE_BASE);
    addScalableSpacer(accountSizer, MANAGER_PADDING_RIGHT_BASE);
    accountPage->SetSizer(accountSizer);

    m_book->addPage(loginPage, Q7XAccountManagerPage::LOGIN_PAGE);
    m_book->addPage(accountPage, Q7XAccountManagerPage::ACCOUNT_PAGE);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_book, 1, wxEXPAND);
    addScalableSpacer(sizer, MANAGER_PADDING_TOP_BOTTOM_BASE);
    SetSizer(sizer);
    update();
}

void Q7XAccountManager::connectComponents()
{
    Bind(wxEVT_BUTTON, &Q7XAccountManager::onCommandEvent, this, LOGIN_BUTTON_ID);
    Bind(wxEVT_BUTTON, &Q7XAccountManager::onCommandEvent, this, ACCOUNT_BUTTON_ID);
    m_client->connectQ7XEvent(Q7XEvent::LOGGED_IN, &Q7XAccountManager::onLoggedIn, this);
    m_client->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &Q7XAccountManager::onLoggedOut, this);
    m_client->connectQ7XEvent(Q7XEvent::USER_CREDENTIALS_UPDATE_SUCCESSFUL,
                              &Q7XAccountManager::onUserCredentialsUpdateSuccessful, this);
    FeatureController* features = FeatureController::getInstance();
    features->connectFeatureAction(FeatureAction::FEATURE_ENABLED, &Q7XAccountManager::onFeature,
                                   this);
    features->connectFeatureAction(FeatureAction::FEATURE_DISABLED, &Q7XAccountManager::onFeature,
                                   this);
}

void Q7XAccountManager::disconnectComponents()
{
    Unbind(wxEVT_BUTTON, &Q7XAccountManager::onCommandEvent, this, LOGIN_BUTTON_ID);
    Unbind(wxEVT_BUTTON, &Q7XAccountManager::onCommandEvent, this, ACCOUNT_BUTTON_ID);
    m_client->disconnectQ7XEvent(Q7XEvent::LOGGED_IN, &Q7XAccountManager::onLoggedIn, this);
    m_client->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &Q7XAccountManager::onLoggedOut, this);
    m_client->disconnectQ7XEvent(Q7XEvent::USER_CREDENTIALS_UPDATE_SUCCESSFUL,
                                 &Q7XAccountManager::onUserCredentialsUpdateSuccessful, this);
    FeatureController* features = FeatureController::getInstance();
    features->disconnectFeatureAction(FeatureAction::FEATURE_ENABLED, &Q7XAccountManager::onFeature,
                                      this);
    features->disconnectFeatureAction(FeatureAction::FEATURE_DISABLED,
                                      &Q7XAccountManager::onFeature, this);
}

void Q7XAccountManager::update()
{
    const wxWindowUpdateLocker freeze(this);
    const bool shown = hasAnyAccountFeature();
    Show(shown);
    if (!shown) {
        clearEmail();
    } else if (m_client->isLoggedIn()) {
        setEmail();
        m_book->setSelection(Q7XAccountManagerPage::ACCOUNT_PAGE);
    } else {
        clearEmail();
        m_book->setSelection(Q7XAccountManagerPage::LOGIN_PAGE);
    }
    Layout();
}

void Q7XAccountManager::setEmail()
{
    // Only the address is read; the copy wipes its password when it goes.
    const wxString email = wxString::FromUTF8(m_client->getUserCredentials().getUser());
    m_emailLabel->setLabel(email, true);
    m_emailLabel->SetToolTip(email);
    Layout();
}

void Q7XAccountManager::clearEmail()
{
    m_emailLabel->setLabel(wxString(), true);
    m_emailLabel->SetToolTip(wxString());
}

bool Q7XAccountManager::hasAnyAccountFeature() const
{
    const FeatureController* features = FeatureController::getInstance();
    return features->isAnyAICreateFeatureEnabled() ||
           features->isFeatureEnabled(FeatureId::Q7X_SERVICE);
}

SlotResult Q7XAccountManager::onLoggedIn(Q7XEventSlotData /*data*/)
{
    update();
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XAccountManager::onLoggedOut(Q7XEventSlotData /*data*/)
{
    update();
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XAccountManager::onUserCredentialsUpdateSuccessful(Q7XEventSlotData /*data*/)
{
    setEmail();
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XAccountManager::onFeature(FeatureActionSlotData /*data*/)
{
    if (isAccountFeature(FeatureController::getInstance()->getLastUsedFeature())) {
        update();
    }
    return SlotResult::NEXT_SLOT;
}

void Q7XAccountManager::onCommandEvent(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case LOGIN_BUTTON_ID:
        Q7XAccountCoordinator::getInstance()->requestLogin(nullptr);
        break;
    case ACCOUNT_BUTTON_ID:
        Q7XAccountCoordinator::getInstance()->requestPreferences(
            GlobalSwitch::getInstance()->getMode() == GlobalMode::ANALYSIS ? ACCOUNT_ADDRESS_PAGE
                                                                           : QUOTA_PAGE);
        break;
    default:
        event.Skip();
        break;
    }
}
