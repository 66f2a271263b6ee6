#pragma once

#include "gui/dialogs/Q7DialogActionObserveable.h"
#include "gui/dialogs/Q7DialogEventProvider.h"
#include "gui/draw/ScrollBarSupport.h"
#include "gui/draw/wxDrawingSupport.h"
#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BaseSize.h"
#include "gui/theming/Theme.h"
#include "utils/GlobalEventCatcher.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <boost/signals2/connection.hpp>

#include <cstdint>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class Q7Button;
class Q7ExtendedLabel;
class Q7TextCtrl;
class ScrollBar;
class wxCloseEvent;
class wxEventLoopBase;
class wxIdleEvent;
class wxKeyEvent;
class wxMouseCaptureLostEvent;
class wxMouseEvent;
class wxPanel;
class wxCommandEvent;
class wxDialog;
class wxFrame;
class wxShowEvent;
class wxSizeEvent;
class wxSizerItem;
class wxTopLevelWindow;
struct Q7ButtonActionSlotData;

/// The mixin under every own dialog, popup and secondary frame. A concrete class derives from a
/// wx window class (`wxDialog` or `wxFrame`) first and from this mixin second, and passes itself
/// to the constructor once its window exists. The mixin builds the inner panels (controls go on
/// `getContentPanel()`), paints background and border, and owns the life cycle:
///
/// - `open` shows the dialog in one of four modes: real modal (`wxDialog::ShowModal`),
///   pseudo-modal (a nested event loop while the main window's busy lock excepts this window),
///   non-modal, or non-modal without activation. It returns the close action for the waiting
///   modes and -1 for the others; on a dialog that is shown it only raises it and returns -1.
/// - `close(action)` runs `beforeClose`, then `beforeOk`/`beforeCancel` for 5100/5101 with the
///   `OK`/`CANCELLED` notification, hides the window and notifies `CLOSE` last.
/// - Escape, Ctrl+W and Ctrl+M, the trigger button, and the auto-close rules (a parent closing,
///   moving, resizing or being minimised, scrolling, a click outside, the pointer leaving, a
///   hidden hierarchy, a splitter drag) close it with their configured actions.
///
/// Waiting dialogs nest (`WaitingDialogs` keeps them in order, with their own loops). A modal
/// or pseudo-modal dialog closed while a newer nested loop runs hides at once and ends its
/// `open` as soon as the newer loops have returned; a pseudo-modal dialog's busy lock is
/// released when its `open` returns, also when an exception leaves the loop. Destroying a
/// dialog whose `open` is still waiting is not supported. Everything runs on the main thread.
class Q7DialogBase : public Q7DialogEventProvider,
                     public GlobalEventCatcher,
                     public PPISupport,
                     public wxDrawingSupport,
                     public ScrollBarSupport,
                     public Q7DialogActionObserveable {
public:
    /// `window` is the dialog's own window (the derived object itself), already created.
    explicit Q7DialogBase(wxWindow* window);
    ~Q7DialogBase() override;
    Q7DialogBase(const Q7DialogBase&) = delete;
    Q7DialogBase& operator=(const Q7DialogBase&) = delete;

    // Opening and closing.
    /// Shows the dialog; a position other than `wxDefaultPosition` places it there (applied at
    /// this open when hidden, unless the open aligns to the trigger or centres). Returns the
    /// close action for modal and pseudo-modal dialogs, -1 for the others.
    int open(const wxPoint& pos = wxDefaultPosition);
    /// Closes with `action` (whether shown or not; hooks and signals run each time).
    void close(int action);
    /// `close(getCloseAction())`.
    void close();
    void ok();
    void cancel();
    /// `close` with the auto-close action.
    void autoClose();
    bool isOk() const;
    bool isCancelled() const;
    bool isOpenedAtLeastOnce() const { return m_openedAtLeastOnce; }
    /// The action of `close()` and of the window's close button.
    int getCloseAction() const { return m_defaultCloseAction; }
    /// The action of the last `close`; -3 before the first close after an open.
    int getLastAction() const { return m_lastAction; }
    /// Sets the default, auto-close, Escape and trigger close actions to `action`.
    void setDefaultCloseAction(int action);
    void setEscapeCloseAction(int action) { m_escapeCloseAction = action; }
    /// Waiting open: `ShowModal` for a `wxDialog`, the pseudo-modal loop for other windows.
    void setModal(bool modal);
    /// The pseudo-modal loop also for a `wxDialog`.
    void forcePseudoModal();
    bool isModal() const { return m_modal; }
    bool isPseudoModal() const { return m_pseudoModal; }
    void setShowWithoutActivating(bool enable) { m_showWithoutActivating = enable; }
    void setCenterOnFirstView(bool enable) { m_centerOnFirstView = enable; }
    void setCenterAlways(bool enable) { m_centerAlways = enable; }
    void setCloseOnEscape(bool enable);
    void setCloseOnW(bool enable);
    void setFocusWindowAfterShow(wxWindow* window) { m_focusWindowAfterShow = window; }
    /// Whether the dialog is between `open` and `close`.
    bool isOpen() const;

    /// Closes every open dialog not on the ignore list with 5101.
    static void cancelAllDialogs();
    /// Closes every dialog whose `open` waits with `action`, the newest first, pseudo-modal
    /// ones included, and cancels the toolkit's modal dialogs among them (a file chooser) as
    /// their Cancel button does; each `open` returns once the loops opened after it have
    /// returned. What the quit of the program does with the questions it finds open.
    static void closeWaitingDialogs(int action);
    static void addToIgnoreListForCancelAll(Q7DialogBase* dialog);
    /// Whether a shown dialog's window rectangle contains the screen point.
    static bool isDialogOpen(const wxPoint& screenPoint);
    /// The number of dialogs constructed so far.
    static int getCreatedCount();
    /// The dialog whose window is `window`, or null.
    static Q7DialogBase* fromWindow(wxWindow* window);
    /// The frame whose quit command (the menu bar's wxID_EXIT) has the key of `event` as its
    /// accelerator: the first frame with a menu bar up from `window`, else the main window;
    /// null when the key is not its quit key. A waiting dialog forwards that key to the frame.
    static wxFrame* quitKeyTarget(const wxWindow* window, const wxKeyEvent& event);

    /// Re-does the event wiring for the window's current visibility.
    void updateConnections();
    /// Connects (true) or disconnects (false) the bindings and global catchers of a shown dialog.
    void updateConnections(bool connect);

    // Placement.
    /// Binds the dialog to `button`: a press opens it or, while it is shown, closes it with the
    /// trigger close action; with `alignOnOpen`, `open` aligns it to the button with the flags.
    /// Null unbinds.
    void setTrigger(Q7Button* button, bool alignOnOpen = true, int alignFlags = wxALIGN_CENTER,
                    int directionFlags = wxDOWN);
    void removeTrigger();
    Q7Button* getTrigger() const;
    virtual void alignToTrigger();
    /// Places the dialog at `rect` by the flags (see the rules in the implementation); returns
    /// the new position.
    wxPoint alignTo(const wxRect& rect, int alignFlags, int directionFlags);
    wxPoint alignTo(wxWindow* window, int alignFlags, int directionFlags);
    /// Shown: moves there without clamping; hidden: remembered for the next open.
    void SetPosition(const wxPoint& point);
    /// Shown: `move(point, stayInDisplay)`; hidden: remembered with the flag for the next open.
    void setPosition(const wxPoint& point, bool stayInDisplay);
    /// Moves the window, with `stayInDisplay` kept one pixel inside a display's client area.
    void move(wxPoint point, bool stayInDisplay);
    bool isOSSupportingMove() const { return true; }
    wxPoint getCurrentPosition() const { return m_currentPosition; }

    // Dragging.
    void setMoveable(bool moveable);
    bool isMoveable() const { return m_moveable; }
    bool isDragging() const { return m_dragging; }
    void addToDragArea(wxWindow* window);
    void setStayInDisplayWhileMoving(bool enable) { m_stayInDisplayWhileMoving = enable; }

    // Auto-close rules.
    void setAutoCloseOnClick(bool enable, bool delayed);
    void setAutoCloseOnParentMoveOrResize(bool enable);
    void setAutoCloseOnMove(bool enable);
    void setAutoCloseOnScroll(bool enable) { m_autoCloseOnScroll = enable; }
    void setAutoCloseOnSplitter(bool enable) { m_autoCloseOnSplitter = enable; }
    void setAutoCloseOnHiddenHierarchy(bool enable) { m_autoCloseOnHiddenHierarchy = enable; }
    void addAutoCloseOnScrollBar(ScrollBar* scrollBar);
    void removeAutoCloseOnScrollBar(ScrollBar* scrollBar);
    void addToIgnoreListForAutoClose(wxWindow* window);
    void removeFromIgnoreListForAutoClose(wxWindow* window);
    void setLockAutoCloseOnClick(bool lock) { m_lockAutoCloseOnClick = lock; }
    void setSkipNextAutoCloseOnClick(bool skip) { m_skipNextAutoCloseOnClick = skip; }
    /// On: a press outside that the click rule takes as the start of a closing click is
    /// consumed, and so are the drags and the release of that press, so that the click only
    /// closes the dialog and never acts on the window under it. Presses on the trigger, on the
    /// windows of `autoCloseIgnoreList`, in other top-level windows than the one the dialog
    /// was opened over, and while a child dialog is open still go through.
    void setSwallowDismissingClick(bool enable) { m_swallowDismissingClick = enable; }
    static void setSkipNextAutoCloseOnClickForAll(bool skip);
    static void resetLeftDownOnIdle();
    /// Whether another dialog's shown window lies inside this dialog's window.
    bool isChildOpen() const;
    /// `wxHORIZONTAL`: the point's y lies in the rectangle's rows; `wxVERTICAL`: its x lies in
    /// the columns; false otherwise.
    bool isMouseInRect(wxPoint point, wxRect rect, wxOrientation orientation) const;
    bool isMouseOnWindowToIgnoreForAutoCloseOnClick() const;
    int getAutoCloseAction() const { return m_autoCloseAction; }

    // Content.
    wxPanel* getContentPanel() const { return m_contentPanel; }
    wxPanel* getOuterPanel() const { return m_outerPanel; }
    wxWindow* getDialogWindow() const { return m_window; }
    /// A caption label on the content panel (font 4, dialog text colour) that drags the dialog.
    Q7ExtendedLabel* createCaptionLabel(const wxString& text);
    /// The same on `parent` (the dialog's scrolling middle, for one).
    Q7ExtendedLabel* createCaptionLabel(const wxString& text, wxWindow* parent);
    /// A borderless text field on the content panel as high as the dialog buttons.
    Q7TextCtrl* createTextCtrl(int id);
    /// A label button on the content panel.
    Q7Button* createButton(int id, const wxString& label, Theme theme);
    /// The scaled space between the drawn border and the content panel.
    void setPadding(const BaseSize<int>& padding);
    void setBorder(bool border) { m_border = border; }
    void setBorderColour(const wxColour& colour) { m_borderColour = colour; }
    void setBackgroundColour(const wxColour& colour);
    /// The application's icons on a top-level window.
    void addIcon();
    /// The top-level window of `window` (of the application's top window when null), or null.
    static wxTopLevelWindow* resolveDialogParent(wxWindow* window);

    // Overrides.
    bool handleEvent(wxEvent& event) override;
    void updateSizes() override;
    void draw() override;
    /// Sizes the window by the width and height of its style record (no width: nothing), then
    /// fits it into the screen's work area.
    virtual void relayout();

    // Fitting the screen.
    /// A part of the dialog's middle that scrolls its content itself (a list, a text field) and
    /// may be made as low as `minHeight` (pixels) when the dialog is taller than the work
    /// area of its screen. Parts given up first are those added last. A part added again takes
    /// the new least height and keeps the minimum size its owner gives it from then on, until
    /// the next fit.
    void addShrinkable(wxWindow* window, int minHeight);
    /// A panel for the dialog's middle, child of `parent`, whose children scroll vertically when
    /// the dialog is taller than the work area; it is added as a shrinkable part.
    wxWindow* createScrollingMiddle(wxWindow* parent, int minHeight);
    /// Holds the dialog inside the work area of its screen: a dialog taller than it gives up the
    /// height of its shrinkable parts (which then scroll) until its buttons are in view, and its
    /// window is moved inside the area. A dialog that declared no such part gets one the first
    /// time it is too tall: the rows of its content between its caption and its last row of
    /// buttons move into a scrolling middle (see `gatherScrollingMiddle`). Dialogs that size
    /// themselves call it after they did.
    void fitIntoWorkArea();
    /// Moves the rows of the content's vertical layout that lie between the leading caption rows
    /// and the last row that holds a button into a new scrolling middle, added as a shrinkable
    /// part; null (and nothing changed) when the layout has no such rows.
    wxWindow* gatherScrollingMiddle();
    /// The work area of the screen the dialog shows on (of its parent's screen while hidden).
    wxRect getWorkArea() const;

protected:
    virtual void onShow(wxShowEvent& event);
    virtual void onMouse(wxMouseEvent& event);
    virtual void onCharHook(wxKeyEvent& event);
    virtual void onClose(wxCloseEvent& event);
    // Hooks of subclasses; they do nothing here.
    virtual void beforeCancel() {}
    virtual void beforeOpen() {}
    virtual void beforeOk() {}
    virtual void beforeClose() {}
    /// Runs after `alignTo` or `move` placed the window, with the rectangle it was aligned to
    /// (for `move`, the empty rectangle at the point); a popup may resize or move itself to fit
    /// the screen there.
    virtual void afterPlacement(const wxRect& /*anchor*/) {}
    /// Moves the window to `point` as its current position, without further rules.
    void placeWindowAt(const wxPoint& point);

private:
    friend class LockAutoCloseOnClick;

    int openPseudoModal();
    void endNestedLoop();
    /// Ends the toolkit's modal loop of a shown modal `wxDialog` with `action`; while a newer
    /// loop runs inside it, the dialog hides at once and its loop ends once the newer loops
    /// have returned.
    void endModalLoop(wxDialog* dialog, int action);
    SlotResult onTrigger(Q7ButtonActionSlotData data);
    void disconnectTrigger();
    void onIdle(wxIdleEvent& event);
    void onSize(wxSizeEvent& event);
    void onScrollBarUpdated(wxCommandEvent& event);
    void onMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void onDelayAutoClose(wxTimerEvent& event);
    void endDrag();
    bool isParentDialogEventProviderEvent(const wxEvent& event) const;
    bool isOwnKey(const wxEvent& event) const;
    /// A key or pointer button of this waiting dialog that the user pressed before it was
    /// shown, with the repeats and the release of a key held down since then: it was aimed at
    /// what was on the screen then, never at the dialog's question.
    bool isInputFromBeforeShown(const wxEvent& event) const;
    /// Whether `event` is a key event of a key that was down when the dialog showed and has
    /// not come up since.
    bool isKeyHeldSinceShown(const wxEvent& event) const;
    /// A press on a window of this program outside the dialog starts an outside click; true
    /// when that click is to close the dialog (the press is on no ignored window).
    bool notePressOutside(const wxEvent& event);
    /// Consumes the drags and the release of the press being handled, wherever they go, also
    /// when the dialog has closed before the release arrives.
    static void swallowRestOfPress();
    /// Whether the event's window lies in the top-level window the dialog was opened over.
    bool isOverParent(const wxEvent& event) const;
    /// Whether `window` is an ignored window of the click rule or lies inside one.
    bool isIgnoredForAutoClose(const wxWindow* window) const;
    void bindIdleRules(bool connect);
    /// NONE without an active splitter drag; else whether the drag's line crosses the dialog's
    /// or its trigger's span.
    enum class SplitterRule { NONE, MISSES, CROSSES };
    SplitterRule splitterRule(const wxPoint& pointer) const;

    struct Shrinkable {
        wxWeakRef<wxWindow> window;
        int minHeight = 0;
        /// The window's own minimum size while the fit holds it lower.
        std::optional<wxSize> ownMin;
        bool scrolling = false;
    };
    std::vector<Shrinkable> m_shrinkables;
    /// The labels made by `createCaptionLabel`: rows holding one stay above a gathered middle.
    std::vector<wxWeakRef<wxWindow>> m_captions;
    bool m_middleGathered = false;
    bool m_fitting = false;
    int m_lastAction = -3;
    bool m_leftDownAtLastIdle = false;
    bool m_pressStartedOutside = false;
    bool m_lockAutoCloseOnClick = false;
    bool m_skipNextAutoCloseOnClick = false;
    bool m_swallowDismissingClick = false;
    wxTimer m_autoCloseTimer;
    bool m_delayAutoCloseOnClick = false;
    bool m_modalLoopRunning = false;
    bool m_openedAtLeastOnce = false;
    wxWeakRef<Q7Button> m_trigger;
    boost::signals2::connection m_triggerConnection;
    int m_triggerAlignment = wxALIGN_CENTER;
    bool m_alignToTriggerOnOpen = true;
    int m_triggerDirection = wxDOWN;
    wxPanel* m_outerPanel = nullptr;
    wxPanel* m_contentPanel = nullptr;
    wxColour m_borderColour;
    bool m_border = true;
    bool m_moveable = false;
    bool m_dragging = false;
    bool m_centerAlways = false;
    bool m_centerOnFirstView = false;
    bool m_autoCloseOnParentMoveOrResize = false;
    bool m_autoCloseOnClick = false;
    bool m_autoCloseOnScroll = false;
    bool m_autoCloseOnMove = false;
    bool m_autoCloseOnSplitter = false;
    bool m_autoCloseOnHiddenHierarchy = false;
    std::vector<wxWeakRef<ScrollBar>> m_autoCloseScrollBars;
    std::vector<wxWeakRef<ScrollBar>> m_boundScrollBars;
    bool m_closeOnEscape = false;
    bool m_closeOnW = false;
    bool m_stayInDisplayWhileMoving = true;
    int* m_autoCloseOnMoveMargin = nullptr;
    wxWindow* m_focusWindowAfterShow = nullptr;
    wxPoint m_dragOffset = wxDefaultPosition;
    wxPoint m_currentPosition{0, 0};
    wxPoint m_pendingPosition = wxDefaultPosition;
    bool m_pendingStayInDisplay = false;
    wxWindow* m_window;
    wxSizerItem* m_contentSizerItem = nullptr;
    std::vector<wxWindow*> m_autoCloseIgnoreList;
    std::set<wxWindow*> m_dragAreas;
    std::vector<wxWindow*> m_boundDragAreas;
    wxEventLoopBase* m_nestedLoop = nullptr;
    bool m_modal = false;
    bool m_pseudoModal = false;
    /// The display's time when the dialog was last shown (0: unknown).
    std::uint32_t m_shownAt = 0;
    /// The keys (hardware codes) held down when the waiting dialog was last shown and not let
    /// go since.
    std::vector<std::uint32_t> m_keysHeldAtShow;
    int m_openResult = -1;
    bool m_showWithoutActivating = false;
    int m_autoCloseAction = 5101;
    int m_escapeCloseAction = 5101;
    int m_triggerCloseAction = 5101;
    bool m_resizedDuringPress = false;
    int m_defaultCloseAction = 5101;
    int m_dialogId = 0;
    /// What `updateConnections(true)` bound, so a later flag change unbinds exactly that.
    bool m_connected = false;
    bool m_boundMouse = false;
    bool m_boundCharHook = false;
    bool m_boundIdle = false;
    bool m_boundSizeNote = false;

    static int s_nextDialogId;
    static std::map<int, Q7DialogBase*>& dialogs();
    static std::set<Q7DialogBase*> s_openDialogs;
    static std::set<Q7DialogBase*> s_ignoreForCancelAll;
};

/// Suspends the click auto-close of the dialog whose window has `windowId` for its lifetime
/// (around a file chooser opened from a dialog, for example). Its end clears the pressed-button
/// memory of every dialog, so the click that ended the period closes nothing.
class LockAutoCloseOnClick {
public:
    explicit LockAutoCloseOnClick(int windowId);
    virtual ~LockAutoCloseOnClick();
    LockAutoCloseOnClick(const LockAutoCloseOnClick&) = delete;
    LockAutoCloseOnClick& operator=(const LockAutoCloseOnClick&) = delete;

    /// The dialog of the window with `windowId`, or null.
    Q7DialogBase* findDialogBase(int windowId) const;

private:
    int m_windowId;
};
