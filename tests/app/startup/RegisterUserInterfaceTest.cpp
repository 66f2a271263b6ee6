#include "app/startup/RegisterUserInterface.h"
#include "app/AppHooks.h"
#include "app/MainWindowLink.h"
#include "app/mainframe/MainFrame.h"

#include "utils/ScopedHook.h"

#include <gtest/gtest.h>
#include <wx/toplevel.h>

TEST(RegisterUserInterfaceTest, MainWindowIsTheMainFrameWithTheLockStack)
{
    const ScopedHook<AppHooks> restore(&AppHooks::set, AppHooks::get());
    registerUserInterface();
    MainWindowLink* link = AppHooks::get().createMainWindow(wxPoint(10, 10), wxSize(400, 300));
    ASSERT_NE(nullptr, link);
    auto* frame = dynamic_cast<MainFrame*>(link);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(MAIN_WINDOW_ID, frame->GetId());
    EXPECT_EQ(frame, MainLockStack::find());

    // The application's questions are answered from the lock stack.
    auto* dialog = new wxFrame(frame, wxID_ANY, "dialog");
    MainFrame::MainLocker lock{dialog};
    frame->addLock(&lock);
    EXPECT_TRUE(link->isLocked());
    EXPECT_EQ(dialog, link->getLockException());
    EXPECT_TRUE(link->blockEventsFor(frame));
    EXPECT_FALSE(link->blockEventsFor(dialog));
    frame->removeLock(&lock);
    EXPECT_FALSE(link->isLocked());
    EXPECT_FALSE(link->blockEventsFor(frame));
    frame->Destroy();
}
