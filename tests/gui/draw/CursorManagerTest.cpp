/*
 * Checks which cursor the manager shows, on which window, and who may change it. A call with a
 * window changes that window alone; a call with a null window changes the main window and passes
 * the cursor to the registered components. A non-null owner locks the cursor until that owner
 * resets it, a forced reset comes or the lock is cleared. The recording component notes the calls
 * it gets, so the tests can check their order and number as well as the visible result.
 */
#include "gui/draw/CursorManager.h"
#include "gui/draw/CursorAwareness.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <functional>
#include <string>
#include <vector>

namespace {

/// A component that records what the manager asked of it.
class RecordingComponent : public CursorAwareness {
public:
    explicit RecordingComponent(wxWindow* window) : CursorAwareness(window) {}
    void overrideCursor(const wxCursor& cursor) override
    {
        calls.emplace_back("override");
        CursorAwareness::overrideCursor(cursor);
    }
    void restoreCursor() override
    {
        calls.emplace_back("restore");
        CursorAwareness::restoreCursor();
    }
    std::vector<std::string> calls;
};

bool managerShows(const wxWindow* window, wxStockCursor kind)
{
    return window->GetCursor().IsSameAs(CursorManager::stockCursor(kind));
}

// A window without a cursor of its own returns an invalid one, and a reset leaves a window in that
// state.
bool showsDefault(const wxWindow* window)
{
    return !window->GetCursor().IsOk();
}

class CursorManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager->forceReset();
        // The tests never hand this frame to the manager; the id is what marks it as the main
        // window.
        mainWindow = new wxFrame(nullptr, CursorManager::MAIN_WINDOW_ID, "main");
        first = new wxPanel(mainWindow);
        second = new wxPanel(mainWindow);
        componentWindow = new wxPanel(mainWindow);
        componentWindow->SetCursor(CursorManager::stockCursor(wxCURSOR_CROSS));
        // Created after the cross is set, because the constructor remembers the cursor to restore.
        component = std::make_unique<RecordingComponent>(componentWindow);
    }
    void TearDown() override
    {
        manager->forceReset();
        // The component unregisters while its window still exists; the frame, deleted next, takes
        // the panels with it.
        component.reset();
        delete mainWindow;
    }

    CursorManager* manager = CursorManager::getInstance();
    wxFrame* mainWindow = nullptr;
    wxPanel* first = nullptr;
    wxPanel* second = nullptr;
    wxPanel* componentWindow = nullptr;
    std::unique_ptr<RecordingComponent> component;
    // Only the addresses of the two owners matter, as distinct lock keys; their values are not
    // used.
    int ownerA = 0;
    int ownerB = 0;
};

// The operations run with a null owner, so none of them leaves a lock and the plain reset works
// between cases. For splitters, top or bottom wins over left or right: wxTOP | wxLEFT gives the
// vertical arrows. No direction at all gives the normal arrow.
TEST_F(CursorManagerTest, EachOperationShowsItsStockCursor)
{
    using Op = std::function<void(CursorManager&, wxWindow*)>;
    struct Case {
        const char* name;
        Op op;
        wxStockCursor expected;
    };
    const std::vector<Case> cases = {
        {"busy", [](CursorManager& m, wxWindow* w) { m.busy(w, nullptr); }, wxCURSOR_WAIT},
        {"left", [](CursorManager& m, wxWindow* w) { m.left(w, nullptr); }, wxCURSOR_SIZEWE},
        {"right", [](CursorManager& m, wxWindow* w) { m.right(w, nullptr); }, wxCURSOR_SIZEWE},
        {"leftRight", [](CursorManager& m, wxWindow* w) { m.leftRight(w, nullptr); },
         wxCURSOR_SIZEWE},
        {"topDown", [](CursorManager& m, wxWindow* w) { m.topDown(w, nullptr); }, wxCURSOR_SIZENS},
        {"hand", [](CursorManager& m, wxWindow* w) { m.hand(w, nullptr); }, wxCURSOR_HAND},
        {"text", [](CursorManager& m, wxWindow* w) { m.text(w, nullptr); }, wxCURSOR_IBEAM},
        {"arrow", [](CursorManager& m, wxWindow* w) { m.arrow(w, nullptr); }, wxCURSOR_ARROW},
        {"splitter left and right",
         [](CursorManager& m, wxWindow* w) { m.splitterArrows(w, nullptr, wxLEFT | wxRIGHT); },
         wxCURSOR_SIZEWE},
        {"splitter top and left",
         [](CursorManager& m, wxWindow* w) { m.splitterArrows(w, nullptr, wxTOP | wxLEFT); },
         wxCURSOR_SIZENS},
        {"splitter bottom",
         [](CursorManager& m, wxWindow* w) { m.splitterArrows(w, nullptr, wxBOTTOM); },
         wxCURSOR_SIZENS},
        {"splitter right",
         [](CursorManager& m, wxWindow* w) { m.splitterArrows(w, nullptr, wxRIGHT); },
         wxCURSOR_SIZEWE},
        {"splitter without direction",
         [](CursorManager& m, wxWindow* w) { m.splitterArrows(w, nullptr, 0); }, wxCURSOR_ARROW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.op(*manager, first);
        EXPECT_TRUE(managerShows(first, c.expected));
        EXPECT_FALSE(manager->isLocked());
        manager->reset(nullptr);
        EXPECT_TRUE(showsDefault(first));
    }
    EXPECT_TRUE(component->calls.empty());  // window cursors never reach the components
}

TEST_F(CursorManagerTest, ApplicationWideCursorReachesMainWindowAndComponents)
{
    // The constructor has already registered the component. A double entry would show below as two
    // "override" and two "restore" calls.
    manager->registerComponent(component.get());  // a second registration keeps one entry
    manager->busy(nullptr, nullptr);
    EXPECT_TRUE(managerShows(mainWindow, wxCURSOR_WAIT));
    EXPECT_TRUE(managerShows(componentWindow, wxCURSOR_WAIT));
    manager->reset(nullptr);
    EXPECT_TRUE(showsDefault(mainWindow));
    EXPECT_TRUE(managerShows(componentWindow, wxCURSOR_CROSS));
    EXPECT_EQ(component->calls, (std::vector<std::string>{"override", "restore"}));

    component.reset();  // unregistered: the next cursor must not reach it
    manager->busy(nullptr, nullptr);
    EXPECT_TRUE(managerShows(mainWindow, wxCURSOR_WAIT));
}

TEST_F(CursorManagerTest, TheLockOwnerAloneChangesOrUnlocksTheCursor)
{
    struct Case {
        const char* name;
        std::function<void(CursorManager&, void* owner)> unlock;
        // Clearing the lock only frees the cursor and leaves it on the window; both kinds of reset
        // also remove it.
        bool resetsWindow;
    };
    const std::vector<Case> cases = {
        {"reset by the owner", [](CursorManager& m, void* owner) { m.reset(owner); }, true},
        {"forced reset", [](CursorManager& m, void*) { m.forceReset(); }, true},
        {"lock cleared", [](CursorManager& m, void*) { m.setLock(nullptr); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->hand(first, &ownerA);
        ASSERT_TRUE(manager->isLocked());

        // Four attempts with the wrong owner, on another window, by reset and application-wide,
        // must all leave the hand and the lock as they were.
        manager->text(second, &ownerB);
        manager->reset(&ownerB);
        manager->splitterArrows(second, &ownerB, wxTOP);
        manager->busy(nullptr, &ownerB);
        EXPECT_TRUE(managerShows(first, wxCURSOR_HAND));
        EXPECT_TRUE(showsDefault(second));
        EXPECT_TRUE(showsDefault(mainWindow));
        EXPECT_TRUE(manager->isLocked());

        manager->arrow(first, &ownerA);  // the owner itself may change it
        EXPECT_TRUE(managerShows(first, wxCURSOR_ARROW));

        c.unlock(*manager, &ownerA);
        EXPECT_FALSE(manager->isLocked());
        EXPECT_EQ(showsDefault(first), c.resetsWindow);
        // In the "lock cleared" case the first window still shows the arrow at this point, so this
        // call is what removes it.
        manager->text(second, &ownerB);  // anyone may now, and takes the lock
        EXPECT_TRUE(managerShows(second, wxCURSOR_IBEAM));
        EXPECT_TRUE(showsDefault(first));  // a cursor on another window resets the last one
        // Drops the lock just taken by ownerB, so that the next case can start with ownerA.
        manager->forceReset();
        first->SetCursor(wxNullCursor);
    }
}

TEST_F(CursorManagerTest, ADestroyedWindowIsSkippedAndTheResetActsApplicationWide)
{
    manager->hand(first, nullptr);
    delete first;  // the weak reference empties
    first = nullptr;
    // Gives the main window a visible cursor, so that the reset has something to remove there.
    mainWindow->SetCursor(CursorManager::stockCursor(wxCURSOR_WAIT));
    manager->reset(nullptr);
    EXPECT_TRUE(showsDefault(mainWindow));
    // There is no "override", since the hand was set on a single window; the reset reaches the
    // component only because that window is gone.
    EXPECT_EQ(component->calls, (std::vector<std::string>{"restore"}));
}

}  // namespace
