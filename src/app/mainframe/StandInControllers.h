#pragma once

// Stand-ins for the wiring controllers that the main window creates and joins, and for the
// account coordinator, until their libraries land.
// Each keeps the name and the operations the main window calls; the joining operations do
// nothing yet.

#include "media/FootSwitch.h"

#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/pinboard/PinBoard.h"
#include "gui/toolbar/ToolBarSyncController.h"
#include "gui/wiring/ToolBarExportViewController.h"
#include "gui/wiring/ManagerViewSelectorControllers.h"
#include "gui/pinboard/PinBoardToolBarController.h"
#include "gui/wiring/MediaBarControllers.h"
#include "gui/wiring/ViewSelectorControllers.h"
#include "utils/RegistryActionObserveable.h"

class MainFrame;
struct ViewSelectorActionSlotData;
class MediaBar;
class StatusCtrl;
class TextManager;
class CodeManager;
class ToolBar;
class VerticalToolBar;
class ViewPanelArea;
class ViewSelector;
class wxTopLevelWindow;
class wxWindow;

