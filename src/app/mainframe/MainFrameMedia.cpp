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
    HotkeyPlayerController::getInstance(this);
}
