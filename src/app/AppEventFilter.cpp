/*
 * Decides for an event whether it is swallowed (1) or goes on to its window (-1), the values
 * wxWidgets expects from an event filter. An event first meets the busy lock of the main window,
 * then the check for a release whose press was swallowed, then GlobalEventManager, the hotkeys and
 * the drag hooks, and the first of these to claim it ends the path. The only state kept between
 * events is the window of the last swallowed press of each mouse button.
 */
#include "AppEventFilter.h"

#include "AppHooks.h"
#include "MainWindowLink.h"

#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/GlobalEventManager.h"

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/vlbox.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <array>
#include <cstdio>
#include <utility>

namespace {

/// The hotkeys handed to the main window's key handler, in test order.
const wxString* const MAIN_WINDOW_HOTKEYS[] = {
    &KEYID_UNDO, &KEYID_UNDO2,   &KEYID_REDO,     &KEYID_REDO2,     &KEYID_REDO3,
    &KEYID_SAVE, &KEYID_SAVE_AS, &KEYID_NEW_TEXT, &KEYID_NEW_GROUP, &KEYID_LOAD,
};

// Returns 1 when a hotkey was carried out here, -1 when the key is no hotkey at all, and 0 when it
// is a hotkey that this function does not deal with. The caller returns at once on 1 and -1 and
// goes on after 0.
int handleHotkeys(wxKeyEvent& event, MainWindowLink& mainWindow)
{
    HotkeyManager* hotkeys = HotkeyManager::getInstance();
    if (hotkeys->getKeyId(event).empty()) {
        return -1;
    }
    // The first match wins. The handler receives the event and not the matching id, so it has to
    // work out the command from the key itself.
    for (const wxString* id : MAIN_WINDOW_HOTKEYS) {
        if (hotkeys->isHotkeyEvent(event, *id)) {
            mainWindow.onKeyDown(event);
            return 1;
        }
    }
    if (hotkeys->isHotkeyEvent(event, KEYID_FULLSCREEN)) {
        AppEventFilter::toggleFullScreen(mainWindow);
        return 1;
    }
    // The key counts as used whether or not a browser could be opened, as the result of the launch
    // is not looked at.
    if (hotkeys->isHotkeyEvent(event, KEYID_HELP)) {
        const wxString link =
            languagePrefs == nullptr ? wxString() : languagePrefs->GetPref("MANUAL_LINK");
        wxLaunchDefaultBrowser(link, 0);
        return 1;
    }
    return 0;
}

/// The mouse button of a press or release (0 left, 1 middle, 2 right), or -1 for other events.
int buttonOf(wxEventType type)
{
    // wxWidgets reports the second press of a double click as DCLICK instead of DOWN, so it counts
    // as a press here. The result is also the index into swallowedPresses(), so a further button
    // would need a larger array there.
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK || type == wxEVT_LEFT_UP) {
        return 0;
    }
    if (type == wxEVT_MIDDLE_DOWN || type == wxEVT_MIDDLE_DCLICK || type == wxEVT_MIDDLE_UP) {
        return 1;
    }
    if (type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_DCLICK || type == wxEVT_RIGHT_UP) {
        return 2;
    }
    return -1;
}

// Tells the two halves of a click apart for types that buttonOf() knows; a double click is a press
// and gives false.
bool isRelease(wxEventType type)
{
    return type == wxEVT_LEFT_UP || type == wxEVT_MIDDLE_UP || type == wxEVT_RIGHT_UP;
}

/// The windows whose last press of each button the busy lock swallowed. The release of such a
/// press is swallowed too, also when the lock ended in between: a window that saw only the
/// release would take it for the end of its previous press, a click again on the button that
/// began the busy work (the second press of a quick double click on "Take over").
std::array<wxWeakRef<wxWindow>, 3>& swallowedPresses()
{
    // Weak references turn null when their window is destroyed, so a later window at the same
    // address is not taken for the one that lost its press.
    static std::array<wxWeakRef<wxWindow>, 3> windows;
    return windows;
}

}  // namespace

// The input that a busy lock may hold back: mouse buttons, keys and the closing of windows. Other
// types, such as painting, timers and mouse movement, take the ordinary path through filter() even
// during the lock, so a locked window can still be redrawn.
bool AppEventFilter::isBusyLockInputEvent(wxEventType type)
{
    return type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP || type == wxEVT_MIDDLE_DOWN ||
           type == wxEVT_MIDDLE_UP || type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP ||
           type == wxEVT_LEFT_DCLICK || type == wxEVT_MIDDLE_DCLICK || type == wxEVT_RIGHT_DCLICK ||
           type == wxEVT_CHAR || type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP ||
           type == wxEVT_CLOSE_WINDOW;
}

int AppEventFilter::filter(wxEvent& event, MainWindowLink* mainWindow)
{
    // Null for events sent by something other than a window, such as a timer, and for events
    // without a sender. The checks below have to allow for that.
    wxWindow* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (window != nullptr && event.GetId() == 0) {
        event.SetId(window->GetId());
    }
    const wxEventType type = event.GetEventType();
    // The close of the main window itself is a quit, which ends the waits first: no lock keeps
    // it away.
    const bool quit = type == wxEVT_CLOSE_WINDOW && mainWindow != nullptr && window != nullptr &&
                      window == mainWindow->getWindow();
    const int button = buttonOf(type);
    // During the lock, input is settled entirely in this block. Even an event that is let through
    // returns here, so neither the hotkeys nor the drag hooks see it.
    if (mainWindow != nullptr && mainWindow->isLocked() && isBusyLockInputEvent(type) && !quit) {
        // A window blocked outright is not offered to GlobalEventManager; for the others its
        // answer decides, given the lock's exception. False from handleEvent() means that the
        // event is to be swallowed.
        const bool swallowed =
            mainWindow->blockEventsFor(window) ||
            !GlobalEventManager::handleEvent(event, mainWindow->getLockException());
        if (button >= 0) {
            // Only a swallowed press is remembered. A press let through or a release clears the
            // entry, since that click is then complete or belongs to the window as usual.
            swallowedPresses()[button] = swallowed && !isRelease(type) ? window : nullptr;
        }
        return swallowed ? 1 : -1;
    }
    // Reached for mouse buttons once the lock is gone. Example: a left press on a button is
    // swallowed and stored at index 0, the lock ends, and the release on the same button is
    // swallowed here. The next click finds the entry empty and gets through.
    if (button >= 0 && window != nullptr) {
        wxWeakRef<wxWindow>& swallowedPress = swallowedPresses()[button];
        // Has to be worked out before the entry is cleared on the next line. The clearing applies
        // to any press or release of this button, so a record is used at most once and a release
        // over another window drops it.
        const bool releaseOfSwallowedPress = isRelease(type) && swallowedPress.get() == window;
        swallowedPress = nullptr;
        if (releaseOfSwallowedPress) {
            return 1;
        }
    }
    if (!GlobalEventManager::handleEvent(event, nullptr)) {
        return 1;
    }
    // Control+F on key release toggled full screen on the desktop this program came from; on
    // Linux both of its modifiers are the Control key, where it would take the search hotkey,
    // so only the full-screen hotkey remains.
    if (mainWindow != nullptr && type == wxEVT_KEY_DOWN) {
        // The cast relies on the type check above, as wxWidgets sends wxEVT_KEY_DOWN with a
        // wxKeyEvent. Both 0 and -1 end with the event going on to its window, because the drag
        // hooks below concern mouse events only.
        const int result = handleHotkeys(static_cast<wxKeyEvent&>(event), *mainWindow);
        if (result != 0) {
            return result;
        }
    }
    // Drag handling sees only clicks that nothing above has swallowed. It merely watches them: the
    // event still goes on to its window. A double click does not count as a left press here.
    if (type == wxEVT_LEFT_DOWN) {
        AppHooks::get().endDragOnLeftDown();
    } else if (type == wxEVT_LEFT_UP) {
        AppHooks::get().stopDragOnLeftUp();
    }
    return -1;
}

// Asks the window for its present state instead of keeping a flag, so the toggle stays right when
// full screen was changed elsewhere. Without a window it does nothing.
void AppEventFilter::toggleFullScreen(MainWindowLink& mainWindow)
{
    wxTopLevelWindow* window = mainWindow.getWindow();
    if (window != nullptr) {
        window->ShowFullScreen(!window->IsFullScreen(), wxFULLSCREEN_ALL);
    }
}

const char* AppEventFilter::eventTypeName(int type)
{
    // Filled on the first call, not at program start, because wxWidgets hands out its event type
    // numbers at run time. For the same reason the types cannot be labels of a switch.
    static const std::pair<wxEventType, const char*> NAMES[] = {
        {wxEVT_COMMAND_BUTTON_CLICKED, "wxEVT_COMMAND_BUTTON_CLICKED"},
        {wxEVT_COMMAND_CHECKBOX_CLICKED, "wxEVT_COMMAND_CHECKBOX_CLICKED"},
        {wxEVT_COMMAND_CHOICE_SELECTED, "wxEVT_COMMAND_CHOICE_SELECTED"},
        {wxEVT_COMMAND_LISTBOX_SELECTED, "wxEVT_COMMAND_LISTBOX_SELECTED"},
        {wxEVT_COMMAND_LISTBOX_DOUBLECLICKED, "wxEVT_COMMAND_LISTBOX_DOUBLECLICKED"},
        {wxEVT_COMMAND_CHECKLISTBOX_TOGGLED, "wxEVT_COMMAND_CHECKLISTBOX_TOGGLED"},
        {wxEVT_COMMAND_TEXT_UPDATED, "wxEVT_COMMAND_TEXT_UPDATED"},
        {wxEVT_COMMAND_MENU_SELECTED, "wxEVT_COMMAND_MENU_SELECTED"},
        {wxEVT_COMMAND_SLIDER_UPDATED, "wxEVT_COMMAND_SLIDER_UPDATED"},
        {wxEVT_COMMAND_RADIOBOX_SELECTED, "wxEVT_COMMAND_RADIOBOX_SELECTED"},
        {wxEVT_COMMAND_RADIOBUTTON_SELECTED, "wxEVT_COMMAND_RADIOBUTTON_SELECTED"},
        {wxEVT_COMMAND_SCROLLBAR_UPDATED, "wxEVT_COMMAND_SCROLLBAR_UPDATED"},
        {wxEVT_COMMAND_VLBOX_SELECTED, "wxEVT_COMMAND_VLBOX_SELECTED"},
        {wxEVT_COMMAND_COMBOBOX_SELECTED, "wxEVT_COMMAND_COMBOBOX_SELECTED"},
        {wxEVT_COMMAND_TOOL_RCLICKED, "wxEVT_COMMAND_TOOL_RCLICKED"},
        {wxEVT_COMMAND_TOOL_ENTER, "wxEVT_COMMAND_TOOL_ENTER"},
        {wxEVT_TIMER, "wxEVT_TIMER "},
        {wxEVT_LEFT_DOWN, "wxEVT_LEFT_DOWN"},
        {wxEVT_LEFT_UP, "wxEVT_LEFT_UP"},
        {wxEVT_MIDDLE_DOWN, "wxEVT_MIDDLE_DOWN"},
        {wxEVT_MIDDLE_UP, "wxEVT_MIDDLE_UP"},
        {wxEVT_RIGHT_DOWN, "wxEVT_RIGHT_DOWN"},
        {wxEVT_RIGHT_UP, "wxEVT_RIGHT_UP"},
        {wxEVT_MOTION, "wxEVT_MOTION"},
        {wxEVT_ENTER_WINDOW, "wxEVT_ENTER_WINDOW"},
        {wxEVT_LEAVE_WINDOW, "wxEVT_LEAVE_WINDOW"},
        {wxEVT_LEFT_DCLICK, "wxEVT_LEFT_DCLICK"},
        {wxEVT_MIDDLE_DCLICK, "wxEVT_MIDDLE_DCLICK"},
        {wxEVT_RIGHT_DCLICK, "wxEVT_RIGHT_DCLICK"},
        {wxEVT_SET_FOCUS, "wxEVT_SET_FOCUS"},
        {wxEVT_KILL_FOCUS, "wxEVT_KILL_FOCUS"},
        {wxEVT_CHILD_FOCUS, "wxEVT_CHILD_FOCUS"},
        {wxEVT_MOUSEWHEEL, "wxEVT_MOUSEWHEEL"},
        {wxEVT_CHAR, "wxEVT_CHAR"},
        {wxEVT_CHAR_HOOK, "wxEVT_CHAR_HOOK"},
        {wxEVT_NAVIGATION_KEY, "wxEVT_NAVIGATION_KEY"},
        {wxEVT_KEY_DOWN, "wxEVT_KEY_DOWN"},
        {wxEVT_KEY_UP, "wxEVT_KEY_UP"},
        {wxEVT_SET_CURSOR, "wxEVT_SET_CURSOR"},
        {wxEVT_SCROLL_TOP, "wxEVT_SCROLL_TOP"},
        {wxEVT_SCROLL_BOTTOM, "wxEVT_SCROLL_BOTTOM"},
        {wxEVT_SCROLL_LINEUP, "wxEVT_SCROLL_LINEUP"},
        {wxEVT_SCROLL_LINEDOWN, "wxEVT_SCROLL_LINEDOWN"},
        {wxEVT_SCROLL_PAGEUP, "wxEVT_SCROLL_PAGEUP"},
        {wxEVT_SCROLL_PAGEDOWN, "wxEVT_SCROLL_PAGEDOWN"},
        {wxEVT_SCROLL_THUMBTRACK, "wxEVT_SCROLL_THUMBTRACK"},
        {wxEVT_SCROLL_THUMBRELEASE, "wxEVT_SCROLL_THUMBRELEASE"},
        {wxEVT_SCROLL_CHANGED, "wxEVT_SCROLL_CHANGED"},
        {wxEVT_SCROLLWIN_TOP, "wxEVT_SCROLLWIN_TOP"},
        {wxEVT_SCROLLWIN_BOTTOM, "wxEVT_SCROLLWIN_BOTTOM"},
        {wxEVT_SCROLLWIN_LINEUP, "wxEVT_SCROLLWIN_LINEUP"},
        {wxEVT_SCROLLWIN_LINEDOWN, "wxEVT_SCROLLWIN_LINEDOWN"},
        {wxEVT_SCROLLWIN_PAGEUP, "wxEVT_SCROLLWIN_PAGEUP"},
        {wxEVT_SCROLLWIN_PAGEDOWN, "wxEVT_SCROLLWIN_PAGEDOWN"},
        {wxEVT_SCROLLWIN_THUMBTRACK, "wxEVT_SCROLLWIN_THUMBTRACK"},
        {wxEVT_SCROLLWIN_THUMBRELEASE, "wxEVT_SCROLLWIN_THUMBRELEASE"},
        {wxEVT_SIZE, "wxEVT_SIZE"},
        {wxEVT_MOVE, "wxEVT_MOVE"},
        {wxEVT_CLOSE_WINDOW, "wxEVT_CLOSE_WINDOW"},
        {wxEVT_END_SESSION, "wxEVT_END_SESSION"},
        {wxEVT_QUERY_END_SESSION, "wxEVT_QUERY_END_SESSION"},
        {wxEVT_ACTIVATE_APP, "wxEVT_ACTIVATE_APP"},
        {wxEVT_ACTIVATE, "wxEVT_ACTIVATE"},
        {wxEVT_CREATE, "wxEVT_CREATE"},
        {wxEVT_DESTROY, "wxEVT_DESTROY"},
        {wxEVT_SHOW, "wxEVT_SHOW"},
        {wxEVT_ICONIZE, "wxEVT_ICONIZE"},
        {wxEVT_MAXIMIZE, "wxEVT_MAXIMIZE"},
        {wxEVT_MOUSE_CAPTURE_CHANGED, "wxEVT_MOUSE_CAPTURE_CHANGED"},
        {wxEVT_MOUSE_CAPTURE_LOST, "wxEVT_MOUSE_CAPTURE_LOST"},
        {wxEVT_PAINT, "wxEVT_PAINT"},
        {wxEVT_ERASE_BACKGROUND, "wxEVT_ERASE_BACKGROUND"},
        {wxEVT_NC_PAINT, "wxEVT_NC_PAINT"},
        {wxEVT_MENU_OPEN, "wxEVT_MENU_OPEN"},
        {wxEVT_MENU_CLOSE, "wxEVT_MENU_CLOSE"},
        {wxEVT_MENU_HIGHLIGHT, "wxEVT_MENU_HIGHLIGHT"},
        {wxEVT_CONTEXT_MENU, "wxEVT_CONTEXT_MENU"},
        {wxEVT_SYS_COLOUR_CHANGED, "wxEVT_SYS_COLOUR_CHANGED"},
        {wxEVT_DISPLAY_CHANGED, "wxEVT_DISPLAY_CHANGED"},
        {wxEVT_QUERY_NEW_PALETTE, "wxEVT_QUERY_NEW_PALETTE"},
        {wxEVT_PALETTE_CHANGED, "wxEVT_PALETTE_CHANGED"},
        {wxEVT_JOY_BUTTON_DOWN, "wxEVT_JOY_BUTTON_DOWN"},
        {wxEVT_JOY_BUTTON_UP, "wxEVT_JOY_BUTTON_UP"},
        {wxEVT_JOY_MOVE, "wxEVT_JOY_MOVE"},
        {wxEVT_JOY_ZMOVE, "wxEVT_JOY_ZMOVE"},
        {wxEVT_DROP_FILES, "wxEVT_DROP_FILES"},
        {wxEVT_INIT_DIALOG, "wxEVT_INIT_DIALOG"},
        {wxEVT_UPDATE_UI, "wxEVT_UPDATE_UI"},
        {wxEVT_SIZING, "wxEVT_SIZING"},
        {wxEVT_MOVING, "wxEVT_MOVING"},
        {wxEVT_HIBERNATE, "wxEVT_HIBERNATE"},
        {wxEVT_COMMAND_TEXT_COPY, "wxEVT_COMMAND_TEXT_COPY"},
        {wxEVT_COMMAND_TEXT_CUT, "wxEVT_COMMAND_TEXT_CUT"},
        {wxEVT_COMMAND_TEXT_PASTE, "wxEVT_COMMAND_TEXT_PASTE"},
        {wxEVT_COMMAND_LEFT_CLICK, "wxEVT_COMMAND_LEFT_CLICK"},
        {wxEVT_COMMAND_LEFT_DCLICK, "wxEVT_COMMAND_LEFT_DCLICK"},
        {wxEVT_COMMAND_RIGHT_CLICK, "wxEVT_COMMAND_RIGHT_CLICK"},
        {wxEVT_COMMAND_RIGHT_DCLICK, "wxEVT_COMMAND_RIGHT_DCLICK"},
        {wxEVT_COMMAND_SET_FOCUS, "wxEVT_COMMAND_SET_FOCUS"},
        {wxEVT_COMMAND_KILL_FOCUS, "wxEVT_COMMAND_KILL_FOCUS"},
        {wxEVT_COMMAND_ENTER, "wxEVT_COMMAND_ENTER"},
        {wxEVT_HELP, "wxEVT_HELP"},
        {wxEVT_DETAILED_HELP, "wxEVT_DETAILED_HELP"},
    };
    // A plain search from the top, so the cost grows with the table. The returned text is a
    // literal and need not be freed, also for an unknown type.
    for (const auto& [eventType, name] : NAMES) {
        if (eventType == type) {
            return name;
        }
    }
    return "NOT FOUND";
}

// Writes the name without a line break and returns what printf returns: the number of characters,
// such as 9 for "NOT FOUND", or a negative value if the output fails.
int AppEventFilter::printEventType(int type)
{
    return std::printf("%s", eventTypeName(type));
}
