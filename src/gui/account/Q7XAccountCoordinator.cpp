#include "gui/account/Q7XAccountCoordinator.h"

#include <wx/toplevel.h>

Q7XAccountCoordinator* Q7XAccountCoordinator::getInstance()
{
    static Q7XAccountCoordinator* const instance = new Q7XAccountCoordinator();
    return instance;
}

void Q7XAccountCoordinator::requestLogin(wxWindow* parent)
{
    ++m_loginRequests;
    if (m_loginFlow) {
        // A copy: the flow may install another one while it runs.
        const LoginFlow flow = m_loginFlow;
        flow(parent != nullptr ? parent : m_mainWindow);
    }
}

void Q7XAccountCoordinator::reset()
{
    m_loginFlow = nullptr;
    m_loginRequests = 0;
}
