#include "app/mainframe/MainFrame.h"

#include "features/FeatureController.h"
#include "gui/wiring/FootSwitchControllers.h"
#include "gui/wiring/HotkeyPlayerController.h"
#include "media/FootSwitch.h"

void MainFrame::setUpFootSwitch()
{
    s_footswitch = new FootSwitch();
    FootSwitchPlayerController::getInstance().setFootSwitch(s_footswitch);
    FootSwitchEditorController::getInstance().setFootSwitch(s_footswitch);
    FootSwitchPrefPanelController::getInstance().setFootSwitch(s_footswitch);
    s_footswitch->setEnabled(
        FeatureController::getInstance()->isFeatureEnabled(FeatureId::FOOT_SWITCH));
}

void MainFrame::initHotkeyPlayerController()
{
    // Its media-key service looks for the desktop's session bus (where there is none, one is
    // started for it) and registers there: 15-30 ms that the first frame need not wait for, as
    // nothing can play before a text is open. Queued, it starts with the main loop's first turn.
    CallAfter([this] { HotkeyPlayerController::getInstance(this); });
}
