#include "utils/PendingEvents.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>

// A handler whose queued events were dropped must leave the application's list too: the
// application otherwise asks it for events forever on its next pass.
TEST(PendingEventsTest, DiscardedEventsLeaveNothingForTheApplicationToAskFor)
{
    wxEvtHandler handler;
    int handled = 0;
    handler.Bind(wxEVT_THREAD, [&handled](wxThreadEvent&) { ++handled; });
    handler.QueueEvent(new wxThreadEvent());
    handler.QueueEvent(new wxThreadEvent());
    ASSERT_TRUE(wxAppConsole::GetInstance()->HasPendingEvents());

    discardPendingEvents(handler);

    ASSERT_FALSE(wxAppConsole::GetInstance()->HasPendingEvents())
        << "the next pass would never end";
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(handled, 0);

    // The handler takes new events as before.
    handler.QueueEvent(new wxThreadEvent());
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(handled, 1);
}
