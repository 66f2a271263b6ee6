#include "app/mainframe/MainFrame.h"

#include "features/FeatureController.h"
#include "media/FootSwitch.h"

void MainFrame::setUpFootSwitch()
{
    s_footswitch = new FootSwitch();
    s_footswitch->setEnabled(
        FeatureController::getInstance()->isFeatureEnabled(FeatureId::FOOT_SWITCH));
}
