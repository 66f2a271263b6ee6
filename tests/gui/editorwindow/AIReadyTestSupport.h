#pragma once

#include "EditorWindowTestSupport.h"
#include "features/FeatureController.h"
#include "gui/painted/PaintedScope.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/painted/Q7OptionPanel.h"
#include "gui/popups/Q7MenuPopup.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/StatusManager.h"

#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <optional>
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
    movePointerAndWait(simulator, target);
    simulator.MouseClick();
    testsupport::waitForInputHandled();
}

/// The screen centre of the open menu's first shown element with the business id; none when
/// no such element is laid out.
inline std::optional<wxPoint> menuRowCentre(Q7MenuPopup* menu, int id)
{
    Q7OptionCanvas* canvas = menu->getOptionPanel()->getCanvas();
    std::vector<PaintedScope> scopes;
    canvas->getSizer()->collect(scopes);
    for (const PaintedScope& scope : scopes) {
        const wxRect& rect = scope.getRect();
        if (scope.getPainted() != nullptr && scope.getPainted()->getBusinessId() == id &&
            !rect.IsEmpty()) {
            return canvas->virtualToScreenPos(
                wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
        }
    }
    return std::nullopt;
}

/// A real click on that element of the open menu.
inline void clickMenuRow(wxUIActionSimulator& simulator, Q7MenuPopup* menu, int id)
{
    const std::optional<wxPoint> target = menuRowCentre(menu, id);
    ASSERT_TRUE(target.has_value()) << "no row " << id;
    movePointerAndWait(simulator, *target);
    simulator.MouseClick();
    testsupport::waitForInputHandled();
}

}  // namespace editorwintest
