#pragma once

// Stand-ins for the wiring controllers that the main window creates and joins, and for the
// pin board, the preference window and the account coordinator, until their libraries land.
// Each keeps the name and the operations the main window calls; the joining operations do
// nothing yet.

#include "media/FootSwitch.h"

#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/toolbar/ToolBarSyncController.h"
#include "utils/RegistryActionObserveable.h"

class MainFrame;
struct ViewSelectorActionSlotData;
class MediaBar;
class StatusCtrl;
class TextManager;
class CodeManager;
class GroupManager;
class AIDialogManager;
class ToolBar;
class VerticalToolBar;
class ViewPanelArea;
class ViewSelector;
class wxTopLevelWindow;
class wxWindow;

/// Shows the selected view in the container; activation and focus memory come later.
class ViewSelectorViewAreaController {
public:
    void setViewSelector(ViewSelector* viewSelector);
    void setViewPanelArea(ViewPanelArea* viewPanelArea) { m_viewPanelArea = viewPanelArea; }
    SlotResult onViewSelected(ViewSelectorActionSlotData data);

private:
    ViewPanelArea* m_viewPanelArea = nullptr;
};

class ViewSelectorSearchFilterStatusCtrlController {
public:
    void setStatusCtrl(StatusCtrl*) {}
    void setViewSelector(ViewSelector*) {}
    void setSearchFilter(wxWindow*) {}
};

class ViewSelectorToolBarController {
public:
    void addToolBar(wxWindow*) {}
    void setViewSelector(ViewSelector*) {}
};

class ViewSelectorToolBarTextManagerController {
public:
    void addToolBar(wxWindow*) {}
    void setViewSelector(ViewSelector*) {}
    void setTextManager(TextManager*) {}
};

class TextManagerViewSelectorController {
public:
    void setViewSelector(ViewSelector*) {}
    void setTextManager(TextManager*) {}
};

class TextManagerQ7XClientController {
public:
    void setTextManager(TextManager*) {}
};

class AIDialogManagerViewSelectorController {
public:
    void setViewSelector(ViewSelector*) {}
    void setDialogManager(AIDialogManager*) {}
};

class GroupManagerViewSelectorController {
public:
    void setViewSelector(ViewSelector*) {}
    void setGroupManager(GroupManager*) {}
};

class CodeManagerViewSelectorController {
public:
    void setViewSelector(ViewSelector*) {}
    void setCodeManager(CodeManager*) {}
};

class PinBoardToolBarController {
public:
    void setPinBoard(class PinBoard*) {}
    void addToolBar(wxWindow*) {}
};

class TextManagerMediaBarController {
public:
    void setTextManager(TextManager*) {}
    void addMediaBar(MediaBar*) {}
};

/// The pin board; no window yet.
class PinBoard {
public:
    /// The process-wide pin board, created on the first call.
    static PinBoard* getInstance(wxTopLevelWindow* parent);

private:
    PinBoard() = default;
};

/// The preference window; no window yet. `Destroy` deletes it, as the window's deferred
/// destruction will.
class PreferenceDlg {
public:
    explicit PreferenceDlg(wxTopLevelWindow*) {}
    void Destroy() { delete this; }
};
