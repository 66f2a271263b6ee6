/*
 * Reacts to key-up events with Control, Shift and Alt held by looking the key code up in a table
 * and running the action found there. getInstance creates and registers the one controller that
 * the event manager feeds; the canvas and preview actions report their new state on std::cerr.
 */
#include "app/mainframe/TestHotkeyController.h"

#include "app/mainframe/MainFrame.h"
#include "features/FeatureController.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "services/transport/TransportFaultInjector.h"
#include "utils/GlobalEventManager.h"
#include "utils/MainWindowId.h"

#include <wx/event.h>
#include <wx/window.h>

#include <iostream>

namespace {

const char* onOff(bool on)
{
    return on ? "ON" : "OFF";
}

void toggleCanvasLogging()
{
    FeatureController* features = FeatureController::getInstance();
    features->toggleTestOverride(FeatureId::PERFORMANCE_LOG);
    // The state is read back after the switch, so the line reports what is in effect.
    std::cerr << "[PGF CanvasPerf] logging "
              << onOff(features->isFeatureEnabled(FeatureId::PERFORMANCE_LOG)) << std::endl;
}

void toggleEditorPreview()
{
    // Looked up at each press, so no pointer to the window is kept. A missing window, or one of
    // another type, gives null and ends in the message below.
    auto* frame = dynamic_cast<MainFrame*>(wxWindow::FindWindowById(MAIN_WINDOW_ID));
    TextViewArea* textView = frame != nullptr ? frame->getTextViewArea() : nullptr;
    if (textView == nullptr) {
        std::cerr << "[PGF EditorPreview] TextViewArea not available" << std::endl;
        return;
    }
    textView->togglePGFEditorPreview();
    std::cerr << "[PGF EditorPreview] " << onOff(textView->isPGFEditorPreviewEnabled())
              << std::endl;
}

}  // namespace

// Letters are written in upper case because wxWidgets reports them so in key-up events, even
// without Shift. The injector is fetched inside the lambdas, so building this table at program
// start does not touch it.
const std::vector<TestHotkeyController::Hotkey> TestHotkeyController::TEST_HOTKEYS = {
    {'H', [] { TransportFaultInjector::getInstance()->toggleGlobalMaintenance(); }},
    {'I', [] { TransportFaultInjector::getInstance()->toggleAIQueryMaintenance(); }},
    {'J', [] { TransportFaultInjector::getInstance()->toggleAIDialogMaintenance(); }},
    {'K', toggleCanvasLogging},
    {'L', toggleEditorPreview},
};

TestHotkeyController* TestHotkeyController::getInstance()
{
    // The static's initialiser runs once, so repeated calls do not register the catcher again.
    static TestHotkeyController* const instance = [] {
        auto* made = new TestHotkeyController();
        GlobalEventManager::registerCatcher(made, wxEVT_KEY_UP, false);
        return made;
    }();
    return instance;
}

bool TestHotkeyController::handleEvent(wxEvent& event)
{
    auto* key = dynamic_cast<wxKeyEvent*>(&event);
    // The type is tested besides the cast, since key-down and character events are wxKeyEvents too
    // and would run an action more than once per press.
    if (key == nullptr || event.GetEventType() != wxEVT_KEY_UP || !key->ControlDown() ||
        !key->ShiftDown() || !key->AltDown()) {
        return true;
    }
    for (const Hotkey& hotkey : TEST_HOTKEYS) {
        if (hotkey.keyCode == key->GetKeyCode()) {
            hotkey.action();
            return false;
        }
    }
    return true;
}
