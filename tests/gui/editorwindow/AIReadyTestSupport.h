#pragma once

#include "EditorWindowTestSupport.h"
#include "features/FeatureController.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/StatusManager.h"

#include <wx/uiaction.h>

#include <vector>

namespace editorwintest {

/// While it lives: both AI-creating features on, a user logged in and both AI services
/// available; afterwards as before (logged out, statuses at their start).
class AIReady {
public:
    AIReady()
    {
        for (const FeatureId id :
             {FeatureId::AI_SHORT_IMPULSE_CREATE, FeatureId::AI_DIALOG_CREATE}) {
            if (!FeatureController::getInstance()->isFeatureEnabled(id)) {
                FeatureController::getInstance()->toggleTestOverride(id);
                m_toggled.push_back(id);
            }
        }
        Q7XClient::getInstance()->setLoggedIn(true);
        StatusManager::getInstance()->setAIQueryStatus(true, false);
        StatusManager::getInstance()->setAIDialogStatus(true, false);
    }
    ~AIReady()
    {
        for (const FeatureId id : m_toggled) {
            FeatureController::getInstance()->toggleTestOverride(id);
        }
        Q7XClient::getInstance()->setLoggedIn(false);
        StatusManager::getInstance()->reset();
    }
    AIReady(const AIReady&) = delete;
    AIReady& operator=(const AIReady&) = delete;

private:
    std::vector<FeatureId> m_toggled;
};

/// A real click in the middle of the window, once the pointer got there.
inline void clickInMiddleOf(wxUIActionSimulator& simulator, wxWindow* window)
{
    const wxPoint target =
        window->ClientToScreen(wxPoint(window->GetSize().x / 2, window->GetSize().y / 2));
    simulator.MouseMove(target);
    for (wxStopWatch watch; wxGetMousePosition() != target && watch.Time() < 5000;) {
        wxTheApp->Yield();
    }
    settle(30);
    simulator.MouseClick();
    settle(200);
}

}  // namespace editorwintest
