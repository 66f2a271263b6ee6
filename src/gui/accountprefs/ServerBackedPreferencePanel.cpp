#include "gui/accountprefs/ServerBackedPreferencePanel.h"

#include "services/transcription/Q7XClient.h"

ServerBackedPreferencePanel::ServerBackedPreferencePanel(wxWindow* parent, Q7XClient* client)
    : PreferencePanel(parent), m_client(client != nullptr ? client : Q7XClient::getInstance())
{
}

bool ServerBackedPreferencePanel::loggedIn() const
{
    return m_client->isLoggedIn();
}

void ServerBackedPreferencePanel::clearLoggedOut()
{
    clearClientView();
    m_clientDataLoaded = false;
    m_clientDataDirty = true;
}

bool ServerBackedPreferencePanel::applyStep()
{
    if (applyClientData()) {
        m_clientDataLoaded = true;
        m_clientDataDirty = false;
        return true;
    }
    m_clientDataDirty = true;
    return false;
}

bool ServerBackedPreferencePanel::runCycle(bool skipRequest)
{
    if (!loggedIn()) {
        clearLoggedOut();
        return false;
    }
    if (!skipRequest && !requestClientData()) {
        m_clientDataDirty = true;
        return false;
    }
    if (!loggedIn()) {
        clearLoggedOut();
        return false;
    }
    return applyStep();
}

bool ServerBackedPreferencePanel::requestAndApplyClientData()
{
    return runCycle(m_clientDataLoaded && !m_clientDataDirty);
}

bool ServerBackedPreferencePanel::requestAndApplyFreshClientData()
{
    m_clientDataDirty = true;
    return runCycle(false);
}

bool ServerBackedPreferencePanel::applyAvailableClientData()
{
    if (!loggedIn()) {
        clearLoggedOut();
        return false;
    }
    return applyStep();
}

void ServerBackedPreferencePanel::invalidateClientData(bool reloadIfShown)
{
    m_clientDataDirty = true;
    if (reloadIfShown && IsShownOnScreen()) {
        runCycle(false);
    }
}

void ServerBackedPreferencePanel::clearClientData()
{
    clearLoggedOut();
}
