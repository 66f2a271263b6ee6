// The busy lock's decision which input a main window swallows, over real window hierarchies.
#include "gui/dialogs/MainLockStack.h"

#include "gui/controls/ControlsTestSupport.h"
#include "support/EventWaits.h"
#include "utils/MainWindowId.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <string>
#include <vector>

namespace {

/// A main window stand-in holding the lock stack, as the real main window does.
class LockingMain : public wxFrame, public MainLockStack {
public:
    // The fixed id marks this frame as the main window, as ScopedMainLock is given no pointer to
    // it.
    LockingMain() : wxFrame(nullptr, MAIN_WINDOW_ID, "main") {}
};

// Indexes into the fixture's `windows`. NONE comes first and its slot stays null, so it stands for
// "no window"; OTHER has to stay last because the array is sized OTHER + 1.
enum Win { NONE, MAIN, MAIN_BUTTON, SEARCH_PANEL, SEARCH_FIELD, DIALOG, DIALOG_BUTTON, OTHER };

class MainLockStackTest : public ::testing::Test {
protected:
    // Builds one tree for every kind of window the lock tells apart: a plain control and a nested
    // search panel inside the main window, a dialog with a button, and an unrelated frame.
    MainLockStackTest()
    {
        controlstest::logToStderr();
        main = new LockingMain();
        auto* content = new wxPanel(main);
        windows[MAIN] = main;
        windows[MAIN_BUTTON] = new wxButton(content, wxID_ANY, "main");
        windows[SEARCH_PANEL] = new wxPanel(content);
        windows[SEARCH_FIELD] = new wxButton(windows[SEARCH_PANEL], wxID_ANY, "stop");
        // The dialog is a child of the main frame and a top-level window at once, so its button
        // has the main frame among its ancestors and still must not count as main window content.
        windows[DIALOG] = new wxFrame(main, wxID_ANY, "dialog");
        windows[DIALOG_BUTTON] = new wxButton(windows[DIALOG], wxID_ANY, "ok");
        windows[OTHER] = new wxFrame(nullptr, wxID_ANY, "other");
    }
    ~MainLockStackTest() override
    {
        // The unparented frame needs its own Destroy(); the dialog goes with the main frame as its
        // child. Frames are deleted later by the event loop, which the wait gives a chance to run.
        windows[OTHER]->Destroy();
        main->Destroy();
        testsupport::waitForInputHandled();
    }

    LockingMain* main;
    wxWindow* windows[OTHER + 1] = {};
};

TEST_F(MainLockStackTest, OnlyTheNewestLockersExceptedWindowDecides)
{
    struct Case {
        const char* name;
        std::vector<Win> lockers;  // excepted windows, oldest first
        std::vector<int> removed;  // indexes into `lockers`, removed in this order
        Win window;
        bool blocked;
    };
    // The table shows that lockers do not add up: only the newest one still held counts. With
    // SEARCH_PANEL then DIALOG held, removing index 1 makes the search panel the exception again,
    // so SEARCH_FIELD gets input; removing index 0 leaves the dialog in charge and SEARCH_FIELD
    // stays blocked. A locker without an excepted window counts as held but blocks nothing, even
    // above a dialog's locker.
    const Case cases[] = {
        {"no locker", {}, {}, MAIN_BUTTON, false},
        {"no locker, main window", {}, {}, MAIN, false},
        {"dialog: main window control", {DIALOG}, {}, MAIN_BUTTON, true},
        {"dialog: inside the dialog", {DIALOG}, {}, DIALOG_BUTTON, false},
        {"dialog: the dialog itself", {DIALOG}, {}, DIALOG, false},
        {"dialog: another top-level window", {DIALOG}, {}, OTHER, false},
        {"dialog: the main window's own close request", {DIALOG}, {}, MAIN, true},
        {"dialog: no window", {DIALOG}, {}, NONE, false},
        {"search: inside the search panel", {SEARCH_PANEL}, {}, SEARCH_FIELD, false},
        {"search: elsewhere in the main window", {SEARCH_PANEL}, {}, MAIN_BUTTON, true},
        {"loading: no excepted window", {NONE}, {}, MAIN_BUTTON, false},
        {"dialog over search: search panel", {SEARCH_PANEL, DIALOG}, {}, SEARCH_FIELD, true},
        {"dialog over search: dialog", {SEARCH_PANEL, DIALOG}, {}, DIALOG_BUTTON, false},
        {"loading over dialog", {DIALOG, NONE}, {}, MAIN_BUTTON, false},
        {"older search removed", {SEARCH_PANEL, DIALOG}, {0}, SEARCH_FIELD, true},
        {"newest dialog removed", {SEARCH_PANEL, DIALOG}, {1}, SEARCH_FIELD, false},
        {"newest dialog removed: main", {SEARCH_PANEL, DIALOG}, {1}, MAIN_BUTTON, true},
        {"all removed out of order", {SEARCH_PANEL, DIALOG, NONE}, {1, 0, 2}, MAIN_BUTTON, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sized once and never grown, so the addresses given to addLock() still name the same
        // lockers in removeLock().
        std::vector<MainLockStack::MainLocker> lockers(c.lockers.size());
        for (std::size_t i = 0; i < lockers.size(); ++i) {
            lockers[i].exceptionWindow = windows[c.lockers[i]];
            main->addLock(&lockers[i]);
        }
        for (const int index : c.removed) {
            main->removeLock(&lockers[static_cast<std::size_t>(index)]);
        }
        const std::size_t held = lockers.size() - c.removed.size();
        EXPECT_EQ(main->isLocked(), held > 0);
        EXPECT_EQ(main->getLockCount(), held);
        EXPECT_EQ(main->blockEventsFor(windows[c.window]), c.blocked);
        // Removes every locker, including those the case already removed, so a repeated removal
        // has to be harmless. The frame is shared by all cases, and a leftover lock would change
        // the next result.
        for (MainLockStack::MainLocker& locker : lockers) {
            main->removeLock(&locker);
        }
        ASSERT_FALSE(main->isLocked());
    }
}

TEST_F(MainLockStackTest, ALockerAddedTwiceIsRemovedAtOnceAndScopedLocksFindTheMainWindow)
{
    MainLockStack::MainLocker locker{windows[DIALOG]};
    main->addLock(&locker);
    main->addLock(&locker);
    main->addLock(nullptr);
    // The two entries of the same locker count separately, the null one not at all. The single
    // removal below then drops both entries.
    EXPECT_EQ(main->getLockCount(), 2u);
    main->removeLock(&locker);
    EXPECT_FALSE(main->isLocked());
    EXPECT_EQ(main->getLockException(), nullptr);

    {
        // From here the locks are held by scopes, and the newest-wins rule applies to them too:
        // the dialog's lock covers the search lock until its block is left.
        const ScopedMainLock search(windows[SEARCH_PANEL]);
        EXPECT_TRUE(search.isHeld());
        EXPECT_EQ(main->getLockException(), windows[SEARCH_PANEL]);
        try {
            const ScopedMainLock dialog(windows[DIALOG]);
            EXPECT_TRUE(main->blockEventsFor(windows[SEARCH_FIELD]));
            // The throw leaves the block early, so only the destructor of `dialog` can remove its
            // lock; the search lock below must survive that.
            throw std::runtime_error("failed while the dialog was open");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(main->getLockCount(), 1u) << "unwinding removed the dialog's lock";
        EXPECT_FALSE(main->blockEventsFor(windows[SEARCH_FIELD]));
    }
    EXPECT_FALSE(main->isLocked());
}

}  // namespace
