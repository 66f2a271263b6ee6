/*
 * Gives a window the behaviour of a dialog: opening with or without waiting, closing with an
 * action, closing by itself, and layout. `open` positions the window and then runs a modal loop,
 * runs a loop of its own for pseudo-modal windows, or just shows it. Every route out goes through
 * `close(int)`, which records the action, runs the hooks and slots and ends the loop. Showing and
 * hiding drive `updateConnections`, so input handlers are bound while the window is visible.
 * Static sets track the living and open dialogs; the destructor takes the object out of them.
 */
#include "gui/dialogs/Q7DialogBase.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MainLockStack.h"
#include "gui/dialogs/ToolkitInnerDialogs.h"
#include "gui/dialogs/WaitingDialogs.h"
#include "gui/draw/ScrollBar.h"
#include "gui/images/Q7IconBundle.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/utils/GuiUtils.h"
#include "gui/utils/QueuedInput.h"
#include "utils/GlobalEventManager.h"
#include "utils/MainWindowId.h"
#include "utils/QuitState.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/wupdlock.h>

#include <algorithm>

namespace {

constexpr int PANEL_STYLE = wxTAB_TRAVERSAL | wxBORDER_NONE;

/// The keys and pointer buttons that a waiting dialog takes only when pressed after it showed.
const std::vector<wxEventType>& guardedDialogInput()
{
    // Both the catcher registration and `isInputFromBeforeShown` read this list, so the types that
    // are caught and the types that are judged stay the same.
    static const std::vector<wxEventType> types = {
        wxEVT_KEY_DOWN,     wxEVT_KEY_UP,       wxEVT_CHAR,        wxEVT_CHAR_HOOK,
        wxEVT_LEFT_DOWN,    wxEVT_LEFT_UP,      wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN,
        wxEVT_RIGHT_UP,     wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
        wxEVT_MIDDLE_DCLICK};
    return types;
}

}  // namespace

// Ids only count up and are not reused, so this is also the number of dialogs created so far.
int Q7DialogBase::s_nextDialogId = 0;
std::set<Q7DialogBase*> Q7DialogBase::s_openDialogs;
std::set<Q7DialogBase*> Q7DialogBase::s_ignoreForCancelAll;

std::map<int, Q7DialogBase*>& Q7DialogBase::dialogs()
{
    // Created at the first call, so it is ready even for a dialog built during static
    // initialisation.
    static std::map<int, Q7DialogBase*> all;
    return all;
}

// Nests the content panel in the outer panel and that in the window. The outer panel paints
// background and border; subclasses fill the content panel.
Q7DialogBase::Q7DialogBase(wxWindow* window)
    : PPISupport(wxWeakRef<wxWindow>(window), new Styles()), m_borderColour(DIALOG_BORDER_CLR),
      m_window(window)
{
    m_autoCloseTimer.Bind(wxEVT_TIMER, &Q7DialogBase::onDelayAutoClose, this);
    m_dialogId = ++s_nextDialogId;
    dialogs()[m_dialogId] = this;

    m_outerPanel = new wxPanel(window, wxID_ANY, wxDefaultPosition, wxDefaultSize, PANEL_STYLE);
    bindPainting(m_outerPanel);
    m_contentPanel =
        new wxPanel(m_outerPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, PANEL_STYLE);
    setBackgroundColour(DIALOG_BG_CLR);

    auto* outerSizer = new wxBoxSizer(wxHORIZONTAL);
    // The item is kept because `setPadding` later replaces its border of 0.
    m_contentSizerItem = outerSizer->Add(m_contentPanel, 1, wxEXPAND | wxALL, 0);
    m_outerPanel->SetSizer(outerSizer);
    auto* windowSizer = new wxBoxSizer(wxVERTICAL);
    windowSizer->Add(m_outerPanel, 1, wxEXPAND);
    window->SetSizer(windowSizer);

    m_autoCloseOnMoveMargin = addScalableSize(BaseSize<int>(40));

    // These two bindings last for the object's whole life. The others follow the window's
    // visibility through `updateConnections`.
    window->Bind(wxEVT_SHOW, &Q7DialogBase::onShow, this);
    window->Bind(wxEVT_CLOSE_WINDOW, &Q7DialogBase::onClose, this);
    m_dragAreas = {m_contentPanel, m_outerPanel};
}

// Needs `m_window` to be alive still. In a class such as `MessageDlg`, which lists the toolkit
// window before this base, this destructor runs before the window's own.
Q7DialogBase::~Q7DialogBase()
{
    disconnectTrigger();
    m_window->Unbind(wxEVT_SHOW, &Q7DialogBase::onShow, this);
    m_window->Unbind(wxEVT_CLOSE_WINDOW, &Q7DialogBase::onClose, this);
    updateConnections(false);
    m_autoCloseTimer.Stop();
    dialogs().erase(m_dialogId);
    s_openDialogs.erase(this);
    s_ignoreForCancelAll.erase(this);
    WaitingDialogs::end(m_window);
}

// Opening and closing.

int Q7DialogBase::open(const wxPoint& pos)
{
    // A reopened dialog must not be closed by a timer left from its last showing.
    m_autoCloseTimer.Stop();
    if (pos != wxDefaultPosition) {
        if (m_window->IsShown()) {
            m_currentPosition = pos;
            m_window->Move(pos);
        } else {
            // A hidden window is not moved yet: `beforeOpen` may still change its size, so the
            // position waits until after that call.
            m_pendingPosition = pos;
            m_pendingStayInDisplay = false;
        }
    }
    // A second `open` of a visible dialog brings it to the front and does not wait. It returns the
    // current result, which is -1 as long as nothing has closed it.
    if (m_window->IsShown()) {
        m_window->Raise();
        return m_openResult;
    }
    m_openResult = -1;
    m_lastAction = -3;
    if (!QuitState::mayAsk()) {
        // The program quits: no notice or question opens but the quit's own (a notice of the
        // start-up that ends with it among them). It is answered as the quit answers those it
        // finds open, with what changes nothing.
        wxLogMessage("A dialog was not shown: the program quits");
        // The window was never shown and no loop runs, so this just records `wxID_CANCEL` and runs
        // the hooks and slots, including CLOSE.
        close(wxID_CANCEL);
        return m_openResult;
    }

    if (m_alignToTriggerOnOpen && m_trigger) {
        alignToTrigger();
        beforeOpen();
        // Aligned a second time because `beforeOpen` may have changed the size; the conditions are
        // tested again as that hook may change them too.
        if (m_alignToTriggerOnOpen && m_trigger) {
            alignToTrigger();
        }
    } else if (m_centerOnFirstView) {
        beforeOpen();
        // Cleared after the first use, so a later opening leaves the window where the user moved
        // it unless another rule places it.
        m_centerOnFirstView = false;
        m_window->Centre(wxBOTH);
    } else if (m_centerAlways) {
        beforeOpen();
        m_window->Centre(wxBOTH);
    } else {
        // Read before `beforeOpen`, so only a position requested before that hook is applied;
        // afterwards the request is cleared either way.
        const bool pending = m_pendingPosition != wxDefaultPosition;
        beforeOpen();
        if (pending) {
            move(m_pendingPosition, m_pendingStayInDisplay);
        }
        m_pendingPosition = wxDefaultPosition;
        m_pendingStayInDisplay = false;
    }
    m_openedAtLeastOnce = true;
    fitIntoWorkArea();

    if (m_pseudoModal) {
        return openPseudoModal();
    }
    auto* dialog = dynamic_cast<wxDialog*>(m_window);
    if (m_modal && dialog != nullptr) {
        m_window->Refresh();
        // Entered before OPEN is sent, so that a slot closing the dialog takes it out again and
        // `isOpen` below notices. Waiting would then have no close left to end it. The slots run
        // ahead of `ShowModal`, as that call returns only after the dialog has closed.
        s_openDialogs.insert(this);
        notifyQ7DialogAction(Q7DialogAction::OPEN);
        if (isOpen()) {
            // Its destructor clears the waiting state on every way out of the block, an exception
            // included.
            struct WaitEnd {
                Q7DialogBase* dialog;
                ~WaitEnd()
                {
                    dialog->m_modalLoopRunning = false;
                    WaitingDialogs::end(dialog->m_window);
                }
            } waitEnd{this};
            WaitingDialogs::begin(m_window, this);
            // Set before the loop starts, since `close` calls `EndModal` only when this flag is
            // on.
            m_modalLoopRunning = true;
            dialog->ShowModal();
        }
        return m_openResult;
    }
    s_openDialogs.insert(this);
    auto* topLevel = dynamic_cast<wxTopLevelWindow*>(m_window);
    if (m_showWithoutActivating && topLevel != nullptr) {
        topLevel->ShowWithoutActivating();
    } else {
        m_window->Show(true);
    }
    m_window->Refresh();
    if (!m_showWithoutActivating) {
        m_window->Raise();
    }
    notifyQ7DialogAction(Q7DialogAction::OPEN);
    // Still -1 for a dialog that stays open; callers that did not wait learn the answer from the
    // slots or hooks.
    return m_openResult;
}

int Q7DialogBase::openPseudoModal()
{
    // Declared first, so that it is released last: after the loop is gone, on every way out.
    const ScopedMainLock lock(m_window);
    // As in the modal case, the entry comes first so that a close from an OPEN slot is noticed and
    // the loop is not started.
    s_openDialogs.insert(this);
    m_window->Show(true);
    notifyQ7DialogAction(Q7DialogAction::OPEN);
    if (isOpen()) {
        auto loop = std::make_unique<wxGUIEventLoop>();
        // Declared after `loop`, so it is destroyed before it: the pointer and the waiting entry
        // are gone by the time the loop object is deleted.
        struct LoopReset {
            Q7DialogBase* dialog;
            ~LoopReset()
            {
                dialog->m_nestedLoop = nullptr;
                WaitingDialogs::end(dialog->m_window);
            }
        } reset{this};
        WaitingDialogs::begin(m_window, this, loop.get());
        m_nestedLoop = loop.get();
        loop->Run();
    }
    return m_openResult;
}

// Does nothing when no loop runs, as when an OPEN slot closes the dialog before the loop has
// started.
void Q7DialogBase::endNestedLoop()
{
    if (m_nestedLoop != nullptr) {
        WaitingDialogs::exitLoop(m_window);
    }
}

void Q7DialogBase::endModalLoop(wxDialog* dialog, int action)
{
    // The toolkit's `EndModal` hides the dialog but ends its loop only while that loop is the
    // innermost one: under a newer loop (another waiting dialog, a notice that came meanwhile)
    // the hidden dialog's `open` would never return.
    const bool innermost =
        WaitingDialogs::find(m_window) == nullptr || WaitingDialogs::isInnermost(m_window);
    // Whether the loop is the innermost one was determined above, before this call can change the
    // state it depends on. A window without a waiting entry counts as innermost.
    dialog->EndModal(action);
    m_modalLoopRunning = false;
    if (!innermost) {
        WaitingDialogs::exitLoop(m_window);
    }
}

// Works on a copy of weak references, taken from the back of the waiting list, because each close
// can change the list or delete windows. Dialogs of this class are closed with `action`; toolkit
// dialogs are cancelled.
void Q7DialogBase::closeWaitingDialogs(int action)
{
    std::vector<wxWeakRef<wxWindow>> windows;
    for (const WaitingDialogs::Wait& wait : WaitingDialogs::all()) {
        windows.emplace_back(wait.window);
    }
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        // A close may open, close or destroy other dialogs: only those still waiting are closed.
        wxWindow* window = it->get();
        // Looked up afresh in each round, as an earlier close may have ended this wait while its
        // window still exists.
        const WaitingDialogs::Wait* wait =
            window != nullptr ? WaitingDialogs::find(window) : nullptr;
        if (wait == nullptr) {
            continue;
        }
        if (wait->dialog != nullptr) {
            wait->dialog->close(action);
            continue;
        }
        // A dialog of the toolkit (a file chooser) is cancelled as its own Cancel button does,
        // after the questions the toolkit asks over it (whether to replace a file), which run
        // loops of their own.
        ToolkitInnerDialogs::cancelOver(window);
        // Determined before `EndModal`, for the same reason as in `endModalLoop`.
        const bool innermost = WaitingDialogs::isInnermost(window);
        if (auto* toolkitDialog = dynamic_cast<wxDialog*>(window);
            toolkitDialog != nullptr && toolkitDialog->IsModal()) {
            toolkitDialog->EndModal(wxID_CANCEL);
        }
        if (!innermost) {
            WaitingDialogs::exitLoop(window);
        }
    }
}

// Runs in a fixed order: result, hooks, OK or CANCELLED slots, end of loop and hiding, and CLOSE
// last. During the OK and CANCELLED slots `isOpen` still answers true; in the CLOSE slots it
// answers false. Other actions, such as `wxID_YES`, send CLOSE alone.
void Q7DialogBase::close(int action)
{
    const bool wasShown = m_window->IsShown();
    resetLeftDownOnIdle();
    // Stored ahead of `beforeClose`, while `m_lastAction` follows after it: inside that hook
    // `isOk` and `isCancelled` do not reflect this close yet.
    m_openResult = action;
    beforeClose();
    m_lastAction = action;
    if (action == wxID_OK) {
        beforeOk();
        notifyQ7DialogAction(Q7DialogAction::OK);
    } else if (action == wxID_CANCEL) {
        beforeCancel();
        notifyQ7DialogAction(Q7DialogAction::CANCELLED);
    }

    auto* dialog = dynamic_cast<wxDialog*>(m_window);
    if (m_modal && m_pseudoModal) {
        endNestedLoop();
        m_window->Show(false);
    } else if (m_modal) {
        // The flag is off when the close comes before the loop has started, from an OPEN slot or
        // while the program quits. `EndModal` must not be called on a dialog that is not in its
        // modal loop.
        if (dialog != nullptr && m_modalLoopRunning) {
            endModalLoop(dialog, action);
        }
    } else {
        m_window->Show(false);
    }

    // Brings the nearest dialog among the parents back to the front. The search ends at that
    // dialog even if it is hidden.
    if (wasShown && dialog != nullptr) {
        for (wxWindow* parent = m_window->GetParent(); parent != nullptr;
             parent = parent->GetParent()) {
            if (dynamic_cast<wxDialog*>(parent) != nullptr) {
                if (parent->IsShown()) {
                    parent->Raise();
                }
                break;
            }
        }
    }
    s_openDialogs.erase(this);
    notifyQ7DialogAction(Q7DialogAction::CLOSE);
}

void Q7DialogBase::close()
{
    close(m_defaultCloseAction);
}

void Q7DialogBase::ok()
{
    close(wxID_OK);
}

void Q7DialogBase::cancel()
{
    close(wxID_CANCEL);
}

void Q7DialogBase::autoClose()
{
    close(m_autoCloseAction);
}

// Refers to the last close; `open` resets the action to -3, so the answer is false while the
// dialog is waiting.
bool Q7DialogBase::isOk() const
{
    return m_lastAction == wxID_OK;
}

bool Q7DialogBase::isCancelled() const
{
    return m_lastAction == wxID_CANCEL;
}

// Asks the set of open dialogs and not the window's visibility. The two differ inside the OPEN
// slots of a modal dialog, which is listed before it is shown.
bool Q7DialogBase::isOpen() const
{
    return s_openDialogs.count(const_cast<Q7DialogBase*>(this)) > 0;
}

// Overwrites all four actions, so a call that sets one of them separately has to come after this
// one.
void Q7DialogBase::setDefaultCloseAction(int action)
{
    m_defaultCloseAction = action;
    m_autoCloseAction = action;
    m_escapeCloseAction = action;
    m_triggerCloseAction = action;
}

// A window that is not a `wxDialog` has no `ShowModal`, so for it modal means pseudo-modal, with a
// loop run by this class.
void Q7DialogBase::setModal(bool modal)
{
    m_modal = modal;
    m_pseudoModal = modal && dynamic_cast<wxDialog*>(m_window) == nullptr;
}

// Makes even a `wxDialog` use the nested loop. A later `setModal` works the flag out anew and so
// undoes this.
void Q7DialogBase::forcePseudoModal()
{
    m_modal = true;
    m_pseudoModal = true;
}

void Q7DialogBase::setCloseOnEscape(bool enable)
{
    m_closeOnEscape = enable;
    // Applies the change at once to a visible dialog; a hidden one gets its bindings when it is
    // shown.
    updateConnections();
}

void Q7DialogBase::setCloseOnW(bool enable)
{
    m_closeOnW = enable;
    updateConnections();
}

void Q7DialogBase::cancelAllDialogs()
{
    // Iterates over a copy, since each close removes entries from the real set. The pointer is
    // looked up in that set before it is used, as the dialog may have been deleted.
    const std::set<Q7DialogBase*> open = s_openDialogs;
    for (Q7DialogBase* dialog : open) {
        // A close may close or destroy other dialogs: only those still open are closed.
        if (s_openDialogs.count(dialog) > 0 && s_ignoreForCancelAll.count(dialog) == 0) {
            dialog->close(wxID_CANCEL);
        }
    }
}

void Q7DialogBase::addToIgnoreListForCancelAll(Q7DialogBase* dialog)
{
    // The entry stays across closing and reopening, until the dialog is destroyed.
    s_ignoreForCancelAll.insert(dialog);
}

bool Q7DialogBase::isDialogOpen(const wxPoint& screenPoint)
{
    // Goes through all living dialogs, modal or not, and compares with the rectangle of each
    // visible one.
    return std::any_of(dialogs().begin(), dialogs().end(), [&screenPoint](const auto& entry) {
        const wxWindow* window = entry.second->m_window;
        return window->IsShown() && window->GetScreenRect().Contains(screenPoint);
    });
}

int Q7DialogBase::getCreatedCount()
{
    return s_nextDialogId;
}

// A cast across to the other base class; null when the window is null or not one of these dialogs.
Q7DialogBase* Q7DialogBase::fromWindow(wxWindow* window)
{
    return dynamic_cast<Q7DialogBase*>(window);
}

// Event wiring.

void Q7DialogBase::updateConnections()
{
    updateConnections(m_window->IsShown());
}

// Removes all bindings and then makes those the current flags ask for, so it can be called at any
// time and repeatedly without binding twice.
void Q7DialogBase::updateConnections(bool connect)
{
    // Undo exactly what the last connect bound, so that a changed flag never leaves a binding.
    for (wxWindow* area : m_boundDragAreas) {
        area->Unbind(wxEVT_LEFT_DOWN, &Q7DialogBase::onMouse, this);
    }
    m_boundDragAreas.clear();
    // The recorded state decides, not `m_closeOnEscape`, which may have changed since the binding
    // was made.
    if (m_boundCharHook) {
        m_window->Unbind(wxEVT_CHAR_HOOK, &Q7DialogBase::onCharHook, this);
        m_boundCharHook = false;
    }
    bindIdleRules(false);
    for (const wxWeakRef<ScrollBar>& bar : m_boundScrollBars) {
        if (bar) {
            bar->Unbind(wxEVT_SCROLLBAR, &Q7DialogBase::onScrollBarUpdated, this);
        }
    }
    m_boundScrollBars.clear();
    GlobalEventManager::deregisterCatcher(this);
    m_connected = connect;
    if (!connect) {
        return;
    }

    if (m_moveable) {
        for (wxWindow* area : m_dragAreas) {
            area->Bind(wxEVT_LEFT_DOWN, &Q7DialogBase::onMouse, this);
            m_boundDragAreas.push_back(area);
        }
    }
    if (m_closeOnEscape) {
        m_window->Bind(wxEVT_CHAR_HOOK, &Q7DialogBase::onCharHook, this);
        m_boundCharHook = true;
    }
    GlobalEventManager::registerCatcher(this, wxEVT_CLOSE_WINDOW, false);
    GlobalEventManager::registerCatcher(this, wxEVT_KEY_DOWN, true);
    if (m_modal || m_pseudoModal) {
        // The keys and buttons pressed before the dialog was shown are kept from it.
        for (const wxEventType type : guardedDialogInput()) {
            GlobalEventManager::registerCatcher(this, type, true);
        }
    }
    if (m_autoCloseOnClick) {
        // The idle check polls the button and misses a click quicker than the time between
        // two idle moments; the press event on one of this program's windows is never missed.
        // The second press of a double click comes as a double-click event.
        GlobalEventManager::registerCatcher(this, wxEVT_LEFT_DOWN, false);
        GlobalEventManager::registerCatcher(this, wxEVT_LEFT_DCLICK, false);
    }
    if (m_autoCloseOnParentMoveOrResize) {
        GlobalEventManager::registerCatcher(this, wxEVT_MOVE, true);
        GlobalEventManager::registerCatcher(this, wxEVT_SIZE, false);
        GlobalEventManager::registerCatcher(this, wxEVT_ICONIZE, false);
    }
    if (m_autoCloseOnScroll) {
        GlobalEventManager::registerCatcher(this, wxEVT_SCROLLBAR, false);
    }
    bindIdleRules(true);
    // The bars are held weakly, and a bar that has been destroyed is passed over.
    for (const wxWeakRef<ScrollBar>& bar : m_autoCloseScrollBars) {
        if (bar) {
            bar->Bind(wxEVT_SCROLLBAR, &Q7DialogBase::onScrollBarUpdated, this);
            m_boundScrollBars.push_back(bar);
        }
    }
}

void Q7DialogBase::bindIdleRules(bool connect)
{
    if (!connect) {
        if (m_boundIdle) {
            m_window->Unbind(wxEVT_IDLE, &Q7DialogBase::onIdle, this);
            m_boundIdle = false;
        }
        if (m_boundSizeNote) {
            m_window->Unbind(wxEVT_SIZE, &Q7DialogBase::onSize, this);
            m_boundSizeNote = false;
        }
        return;
    }
    // Idle events are asked for only when a rule needs them. The extra style set below stays on
    // after unbinding; the handler is what gets removed.
    if (m_autoCloseOnMove || m_autoCloseOnClick || m_autoCloseOnSplitter ||
        m_autoCloseOnHiddenHierarchy || m_moveable) {
        m_window->Bind(wxEVT_IDLE, &Q7DialogBase::onIdle, this);
        // The program sends idle events only to the windows that ask for them.
        m_window->SetExtraStyle(m_window->GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
        m_boundIdle = true;
        if (m_autoCloseOnClick) {
            m_window->Bind(wxEVT_SIZE, &Q7DialogBase::onSize, this);
            m_boundSizeNote = true;
        }
    }
}

void Q7DialogBase::onShow(wxShowEvent& event)
{
    // A press noted while the dialog was last shown (the one on its trigger that closed it)
    // must not close it again at its next opening.
    m_pressStartedOutside = false;
    if (event.IsShown()) {
        // Taken before `updateConnections` registers the catchers, so the reference time is ready
        // for the first input they bring.
        m_shownAt = QueuedInput::displayTimeNow(m_window);
        m_keysHeldAtShow.clear();
        if (m_modal || m_pseudoModal) {
            // A key already down now would go on repeating into the dialog; `isKeyHeldSinceShown`
            // recognises it by this list.
            m_keysHeldAtShow = QueuedInput::keysDownNow(m_window);
        }
    }
    updateConnections(event.IsShown());
    if (event.IsShown() && m_focusWindowAfterShow != nullptr) {
        m_focusWindowAfterShow->SetFocus();
    }
    // A toggle button that opened the dialog mirrors its state: selected while it is shown,
    // released once it is hidden.
    if (Q7Button* trigger = m_trigger.get(); trigger != nullptr && trigger->isToggleButton()) {
        trigger->setSelected(event.IsShown());
        trigger->Refresh();
    }
    event.Skip();
}

// Accepts events of another window that provides dialog events and holds this one. The dialog's
// own events are ruled out, or its own resizing would close it.
bool Q7DialogBase::isParentDialogEventProviderEvent(const wxEvent& event) const
{
    auto* object = dynamic_cast<wxWindow*>(event.GetEventObject());
    return object != nullptr && object != m_window &&
           dynamic_cast<Q7DialogEventProvider*>(object) != nullptr &&
           GuiUtils::isChildOf(object, m_window);
}

// Finds the frame whose quit command the pressed key stands for: the nearest parent frame with a
// menu bar, otherwise the main window. Returns null unless key code and modifiers both match the
// accelerator of its `wxID_EXIT` item.
wxFrame* Q7DialogBase::quitKeyTarget(const wxWindow* window, const wxKeyEvent& event)
{
    wxFrame* frame = nullptr;
    for (const wxWindow* parent = window; parent != nullptr && frame == nullptr;
         parent = parent->GetParent()) {
        frame = dynamic_cast<wxFrame*>(const_cast<wxWindow*>(parent));
        if (frame != nullptr && frame->GetMenuBar() == nullptr) {
            frame = nullptr;
        }
    }
    if (frame == nullptr) {
        frame = dynamic_cast<wxFrame*>(wxWindow::FindWindowById(MAIN_WINDOW_ID));
    }
    wxMenuItem* quit = frame != nullptr && frame->GetMenuBar() != nullptr
                           ? frame->GetMenuBar()->FindItem(wxID_EXIT)
                           : nullptr;
    // `GetAccel` hands over a newly created object, which the caller has to delete.
    const std::unique_ptr<wxAcceleratorEntry> key(quit != nullptr ? quit->GetAccel() : nullptr);
    if (!key || event.GetModifiers() != key->GetFlags() ||
        event.GetKeyCode() != key->GetKeyCode()) {
        return nullptr;
    }
    return frame;
}

bool Q7DialogBase::isOwnKey(const wxEvent& event) const
{
    // Keys pressed in the trigger count as the dialog's own, because the focus can remain there
    // while the dialog is open.
    auto* object = dynamic_cast<wxWindow*>(event.GetEventObject());
    return object != nullptr && (object == static_cast<wxWindow*>(m_trigger.get()) ||
                                 GuiUtils::isChildOf(m_window, object));
}

bool Q7DialogBase::isInputFromBeforeShown(const wxEvent& event) const
{
    // Applies to waiting dialogs that have a showing time; the others take all input.
    if ((!m_modal && !m_pseudoModal) || m_shownAt == 0) {
        return false;
    }
    const wxEventType type = event.GetEventType();
    const std::vector<wxEventType>& guarded = guardedDialogInput();
    if (std::find(guarded.begin(), guarded.end(), type) == guarded.end()) {
        return false;
    }
    auto* object = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (object == nullptr || !GuiUtils::isChildOf(m_window, object)) {
        return false;
    }
    // The repeats of a key held since before the showing come with later times, until the
    // key is let go.
    if (isKeyHeldSinceShown(event)) {
        return true;
    }
    // An event without a time cannot be placed before or after the showing, so it is let through.
    if (event.GetTimestamp() == 0) {
        return false;
    }
    // The clock wraps after 49 days: the difference tells which came first. An input stamped
    // in the very millisecond of the showing was pressed before it.
    const auto pressed = static_cast<std::uint32_t>(event.GetTimestamp());
    // The signed difference survives the wrap: shown at 5 and pressed at 4294967280 gives 21, so
    // the press came first. Shown at 1000 and pressed at 1200 gives -200, a press made afterwards.
    return static_cast<std::int32_t>(m_shownAt - pressed) >= 0;
}

bool Q7DialogBase::isKeyHeldSinceShown(const wxEvent& event) const
{
    const auto* key = dynamic_cast<const wxKeyEvent*>(&event);
    return key != nullptr && std::find(m_keysHeldAtShow.begin(), m_keysHeldAtShow.end(),
                                       key->GetRawKeyFlags()) != m_keysHeldAtShow.end();
}

// Takes the events this dialog registered for. False keeps an event from going further, true lets
// it pass. Old input is sorted out first, so that it can trigger none of the rules below.
bool Q7DialogBase::handleEvent(wxEvent& event)
{
    if (!m_window->IsShown()) {
        return true;
    }
    if (isInputFromBeforeShown(event)) {
        if (event.GetEventType() == wxEVT_KEY_UP && isKeyHeldSinceShown(event)) {
            // The key held since before the showing is up: its next press is the user's answer.
            const std::uint32_t code = static_cast<const wxKeyEvent&>(event).GetRawKeyFlags();
            // The release itself is still withheld by the return below; the key counts again from
            // its next press.
            m_keysHeldAtShow.erase(
                std::remove(m_keysHeldAtShow.begin(), m_keysHeldAtShow.end(), code),
                m_keysHeldAtShow.end());
        }
        return false;
    }
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_CLOSE_WINDOW && isParentDialogEventProviderEvent(event)) {
        close(m_autoCloseAction);
        return true;
    }
    if (m_autoCloseOnParentMoveOrResize &&
        (type == wxEVT_MOVE || type == wxEVT_SIZE || type == wxEVT_ICONIZE) &&
        isParentDialogEventProviderEvent(event)) {
        close(m_autoCloseAction);
        return true;
    }
    if (m_autoCloseOnScroll && type == wxEVT_SCROLLBAR &&
        dynamic_cast<ScrollBar*>(event.GetEventObject()) != nullptr) {
        close(m_autoCloseAction);
        return true;
    }
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
        // The order matters: `notePressOutside` must run for each press because it also records
        // it. The press is withheld only if it dismisses the dialog and falls on the parent's
        // top-level window.
        if (notePressOutside(event) && m_swallowDismissingClick && isOverParent(event)) {
            swallowRestOfPress();
            return false;
        }
        return true;
    }
    if (type == wxEVT_KEY_DOWN && isOwnKey(event)) {
        const auto& key = static_cast<const wxKeyEvent&>(event);
        if (m_modal || m_pseudoModal) {
            // The quit key of the main window quits from a question too: the question ends as
            // cancelled, then the quit command runs, with the questions it asks itself.
            if (wxFrame* frame = quitKeyTarget(m_window, key)) {
                close(wxID_CANCEL);
                // Queued and not sent directly, so that the waiting loop can end before the quit
                // command runs. The queue takes ownership of the event.
                wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, wxID_EXIT));
                return false;
            }
        }
        // Minimises the nearest parent frame, closing first a dialog that is meant to close when
        // its parent moves.
        if (key.GetUnicodeKey() == 'M' && key.CmdDown()) {
            for (wxWindow* parent = m_window->GetParent(); parent != nullptr;
                 parent = parent->GetParent()) {
                if (auto* frame = dynamic_cast<wxFrame*>(parent); frame != nullptr) {
                    if (m_autoCloseOnParentMoveOrResize) {
                        close(m_autoCloseAction);
                    }
                    frame->Iconize(true);
                    return false;
                }
            }
        }
        if (key.GetUnicodeKey() == 'W' && key.CmdDown() && m_closeOnW) {
            // Arrives as a close event that can be vetoed, so `onClose` turns it into a close with
            // the default action.
            m_window->Close(false);
            return true;
        }
    }
    return true;
}

// Records a press outside the dialog and tells whether that press will dismiss it. A press on an
// ignored window is recorded too but yields false. Presses are disregarded while a child dialog is
// open.
bool Q7DialogBase::notePressOutside(const wxEvent& event)
{
    auto* object = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!m_autoCloseOnClick || m_lockAutoCloseOnClick || m_skipNextAutoCloseOnClick ||
        object == nullptr || GuiUtils::isChildOf(m_window, object) || isChildOpen()) {
        return false;
    }
    // The idle check closes the dialog once the button is up, by the rules of a polled press.
    m_pressStartedOutside = true;
    return !isIgnoredForAutoClose(object);
}

bool Q7DialogBase::isOverParent(const wxEvent& event) const
{
    // A press in another window of its own (a question that opened meanwhile) is the user's
    // answer there, not a click on what the dialog covers.
    auto* object = dynamic_cast<wxWindow*>(event.GetEventObject());
    wxWindow* parent = m_window->GetParent();
    return object != nullptr && parent != nullptr &&
           wxGetTopLevelParent(object) == wxGetTopLevelParent(parent);
}

// True if the window lies in an ignored one, or if the pointer is over a window to be ignored.
bool Q7DialogBase::isIgnoredForAutoClose(const wxWindow* window) const
{
    return std::any_of(m_autoCloseIgnoreList.begin(), m_autoCloseIgnoreList.end(),
                       [window](const wxWindow* ignored) {
                           return GuiUtils::isChildOf(ignored, window);
                       }) ||
           isMouseOnWindowToIgnoreForAutoCloseOnClick();
}

void Q7DialogBase::onClose(wxCloseEvent& event)
{
    if (event.CanVeto()) {
        // The veto tells the caller of `Close` that the window lives on; `close` then hides it
        // with hooks and slots. A forced close cannot be vetoed and is left to the toolkit.
        event.Veto();
        close(m_defaultCloseAction);
    } else {
        event.Skip();
    }
}

void Q7DialogBase::onCharHook(wxKeyEvent& event)
{
    if (m_closeOnEscape && event.GetKeyCode() == WXK_ESCAPE) {
        close(m_escapeCloseAction);
        // Not skipped, so the toolkit's own Escape handling does not close the dialog a second
        // time.
        return;
    }
    event.Skip();
}

// Content.

Q7ExtendedLabel* Q7DialogBase::createCaptionLabel(const wxString& text)
{
    return createCaptionLabel(text, m_contentPanel);
}

// A caption also serves as a handle for dragging the dialog, and it is listed in `m_captions`.
Q7ExtendedLabel* Q7DialogBase::createCaptionLabel(const wxString& text, wxWindow* parent)
{
    auto* label = new Q7ExtendedLabel(parent, text);
    label->setFont(FONT_4);
    label->setTextColor(DIALOG_TEXT_CLR);
    addToDragArea(label);
    m_captions.emplace_back(label);
    return label;
}

Q7TextCtrl* Q7DialogBase::createTextCtrl(int id)
{
    auto* text = new Q7TextCtrl(m_contentPanel, id, wxString(), wxTE_PROCESS_ENTER | wxBORDER_NONE);
    text->setHeightBase(BUTTON_HEIGHT_BASE);
    return text;
}

Q7Button* Q7DialogBase::createButton(int id, const wxString& label, Theme theme)
{
    return Q7Button::createLabelButton(m_contentPanel, id, label, theme);
}

void Q7DialogBase::setPadding(const BaseSize<int>& padding)
{
    addScalableBorderItem(m_contentSizerItem, padding);
}

void Q7DialogBase::setBackgroundColour(const wxColour& colour)
{
    m_window->SetBackgroundColour(colour);
    m_outerPanel->SetBackgroundColour(colour);
    m_contentPanel->SetBackgroundColour(colour);
    // The scrolling parts have a background of their own and would otherwise keep the old colour.
    for (Shrinkable& part : m_shrinkables) {
        if (part.scrolling && part.window) {
            part.window->SetBackgroundColour(colour);
        }
    }
}

void Q7DialogBase::addIcon()
{
    if (auto* topLevel = dynamic_cast<wxTopLevelWindow*>(m_window); topLevel != nullptr) {
        topLevel->SetIcons(Q7IconBundle::getInstance()->getIcons());
    }
}

// Falls back to the application's top window when given null. The result can still be null, so
// callers must be ready for that.
wxTopLevelWindow* Q7DialogBase::resolveDialogParent(wxWindow* window)
{
    wxWindow* start = window != nullptr ? window : wxTheApp->GetTopWindow();
    if (start == nullptr) {
        wxLogDebug("resolveDialogParent: No source window available");
        return nullptr;
    }
    auto* topLevel = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(start));
    if (topLevel == nullptr) {
        wxLogDebug("resolveDialogParent: No top level window in parent chain");
    }
    return topLevel;
}

void Q7DialogBase::updateSizes()
{
    relayout();
}

void Q7DialogBase::draw()
{
    const wxSize size = m_outerPanel->GetSize();
    const wxRect rect(0, 0, size.x, size.y);
    // The rectangle is in the panel's own size, so the translation is off just for this drawing
    // and has to be switched on again afterwards.
    disableRetinaTranslation();
    if (m_border) {
        drawRectangle(rect, m_outerPanel->GetBackgroundColour(), m_borderColour);
    } else {
        drawRectangle(rect, m_outerPanel->GetBackgroundColour());
    }
    enableRetinaTranslation();
}

// Lays the window out at the width of its styles, with a fixed height if they give one and
// otherwise with the height the content needs. Without a positive width the size is left alone.
void Q7DialogBase::relayout()
{
    const int width = getStyles()->getWidth();
    const int height = getStyles()->getHeight();
    if (width <= 0) {
        return;
    }
    {
        const wxWindowUpdateLocker freeze(m_window);
        if (height > 0) {
            m_window->SetClientSize(width, height);
            m_window->Layout();
        } else {
            m_window->SetClientSize(width, m_window->GetClientSize().y);
            // A new height can change what the content needs, so the fit is repeated until both
            // agree. From 300 with a need of 340, the first round sets 340 and the second finds
            // them equal. Five rounds are the limit, in case they never settle.
            for (int round = 0; round < 5; ++round) {
                m_window->Layout();
                wxSizer* sizer = m_window->GetSizer();
                const int needed = sizer != nullptr ? sizer->GetMinSize().y : 0;
                if (m_window->GetClientSize().y == needed) {
                    break;
                }
                m_window->SetClientSize(width, needed);
            }
        }
    }
    fitIntoWorkArea();
    m_window->Refresh();
}
