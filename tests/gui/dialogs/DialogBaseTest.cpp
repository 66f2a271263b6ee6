/*
 * Checks how dialogs open, close, nest and place themselves, using recording windows whose log
 * shows the hooks and signals in the order they ran. A modal open blocks in an event loop, so the
 * tests schedule Later callbacks beforehand; these run inside that loop, sample its state and
 * close the dialog. Nested cases create the next callback from within a running one, which puts
 * every further open one loop deeper on the call stack. The results are compared after the
 * outermost open has returned. Windows are held in WindowPtr and go before the main frame or
 * parent they belong to.
 */
#include "DialogsTestSupport.h"

#include "gui/dialogs/Q7Frame.h"
#include "gui/dialogs/Q7NonOwnedDialog.h"
#include "gui/dialogs/Q7PopupWindow.h"
#include "gui/styles/Styles.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <memory>
#include <stdexcept>

using namespace dialogstest;

namespace {

using Log = std::vector<std::string>;

/// Destroys a window at the end of a test (dialogs are top-level windows).
struct Destroyer {
    // wxWidgets windows are removed through Destroy, which for a top-level window defers the
    // deletion until its pending events are dealt with. The default deleter would delete it at
    // once.
    void operator()(wxWindow* window) const { window->Destroy(); }
};
template <typename T> using WindowPtr = std::unique_ptr<T, Destroyer>;

class DialogBaseTest : public ::testing::Test {
protected:
    DialogBaseTest() { controlstest::logToStderr(); }
    // A base destructor runs last, after the test's local windows and the members of derived
    // fixtures are gone, so the wait also covers input left over from their destruction.
    ~DialogBaseTest() override { testsupport::waitForInputHandled(); }
};

TEST_F(DialogBaseTest, OpenOnAShownDialogOnlyRaisesIt)
{
    WindowPtr<RecordingDialog> dialog(new RecordingDialog());
    // A dialog that is not modal returns from open straight away, with -1 because no action has
    // closed it yet.
    EXPECT_EQ(-1, dialog->open());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(dialog->isOpenedAtLeastOnce());
    EXPECT_EQ((Log{"beforeOpen", "OPEN"}), dialog->log);

    dialog->log.clear();
    // The second open applies the new position but runs no hook and sends no signal, which is why
    // the log was emptied just before.
    EXPECT_EQ(-1, dialog->open(wxPoint(150, 160)));
    EXPECT_TRUE(dialog->log.empty());
    EXPECT_EQ(wxPoint(150, 160), dialog->GetPosition());
    dialog->close(wxID_OK);
}

TEST_F(DialogBaseTest, CloseRunsTheHooksAndSignalsOfItsAction)
{
    struct Case {
        int action;
        Log log;
        bool ok;
        bool cancelled;
    };
    // Only OK and Cancel have a hook and a signal of their own. Yes and No run just the common
    // pair and leave both isOk and isCancelled false, so a caller has to tell them apart by
    // getLastAction. The order within a log matters: the hooks come first and CLOSE is last.
    const Case cases[] = {
        {wxID_OK, {"beforeClose", "beforeOk", "OK", "CLOSE"}, true, false},
        {wxID_CANCEL, {"beforeClose", "beforeCancel", "CANCELLED", "CLOSE"}, false, true},
        {wxID_YES, {"beforeClose", "CLOSE"}, false, false},
        {wxID_NO, {"beforeClose", "CLOSE"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        WindowPtr<RecordingDialog> dialog(new RecordingDialog());
        dialog->open();
        // Drops the beforeOpen and OPEN entries, so that the comparison covers the close alone.
        dialog->log.clear();
        dialog->close(c.action);
        EXPECT_EQ(c.log, dialog->log);
        EXPECT_EQ(c.ok, dialog->isOk());
        EXPECT_EQ(c.cancelled, dialog->isCancelled());
        EXPECT_EQ(c.action, dialog->getLastAction());
        EXPECT_FALSE(dialog->IsShown());
        // The last notification sees the dialog hidden and out of the open dialogs.
        EXPECT_FALSE(dialog->shownAtClose);
        EXPECT_FALSE(dialog->openAtClose);
    }
}

TEST_F(DialogBaseTest, ClosingANeverOpenedDialogStillRunsHooksAndSignals)
{
    WindowPtr<RecordingDialog> dialog(new RecordingDialog());
    dialog->cancel();
    // The same four entries as for a shown dialog: close handlers cannot rely on an open having
    // come before them.
    EXPECT_EQ((Log{"beforeClose", "beforeCancel", "CANCELLED", "CLOSE"}), dialog->log);
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(DialogBaseTest, DefaultCloseActionReachesEveryCloseButExplicitOnes)
{
    WindowPtr<RecordingDialog> dialog(new RecordingDialog());
    dialog->setCloseOnEscape(true);
    dialog->setDefaultCloseAction(wxID_OK);

    struct Case {
        const char* name;
        std::function<void()> close;
        int expected;
    };
    // One dialog is reopened for each row, so a row also proves that the previous action does not
    // stick. Close(false) takes the toolkit's route through a close event, as the window's close
    // button does, and must end in the same default action.
    const Case cases[] = {
        {"close()", [&] { dialog->close(); }, wxID_OK},
        {"autoClose", [&] { dialog->autoClose(); }, wxID_OK},
        {"close button", [&] { dialog->Close(false); }, wxID_OK},
        {"explicit cancel", [&] { dialog->cancel(); }, wxID_CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->open();
        c.close();
        EXPECT_EQ(c.expected, dialog->getLastAction());
        EXPECT_FALSE(dialog->IsShown());
    }
    // The explicit cancel in the last row changed the last action only; both defaults are still
    // the ones set at the top.
    EXPECT_EQ(wxID_OK, dialog->getCloseAction());
    EXPECT_EQ(wxID_OK, dialog->getAutoCloseAction());
}

TEST_F(DialogBaseTest, ModalDialogReturnsItsCloseAction)
{
    WindowPtr<RecordingDialog> dialog(new RecordingDialog());
    dialog->setModal(true);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_FALSE(dialog->isPseudoModal());
    bool wasModal = false;
    // Has to exist before open is called, as open blocks until the callback closes the dialog. The
    // modal state is sampled in there because it is over once open has returned.
    Later later(50, [&] {
        wasModal = dialog->IsModal();
        dialog->close(wxID_NO);
    });
    EXPECT_EQ(wxID_NO, dialog->open());
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ((Log{"beforeOpen", "OPEN", "beforeClose", "CLOSE"}), dialog->log);
}

TEST_F(DialogBaseTest, SetModalOnAFrameMakesItPseudoModal)
{
    WindowPtr<RecordingFrame> frame(new RecordingFrame());
    // A wxFrame has no ShowModal, so a frame waits in a loop of the dialog base's own instead. For
    // the caller the result is the same: open blocks and returns the action.
    frame->setModal(true);
    EXPECT_TRUE(frame->isPseudoModal());
    Later later(50, [&] { frame->autoClose(); });
    // Still in time although the callback is already scheduled: it cannot run before open starts
    // handling events.
    frame->setDefaultCloseAction(wxID_YES);
    EXPECT_EQ(wxID_YES, frame->open());
    EXPECT_FALSE(frame->IsShown());
}

TEST_F(DialogBaseTest, CancelAllDialogsLeavesIgnoredDialogsOpen)
{
    WindowPtr<RecordingDialog> first(new RecordingDialog());
    WindowPtr<RecordingDialog> second(new RecordingDialog());
    WindowPtr<RecordingDialog> kept(new RecordingDialog());
    // The entry affects cancelAllDialogs only; the explicit close at the end of the test still
    // works on this dialog.
    Q7DialogBase::addToIgnoreListForCancelAll(kept.get());
    for (RecordingDialog* dialog : {first.get(), second.get(), kept.get()}) {
        dialog->open();
    }
    Q7DialogBase::cancelAllDialogs();
    EXPECT_EQ(wxID_CANCEL, first->getLastAction());
    EXPECT_EQ(wxID_CANCEL, second->getLastAction());
    EXPECT_FALSE(first->IsShown());
    EXPECT_FALSE(second->IsShown());
    EXPECT_TRUE(kept->IsShown());
    EXPECT_TRUE(kept->isOpen());
    kept->close(wxID_OK);
}

TEST_F(DialogBaseTest, IsDialogOpenAnswersForShownDialogWindowsOnly)
{
    WindowPtr<RecordingDialog> dialog(new RecordingDialog(nullptr, wxPoint(300, 300)));
    dialog->SetSize(wxSize(200, 120));
    // The dialog covers x from 300 to 499 and y from 300 to 419, so this point lies inside, while
    // x 299 below is one pixel beyond the left edge.
    const wxPoint inside(350, 350);
    EXPECT_FALSE(Q7DialogBase::isDialogOpen(inside));
    dialog->open();
    EXPECT_TRUE(Q7DialogBase::isDialogOpen(inside));
    EXPECT_FALSE(Q7DialogBase::isDialogOpen(wxPoint(299, 350)));
    dialog->close();
    EXPECT_FALSE(Q7DialogBase::isDialogOpen(inside));
}

TEST_F(DialogBaseTest, ConstructionCountsDialogsAndBuildsThePanels)
{
    // The counter is shared by all dialogs of the process, so only the difference is meaningful,
    // not its absolute value.
    const int before = Q7DialogBase::getCreatedCount();
    WindowPtr<RecordingDialog> dialog(new RecordingDialog());
    EXPECT_EQ(before + 1, Q7DialogBase::getCreatedCount());
    ASSERT_NE(nullptr, dialog->getContentPanel());
    // The nesting is dialog, outer panel, content panel.
    EXPECT_EQ(dialog->getOuterPanel(), dialog->getContentPanel()->GetParent());
    EXPECT_EQ(dialog.get(), dialog->getOuterPanel()->GetParent());
    EXPECT_EQ(dialog.get(), Q7DialogBase::fromWindow(dialog.get()));
}

// Pseudo-modal loops and the main window's busy lock.

class PseudoModalTest : public DialogBaseTest {
protected:
    PseudoModalTest() : main(new LockingMainFrame()) { main->Show(); }
    // Runs after the test body's WindowPtr locals have destroyed the dialogs parented to this
    // frame. The other way round the frame would take its children with it and leave those
    // pointers dangling.
    ~PseudoModalTest() override { main->Destroy(); }

    LockingMainFrame* main;
};

TEST_F(PseudoModalTest, HoldsTheMainWindowsLockWhileItsLoopRuns)
{
    WindowPtr<RecordingFrame> dialog(new RecordingFrame(main));
    dialog->setModal(true);
    std::size_t locks = 0;
    wxWindow* exception = nullptr;
    // Lock count and exception are copied inside the loop, since the lock has been given back by
    // the time open returns. The exception is the window left usable under the lock, here the
    // dialog itself.
    Later later(50, [&] {
        locks = main->getLockCount();
        exception = main->getLockException();
        dialog->ok();
    });
    EXPECT_EQ(wxID_OK, dialog->open());
    EXPECT_EQ(1u, locks);
    EXPECT_EQ(dialog.get(), exception);
    EXPECT_FALSE(main->isLocked());
}

TEST_F(PseudoModalTest, CancelAllEndsNestedLoopsAndReleasesEveryLock)
{
    WindowPtr<RecordingFrame> outer(new RecordingFrame(main));
    WindowPtr<RecordingFrame> inner(new RecordingFrame(main, wxPoint(200, 200)));
    outer->setModal(true);
    inner->setModal(true);
    int innerResult = 0;
    std::size_t locksInside = 0;
    wxWindow* exceptionInside = nullptr;
    std::unique_ptr<Later> cancel;
    // The steps nest: outer's loop runs this callback, which opens inner, and inner's loop runs
    // the cancel. At that moment both opens are on the stack, hence two locks, with the exception
    // pointing to the newer dialog.
    Later openInner(30, [&] {
        cancel = std::make_unique<Later>(30, [&] {
            locksInside = main->getLockCount();
            exceptionInside = main->getLockException();
            // Closes the outer dialog first, while the inner loop is the running one.
            Q7DialogBase::cancelAllDialogs();
        });
        innerResult = inner->open();
    });
    EXPECT_EQ(wxID_CANCEL, outer->open());
    EXPECT_EQ(wxID_CANCEL, innerResult);
    EXPECT_EQ(2u, locksInside);
    EXPECT_EQ(inner.get(), exceptionInside);
    EXPECT_FALSE(main->isLocked());
    EXPECT_FALSE(outer->IsShown());
    EXPECT_FALSE(inner->IsShown());
}

TEST_F(PseudoModalTest, OuterDialogClosedFirstEndsOnlyAfterTheInnerReturned)
{
    WindowPtr<RecordingFrame> outer(new RecordingFrame(main));
    WindowPtr<RecordingFrame> inner(new RecordingFrame(main, wxPoint(200, 200)));
    outer->setModal(true);
    inner->setModal(true);
    bool innerReturned = false;
    bool outerEndedBeforeInner = false;
    std::unique_ptr<Later> closeOuter;
    std::unique_ptr<Later> closeInner;
    Later openInner(30, [&] {
        // Outer is closed at about 60 after the start and inner at about 150. In between outer is
        // already closed, but its open cannot return, because inner's open is still running in a
        // callback of outer's loop.
        closeOuter = std::make_unique<Later>(30, [&] { outer->close(wxID_YES); });
        closeInner = std::make_unique<Later>(120, [&] { inner->close(wxID_NO); });
        EXPECT_EQ(wxID_NO, inner->open());
        innerReturned = true;
    });
    EXPECT_EQ(wxID_YES, outer->open());
    // Evaluated right after outer's open returned. The flag is set by the callback that opened
    // inner, so it is still false here if outer's loop was left too early.
    outerEndedBeforeInner = !innerReturned;
    EXPECT_FALSE(outerEndedBeforeInner);
    EXPECT_FALSE(main->isLocked());
}

// A waiting dialog closed while a newer one waits inside its loop: hidden at once, its open
// returns its action once the newer one has returned, whatever kind either is.
TEST_F(PseudoModalTest, AWaitingDialogClosedBeforeTheNewerOneEndsWhenThatOneReturned)
{
    struct Case {
        const char* name;
        bool outerPseudoModal;
        bool innerPseudoModal;
        bool cancelAll;  // else the outer first, the inner a little later
    };
    const Case cases[] = {
        {"modal in modal, outer first", false, false, false},
        {"modal in modal, all cancelled", false, false, true},
        {"pseudo-modal in modal, outer first", false, true, false},
        {"modal in pseudo-modal, outer first", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two kinds are different toolkit classes, so they are owned as plain wxWindow and the
        // shared dialog interface is fetched through fromWindow. Only the frame gets the main
        // window as parent.
        auto make = [this](bool pseudoModal, const wxPoint& position) -> WindowPtr<wxWindow> {
            if (pseudoModal) {
                return WindowPtr<wxWindow>(new RecordingFrame(main, position));
            }
            return WindowPtr<wxWindow>(new RecordingDialog(nullptr, position));
        };
        const WindowPtr<wxWindow> outerWindow = make(c.outerPseudoModal, wxPoint(100, 100));
        const WindowPtr<wxWindow> innerWindow = make(c.innerPseudoModal, wxPoint(200, 200));
        Q7DialogBase* outer = Q7DialogBase::fromWindow(outerWindow.get());
        Q7DialogBase* inner = Q7DialogBase::fromWindow(innerWindow.get());
        outer->setModal(true);
        inner->setModal(true);
        // Distinct actions show that each open returns its own result and not the other dialog's;
        // cancelling all gives both the same one.
        const int outerAction = c.cancelAll ? wxID_CANCEL : wxID_YES;
        const int innerAction = c.cancelAll ? wxID_CANCEL : wxID_NO;
        int innerResult = 0;
        bool innerReturned = false;
        bool outerHiddenAtOnce = false;
        std::unique_ptr<Later> closeOuter;
        std::unique_ptr<Later> closeInner;
        Later openInner(30, [&] {
            closeOuter = std::make_unique<Later>(30, [&] {
                if (c.cancelAll) {
                    Q7DialogBase::cancelAllDialogs();
                } else {
                    outer->close(outerAction);
                }
                // Sampled directly after the close, while inner is still waiting: hiding must not
                // be put off until outer's open can return.
                outerHiddenAtOnce = !outerWindow->IsShown();
            });
            // When all are cancelled, the callback above closes inner too, so a second close is
            // not scheduled.
            if (!c.cancelAll) {
                closeInner = std::make_unique<Later>(120, [&] { inner->close(innerAction); });
            }
            innerResult = inner->open();
            innerReturned = true;
        });
        // Should the outer loop not end, the test fails instead of waiting for ever.
        bool forced = false;
        // The regular path is through after about 150, far below this limit. Exit ends the loop
        // active at that moment, and the flag turns a hang into a failed expectation.
        Later safety(5000, [&] {
            forced = true;
            wxEventLoopBase::GetActive()->Exit();
        });
        const int outerResult = outer->open();
        EXPECT_FALSE(forced) << "the outer dialog's open did not return";
        EXPECT_TRUE(innerReturned);
        EXPECT_EQ(outerAction, outerResult);
        EXPECT_EQ(innerAction, innerResult);
        EXPECT_TRUE(outerHiddenAtOnce);
        EXPECT_FALSE(outerWindow->IsShown());
        EXPECT_FALSE(innerWindow->IsShown());
        EXPECT_FALSE(main->isLocked());
    }
}

TEST_F(PseudoModalTest, AnExceptionLeavingTheLoopReleasesTheLock)
{
    WindowPtr<RecordingFrame> dialog(new RecordingFrame(main));
    dialog->setModal(true);
    // The exception has to travel out through open to the caller. The lock must therefore be
    // released while the stack unwinds, as the normal way out of the loop is skipped.
    Later later(30, [] { throw std::runtime_error("handler failed"); });
    EXPECT_THROW(dialog->open(), std::runtime_error);
    EXPECT_FALSE(main->isLocked());
    // The handler threw before anything closed the dialog, so the test does it here.
    dialog->close();
}

// Placement.

class PlacementTest : public DialogBaseTest {
protected:
    PlacementTest() : dialog(new RecordingDialog())
    {
        dialog->SetSize(wxSize(300, 200));
        // Expected positions are derived from the first display's client area, so the tests do not
        // depend on one screen size.
        area = wxDisplay(0u).GetClientArea();
    }

    WindowPtr<RecordingDialog> dialog;
    wxRect area;
};

TEST_F(PlacementTest, AlignToFollowsTheFlagsAndTheDisplay)
{
    // Read back from the window, so the expectations follow the size it really has.
    const wxSize size = dialog->GetSize();
    // A rectangle 20 high starting here ends 10 above the lower edge, which leaves no room for the
    // dialog below it.
    const int bottomY = area.y + area.height - 30;
    struct Case {
        const char* name;
        wxRect rect;
        int align;
        int direction;
        wxPoint expected;
    };
    // Worked with a 300 by 200 dialog: last row is 100 + 20 - 1 = 119; opening above 500 gives y
    // 300; right alignment gives x 400 + 80 - 300 - 1 = 179. Centring puts the dialog's top left
    // corner, not its middle, on the rectangle's middle, 400 + 40 and 300 + 10.
    const Case cases[] = {
        {"bottom flag at the screen's bottom opens above", wxRect(100, bottomY, 80, 20),
         wxALIGN_BOTTOM, wxDOWN, wxPoint(100, bottomY - size.y)},
        {"bottom flag with room below starts on the last row", wxRect(100, 100, 80, 20),
         wxALIGN_BOTTOM, wxDOWN, wxPoint(100, 119)},
        {"up near the top opens below", wxRect(100, area.y + 10, 80, 20), 0, wxUP,
         wxPoint(100, area.y + 10 + 19)},
        {"up with room above opens above", wxRect(100, 500, 80, 20), 0, wxUP,
         wxPoint(100, 500 - size.y)},
        {"right wins over centre", wxRect(400, 300, 80, 20),
         wxALIGN_RIGHT | wxALIGN_CENTER_HORIZONTAL, wxDOWN, wxPoint(400 + 80 - size.x - 1, 300)},
        {"centre puts the corner at the middle", wxRect(400, 300, 80, 20), wxALIGN_CENTER, wxDOWN,
         wxPoint(440, 310)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // alignTo both returns the position and moves the window there, so the two are checked
        // against the same value.
        EXPECT_EQ(c.expected, dialog->alignTo(c.rect, c.align, c.direction));
        EXPECT_EQ(c.expected, dialog->GetPosition());
    }
}

TEST_F(PlacementTest, MoveWithStayInDisplayKeepsOnePixelInside)
{
    const wxSize size = dialog->GetSize();
    struct Case {
        const char* name;
        wxPoint target;
        bool stay;
        wxPoint expected;
    };
    // On an area starting at 0 and 1920 wide, a 300 wide dialog sent to x 1820 ends at 1920 - 1 -
    // 300 = 1619, one pixel short of the edge. Each row breaks one edge only, so the other
    // coordinate must come through unchanged.
    const Case cases[] = {
        {"past the right edge", wxPoint(area.x + area.width - 100, area.y + 50), true,
         wxPoint(area.x + area.width - 1 - size.x, area.y + 50)},
        {"past the bottom edge", wxPoint(area.x + 50, area.y + area.height - 10), true,
         wxPoint(area.x + 50, area.y + area.height - 1 - size.y)},
        {"off every display to the left", wxPoint(-500, area.y + 40), true,
         wxPoint(std::max(0, area.x), area.y + 40)},
        {"without the flag no clamping", wxPoint(area.x + area.width - 100, 50), false,
         wxPoint(area.x + area.width - 100, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->move(c.target, c.stay);
        EXPECT_EQ(c.expected, dialog->getCurrentPosition());
        EXPECT_EQ(c.expected, dialog->GetPosition());
    }
}

TEST_F(PlacementTest, PendingPositionIsAppliedByTheNextPlainOpen)
{
    // The target lies only 100 from the right edge, and the flag asks to stay in the display. The
    // position finally reached is therefore the clamped one, which shows that the flag is kept
    // along with the point.
    dialog->setPosition(wxPoint(area.x + area.width - 100, area.y + 60), true);
    dialog->setCenterOnFirstView(true);
    dialog->open();
    dialog->close();
    // The centring open kept the pending position for the next plain open.
    dialog->open();
    EXPECT_EQ(wxPoint(area.x + area.width - 1 - dialog->GetSize().x, area.y + 60),
              dialog->GetPosition());
    dialog->close();
}

// The window classes.

class ContentFrame : public Q7Frame {
public:
    explicit ContentFrame(wxTopLevelWindow* parent) : Q7Frame(this, parent, 7, "frame") {}
};

class ContentPopup : public Q7PopupWindow {
public:
    explicit ContentPopup(wxTopLevelWindow* parent) : Q7PopupWindow(this, parent, 7) {}
};

class ContentNonOwned : public Q7NonOwnedDialog {
public:
    ContentNonOwned() : Q7NonOwnedDialog(this, 4711, "non-owned") {}
};

TEST_F(DialogBaseTest, WindowClassesAreCreatedAsDescribed)
{
    // Declared first and so destroyed last: the frame and the popup are its children and have to
    // be gone before it.
    WindowPtr<wxFrame> parent(new wxFrame(nullptr, wxID_ANY, "parent"));
    WindowPtr<ContentFrame> frame(new ContentFrame(parent.get()));
    WindowPtr<ContentPopup> popup(new ContentPopup(parent.get()));
    WindowPtr<ContentNonOwned> nonOwned(new ContentNonOwned());

    EXPECT_EQ(parent.get(), frame->GetParent());
    // The 7 handed to the frame's base does not become its window id, whereas the 4711 of the
    // non-owned dialog does.
    EXPECT_NE(7, frame->GetId());
    EXPECT_TRUE(frame->HasFlag(wxFRAME_FLOAT_ON_PARENT));
    EXPECT_EQ("frame", frame->GetName());
    EXPECT_EQ(parent.get(), popup->GetParent());
    EXPECT_TRUE(popup->HasFlag(wxSTAY_ON_TOP));
    EXPECT_EQ("dialog", popup->GetName());
    EXPECT_EQ(nullptr, nonOwned->GetParent());
    EXPECT_EQ(4711, nonOwned->GetId());
    EXPECT_TRUE(nonOwned->HasFlag(wxDIALOG_NO_PARENT));

    // A non-owned dialog is centred at its first open only.
    nonOwned->SetSize(wxSize(200, 100));
    nonOwned->open();
    const wxPoint centred = nonOwned->GetPosition();
    // Moves it off the centre without clamping, so the exact offset must still be there after the
    // second open; centring again would undo it.
    nonOwned->move(centred + wxPoint(50, 40), false);
    nonOwned->close();
    nonOwned->open();
    EXPECT_EQ(centred + wxPoint(50, 40), nonOwned->GetPosition());
    nonOwned->close();
}

TEST_F(DialogBaseTest, ResolveDialogParentFindsTheTopLevelWindow)
{
    WindowPtr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "top"));
    // The panels belong to the frame and go with it, so they need no WindowPtr.
    auto* panel = new wxPanel(frame.get());
    auto* inner = new wxPanel(panel);
    // The search climbs over both panels to the frame; a window that is top-level already is its
    // own answer.
    EXPECT_EQ(frame.get(), Q7DialogBase::resolveDialogParent(inner));
    EXPECT_EQ(frame.get(), Q7DialogBase::resolveDialogParent(frame.get()));
}

TEST_F(DialogBaseTest, RelayoutGivesTheStyleWidthAndTheContentsHeight)
{
    WindowPtr<RecordingDialog> dialog(new RecordingDialog());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* block = new wxPanel(dialog->getContentPanel(), wxID_ANY);
    block->SetMinSize(wxSize(50, 77));
    sizer->Add(block, 0, wxEXPAND);
    dialog->getContentPanel()->SetSizer(sizer);
    dialog->setPadding(BaseSize<int>(10));

    dialog->getStyles()->setAbsoluteWidth(400);
    dialog->relayout();
    // The width comes from the style and not from the block's 50. The height is the block's 77
    // plus a padding of 10 above and below, 97.
    EXPECT_EQ(wxSize(400, 97), dialog->GetClientSize());

    dialog->getStyles()->setAbsoluteHeight(150);
    dialog->relayout();
    // An absolute height replaces the computed 97 altogether; padding is not added to it.
    EXPECT_EQ(wxSize(400, 150), dialog->GetClientSize());
}

}  // namespace

#include "gui/draw/WindowCapture.h"
#include "gui/styles/Colours.h"
#include "support/EventWaits.h"

namespace {

TEST_F(DialogBaseTest, BorderIsDrawnAroundThePaddingUnlessSwitchedOff)
{
    for (const bool border : {true, false}) {
        SCOPED_TRACE(border);
        WindowPtr<RecordingDialog> dialog(new RecordingDialog(nullptr, wxPoint(200, 200)));
        dialog->setPadding(BaseSize<int>(10));
        dialog->setBorder(border);
        dialog->open();
        // Painting happens some time after open has returned, so the picture is taken once it has
        // settled, with a limit on the wait.
        const wxImage picture = WindowCapture::captureWhenSettled(dialog->getOuterPanel(), 3000);
        ASSERT_TRUE(picture.IsOk());
        const auto colourAt = [&picture](int x, int y) {
            return wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
        };
        // The corner and the middle of the right edge stand for the outline. The point 5, 5 lies
        // within the padding of 10 and shows the background with and without a border.
        EXPECT_EQ(border ? DIALOG_BORDER_CLR : DIALOG_BG_CLR, colourAt(0, 0));
        EXPECT_EQ(border ? DIALOG_BORDER_CLR : DIALOG_BG_CLR,
                  colourAt(picture.GetWidth() - 1, picture.GetHeight() / 2));
        EXPECT_EQ(DIALOG_BG_CLR, colourAt(5, 5));
        dialog->close();
    }
}

}  // namespace

namespace {

TEST_F(PseudoModalTest, ClosedDuringAForeignModalLoopEndsWhenThatLoopReturned)
{
    WindowPtr<RecordingFrame> dialog(new RecordingFrame(main));
    dialog->setModal(true);
    WindowPtr<wxDialog> native(new wxDialog(main, wxID_ANY, "native"));
    std::unique_ptr<Later> inside;
    Later openNative(30, [&] {
        inside = std::make_unique<Later>(30, [&] {
            // The order matters: the dialog is closed while the native dialog's loop is the
            // running one, and only then is that loop ended. The dialog's open must then notice
            // that it was closed in the meantime.
            Q7DialogBase::cancelAllDialogs();
            native->EndModal(wxID_OK);
        });
        native->ShowModal();
    });
    // Should the loop not end, the test fails instead of waiting for ever.
    bool forced = false;
    Later safety(5000, [&] {
        forced = true;
        wxEventLoopBase::GetActive()->Exit();
    });
    EXPECT_EQ(wxID_CANCEL, dialog->open());
    EXPECT_FALSE(forced);
    EXPECT_FALSE(main->isLocked());
}

// A loop between two waiting dialogs that is no dialog's own (a wait for the network, a dialog
// of the toolkit) belongs to neither: a close of the older dialog under the newer one ends
// the older one's own loop once the loops inside it have returned, never the one between.
TEST_F(PseudoModalTest, AWaitBetweenTwoDialogsIsNeitherDialogsLoop)
{
    struct Case {
        const char* name;
        bool toolkitDialog;  // else a loop of its own, as the wait for the service's terms
    };
    const Case cases[] = {{"a wait of its own", false}, {"a dialog of the toolkit", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowPtr<RecordingDialog> outer(new RecordingDialog(nullptr, wxPoint(100, 100)));
        WindowPtr<RecordingDialog> inner(new RecordingDialog(nullptr, wxPoint(200, 200)));
        WindowPtr<wxDialog> native(new wxDialog(main, wxID_ANY, "native"));
        outer->setModal(true);
        inner->setModal(true);
        // Used by the first case only; the other one waits in the native dialog's own modal loop.
        wxGUIEventLoop wait;
        // Collects the names as the calls return, so the final comparison shows the loops
        // unwinding from the inside out.
        std::vector<std::string> order;
        bool waitRanOnAfterTheInner = false;
        std::unique_ptr<Later> openInner;
        std::unique_ptr<Later> closeOuter;
        std::unique_ptr<Later> closeInner;
        std::unique_ptr<Later> endWait;
        // The waits nest as outer, then the wait, then inner. Counted from the start, inner opens
        // at about 60, outer is closed at 90, inner at 120, and the wait is ended at 180.
        Later startWait(30, [&] {
            openInner = std::make_unique<Later>(30, [&] {
                closeOuter = std::make_unique<Later>(30, [&] { outer->close(wxID_YES); });
                closeInner = std::make_unique<Later>(60, [&] { inner->close(wxID_NO); });
                EXPECT_EQ(wxID_NO, inner->open());
                order.emplace_back("inner");
                // The wait goes on until its own end comes.
                endWait = std::make_unique<Later>(60, [&] {
                    // Scheduled only after inner returned, so it is reached only if events are
                    // still handled 60 later. Had closing outer ended the wait as well, outer's
                    // open would have returned before that.
                    waitRanOnAfterTheInner = true;
                    if (c.toolkitDialog) {
                        native->EndModal(wxID_OK);
                    } else {
                        wait.Exit(0);
                    }
                });
            });
            if (c.toolkitDialog) {
                native->ShowModal();
            } else {
                wait.Run();
            }
            order.emplace_back("wait");
        });
        // Should a loop not end, the test fails instead of waiting for ever.
        bool forced = false;
        Later safety(5000, [&] {
            forced = true;
            wxEventLoopBase::GetActive()->Exit();
        });
        EXPECT_EQ(wxID_YES, outer->open());
        order.emplace_back("outer");
        EXPECT_FALSE(forced);
        EXPECT_TRUE(waitRanOnAfterTheInner) << "the close of the outer dialog ended the wait";
        EXPECT_EQ(order, (std::vector<std::string>{"inner", "wait", "outer"}));
        EXPECT_FALSE(outer->IsShown());
    }
}

// What a quit does with the dialogs it finds: every waiting one closes, the newest first,
// whatever its kind, and every open returns.
TEST_F(PseudoModalTest, ClosingTheWaitingDialogsEndsEveryKindNestedInEachOther)
{
    WindowPtr<RecordingDialog> modal(new RecordingDialog(nullptr, wxPoint(100, 100)));
    WindowPtr<RecordingFrame> pseudoModal(new RecordingFrame(main, wxPoint(150, 150)));
    WindowPtr<wxDialog> native(new wxDialog(main, wxID_ANY, "native"));
    WindowPtr<RecordingDialog> notice(new RecordingDialog(nullptr, wxPoint(200, 200)));
    modal->setModal(true);
    pseudoModal->setModal(true);
    notice->setModal(true);
    std::vector<std::pair<std::string, int>> returned;
    // Each element is created one loop deeper than the one before. Holding them out here keeps the
    // callbacks alive until the outermost open has returned.
    std::unique_ptr<Later> next[3];
    Later openPseudoModal(30, [&] {
        next[0] = std::make_unique<Later>(30, [&] {
            next[1] = std::make_unique<Later>(30, [&] {
                // Runs in the innermost loop, with four waits on the stack: modal, pseudo-modal,
                // native and notice.
                next[2] = std::make_unique<Later>(
                    30, [&] { Q7DialogBase::closeWaitingDialogs(wxID_CANCEL); });
                returned.emplace_back("notice", notice->open());
            });
            // The native dialog is no dialog of the application's own classes, yet closing the
            // waiting dialogs must end it too, with the action passed in.
            returned.emplace_back("native", native->ShowModal());
        });
        returned.emplace_back("pseudo-modal", pseudoModal->open());
    });
    bool forced = false;
    Later safety(5000, [&] {
        forced = true;
        wxEventLoopBase::GetActive()->Exit();
    });
    returned.emplace_back("modal", modal->open());
    EXPECT_FALSE(forced);
    // Each open returns into the callback that made it, so the newest dialog reports first and the
    // outermost one last.
    EXPECT_EQ(returned, (std::vector<std::pair<std::string, int>>{{"notice", wxID_CANCEL},
                                                                  {"native", wxID_CANCEL},
                                                                  {"pseudo-modal", wxID_CANCEL},
                                                                  {"modal", wxID_CANCEL}}));
    for (wxWindow* window :
         {static_cast<wxWindow*>(modal.get()), static_cast<wxWindow*>(pseudoModal.get()),
          static_cast<wxWindow*>(native.get()), static_cast<wxWindow*>(notice.get())}) {
        EXPECT_FALSE(window->IsShown()) << window->GetLabel();
    }
    EXPECT_FALSE(main->isLocked());
}

}  // namespace
